#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "scenario/modes/InvestigationSplash.h"

namespace eng {
class Image;
}
class GameInterpreter;

// The investigation-start splash: a full-screen picture over the story
// stage; its control closes it and lets the paused scenario go on.
class MurkleStartOpen final : public InvestigationSplash {
public:
    ENG_COMPONENT(MurkleStartOpen)

    eng::Handle<eng::Image> img;
    eng::Handle<GameInterpreter> interpreter;

    // Shows the splash with the scenario picture `name` of the running
    // chapter's series; a missing picture leaves the image empty.
    void Open(std::string name) override;
    // Hides the splash and lifts the scenario's pause.
    void Close() override;

    void remapReferences(const eng::CloneMap& map) override;
};
