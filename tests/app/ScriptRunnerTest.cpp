/*
 * These tests drive parseScript and ScriptRunner without the real game. A text is parsed into
 * steps, or into an error with no steps; the runner then works through the steps one beforeFrame
 * call at a time, while the harness advances the engine between calls. The runner touches the
 * outside through the callbacks of its Actions, so the tests pass lambdas that record what they
 * were given. Loops stop at a frame limit as well as at a final status, so a runner that never
 * ends shows up as a failed expectation and not as a hang.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"

using app::parseScript;
using app::ScriptRunner;
using app::ScriptStep;

TEST(Script, ReadsEveryStepKind) {
    auto p = parseScript("# demo\nwait 3\n\nwaitfor Title 120\ntap StartButton\nback\ntype NameField 小明 abc\nquit\n"
                         "waitscene MyPage 60\nwaitscene Title\n");
    ASSERT_EQ(p.error, "");
    // An ASSERT, since the indexes below would run past a shorter list.
    ASSERT_EQ(p.steps.size(), 8u);
    EXPECT_EQ(p.steps[6].kind, ScriptStep::Kind::WaitScene);
    EXPECT_EQ(p.steps[6].name, "MyPage");
    EXPECT_EQ(p.steps[6].frames, 60);
    // A waitscene without a count gets the default of 1800 frames.
    EXPECT_EQ(p.steps[7].frames, 1800);
    EXPECT_EQ(p.steps[0].frames, 3);
    EXPECT_EQ(p.steps[1].frames, 120);
    EXPECT_EQ(p.steps[2].name, "StartButton");
    // The object name ends at the first space; the rest of the line, spaces included, is the text.
    EXPECT_EQ(p.steps[4].text, "小明 abc");
    EXPECT_EQ(p.steps[4].line, 7);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Numbers are checked as well as counted: a place starts at 1, so "tap a 0" fails like "tap a
    // b", and "wait -1" fails like "wait x".
    const Case cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown step 'jump'"},
        {"wait x", "line 1: wait takes one frame count"},
        {"wait -1", "line 1: wait takes one frame count"},
        {"\n\ntap\n", "line 3: tap takes an object name and an optional place"},
        {"tap a b", "line 1: tap takes an object name and an optional place"},
        {"tap a 0", "line 1: tap takes an object name and an optional place"},
        {"tap a 2 3", "line 1: tap takes an object name and an optional place"},
        {"waitfor", "line 1: waitfor needs an object name"},
        {"waitscene", "line 1: waitscene needs a scene name"},
        {"waitscene A b", "line 1: waitscene takes a name and an optional frame count"},
        {"back now", "line 1: back takes nothing"},
        {"type", "line 1: type needs an object name and a text"},
        {"screenshot", "line 1: screenshot needs a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = parseScript(c.text);
        EXPECT_EQ(p.error, c.error);
        // One bad line discards the good ones too: "wait 1" before "jump 3" leaves no step behind,
        // so half a script can never be run.
        EXPECT_TRUE(p.steps.empty());
    }
}

TEST(Script, AScreenshotStepWritesTheFileOrFailsWithTheReason) {
    testing_support::Harness h;
    std::vector<std::string> written;
    ScriptRunner::Actions actions;
    actions.screenshot = [&](const std::string& file) -> std::string {
        // The callback reports success by an empty string; other text is the reason, which the
        // runner puts into its error.
        if (file == "full.png") return "cannot write it";
        written.push_back(file);
        return {};
    };
    auto p = parseScript("screenshot shots/one frame.png\nscreenshot full.png\n");
    ASSERT_EQ(p.error, "");
    ScriptRunner r(p.steps, actions);
    // One call is enough for both steps: a screenshot that succeeds takes no frame of its own, so
    // the runner goes on to the second in the same call.
    EXPECT_EQ(r.beforeFrame(h.engine()), ScriptRunner::Status::Failed);
    EXPECT_EQ(written, (std::vector<std::string>{"shots/one frame.png"}));
    EXPECT_THAT(r.error(), testing::StartsWith("line 2 (screenshot full.png): no screenshot full.png: cannot write it; "));
}

TEST(Script, WaitsTapsAndFailsOnMissingObjects) {
    testing_support::Harness h;
    int taps = 0;
    auto p = parseScript("wait 2\nwaitfor Late 5\ntap Late\ntap Gone\n");
    ScriptRunner r(p.steps, {[&](eng::Object&) { ++taps; }, nullptr, nullptr});
    int frames = 0;
    while (r.beforeFrame(h.engine()) == ScriptRunner::Status::Running && frames < 50) {
        // Made after the fifth call, past the two frames of "wait 2" but within the five more that
        // waitfor allows, so the waiting has to look again on later frames.
        if (frames == 4) eng::Object::create("Late");
        h.step();
        ++frames;
    }
    EXPECT_EQ(taps, 1);
    EXPECT_THAT(r.error(), testing::StartsWith("line 4 (tap Gone): no active object named 'Gone' to tap; on screen: "));
}

// Rows of a list share their name; a place picks one in the order of the
// scene tree, counting only the rows that are shown.
TEST(Script, ATapWithAPlaceTakesThatOneOfTheShownObjectsOfTheName) {
    testing_support::Harness h;
    eng::Object* list = eng::Object::create("list");
    std::vector<eng::Object*> rows;
    for (const char* label : {"first", "hidden", "second", "third"}) {
        eng::Object* row = eng::Object::create("row");
        row->setParent(list);
        row->addComponent<eng::Text>()->text = label;
        rows.push_back(row);
    }
    // Four rows exist but three are shown, so place 2 means "second", and place 4 fails although a
    // fourth row is in the tree.
    rows[1]->setActive(false);
    std::vector<std::string> tapped;
    auto p = parseScript("tap row 2\ntap row\ntap row 3\ntap row 4\n");
    ASSERT_EQ(p.error, "");
    // The rows share one name, so the label is what tells which of them was tapped.
    ScriptRunner r(p.steps, {[&](eng::Object& o) { tapped.push_back(o.getComponent<eng::Text>()->text); }, nullptr, nullptr});
    int frames = 0;
    while (r.beforeFrame(h.engine()) == ScriptRunner::Status::Running && frames++ < 20) h.step();
    EXPECT_EQ(tapped, (std::vector<std::string>{"second", "first", "third"}));
    EXPECT_THAT(r.error(), testing::StartsWith("line 4 (tap row 4): no active object number 4 named 'row' to tap; "));
}

TEST(Script, WaitForGivesUpAfterItsFrames) {
    testing_support::Harness h;
    auto p = parseScript("waitfor Never 3");
    ScriptRunner r(p.steps, {});
    int frames = 0;
    while (r.beforeFrame(h.engine()) == ScriptRunner::Status::Running && frames++ < 10) h.step();
    EXPECT_THAT(r.error(), testing::StartsWith("line 1 (waitfor Never 3): no active object named 'Never' after 3 frames"));
    // The counter moves only on Running: three calls still wait and the fourth reports the
    // failure.
    EXPECT_EQ(frames, 3);
}

TEST(Script, BackReachesTheInputOfTheNextFrame) {
    testing_support::Harness h;
    ScriptRunner r(parseScript("back\nwait 1").steps, {});
    r.beforeFrame(h.engine());
    h.step();
    // The press is handed over before the step and read after it, as input becomes visible in the
    // frame that follows beforeFrame.
    EXPECT_TRUE(h.engine().service<eng::Input>().backKeyDown());
    r.beforeFrame(h.engine());
    h.step();
    EXPECT_FALSE(h.engine().service<eng::Input>().backKeyDown()) << "a press is seen only in its frame";
}

TEST(Script, AFailingStepSaysWhatWasOnScreen) {
    testing_support::Harness h;
    h.engine().registerScene("Title", [](eng::Engine&) {
        eng::Object* ok = eng::Object::create("OK");
        ok->addComponent<eng::Button>();
        eng::Object* off = eng::Object::create("Hidden");
        off->addComponent<eng::Button>();
        // An inactive button must not appear in the report, which lists what a player could see.
        off->setActive(false);
        eng::Object* notice = eng::Object::create("notice");
        notice->addComponent<eng::Text>()->text = "連線失敗\n請再試一次";
    });
    h.engine().loadScene("Title");
    auto p = parseScript("waitscene Title 5\nwaitfor name_popUp 2\n");
    ScriptRunner r(p.steps, {});
    int frames = 0;
    while (r.beforeFrame(h.engine()) == ScriptRunner::Status::Running && frames++ < 20) h.step();
    // Compared whole, to fix the layout of the report: the line break inside the notice becomes a
    // space, so the error stays on one line.
    EXPECT_EQ(r.error(),
              "line 2 (waitfor name_popUp 2): no active object named 'name_popUp' after 2 frames; on screen: "
              "scene Title; buttons: OK; texts: notice \"連線失敗 請再試一次\"");
}

TEST(Script, WaitSceneGivesUpWithTheSceneThatIsThere) {
    testing_support::Harness h;
    ScriptRunner r(parseScript("waitscene MyPage 2").steps, {});
    int frames = 0;
    while (r.beforeFrame(h.engine()) == ScriptRunner::Status::Running && frames++ < 10) h.step();
    // No scene was loaded, so the name after "scene" is blank, while the lists without entries say
    // "none".
    EXPECT_EQ(r.error(), "line 1 (waitscene MyPage 2): the scene is not MyPage after 2 frames; on screen: scene ; "
                         "buttons: none; texts: none");
}
