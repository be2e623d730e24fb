/*
 * Steps the small message box and the room search window frame by frame and checks what they show,
 * when they call back and what state they leave. BoxStage builds both boxes under one canvas and
 * wires the room window to an interpreter and a counting mode, and a BoxDriver component then
 * calls CustomUpdate on both boxes in each engine frame. Because a frame lasts one step of the
 * step clock, the tests count typed characters by counting frames. The mode's counter tells
 * whether a room message has handed control back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/templates/MessageTemplates.h"
#include "server/StepClock.h"
#include "tests/support/Harness.h"

namespace {

// Steps its box once per frame, the way the modes' per-frame updates do.
class BoxDriver final : public eng::Component {
public:
    ENG_COMPONENT(BoxDriver)
    eng::Handle<GameMessageMini> mini;
    eng::Handle<GameMessageSearchRoom> room;

protected:
    // The null checks let a driver run with only one of the two boxes set.
    void update() override {
        if (GameMessageMini* m = mini.get()) m->CustomUpdate();
        if (GameMessageSearchRoom* r = room.get()) r->CustomUpdate();
    }
};

// A room search that counts the messages it was told were closed.
class CountingRoom final : public RoomSearchMode {
public:
    ENG_COMPONENT(CountingRoom)
    int ended = 0;
    // The other two overrides stay empty, so a call to EndMsg is the only thing that changes the
    // counter.
    void Setup(std::shared_ptr<DataModeSearchRoom>) override {}
    void CustomUpdate() override {}
    void EndMsg() override { ++ended; }
};

// Both boxes from their builders under a root canvas, with frames of exactly
// one step of the step clock.
struct BoxStage {
    testing_support::Harness h{0.016};
    eng::Object* canvas = nullptr;
    GameMessageMini* mini = nullptr;
    GameMessageSearchRoom* room = nullptr;
    GameInterpreter* interpreter = nullptr;
    CountingRoom* mode = nullptr;

    BoxStage() {
        StepClock::of(h.engine());
        canvas = eng::Object::create("canvas");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        mini = buildMiniMessageBox(*canvas)->getComponent<GameMessageMini>();
        room = buildSearchRoomMessageWindow(*canvas)->getComponent<GameMessageSearchRoom>();
        interpreter = eng::Object::create("interpreter")->addComponent<GameInterpreter>();
        mode = eng::Object::create("room")->addComponent<CountingRoom>();
        // Wired before the first step, because from then on the driver updates the room window
        // every frame. The small box gets no interpreter here; the test of the wait assigns one
        // itself.
        room->interpreter = interpreter;
        room->mode = mode;
        auto* driver = eng::Object::create("driver")->addComponent<BoxDriver>();
        driver->mini = mini;
        driver->room = room;
        // Spends one frame here, so the frame counts in the tests start from a stage that is
        // already running.
        h.step(1);
    }

    eng::Input& input() { return h.engine().service<eng::Input>(); }
    void frame(int n = 1) { h.step(n); }
    // Holds the key down for exactly one frame: pressed before the step that reads it, released
    // right after that step.
    void returnKeyFrame() {
        input().pressKey(eng::Key::Return);
        h.step();
        input().releaseKey(eng::Key::Return);
    }
    // Drops the tags so that a test can compare visible characters alone. Tests that care about
    // the tags read windowMsg->text directly.
    std::string miniShown() const { return eng::stripRichText(mini->windowMsg->text); }
};

}  // namespace

TEST(SmallMessageBox, ChatTextsBecomeRichTextBeforeTyping) {
    struct Case {
        const char* text;
        const char* converted;
    };
    // A colour escape is converted only with lower-case hex digits, while \c[n] and \c[0] become a
    // closing tag even when no opening tag was made, as the "red" row shows.
    const Case cases[] = {
        {"\\c[#e3007e]紅字\\c[n]", "<color=#e3007e>紅字</color>"},
        {"\\c[#ff00aa]a\\c[0]b", "<color=#ff00aa>a</color>b"},
        {"\\c[#FF0000]a", "\\c[#FF0000]a"},  // upper-case digits are left to the typewriter
        {"\\c[red]a\\c[n]", "\\c[red]a</color>"},
        {"你好[NEXT]嗎", "你好嗎"},
        {"[USER_LAST_NAME][USER_FIRST_NAME]！", "姓名！"},
        {"[3]\\f[40]大\\s[2]\\!", "[3]\\f[40]大\\s[2]\\!"},  // no speaker code here; other escapes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameMessageMini::ConvertEscapeCharForTTmsg(c.text), c.converted);
    }
}

TEST(SmallMessageBox, TypesTheColourTagCharacterByCharacterAndCallsItsActionOnce) {
    BoxStage s;
    int done = 0;
    // The escapes are tags by the time typing starts, so each character of a tag costs a frame
    // like a visible one.
    s.mini->initMsg("\\c[#ff0000]紅\\c[n]", [&] { ++done; });
    EXPECT_TRUE(s.mini->isBusy());
    // "<color=#ff0000>" is 15 characters, then 紅, then "</color>": 24 steps.
    s.frame(15);
    EXPECT_EQ(s.mini->windowMsg->text, "<color=#ff0000>");
    s.frame(1);
    EXPECT_EQ(s.mini->windowMsg->text, "<color=#ff0000>紅");
    // 15 + 1 + 7 = 23 steps leave just the final ">" of the closing tag untyped, so the action
    // must not have run yet.
    s.frame(7);
    EXPECT_EQ(done, 0);
    s.frame(1);
    EXPECT_EQ(s.mini->windowMsg->text, "<color=#ff0000>紅</color>");
    EXPECT_EQ(done, 1) << "in the frame of the last character";
    EXPECT_FALSE(s.mini->isBusy());
    s.frame(5);
    EXPECT_EQ(done, 1);
}

// The escape is still in the text when typing starts but costs no frame of its own: two frames
// show both letters, each wrapped in its own pair of tags.
TEST(SmallMessageBox, AnUpperCaseColourIsAppliedByTheTypewriter) {
    BoxStage s;
    s.mini->initMsg("\\c[#FF0000]ab", {});
    s.frame(2);
    EXPECT_EQ(s.mini->windowMsg->text, "<color=#FF0000>a</color><color=#FF0000>b</color>");
}

TEST(SmallMessageBox, AnEmptyTextLeavesTheBoxIdleAndItsActionUncalled) {
    BoxStage s;
    int done = 0;
    s.mini->windowMsg->text = "舊的";
    // The conversion removes [NEXT], which leaves nothing to type. A caller must not wait for the
    // action after such a text.
    s.mini->initMsg("[NEXT]", [&] { ++done; });
    EXPECT_FALSE(s.mini->isBusy());
    EXPECT_EQ(s.mini->windowMsg->text, "") << "the element is emptied";
    s.frame(5);
    EXPECT_EQ(done, 0);
}

TEST(SmallMessageBox, ATouchWhileIdleIsForgottenAndATouchWhileTypingShowsTheRest) {
    BoxStage s;
    s.mini->ScreenTouched();
    s.frame();
    EXPECT_FALSE(s.mini->screenTouchFlag) << "forgotten at the next update";
    s.mini->initMsg("一二三四五", {});
    s.frame();
    EXPECT_EQ(s.miniShown(), "一") << "the earlier touch did not carry over";
    // Without this touch the second frame would show only 一二; with it all five characters appear
    // at once.
    s.mini->ScreenTouched();
    s.frame();
    EXPECT_EQ(s.miniShown(), "一二三四五");
}

TEST(SmallMessageBox, AWaitHoldsUntilATouchOrReturnEvenInAutoMode) {
    for (bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn ? "Return" : "touch");
        BoxStage s;
        s.mini->interpreter = s.interpreter;
        s.interpreter->ChangeAutoMode(1);
        // The wait takes effect after the character that follows the escape.
        s.mini->initMsg("甲\\!乙丙", {});
        // Three characters need only three frames, so 20 give auto mode ample time to move on if
        // it could end the wait.
        s.frame(20);
        EXPECT_EQ(s.miniShown(), "甲乙");
        EXPECT_TRUE(s.mini->waitFlag);
        if (byReturn) {
            s.returnKeyFrame();
        } else {
            s.mini->ScreenTouched();
            s.frame();
        }
        // One frame takes the input and ends the wait; this further one leaves room for 丙 to be
        // typed.
        s.frame();
        EXPECT_EQ(s.miniShown(), "甲乙丙");
    }
}

TEST(SmallMessageBox, TheRoomWindowTakesItsNameFromTheRoomData) {
    struct Case {
        const char* name;
        std::optional<std::string> speaker;
        const char* plate;
        bool picture;
    };
    // The heroine's placeholder name is replaced by the player's first name, on the plate and in
    // the text alike. With no speaker the plate is empty and the panel has no sprite, only the
    // bare tint.
    const Case cases[] = {
        {"a name", std::string("林以辰"), "林以辰", true},
        {"the heroine", std::string("ヒロイン"), "名", true},
        {"no name", std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxStage s;
        s.room->StartTalk(c.speaker, "ヒロイン，[1]看這裡");
        EXPECT_EQ(s.room->windowName->text, c.plate);
        EXPECT_EQ(s.room->allTexts, "名，[1]看這裡") << "no speaker code is read here";
        EXPECT_TRUE(s.room->windowBG->object().activeSelf()) << "the panel always shows";
        EXPECT_TRUE(s.room->windowMsgBox->object().activeSelf());
        EXPECT_EQ(s.room->windowBG->sprite != nullptr, c.picture);
        EXPECT_EQ(s.room->windowBG->color, c.picture ? eng::Color::white() : GameMessage::kBareTint);
    }
}

TEST(SmallMessageBox, ClosingARoomMessageSwitchesSkipAndAutoOffAndHandsBack) {
    struct Case {
        const char* name;
        int close;  // 0 touch, 1 Return, 2 skip mode
    };
    const Case cases[] = {{"a touch", 0}, {"the Return key", 1}, {"skip mode", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxStage s;
        s.room->StartTalk(std::string("周子軒"), "短句");
        // Two characters are typed within three frames, yet EndMsg has not been called: a finished
        // message stays open until something closes it.
        s.frame(3);
        EXPECT_FALSE(s.room->isBusy());
        EXPECT_EQ(s.mode->ended, 0);
        s.interpreter->ChangeAutoMode(1);
        if (c.close == 0) {
            // The tap is aimed at the touchArea child and gets two frames to reach the box; the
            // key and skip mode get one.
            eng::scriptedTap(s.h.engine(), *s.room->object().findChild("touchArea"));
            s.frame(2);
        } else if (c.close == 1) {
            s.returnKeyFrame();
        } else {
            s.interpreter->ChangeForwardMode(1);
            s.frame();
        }
        EXPECT_EQ(s.mode->ended, 1);
        EXPECT_FALSE(s.room->windowMsgBox->object().activeSelf());
        EXPECT_FALSE(s.room->windowBG->object().activeSelf());
        EXPECT_EQ(s.room->windowMsg->text, "");
        EXPECT_FALSE(s.interpreter->isMsgAuto());
        EXPECT_FALSE(s.interpreter->isMsgForward());
        // Further frames on a closed window must not report the end a second time.
        s.frame(3);
        EXPECT_EQ(s.mode->ended, 1) << "once";
    }
}

TEST(SmallMessageBox, ARoomMessageFinishedInSkipModeClosesAtTheNextFrame) {
    BoxStage s;
    s.interpreter->ChangeForwardMode(1);
    s.room->StartTalk(std::string("陳昊"), "一二三四五六七八九十");
    // Skip mode was switched on before StartTalk and is still in force here: ten characters appear
    // in one frame instead of ten. Closing takes the next frame, so the full text stands for one
    // frame first.
    s.frame();
    EXPECT_EQ(eng::stripRichText(s.room->windowMsg->text), "一二三四五六七八九十") << "skip types it at once";
    EXPECT_EQ(s.mode->ended, 0);
    s.frame();
    EXPECT_EQ(s.mode->ended, 1);
    EXPECT_FALSE(s.interpreter->isMsgForward());
}
