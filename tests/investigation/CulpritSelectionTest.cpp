/*
 * Checks the selection in which the player picks one character of a cast, from its opening to the
 * requests that end the chapter. Each stage gets the cast as a data file and its pictures from
 * addAtlas before start, then runs until the chapter reaches CharaSelect. From there opStep rises
 * to 3 while the fade and the clips run, and picks count once canCtrl is set. Confirming hides the
 * mode and lets the chapter go on, with the pick deciding both the penalty and the end event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "investigation/ModeCharaSelect.h"
#include "scenario/GameEvent.h"
#include "scenario/footer_Game_controller.h"
#include "tests/investigation/ModeChapterFixture.h"

using namespace investigation_test;

namespace {

// A row holds the man picture, the name picture, the icon and the penalty. The penalty is twice
// the index, so it differs for each character.
Json cast(int n) {
    Json items = Json::array();
    for (int i = 0; i < n; ++i)
        items.push_back({"man" + std::to_string(i), "name" + std::to_string(i), "icon" + std::to_string(i),
                         std::to_string(i * 2)});
    return {{"heroineName", "heroine"}, {"upName", ""}, {"lowName", ""}, {"items", items}};
}

// The block has no EndEvent of its own, so the number in StoryFinish has to come from the pick.
Json culpritChapter() {
    return chapterWith(Json::parse(R"([
        {"SetModeDataNames": {"selectCharaDataName": "who.selection_chara"}, "BG": "bg_room", "StartTalk": "[1]說謊的人是……", "GameMode": "CharaSelect"}
    ])"));
}

// The culprit selection's frames, and the man pictures, in its atlas.
void addAtlas(ModeChapterStage& s) {
    std::vector<eng::AtlasSpriteRect> sprites = {{"object_examine_selectflame_small", 0, 0, 8, 8},
                                                 {"object_examine_selectflame_large", 8, 0, 8, 8},
                                                 {"man1", 0, 8, 8, 8},
                                                 {"name1", 8, 8, 8, 8}};
    s.lookup->add(std::move(shell_test::PackageBuilder("spriteatlas").atlas(ModeCharaSelect::kAtlas, sprites)));
}

}  // namespace

TEST(CulpritSelection, OpensThroughItsAnimationsTakesPicksOnceInAndEndsTheChapterWithThePickPlusOne) {
    ModeChapterStage s(culpritChapter(), {{"who", cast(4)}});
    addAtlas(s);
    s.start();
    ASSERT_TRUE(s.playUntilMode("CharaSelect"));
    auto* mode = static_cast<ModeCharaSelect*>(s.in->charaSelectModeObj.get());
    EXPECT_TRUE(mode->object().activeInHierarchy());
    EXPECT_EQ(mode->opStep, 0);
    EXPECT_FALSE(mode->ConfirmBtn->activeSelf());
    EXPECT_EQ(mode->cursorImg->sprite->name, "object_examine_selectflame_small") << "four characters take the small frame";
    EXPECT_FALSE(mode->charaBtns[4]->object().activeSelf()) << "a button past the cast stays hidden";
    const auto* footer = mode->footerController.get();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->object().name(), ModeCharaSelect::kFooterName);
    EXPECT_FALSE(footer->isMyPageActive());
    EXPECT_TRUE(footer->btns[footer_Game_controller::kMenu]->interactable);

    // A tap during the opening does nothing.
    s.step(5);
    // Five frames lie well inside the fade. The button itself takes the click, so press succeeds,
    // but the mode drops it and no confirm button appears.
    ASSERT_TRUE(s.press("chara_btn1"));
    EXPECT_FALSE(mode->ConfirmBtn->activeSelf());

    // Twenty frames of fade, then the opening, upper and button clips, each started by the one before.
    std::vector<std::string> clips;
    ASSERT_TRUE(s.play(
        [&] {
            // Notes a clip when its name differs from the last one noted, so a clip that runs for
            // many frames counts once and a wrong clip in between would show up in the list.
            if (const std::string clip = mode->charaBtnAnime->currentClip(); !clip.empty() && (clips.empty() || clips.back() != clip))
                clips.push_back(clip);
        },
        [&] { return mode->canCtrl; }));
    EXPECT_EQ(clips, std::vector<std::string>{"ExamineCharaIconsFour"});
    EXPECT_EQ(mode->opStep, 3);
    EXPECT_EQ(mode->opAnime->currentClip(), ModeCharaSelect::kOpClip);
    EXPECT_EQ(mode->upAnime->currentClip(), ModeCharaSelect::kUpClip);

    // Each pick moves the cursor to its button and shows that man.
    for (int pick : {3, 1}) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(s.press("chara_btn" + std::to_string(pick)));
        s.step();
        EXPECT_EQ(mode->index, pick);
        EXPECT_FLOAT_EQ(mode->cursor->localPosition().x, mode->charaBtns[size_t(pick)]->object().localPosition().x);
        EXPECT_TRUE(mode->ConfirmBtn->activeSelf());
    }
    // If both buttons stood at the same x, the cursor check above would also pass for a cursor
    // that never moved.
    EXPECT_NE(mode->charaBtns[1]->object().localPosition().x, mode->charaBtns[3]->object().localPosition().x);
    ASSERT_TRUE(mode->heroImg->sprite);
    EXPECT_EQ(mode->heroImg->sprite->name, "man1");
    EXPECT_EQ(mode->heroName->sprite->name, "name1");

    ASSERT_TRUE(s.press("chara_confirm"));
    // The mode and its footer hide within the press itself, before another frame runs.
    EXPECT_FALSE(mode->object().activeSelf());
    EXPECT_FALSE(mode->selfFooter->activeSelf());
    ASSERT_TRUE(s.playToTheEnd());
    EXPECT_EQ(s.requests("StoryCheckPoint"),
              std::vector<std::string>{R"(StoryCheckPoint {"chapterID":10001002,"labelID":"","penaltyScore":2})"});
    // Index 1 was confirmed, so the penalty is 1 * 2 = 2 and the end event 1 + 1 = 2. The earlier
    // pick of 3, with its penalty of 6, leaves no trace.
    EXPECT_EQ(s.requests("StoryFinish"), std::vector<std::string>{R"(StoryFinish {"chapterID":10001002,"endEvent":2})"});
}

TEST(CulpritSelection, AnOpeningClipThatCannotPlayStillOpensTheChoice) {
    ModeChapterStage s(culpritChapter(), {{"who", cast(4)}});
    addAtlas(s);
    s.start();
    ASSERT_TRUE(s.playUntilMode("CharaSelect"));
    auto* mode = static_cast<ModeCharaSelect*>(s.in->charaSelectModeObj.get());
    // Without the upper clip no end event would ever start the buttons' clip.
    mode->upAnime->destroy();
    // Reaching canCtrl shows that the opening moves on by itself when a clip is gone; otherwise
    // the player would be left with buttons that take no pick.
    ASSERT_TRUE(s.play({}, [&] { return mode->canCtrl; }));
    EXPECT_EQ(mode->opStep, 3);
    EXPECT_EQ(mode->charaBtnAnime->currentClip(), "ExamineCharaIconsFour");
}

TEST(CulpritSelection, TheButtonClipAndTheFrameFollowTheCastSize) {
    struct Case {
        size_t cast;
        const char* clip;
    };
    // ButtonClip needs no stage, just a cast size. Sizes 2 to 5 have a clip each, and 6 falls back
    // to the clip for two.
    for (const Case& c : std::vector<Case>{{2, "ExamineCharaIconsTwo"},
                                           {3, "ExamineCharaIconsThree"},
                                           {4, "ExamineCharaIconsFour"},
                                           {5, "ExamineCharaIconsFive"},
                                           {6, "ExamineCharaIconsTwo"}})
        EXPECT_STREQ(ModeCharaSelect::ButtonClip(c.cast), c.clip) << c.cast;

    // Three characters take the large frame and four the small one, so this cast stands on the
    // other side of the limit from the first test.
    ModeChapterStage s(culpritChapter(), {{"who", cast(3)}});
    addAtlas(s);
    s.start();
    ASSERT_TRUE(s.playUntilMode("CharaSelect"));
    const auto* mode = static_cast<ModeCharaSelect*>(s.in->charaSelectModeObj.get());
    EXPECT_EQ(mode->cursorImg->sprite->name, "object_examine_selectflame_large");
}
