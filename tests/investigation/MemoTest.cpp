/*
 * Opens the memo through the footer or straight through its host, and checks what it shows, how
 * entries open and scroll, and when the caller gets its buttons back. Most tests build a MemoStage
 * with memo files, run the chapter until it has named its memo, then step frames, because showing
 * a memo and moving its entries take time. Final heights and positions are therefore read after
 * settleMemo or one long frame. The host remembers the last file it built, so what one showing
 * leaves open carries over to the next showing of that file. The markup test needs no stage, just
 * a harness and a cached user.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameEvent.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "server/ServerResCache.h"
#include "server/fake_player.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "tests/investigation/MemoFixture.h"

using namespace investigation_test;

namespace {

// The height an open entry should reach: its text plus the text's offset below the entry's top.
// That offset is a negative y, so subtracting it adds the head's room; text 90 high placed at -80
// would need 170.
float entryTextHeight(note_itemController& item) {
    const eng::Text& content = *item.Content;
    return content.preferredHeight() - content.object().getComponent<eng::RectTransform>()->anchoredPosition().y;
}

}  // namespace

TEST(Memo, TheFootersButtonShowsTheChaptersMemoAndItsCloseGivesTheButtonsBack) {
    MemoStage s({{"memo01", threeMen()}});
    s.toTheMemo();
    const footer_Game_controller::ButtonStates before = s.footer().buttonStates();
    // At least one button has to be on here. Otherwise `before` would equal the all-off states
    // seen while the memo is up, and the comparison after the close would prove nothing.
    ASSERT_TRUE(before[footer_Game_controller::kMyPage]);

    // The call itself shows no memo: it raises the overlay and switches the footer's buttons off.
    // The next step brings the view and ends the overlay.
    s.footer().OpenMemo();
    EXPECT_TRUE(MemoStage::loading()) << "the memo is made behind the loading overlay";
    EXPECT_FALSE(s.memoShown());
    EXPECT_EQ(s.footer().buttonStates(), footer_Game_controller::ButtonStates{}) << "the footer is taken over";
    s.step();
    ASSERT_TRUE(s.memoShown());
    EXPECT_FALSE(MemoStage::loading());
    EXPECT_EQ(s.view()->object().parent(), s.in->memoLayer.get());
    EXPECT_EQ(s.host()->now_fileName, "memo01");

    ASSERT_EQ(s.view()->shownCount(), 3);
    EXPECT_EQ(s.item(0).height(), 80);
    EXPECT_EQ(s.item(1).height(), 80);
    EXPECT_EQ(s.item(2).height(), 1030) << "the file's last entry";
    // The lines of note_log are joined with line breaks into one text, and the title stays empty.
    EXPECT_EQ(s.item(0).Content->text, "常客，坐在窗邊。\n說自己最後才走。");
    EXPECT_EQ(s.item(0).Title->text, "");
    // Sprites are compared by identity with what FileManager returns, so an entry must use the
    // atlas's own sprite. The file says "lin.png" for one man and "zhou" for another, and both
    // forms must resolve. For the missing third name the image is switched off.
    const eng::SpriteAtlasPtr atlas = FileManager::LoadSpriteAtlas("noteName");
    EXPECT_EQ(s.item(0).Name->sprite, FileManager::LoadAtlasSprite(atlas, "lin")) << "named without .png";
    EXPECT_EQ(s.item(1).Name->sprite, FileManager::LoadAtlasSprite(atlas, "zhou"));
    EXPECT_FALSE(s.item(2).Name->sprite) << "a name the atlas lacks";
    EXPECT_FALSE(s.item(2).Name->enabled());

    s.close();
    EXPECT_FALSE(s.memoShown());
    EXPECT_EQ(s.footer().buttonStates(), before) << "the close gives the footer back";

    // The back key presses the close control.
    s.footer().OpenMemo();
    s.step(2);
    ASSERT_TRUE(s.memoShown());
    // The states are compared with `before` once more, so the back key has to lead to the footer's
    // callback just as a tap on the control does.
    AndroidBackManager::instance()->ApplyClose();
    EXPECT_FALSE(s.memoShown());
    EXPECT_EQ(s.footer().buttonStates(), before);
}

TEST(Memo, EntriesOpenAndCloseByATapButTheLastKeepsItsHeight) {
    MemoStage s({{"memo01", threeMen()}});
    s.toTheMemo();
    s.show("memo01");

    ASSERT_TRUE(s.tapEntry(0));
    // This can be read straight after the tap because it depends on the text and not on the
    // entry's moving height. The tap sets endheight at once, and height() follows over the next
    // frames.
    const float open = entryTextHeight(s.item(0));
    EXPECT_GT(open, 150) << "two lines under the head";
    EXPECT_FLOAT_EQ(s.item(0).endheight, open);
    EXPECT_FALSE(s.item(0).isSmall());
    // One frame must land strictly between the two ends. A jump to the full height would fail the
    // second check, and an entry that never started would fail the first.
    s.step();
    EXPECT_GT(s.item(0).height(), 80);
    EXPECT_LT(s.item(0).height(), open) << "it eases open";
    s.settleMemo();
    EXPECT_FLOAT_EQ(s.item(0).height(), open);
    // getPosY counts downward from the top of the list, with a gap of 4 between entries. An open
    // height of 170 would put the next entry at 174 instead of 84.
    EXPECT_FLOAT_EQ(s.item(1).getPosY(), open + 4) << "the next entry moves down";

    ASSERT_TRUE(s.tapEntry(0));
    s.settleMemo();
    EXPECT_EQ(s.item(0).height(), 80);
    EXPECT_TRUE(s.item(0).isSmall());

    // Two taps, since an ordinary entry would change its height on one of them whichever state it
    // began in.
    ASSERT_TRUE(s.tapEntry(2));
    s.settleMemo();
    EXPECT_EQ(s.item(2).height(), 1030) << "the last entry never changes";
    ASSERT_TRUE(s.tapEntry(2));
    s.settleMemo();
    EXPECT_EQ(s.item(2).height(), 1030);

    // Closing with no callback only hides the view.
    s.view()->closeNote();
    EXPECT_FALSE(s.memoShown());
}

// The host compares file names to decide whether to build. Entry 1 is the one opened because it is
// an ordinary entry in memo01 and the last one in memo02, so its state shows which build is on
// screen.
TEST(Memo, TheSameFileKeepsItsOpenEntriesAndAnotherFileRebuildsThem) {
    MemoStage s({{"memo01", threeMen()},
                 {"memo02", Json::parse(R"([{"note_nameImg": "zhou", "note_log": ["只有兩個人。"]},
                                           {"note_nameImg": "lin", "note_log": ["第二個。"]}])")}});
    s.toTheMemo();
    s.show("memo01");
    ASSERT_TRUE(s.tapEntry(1));
    s.settleMemo();
    s.close();

    s.show("memo01");
    ASSERT_TRUE(s.memoShown());
    EXPECT_FALSE(s.item(1).isSmall()) << "the same file is not read again";
    EXPECT_EQ(s.view()->contentY(), 0) << "scrolled to the top on showing";
    s.close();

    s.show("memo02");
    ASSERT_EQ(s.view()->shownCount(), 2);
    // Entry objects are kept when a shorter file needs fewer of them: three exist, two are shown,
    // and the third waits inactive for a longer file.
    ASSERT_EQ(s.view()->items.size(), 3u);
    EXPECT_FALSE(s.item(2).object().activeSelf()) << "the entry the file lacks is hidden";
    EXPECT_EQ(s.item(1).endheight, 1030) << "the second entry is this file's last";
    EXPECT_EQ(s.item(0).Content->text, "只有兩個人。");
    s.close();

    // Going back to memo01 is a change of file again. The fixed height of 1030 must move from
    // entry 1 back to entry 2, and the entry opened earlier must not come back open.
    s.show("memo01");
    ASSERT_EQ(s.view()->shownCount(), 3);
    EXPECT_TRUE(s.item(2).object().activeSelf());
    EXPECT_TRUE(s.item(1).isSmall()) << "rebuilt, so closed again";
    EXPECT_EQ(s.item(2).endheight, 1030);
}

TEST(Memo, AFileThatCannotBeShownEndsTheOverlayShowsNothingAndKeepsTheLastGoodOne) {
    struct Case {
        const char* name;
        const char* file;
    };
    // The cases fail at successive stages: finding the file, deciphering it, parsing it, and then
    // the shape of what was parsed. The last two are proper lists whose fault lies inside an
    // entry.
    const Case cases[] = {
        {"a file the package lacks", "absent"},
        {"a text that is not enciphered", "plain"},
        {"enciphered text that is not JSON", "broken"},
        {"JSON null", "null"},
        {"one entry instead of a list", "object"},
        {"a line that is a number", "numberLine"},
        {"a name picture that is a list", "listName"},
    };
    // The second map holds raw texts that are stored as given. That lets "plain" go in without the
    // cipher and "broken" go in enciphered but cut off in the middle of a list.
    MemoStage s({{"memo01", threeMen()},
                 {"null", nullptr},
                 {"object", Json::parse(R"({"note_nameImg": "lin", "note_log": ["a"]})")},
                 {"numberLine", Json::parse(R"([{"note_nameImg": "lin", "note_log": ["a", 7]}])")},
                 {"listName", Json::parse(R"([{"note_nameImg": ["lin"], "note_log": []}])")}},
                {{"plain", "[{\"note_nameImg\": \"lin\"}]"}, {"broken", scenario_test::encrypt("[{\"note_log\": [")}});
    s.toTheMemo();
    s.show("memo01");
    // The open entry serves as a marker. If one of the bad files caused a rebuild, it would be
    // closed when memo01 is shown again at the end.
    ASSERT_TRUE(s.tapEntry(0));
    s.settleMemo();
    s.close();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        // The callback must run within the call on a failure, and once only. The count is read
        // again two frames later to catch a second call from work left pending.
        s.host()->showNote(c.file, s.in->memoLayer, [&] { ++closed; });
        EXPECT_FALSE(MemoStage::loading()) << "the overlay ends at once";
        EXPECT_EQ(closed, 1) << "the caller gets its buttons back";
        s.step(2);
        EXPECT_FALSE(s.memoShown());
        EXPECT_FALSE(MemoStage::loading());
        EXPECT_EQ(closed, 1);
        // This name decides whether the next showing builds again. If a failed file took it,
        // showing memo01 afterwards would rebuild the entries and lose the open one.
        EXPECT_EQ(s.host()->now_fileName, "memo01") << "only a good build names the file";
    }
    s.show("memo01");
    ASSERT_TRUE(s.memoShown());
    EXPECT_FALSE(s.item(0).isSmall()) << "the good file was never rebuilt";

    // Through the footer the buttons come back the same way.
    s.close();
    // Taken afresh after the close, so that the comparison covers this one failed opening.
    const footer_Game_controller::ButtonStates before = s.footer().buttonStates();
    s.in->modeDataNames.memoDataName = "absent";
    s.footer().OpenMemo();
    s.step(2);
    EXPECT_FALSE(s.memoShown());
    EXPECT_EQ(s.footer().buttonStates(), before);
}

TEST(Memo, AViewWhoseCanvasWentIsMadeAgainAndFilled) {
    MemoStage s({{"memo01", threeMen()}});
    s.toTheMemo();
    // The view gets a canvas of its own, so destroying that canvas takes the view away and leaves
    // the stage's memoLayer for the second showing.
    eng::Object* scene = eng::Object::create("oldCanvas", s.in->memoLayer.get());
    s.host()->showNote("memo01", scene, {});
    s.step(2);
    ASSERT_TRUE(s.memoShown());
    // A handle turns empty when its object is destroyed, so it can be tested after the step where
    // a plain pointer could not.
    const eng::Handle<note_Controller> first(s.view());
    s.close();
    // As a scene reload takes the story page and its canvas with it.
    eng::Object::destroy(scene);
    s.step();
    ASSERT_FALSE(first);
    EXPECT_EQ(s.host()->note(), nullptr);

    s.show("memo01");
    ASSERT_TRUE(s.memoShown()) << "a new view";
    EXPECT_EQ(s.view()->object().parent(), s.in->memoLayer.get());
    // The file name is the same as before, so comparing names alone would leave the new view
    // empty. A view that was made again has to be filled whatever the name says.
    EXPECT_EQ(s.view()->shownCount(), 3) << "and the same file fills it again";
}

// Twelve short entries: each is 80 high with 4 between, so entry i's top is at 84 i.
Json twelveEntries() {
    Json entries = Json::array();
    for (int i = 0; i < 12; ++i) entries.push_back({{"note_nameImg", "lin"}, {"note_log", {"第" + std::to_string(i) + "條。"}}});
    return entries;
}

// The list's y is how far it is scrolled, and the view is 960 high. An entry is visible whole when
// its top is not above the scrolled y and its top plus its height stays within 960 of it.
TEST(Memo, AnOpeningEntryIsScrolledIntoTheViewWhereItCannotBeReadWhole) {
    struct Case {
        const char* name;
        float scrolled;  // the list's y before the tap
        int entry;
        float height;    // the room the entry's text needs
        float target;    // where the list comes to rest; the scrolled y when it does not move
        bool moves;
    };
    // Entry 2 has its top at 168, above a scroll of 400, so the list goes back to 168. Entry 10
    // would span 840 to 1140 and is centred at 840 - 330 = 510. Entry 5 is taller than the view;
    // centring it would give 420 + 120 = 540 and hide its first 120, so its top is used. Entry 1
    // ends at 384 and fits. Entry 11 is judged by the 200 passed in, which gives 924 - 380 = 544.
    const Case cases[] = {
        {"an entry whose top is above the view comes to the top", 400, 2, 200, 168, true},
        {"an entry running past the bottom is centred", 0, 10, 300, 840 - (960 - 300) / 2.0f, true},
        {"an entry taller than the view comes to the top", 0, 5, 1200, 420, true},
        {"an entry that fits moves nothing", 0, 1, 300, 0, false},
        {"the last entry keeps its height but is still scrolled to", 0, 11, 200, 924 - (960 - 200) / 2.0f, true},
    };
    MemoStage s({{"memo12", twelveEntries()}});
    s.toTheMemo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.show("memo12");
        ASSERT_TRUE(s.memoShown());
        // Set after showing, because showing scrolls the list back to the top.
        s.view()->contentRoot->setAnchoredPosition({0, c.scrolled});
        s.step();
        // Holds only while all the entries above are closed, so it also proves that the previous
        // case left nothing open.
        ASSERT_FLOAT_EQ(s.item(c.entry).getPosY(), 84 * float(c.entry));
        // The height is passed in directly, since the entries' one short line would never need
        // this much room.
        s.view()->GetTouch(c.entry, c.height);
        EXPECT_EQ(s.view()->isMoving(), c.moves);
        EXPECT_EQ(s.view()->moveBlock->activeSelf(), c.moves) << "the blocker is up while the list moves";
        s.settleMemo();
        EXPECT_FLOAT_EQ(s.view()->contentY(), c.target);
        EXPECT_FALSE(s.view()->moveBlock->activeSelf());
        // The 200 given for the last entry is used for scrolling alone and does not become its
        // height.
        EXPECT_EQ(s.item(11).endheight, 1030);
        // Every entry closed again for the next case.
        if (c.entry != 11) s.view()->GetTouch(c.entry, c.height);
        // The next case shows the same file without a rebuild, so the entry has to finish closing
        // here or the 84 i positions would be off.
        s.settleMemo();
        s.close();
    }
}

TEST(Memo, ALongFrameEndsAMoveWhereItGoesInsteadOfPastIt) {
    MemoStage s({{"memo12", twelveEntries()}});
    s.toTheMemo();
    s.show("memo12");
    s.view()->GetTouch(10, 300);
    // One frame of half a second. The height has to stop at 300 and the list at 840 - (960 - 300)
    // / 2 = 510; a step that grew with the frame's time and had no limit could carry either past
    // its end.
    s.h.step(1, 0.5);
    EXPECT_FLOAT_EQ(s.item(10).height(), 300) << "the height comes to its end in one long frame";
    EXPECT_FLOAT_EQ(s.view()->contentY(), 510) << "and so does the list";
    EXPECT_FALSE(s.view()->isMoving());
    EXPECT_FALSE(s.view()->moveBlock->activeSelf());
}

TEST(Memo, HidingTheViewMidMoveTakesTheBlockerDown) {
    MemoStage s({{"memo12", twelveEntries()}});
    s.toTheMemo();
    s.show("memo12");
    s.view()->GetTouch(10, 300);
    // Makes sure a move is under way. Without it the checks after the second showing would pass
    // even if nothing had ever moved.
    ASSERT_TRUE(s.view()->moveBlock->activeSelf());
    // Closed without settling, so the view is hidden while the list is still on its way to 510.
    // The next showing must start at 0 and not resume that move.
    s.close();
    s.show("memo12");
    EXPECT_FALSE(s.view()->isMoving());
    EXPECT_FALSE(s.view()->moveBlock->activeSelf());
    EXPECT_EQ(s.view()->contentY(), 0);
}

TEST(Memo, MarkupTurnsBracketsIntoColoursAndNamesStayPlainText) {
    testing_support::Harness h;
    auto user = std::make_shared<ResGetUserData>();
    user->firstName = "小美";
    user->lastName = "林";
    // The cache shares this object with the test, so the later change of firstName is what the
    // next conversion reads.
    ServerResCache::UserData() = user;
    eng::Object::create("fake_player")->addComponent<fake_player>();
    struct Case {
        const char* name;
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"a coloured word", "他[ff0000]說謊[-]了", "他<color=#ff0000>說謊</color>了"},
        {"the names before the brackets", "[USER_LAST_NAME][USER_FIRST_NAME]，[00ff00]綠[-]", "林小美，<color=#00ff00>綠</color>"},
        {"a backslash and n break the line", "第一行\\n第二行", "第一行\n第二行"},
        {"an eight-digit colour", "[ff000080]半[-]", "<color=#ff000080>半</color>"},
        {"a bracket that never closes", "[ff0000 沒有結尾", "[ff0000 沒有結尾"},
        {"a closing bracket alone", "只有]一個", "只有]一個"},
        {"a colour end with no colour open", "多餘的[-]結尾", "多餘的結尾"},
        {"a bracketed word that is not a colour", "[筆記] 與 [note]", "[筆記] 與 [note]"},
        {"a colour left open", "[ff0000]到最後", "<color=#ff0000>到最後"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(note_itemController::ConvertMarkup(c.line), c.shown);
    }

    // A name with brackets, a colour and a tag in it shows as typed.
    user->firstName = "[ff0000]<b>美";
    // The brackets inside the name must not open a colour, which leaves the final [-] with nothing
    // to close, so it is dropped. The name is compared after stripping the tags, because the
    // converted string may hold it in a protected form.
    const std::string shown = note_itemController::ConvertMarkup("嗨[USER_FIRST_NAME][-]");
    EXPECT_EQ(eng::stripRichText(shown), "嗨[ff0000]<b>美") << shown;
    EXPECT_EQ(shown.find("<color"), std::string::npos);
    EXPECT_EQ(note_itemController::WithLineBreaks("標題\\n二"), "標題\n二");
}

TEST(Memo, TheProloguesMemoHelpShowsOnceAtItsStep) {
    MemoStage s({{"memo01", threeMen()}});
    s.toTheMemo();
    // Each link may be missing before the first help appears, so each is tested in turn. The
    // sprite is tested before the comparison, or a picture that failed to load would match an
    // empty image.
    auto helpShown = [](const char* help) {
        TutorialManager* t = TutorialManager::existing();
        const eng::Image* picture = t ? t->imageHelp.get() : nullptr;
        return picture && TutorialManager::IsShown() && picture->sprite &&
               picture->sprite == FileManager::LoadADVSprite(help, TutorialManager::kSeries);
    };
    // A reference into the live tutorial state: writing it sets the player's progress, and reading
    // it shows what the host has advanced.
    int& step = TutorialStates::current().memo1;

    // The step is right and the chapter is wrong; the next part turns that round. Together they
    // show that both conditions are needed.
    step = note_manager::kTutorialStep;
    s.show("memo01");
    EXPECT_FALSE(TutorialManager::IsShown()) << "only in the memo tutorial's chapter";
    s.close();

    s.ev->chID = note_manager::kTutorialChapter;
    step = 3;
    s.show("memo01");
    EXPECT_FALSE(TutorialManager::IsShown()) << "not before the footer's steps";
    s.close();

    step = note_manager::kTutorialStep;
    s.show("memo01");
    EXPECT_TRUE(helpShown(note_manager::kHelpFirst));
    // The step moves on as soon as the first help is up, before either OK is pressed. That is why
    // the last showing, with the step already past, brings no help.
    EXPECT_EQ(step, note_manager::kTutorialStep + 1);
    TutorialManager::existing()->BtnOK();
    EXPECT_TRUE(helpShown(note_manager::kHelpSecond));
    TutorialManager::existing()->BtnOK();
    EXPECT_FALSE(TutorialManager::IsShown());
    s.close();
    // The file was built long before this, so the help depends on the chapter and the step at each
    // showing and not on a fresh build.
    s.show("memo01");
    EXPECT_FALSE(TutorialManager::IsShown()) << "once";
}

TEST(Memo, TheSampleChaptersMemoOpensFromTheFootersMenu) {
    MemoStage s({{"ep1_memo", story_test::sampleEventFile("ep1_memo")}}, {}, story_test::sampleEventFile("10001003"));
    s.toTheMemo();
    EXPECT_EQ(*s.in->modeDataNames.memoDataName, "ep1_memo");
    ASSERT_TRUE(s.footer().btns[footer_Game_controller::kMenu]->click());
    // The menu takes some frames to open. Its states are recorded once the footer is no longer
    // busy, so that the comparison at the end is with a settled menu.
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.footer().isBusy(); }));
    const footer_Game_controller::ButtonStates menuOpen = s.footer().buttonStates();
    ASSERT_TRUE(s.press("menu_memo"));
    s.step(2);
    ASSERT_TRUE(s.memoShown());
    ASSERT_EQ(s.view()->shownCount(), 3);
    // The sample's text has to arrive converted, with its colour mark turned into a tag and the
    // player's first name filled in from the database.
    EXPECT_NE(s.item(0).Content->text.find("<color=#ff6fa8>最後才走</color>"), std::string::npos) << s.item(0).Content->text;
    EXPECT_NE(s.item(0).Content->text.find(ADVDatabase::UserFirstName()), std::string::npos);
    s.close();
    EXPECT_EQ(s.footer().buttonStates(), menuOpen) << "the footer is given back as the open menu left it";
}
