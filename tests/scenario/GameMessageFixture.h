#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/templates/MessageTemplates.h"
#include "server/StepClock.h"
#include "tests/support/Harness.h"

namespace message_test {

// What the player does during one frame.
enum Press : unsigned { kNothing = 0, kTouch = 1, kReturn = 2, kShift = 4 };

// Calls the window the way the interpreter's per-frame loop does: only while
// the message is being typed, with that frame's touch flag.
class TalkDriver final : public eng::Component {
public:
    ENG_COMPONENT(TalkDriver)

    eng::Handle<GameMessage> window;
    bool touch = false;

protected:
    void update() override {
        GameMessage* w = window.get();
        if (w && w->isBusy()) w->CustomUpdate(touch);
        touch = false;
    }
};

// A running engine with the message window from its template under a root
// canvas, an interpreter for the skip and auto flags, and the step clock
// counting frames of exactly one 16 ms step unless a test asks otherwise.
struct MessageStage {
    testing_support::Harness h{0.016};
    eng::Object* canvas = nullptr;
    GameMessage* window = nullptr;
    GameInterpreter* interpreter = nullptr;
    TalkDriver* driver = nullptr;
    bool shiftHeld = false;

    MessageStage() {
        StepClock::of(h.engine());
        canvas = eng::Object::create("canvas");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        eng::Object* root = buildMessageWindow(*canvas);
        window = root->getComponent<GameMessage>();
        interpreter = eng::Object::create("interpreter")->addComponent<GameInterpreter>();
        window->interpreter = interpreter;
        driver = eng::Object::create("driver")->addComponent<TalkDriver>();
        driver->window = window;
        h.step(1);
    }

    eng::Input& input() { return h.engine().service<eng::Input>(); }

    // One frame with what the player does in it; a Shift key stays held
    // from frame to frame for as long as the presses name it.
    void frame(unsigned press = kNothing, double dt = -1) {
        const bool shift = (press & kShift) != 0;
        if (shift != shiftHeld) {
            if (shift)
                input().pressKey(eng::Key::LeftShift);
            else
                input().releaseKey(eng::Key::LeftShift);
            shiftHeld = shift;
        }
        if (press & kReturn) input().pressKey(eng::Key::Return);
        driver->touch = (press & kTouch) != 0;
        h.step(1, dt);
        if (press & kReturn) input().releaseKey(eng::Key::Return);
    }

    // The message as the player reads it, without its style tags.
    std::string shown() const { return eng::stripRichText(window->windowMsg->text); }
    const std::string& rich() const { return window->windowMsg->text; }
    bool panelShown() const { return window->windowBG->object().activeSelf(); }
    bool boxShown() const { return window->windowMsgBox->object().activeSelf(); }
};

}  // namespace message_test
