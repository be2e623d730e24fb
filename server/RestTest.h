#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// A developer script of the diagnostic scene that runs server operations by
// hand and writes what comes back to the log. Its buttons call its methods.
class RestTest final : public eng::Component {
public:
    ENG_COMPONENT(RestTest)

    static constexpr const char* kTestToken = "Zib";
    static constexpr int kTestChapter = 10001007;

    // Client information, then a guest login, then the card ranking, logged.
    void Go();
    void GO2();
    void GO3();
    void GO4();
    // One raw call of "Maintenance", its answer logged.
    eng::Routine GO();
    // A chapter's end reported after 3 s, then two more waits of 3 s.
    eng::Routine GOGO();
    void GO6();
    void GO4(std::optional<std::string> text);
    void GO5();
};
