/*
 * Checks the window in which the player turns a drum of answers and confirms one, first alone and
 * then inside a running chapter. WindowStage builds the window from its template and drives it
 * through CustomUpdate, so one call is one frame and positions can be compared with exact numbers.
 * Setup has to come first, and the slide-in has to end before the scroll test moves the content.
 * The last test plays a chapter through ModeChapterStage instead and follows the confirmed answer
 * to the recorded requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/LWFPlayerADV.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "investigation/WindowMurkleSelect.h"
#include "investigation/templates/InvestigationTemplates.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/footer_Game_controller.h"
#include "tests/investigation/ModeChapterFixture.h"
#include "tests/support/Harness.h"

using namespace investigation_test;

namespace {

// Names and labels carry the row index, so a text on screen tells which answer it came from. The
// penalty is the index as a string.
std::shared_ptr<DataModeSelect> answers(int n) {
    auto d = std::make_shared<DataModeSelect>();
    d->title = "誰在說謊？";
    for (int i = 0; i < n; ++i)
        d->items.push_back({"答案" + std::to_string(i), "", "", "label" + std::to_string(i), std::to_string(i)});
    return d;
}

// The window from its template on a bare interpreter, stepped by hand.
struct WindowStage {
    testing_support::Harness h;
    GameInterpreter* interpreter = nullptr;
    WindowMurkleSelect* window = nullptr;

    // The modes are built from their templates before selectModeObj is read, because that call
    // fills it. The cast is unchecked and relies on the template putting a WindowMurkleSelect
    // there.
    WindowStage() {
        eng::Object* canvas = eng::Object::create("canvas");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        interpreter = eng::Object::create("interpreter")->addComponent<GameInterpreter>();
        buildInvestigationModes(*canvas, *interpreter);
        window = static_cast<WindowMurkleSelect*>(interpreter->selectModeObj.get());
    }
    float rootY() const { return window->rootObj->localPosition().y; }
    // The content's y is the position of the drum: -85 centres answer 0 and 0 centres answer 1, so
    // a larger y means a later answer.
    float contentY() const { return window->scrollField->object().localPosition().y; }
    void setContentY(float y) { window->scrollField->object().setLocalPosition({0, y, 0}); }
    // Opened and slid in.
    void open(int n) {
        window->Setup(answers(n), "q");
        // The cap of 200 frames keeps a window that stays busy from hanging the test.
        for (int i = 0; i < 200 && window->isBusy(); ++i) window->CustomUpdate();
    }
};

}  // namespace

TEST(ChoiceWindow, SlidesInThenShapesTheRowsByTheirDistanceFromTheCentre) {
    WindowStage s;
    s.window->Setup(answers(4), "q");
    EXPECT_FLOAT_EQ(s.rootY(), WindowMurkleSelect::kHiddenY);
    EXPECT_FLOAT_EQ(s.contentY(), -85);
    s.window->CustomUpdate();
    // The slide runs from kHiddenY to 0. A first step of a tenth puts the start at -450: -450 + 45
    // = -405.
    EXPECT_FLOAT_EQ(s.rootY(), -405) << "a tenth of the way";
    std::vector<float> ys;
    while (s.window->isBusy() && ys.size() < 200) {
        s.window->CustomUpdate();
        ys.push_back(s.rootY());
    }
    // The next checks read the last two frames, so two have to exist.
    ASSERT_GE(ys.size(), 2u);
    EXPECT_FLOAT_EQ(ys.back(), 0);
    // The last step is at most 3 units and is cut to what is left: from -2 the root moves 2, not
    // 3, and lands on 0 without passing it.
    EXPECT_FLOAT_EQ(ys[ys.size() - 1] - ys[ys.size() - 2], ys.size() > 2 ? std::min(3.0f, -ys[ys.size() - 2]) : ys.back());

    s.window->CustomUpdate();
    EXPECT_EQ(s.window->selectIndex, 0);
    struct Row {
        int index;
        float alpha, scaleX, scaleY;
    };
    // Rows stand 85 units apart and answer 0 is in the centre. Row 1 is 85 away and fades to 1 -
    // 85 / 150 = 0.433; row 3 is 255 away, where the same formula would be negative, so its alpha
    // stops at 0. Both rows lose more height than width.
    for (const Row& r : std::vector<Row>{{0, 1, 1, 1}, {1, 1 - 85.0f / 150, 0.93f, 0.8375f}, {3, 0, 0.59f, 0.4f}}) {
        SCOPED_TRACE(r.index);
        EXPECT_NEAR(s.window->choicesText[size_t(r.index)]->color.a, r.alpha, 1e-4);
        const eng::Vec3 scale = s.window->choicesRect[size_t(r.index)]->object().localScale();
        EXPECT_NEAR(scale.x, r.scaleX, 1e-4);
        EXPECT_NEAR(scale.y, r.scaleY, 1e-4);
    }
    EXPECT_EQ(s.window->choicesText[1]->text, "答案1");
    EXPECT_FALSE(s.window->choicesText[4]->object().activeSelf()) << "rows past the answers stay hidden";
}

// The answer is the row nearest to (y + 85) / 85: -40 gives 0.53 and 40 gives 1.47, and both
// select 1. The content then moves towards that answer's centre frame by frame and jumps onto it
// when about 10 units remain: at 10.49 it still eases, at 10 and 8.39 it jumps.
TEST(ChoiceWindow, SnapsToTheNearestAnswerEveryFrame) {
    struct Case {
        const char* what;
        float from;
        // The selection stays within the answers: with three of them, y = 400 gives 5.7 and
        // selects 2, and y = -127.5 gives -0.5 and selects 0.
        int selected;
        std::vector<float> path;  // the content's y in the frames after release, until it rests
    };
    const std::vector<Case> cases = {
        {"below the target: 2 units a frame, then the jump", -40, 1, {-38, -36, -34, -32, -30, -28, -26, -24, -22, -20, -18, -16, -14, -12, -10, 0}},
        {"above the target: a fifth of the distance", 40, 1, {32, 25.6f, 20.48f, 16.384f, 13.1072f, 10.48576f, 8.388608f, 0}},
        {"half way above the first answer goes to the even answer", -127.5f, 0, {}},
        {"past the last answer", 400, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case, so that no position or selection carries over.
        WindowStage s;
        s.open(3);
        s.setContentY(c.from);
        std::vector<float> path;
        // The exact comparison works because the jump puts the content on the centre itself. The
        // empty check lets one frame run before back() is read, and the cap ends the loop if the
        // content never arrives.
        for (int i = 0; i < 80 && (path.empty() || path.back() != WindowMurkleSelect::CentreY(c.selected)); ++i) {
            s.window->CustomUpdate();
            path.push_back(s.contentY());
        }
        EXPECT_EQ(s.window->selectIndex, c.selected);
        EXPECT_FLOAT_EQ(path.back(), WindowMurkleSelect::CentreY(c.selected));
        // Cases without a path check the resting place alone.
        if (c.path.empty()) continue;
        ASSERT_EQ(path.size(), c.path.size());
        for (size_t i = 0; i < path.size(); ++i) EXPECT_NEAR(path[i], c.path[i], 1e-3) << i;
    }
}

TEST(ChoiceWindow, OpensOnItsOwnFooterAndHidesWithItOnDispose) {
    WindowStage s;
    s.open(2);
    EXPECT_TRUE(s.window->rootObj->activeSelf());
    EXPECT_FALSE(s.window->tutorialObj->activeSelf()) << "the help belongs to one prologue chapter";
    // Dispose has to leave the window ready for another Setup: hidden, back at its starting height
    // and with no confirmation left over.
    s.window->Dispose();
    EXPECT_FALSE(s.window->rootObj->activeSelf());
    EXPECT_FLOAT_EQ(s.rootY(), WindowMurkleSelect::kHiddenY) << "the next opening slides in again";
    EXPECT_FALSE(s.window->confirmed);
}

namespace {

// The fourth value of a row is its label and the fifth its penalty; they differ in each row, so
// the request shows which answer was sent. The stand and two answers name the same portrait, which
// lets the test see that a repeated name is made once.
Json selection() {
    return Json::parse(R"({
        "title": "那晚最後離開的是誰？",
        "stand": "chara_lin_01.png",
        "BG": "bg_room",
        "items": [
            ["林以辰", "chara_lin_01.png", "se_door.mp3", "ans_lin", "0"],
            ["周子軒", "zhou.anim.swf", "se_none", "ans_zhou", "15"],
            ["陳昊", "chara_lin_01.png", "", "ans_chen", "30"]
        ]})");
}

// The part of selectDataName before the dot is the key of the data file given to the stage. Each
// label has its own EndEvent, so StoryFinish tells which branch was taken: 2 means ans_zhou.
Json selectChapter() {
    return chapterWith(Json::parse(R"([
        {"SetModeDataNames": {"selectDataName": "q01.selection"}, "BG": "bg_room", "StartTalk": "[1]想清楚再回答。", "GameMode": "Select"},
        {"Label": "ans_lin", "BG": "bg_room", "StartTalk": "[1]林以辰。", "EndEvent": 1},
        {"Label": "ans_zhou", "BG": "bg_room", "StartTalk": "[1]周子軒。", "EndEvent": 2},
        {"Label": "ans_chen", "BG": "bg_room", "StartTalk": "[1]陳昊。", "EndEvent": 3}
    ])"));
}

}  // namespace

TEST(ChoiceWindow, TheConfirmedAnswerIsSentOnceAfterTheFlashAndTheChapterGoesOnAtItsLabel) {
    ModeChapterStage s(selectChapter(), {{"q01", selection()}});
    s.start();
    ASSERT_TRUE(s.playUntilMode("Select"));

    // The portraits of the answers were made ahead, each name once, an
    // animation by the part of its name before the first dot.
    ASSERT_TRUE(s.ev->stand.count("zhou.anim.swf"));
    const auto* player = s.ev->stand["zhou.anim.swf"]->getComponent<LWFPlayerADV>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->path, "zhou");
    int made = 0;
    for (size_t i = 0; i < s.in->imgLayer2->childCount(); ++i) made += s.in->imgLayer2->child(i)->name() == "chara_lin_01.png";
    EXPECT_EQ(made, 1);

    auto* window = static_cast<WindowMurkleSelect*>(s.in->selectModeObj.get());
    ASSERT_TRUE(s.play({}, [&] { return !window->isBusy(); }));
    EXPECT_EQ(window->title->text, "那晚最後離開的是誰？");
    eng::Object* footer = window->selfFooter.get();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->name(), WindowMurkleSelect::kFooterName);
    EXPECT_TRUE(footer->activeInHierarchy());
    const auto* buttons = footer->getComponent<footer_Game_controller>();
    EXPECT_TRUE(buttons->isMyPageActive());
    EXPECT_FALSE(buttons->btns[footer_Game_controller::kOption]->interactable);

    // The player turns the drum to the second answer and confirms twice.
    window->scrollField->object().setLocalPosition({0, -20, 0});
    // From -20 the nearest row is (-20 + 85) / 85 = 0.76, so answer 1. The content climbs 2 units
    // a frame to -10 and then jumps to exactly 0.
    ASSERT_TRUE(s.play({}, [&] { return window->scrollField->object().localPosition().y == 0; }));
    EXPECT_EQ(window->selectIndex, 1);
    ASSERT_TRUE(s.press("select_confirm"));
    // The result is not asserted: whether or not the button takes this second press, it must not
    // lead to a second request.
    s.press("select_confirm");
    EXPECT_TRUE(window->confirmed);
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty()) << "not before the flash is over";
    EXPECT_FLOAT_EQ(s.ev->stand["zhou.anim.swf"]->localPosition().y, 0) << "the answer's portrait is on stage";

    ASSERT_TRUE(s.playToTheEnd());
    // Comparing the whole list makes a repeated StoryCheckPoint fail. The row's penalty is a
    // string in the data and a number in the request.
    EXPECT_EQ(s.requests("StoryCheckPoint"),
              std::vector<std::string>{R"(StoryCheckPoint {"chapterID":10001002,"labelID":"ans_zhou","penaltyScore":15})"});
    EXPECT_EQ(s.requests("StoryFinish"), std::vector<std::string>{R"(StoryFinish {"chapterID":10001002,"endEvent":2})"});
    EXPECT_FALSE(window->rootObj->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
}
