#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// The home page's one-line news ticker: a vertical stack of text lines under
// root, whose first line comes with the template. Each text shows for 5 s,
// then the stack rolls up and the first line moves to the end.
class notice_bar final : public eng::Component {
public:
    ENG_COMPONENT(notice_bar)

    static constexpr const char* kLineTemplate = "notice_bar_text";
    static constexpr float kShowSeconds = 5;
    // The stack rolls towards 35 units up and wraps once it is 34 up.
    static constexpr float kRollTarget = 35;
    static constexpr float kWrapAt = 34;
    static constexpr float kRollRate = 5;

    notice_bar() = default;
    notice_bar(const notice_bar& o) : eng::Component(o), root(o.root) {}

    eng::Handle<eng::Object> root;
    bool isActive = false;
    float time_counter = 0;

    // Fills the lines from the texts of the home-page record and starts the
    // ticker. It reads a copy of the cached texts and first drops the lines
    // of an earlier set-up, so a second set-up neither loses nor repeats one.
    void setting();
    // Stops the ticker and leaves only the first line, empty.
    void clear();

protected:
    void update() override;

private:
    void dropAddedLines();
};
