/*
 * Tests how lists of investigation events are built from JSON and played in order, and how the
 * splash picture pauses the story while it is open. The playing tests run on a small scene put
 * together by hand, with a mode that leaves the work to its base and logs what it is asked to
 * show. RunEvents starts a list, stepped frames carry it from event to event, and the log tells
 * what was asked for and when. The session is opened before events are run, and a monologue goes
 * on only once it is tapped after its text is typed out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "investigation/GameMurkleEvent.h"
#include "investigation/ModeMurkleBase.h"
#include "investigation/MurkleStartOpen.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"
#include "server/StepClock.h"
#include "tests/support/Harness.h"

namespace {

using nlohmann::json;

// A mode that plays its events with the base's banner and monologue and
// writes down what it was asked to show.
class EventMode final : public eng::Component, public ModeMurkleBase {
public:
    ENG_COMPONENT(EventMode)
    std::vector<std::string>* log = nullptr;

    eng::Component& eventOwner() override { return *this; }
    // The entry is written at the call, before the returned routine has run, so the log marks when
    // the banner was asked for, not when it ended.
    eng::Routine StartNote(std::string note) override {
        log->push_back("note " + note);
        return NoteBanner(note);
    }
    eng::Routine StartOS(std::string os) override {
        log->push_back("os " + os);
        return Monologue(os);
    }
    // Logs the picture name of the item, such as item_key, not its itemName. The base still has to
    // be called, as the test goes on to use waitingItem and CaptureItem.
    void StartWaitGetItem(std::string item) override {
        log->push_back("capture " + item);
        ModeMurkleBase::StartWaitGetItem(item);
    }
    // A second call while events are playing opens a new session, and the old list goes no
    // further.
    void Open() { BeginSession(); }

protected:
    void OnEventsEnd() override { log->push_back("end"); }
    void update() override { UpdateEvents(); }
    // A clone has to point at its own banner and monologue parts, not at those of the object it
    // was copied from.
    void remapReferences(const eng::CloneMap& map) override { remapEventParts(map); }
};

MurkleEventSet built(const json& events) {
    MurkleEventSet set;
    // An empty string means success. ASSERT_EQ cannot be used here, as it returns without a value
    // and this function returns the set.
    EXPECT_EQ(AppendEventSet(set, events), "");
    return set;
}

// The mode with a banner template and a monologue screen under a canvas;
// frames are one step of the step clock.
struct EventStage {
    testing_support::Harness h{0.016};
    std::vector<std::string> log;
    EventMode* mode = nullptr;
    eng::Image* mask = nullptr;
    eng::Object* screen = nullptr;
    eng::Object* noteRoot = nullptr;

    EventStage() {
        StepClock::of(h.engine());
        eng::Object* canvas = eng::Object::create("canvas");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        eng::Object* root = eng::Object::create("mode", canvas);
        root->addComponent<eng::RectTransform>();
        mode = root->addComponent<EventMode>();
        mode->log = &log;
        noteRoot = eng::Object::create("noteRoot", root);
        noteRoot->addComponent<eng::RectTransform>();
        eng::Object* prefab = eng::Object::create("notePrefab", root);
        prefab->addComponent<eng::RectTransform>();
        eng::Object::create("text", prefab)->addComponent<eng::Text>();
        eng::AnimationClip show;
        show.name = "show";
        // The clip has a length but no keys: the banner gets something to play without any visible
        // motion.
        show.length = 0.3f;
        auto* animation = prefab->addComponent<eng::FrameAnimation>();
        animation->addClip(show);
        animation->defaultClip = "show";
        // The template lies beside noteRoot, not in it, so the children of noteRoot are the shown
        // banners alone.
        prefab->setActive(false);
        screen = eng::Object::create("osScreen", root);
        screen->addComponent<eng::RectTransform>();
        mask = screen->addComponent<eng::Image>();
        auto* text = eng::Object::create("osText", screen)->addComponent<eng::Text>();
        text->object().addComponent<eng::RectTransform>();
        // Hidden at first, so that a later active screen proves that a monologue opened it.
        screen->setActive(false);
        mode->noteRoot = noteRoot;
        mode->notePrefab = prefab;
        mode->osScreen = screen;
        mode->osMask = mask;
        mode->osText = text;
        mode->osMessage = buildMiniMessageBox(*canvas)->getComponent<GameMessageMini>();
        mode->Open();
        h.step();
    }

    bool typing() const { return mode->osMessage->isBusy(); }
    // Frames until the monologue is typed out and shown.
    void typeOut() {
        // Both conditions are needed: isOSActive already holds while the text is being typed. A
        // failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(h.stepUntil([&] { return mode->isOSActive() && !typing(); }));
    }
};

TEST(MurkleEventSet, BuildsEachKindFromTextsOrNumbersAndSkipsTheRest) {
    const json events = json::parse(R"([
        {"type": "1", "note": "獲得證據通知"},
        {"type": 2, "os": "[USER_FIRST_NAME]..."},
        {"type": "4"},
        {"type": 7, "note": "ignored"},
        {"type": "3", "itemName": "key", "itemImgName": "item_key", "itemIconName": "icon_key",
         "itemType": "2", "autoflag": "TRUE"},
        {"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": 5, "autoflag": false}
    ])");
    MurkleEventSet set = built(events);
    // Six elements go in and types 4 and 7 yield nothing, which leaves the note, the monologue and
    // two captures at 0 to 3. The casts below rely on that order, and the size is asserted before
    // any index is used.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(static_cast<GameMurkleEventNote&>(*set[0]).note, "獲得證據通知");
    EXPECT_EQ(static_cast<GameMurkleEventOS&>(*set[1]).os, "[USER_FIRST_NAME]...");
    const auto& evidence = static_cast<GameMurkleEventEvidence&>(*set[2]);
    EXPECT_EQ(evidence.type, 3);
    EXPECT_EQ(evidence.itemImgName, "item_key");
    EXPECT_EQ(evidence.itemIconName, "icon_key");
    EXPECT_EQ(evidence.itemType, 2);
    EXPECT_TRUE(evidence.autoflag);
    EXPECT_FALSE(static_cast<GameMurkleEventEvidence&>(*set[3]).autoflag);

    // Appending keeps what the list already holds.
    EXPECT_EQ(AppendEventSet(set, json::parse(R"([{"type": 2, "os": "more"}])")), "");
    EXPECT_EQ(set.size(), 5u);
    // A null value counts as an empty list and is no error, unlike the lone object in the next
    // test.
    EXPECT_EQ(AppendEventSet(set, json()), "");
    EXPECT_EQ(set.size(), 5u);
}

// Appending is all or nothing. In "note without its text" the first element is valid, yet the set
// stays empty because the second one fails.
TEST(MurkleEventSet, AnArrayThatCannotBeBuiltAppendsNothing) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no type", R"([{"note": "a"}])"},
        {"type not a number", R"([{"type": "one", "note": "a"}])"},
        {"note without its text", R"([{"type": 1, "note": "a"}, {"type": 1}])"},
        {"monologue without its text", R"([{"type": 2, "note": "a"}])"},
        {"capture without its icon", R"([{"type": 3, "itemName": "k", "itemImgName": "i", "itemType": 1, "autoflag": true}])"},
        {"item type not a number", R"([{"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": "x", "autoflag": true}])"},
        {"flag not a flag", R"([{"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": 1, "autoflag": "yes"}])"},
        {"element not an object", R"([{"type": 1, "note": "a"}, 5])"},
        {"not an array", R"({"type": 1, "note": "a"})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        MurkleEventSet set;
        EXPECT_NE(AppendEventSet(set, json::parse(text)), "");
        EXPECT_TRUE(set.empty());
    }
}

TEST(ModeMurkleBase, PlaysNoteMonologuesAndCaptureInOrderWithOneFadeBetweenTheMonologues) {
    EventStage s;
    s.mode->RunEvents(built(json::parse(R"([
        {"type": 1, "note": "Notes新增通知"},
        {"type": 2, "os": "first"},
        {"type": 2, "os": "second"},
        {"type": 3, "itemName": "key", "itemImgName": "item_key", "itemIconName": "icon", "itemType": 0, "autoflag": false}
    ])")));
    // No frame has been stepped since RunEvents, so the first event is started within the call
    // itself.
    ASSERT_EQ(s.log, std::vector<std::string>{"note Notes新增通知"});
    ASSERT_EQ(s.noteRoot->childCount(), 1u);
    EXPECT_EQ(s.noteRoot->child(0)->getComponentInChildren<eng::Text>(true)->text, "Notes新增通知");

    // The banner holds its event for half a second.
    s.h.step(20);
    EXPECT_EQ(s.log.size(), 1u);
    // At 0.016 s a frame the 20 frames above make 0.32 s, short of the half second; the 30 allowed
    // here reach 0.8 s.
    ASSERT_TRUE(s.h.stepUntil([&] { return s.log.size() == 2; }, 30));
    EXPECT_EQ(s.log.back(), "os first");

    // The screen fades in by a tenth a frame up to 0.8, then typing starts.
    EXPECT_TRUE(s.screen->activeSelf());
    std::vector<float> fade;
    // Collects the alpha of each frame until typing starts. The cap of 20 ends the loop if the
    // monologue never becomes active.
    while (!s.mode->isOSActive() && fade.size() < 20) {
        fade.push_back(s.mask->color.a);
        s.h.step();
    }
    EXPECT_NEAR(fade.front(), 0.1f, 1e-4);
    EXPECT_NEAR(s.mask->color.a, 0.8f, 1e-4);
    // 0.1, 0.2 and so on up to 0.8 are eight values; one more frame is allowed before the
    // monologue counts as active.
    EXPECT_LE(fade.size(), 9u);

    // A tap while the text is still typed does nothing.
    ASSERT_TRUE(s.typing());
    s.mode->TouchOSMask();
    EXPECT_TRUE(s.mode->isOSActive());
    s.typeOut();
    EXPECT_EQ(s.mode->osText->text.find("first") != std::string::npos, true);
    s.mode->TouchOSMask();
    EXPECT_FALSE(s.mode->isOSActive());

    // The second monologue types on the screen as it is, with no new fade.
    float lowest = 1;
    ASSERT_TRUE(s.h.stepUntil([&] {
        // Keeps the smallest alpha seen while waiting. A new fade would start near 0.1 and pull it
        // below the 0.8 expected afterwards.
        lowest = std::min(lowest, s.mask->color.a);
        return s.mode->isOSActive();
    }, 10));
    EXPECT_EQ(s.log.back(), "os second");
    EXPECT_NEAR(lowest, 0.8f, 1e-4);
    EXPECT_TRUE(s.screen->activeSelf());
    s.typeOut();
    s.mode->TouchOSMask();

    // Then it fades out and hides before the capture button is asked for.
    ASSERT_TRUE(s.h.stepUntil([&] { return s.log.size() == 4; }, 30));
    EXPECT_EQ(s.log.back(), "capture item_key");
    // Checked in the very frame the capture is logged, which proves that the fade out came first.
    EXPECT_FALSE(s.screen->activeSelf());
    EXPECT_LE(s.mask->color.a, 1e-4);
    EXPECT_EQ(s.mode->waitingItem(), "item_key");

    // Without an item-get display the capture goes on at once.
    s.mode->CaptureItem();
    ASSERT_TRUE(s.h.stepUntil([&] { return s.log.size() == 5; }, 30));
    EXPECT_EQ(s.log.back(), "end");
}

// Each block runs two events, breaks off during the first and steps on. The log must then hold the
// first entry alone: neither the second event nor "end" may follow.
TEST(ModeMurkleBase, RoutinesOnTheHostStopOnceTheModeIsLeftReopenedOrGone) {
    {
        EventStage s;
        s.mode->RunEvents(built(json::parse(R"([{"type": 2, "os": "x"}, {"type": 1, "note": "n"}])")));
        // Three frames leave the screen in the middle of its fade, before the monologue is active.
        s.h.step(3);
        s.mode->object().setActive(false);
        s.h.step(30);
        EXPECT_FALSE(s.mode->isOSActive());
        EXPECT_EQ(s.log, std::vector<std::string>{"os x"});
    }
    {
        EventStage s;
        s.mode->RunEvents(built(json::parse(R"([{"type": 1, "note": "n"}, {"type": 2, "os": "x"}])")));
        s.mode->Open();
        // 60 frames are 0.96 s, well past the banner's half second, so a leftover routine would
        // have had time to start the monologue.
        s.h.step(60);
        EXPECT_EQ(s.log, std::vector<std::string>{"note n"});
    }
    {
        EventStage s;
        s.mode->RunEvents(built(json::parse(R"([{"type": 1, "note": "n"}, {"type": 2, "os": "x"}])")));
        s.h.step(2);
        s.mode->object().destroy();
        s.h.step(60);
        // The log belongs to the stage, not to the mode, so it can still be read after the mode is
        // destroyed.
        EXPECT_EQ(s.log, std::vector<std::string>{"note n"});
    }
}

TEST(MurkleStartOpen, OpensOverTheStageAndItsCloseLiftsThePause) {
    testing_support::Harness h;
    auto* interpreter = eng::Object::create("interpreter")->addComponent<GameInterpreter>();
    eng::Object* root = eng::Object::create("murkleStart");
    auto* splash = root->addComponent<MurkleStartOpen>();
    splash->img = eng::Object::create("img", root)->addComponent<eng::Image>();
    // The two need each other: the interpreter opens the splash, and the splash lifts the
    // interpreter's pause when it closes.
    splash->interpreter = interpreter;
    interpreter->murkleStartObj = splash;
    root->setActive(false);

    interpreter->OpenMurkleStart("no_such_picture");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(interpreter->isPause());
    // A picture that is not found leaves the sprite null, but the splash still opens and pauses,
    // so Close is needed all the same.
    EXPECT_EQ(splash->img->sprite, nullptr);
    splash->Close();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(interpreter->isPause());
}

}  // namespace

TEST(ModeMurkleBase, AMonologueIsShownWithTheStoryMarkupConverted) {
    EventStage s;
    s.mode->RunEvents(built(json::parse(R"([{"type": 2, "os": "[USER_FIRST_NAME]，\\c[#ff0000]紅\\c[n][NEXT]"}])")));
    s.typeOut();
    // The name tag gives the player's name, here 名, the colour escapes become an opening and a
    // closing tag, and [NEXT] leaves nothing behind.
    EXPECT_EQ(s.mode->osText->text, "名，<color=#ff0000>紅</color>");
    s.mode->TouchOSMask();
    // Waits out the fade and the end of the first list, so that the second RunEvents starts on an
    // idle mode.
    ASSERT_TRUE(s.h.stepUntil([&] { return s.log.back() == "end"; }, 60));
    // A backslash and n break the line; an escape whose name begins with n stays one.
    s.mode->RunEvents(built(json::parse(R"([{"type": 2, "os": "一\\n二\\note"}])")));
    s.typeOut();
    // After JSON parsing the text holds a backslash and n before 二, and a backslash before "note".
    // The first pair becomes a line break; the second loses just its backslash.
    EXPECT_EQ(s.mode->osText->text, "一\n二note");
}
