/*
 * Drives the evidence box in its two uses: presenting a piece when the chapter asks for one, and
 * looking through the found pieces from the footer. Both tests run the same chapter and read the
 * same mode object, which offers a confirm control in the first use and a return control in the
 * second. The story is paused while the box is open. Confirming sends the picked piece's label and
 * penalty and the chapter goes on at that label; returning sends nothing and lifts the pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleEvidence.h"
#include "scenario/footer_Game_controller.h"
#include "shell/AndroidBackManager.h"
#include "tests/investigation/ModeChapterFixture.h"

using namespace investigation_test;

namespace {

// Piece 8 is the one with the label lie; the others lead to miss. Its penalty of 8 * 5 = 40 is its
// own too, so the request proves which piece was presented.
Json pieces(int n) {
    Json items = Json::array();
    for (int i = 0; i < n; ++i)
        items.push_back({{"name", "證物" + std::to_string(i)}, {"desc", ""}, {"hint", ""}, {"canSelect", 1},
                         {"getName", ""}, {"barName", ""}, {"boxListName", "item_key"}, {"boxViewName", "item_key"},
                         {"boxZoomName", "item_key"}, {"jumpLabel", i == 8 ? "lie" : "miss"}, {"penaltyScore", i * 5}});
    return {{"title", "找出矛盾"}, {"items", items}};
}

// The data name is set one block before the mode starts, which gives the footer's review something
// to show during the first block. The labels end in different events, 1 for miss and 2 for lie.
Json evidenceChapter() {
    return chapterWith(Json::parse(R"([
        {"SetModeDataNames": {"eviDataName": "ev01.evidence"}, "BG": "bg_room", "StartTalk": "[1]證據呢？"},
        {"BG": "bg_room", "StartTalk": "[1]拿出來吧。", "GameMode": "Evidence"},
        {"Label": "miss", "BG": "bg_room", "StartTalk": "[1]不對。", "EndEvent": 1},
        {"Label": "lie", "BG": "bg_room", "StartTalk": "[1]就是這個！", "EndEvent": 2}
    ])"));
}

// The cast is unchecked and eviMode is dereferenced at once, so the stage must have built the mode
// before this is called.
ModeMurkleEvidence& box(ModeChapterStage& s) { return *static_cast<ModeMurkleEvidence*>(s.in->eviMode.get()); }

eng::Vec3 at(const eng::Handle<eng::Object>& o) { return o->localPosition(); }

}  // namespace

TEST(EvidenceBox, PagesPicksZoomsAndPresentsOnePieceWhoseLabelTheChapterFollows) {
    ModeChapterStage s(evidenceChapter(), {{"ev01", pieces(9)}});
    s.start();
    ASSERT_TRUE(s.playUntilMode("Evidence"));
    ModeMurkleEvidence& b = box(s);
    ASSERT_TRUE(b.object().activeInHierarchy());
    EXPECT_TRUE(s.in->isPause());
    EXPECT_EQ(b.title->text, "找出矛盾");
    EXPECT_TRUE(b.confirmBtn->activeSelf());
    EXPECT_FALSE(b.returnBtn->activeSelf());
    // A page holds 8 pieces in two rows of four, so 9 pieces need two pages. maxPage is a count,
    // while nowPage counts from 0.
    EXPECT_EQ(b.maxPage, 2);
    EXPECT_TRUE(b.rightArrow->activeSelf());
    EXPECT_FALSE(b.leftArrow->activeSelf());
    const footer_Game_controller& footer = *b.footerController;
    EXPECT_EQ(footer.object().name(), ModeMurkleEvidence::kFooterName);
    EXPECT_TRUE(footer.isMyPageActive());
    EXPECT_FALSE(footer.btns[footer_Game_controller::kEvidence]->interactable);
    EXPECT_EQ(at(b.cursor).x, -196);
    EXPECT_EQ(at(b.cursor).y, 65) << "piece 0: first column, top row";
    EXPECT_EQ(b.bigBoxName->text, "證物0");

    // Piece 5: second column, bottom row.
    eng::Object* cell = b.listScollRoot->findDescendant("5");
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->getComponent<eng::Button>()->click());
    EXPECT_EQ(b.nowIndex, 5);
    EXPECT_EQ(at(b.cursor).x, -196 + 132);
    EXPECT_EQ(at(b.cursor).y, -65);
    EXPECT_EQ(b.bigBoxName->text, "證物5");

    // The next page: the strip eases over by a tenth of the way, then a unit at a time.
    ASSERT_TRUE(s.press("evidence_right"));
    // Turning the page also moves the pick to the first piece of the new page, so the picked piece
    // stays in view.
    EXPECT_EQ(b.nowIndex, 8);
    EXPECT_TRUE(b.leftArrow->activeSelf());
    EXPECT_FALSE(b.rightArrow->activeSelf());
    std::vector<float> strip;
    ASSERT_TRUE(s.play([&] { strip.push_back(at(b.listScollRoot).x); }, [&] { return at(b.listScollRoot).x == -566; }));
    // The loop ends at -566 before that position is recorded, so it is added here, and the
    // position one frame earlier is at size - 2.
    strip.push_back(at(b.listScollRoot).x);
    ASSERT_GE(strip.size(), 4u);
    // The strip moves in whole units: a tenth of 566 is 56.6 and moves it 57, a tenth of the
    // remaining 509 is 50.9 and moves it 51, to -108.
    EXPECT_EQ(strip[1], -57);
    EXPECT_EQ(strip[2], -108);
    EXPECT_EQ(strip[strip.size() - 2], -565) << "the last steps are one unit";
    EXPECT_EQ(at(b.cursor).x, -196) << "piece 8 stands in the first column of page 2";
    EXPECT_EQ(at(b.cursor).y, 65);
    // Called directly because the right arrow is hidden on the last page.
    b.PageNext();
    EXPECT_EQ(b.nowPage, 1) << "no page past the last";

    // The zoom takes the footer's buttons away until it closes by the back key.
    ASSERT_TRUE(s.press("bigBox"));
    EXPECT_TRUE(b.itemZoomPage->activeSelf());
    EXPECT_FALSE(footer.isMyPageActive());
    s.step();
    // The back key closes the zoom alone; the box under it stays open and can still be confirmed.
    AndroidBackManager::instance()->ApplyClose();
    EXPECT_FALSE(b.itemZoomPage->activeSelf());
    EXPECT_TRUE(footer.isMyPageActive());

    ASSERT_TRUE(s.press("evidence_confirm"));
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_FALSE(b.selfFooter->activeSelf());
    ASSERT_TRUE(s.playToTheEnd());
    EXPECT_EQ(s.requests("StoryCheckPoint"),
              std::vector<std::string>{R"(StoryCheckPoint {"chapterID":10001002,"labelID":"lie","penaltyScore":40})"});
    EXPECT_EQ(s.requests("StoryFinish"), std::vector<std::string>{R"(StoryFinish {"chapterID":10001002,"endEvent":2})"});
}

TEST(EvidenceBox, TheFootersReviewShowsWhatWasFoundAndItsReturnLetsTheStoryGoOn) {
    ModeChapterStage s(evidenceChapter(), {{"ev01", pieces(8)}});
    s.start();
    // Both have to hold before the footer is pressed: the first block has set the data name, and
    // its message is done.
    ASSERT_TRUE(s.play({}, [&] { return s.in->modeDataNames.eviDataName.has_value() && !s.message().isBusy(); }));
    ASSERT_TRUE(s.press("footer_evidence"));
    ModeMurkleEvidence& b = box(s);
    ASSERT_TRUE(b.object().activeInHierarchy());
    EXPECT_TRUE(s.in->isPause());
    EXPECT_EQ(b.title->text, "已獲得的證據");
    EXPECT_FALSE(b.confirmBtn->activeSelf());
    EXPECT_TRUE(b.returnBtn->activeSelf());
    EXPECT_FALSE(b.rightArrow->activeSelf()) << "8 pieces fit one page";
    const footer_Game_controller& footer = *b.footerController;
    // The reverse of the footer's state when a piece has to be presented, where its page is active
    // and the evidence button is off.
    EXPECT_FALSE(footer.isMyPageActive());
    EXPECT_TRUE(footer.btns[footer_Game_controller::kEvidence]->interactable);

    s.step();
    AndroidBackManager::instance()->ApplyClose();
    EXPECT_FALSE(b.object().activeSelf()) << "the back key presses the return control";
    EXPECT_FALSE(s.in->isPause());
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty());
}
