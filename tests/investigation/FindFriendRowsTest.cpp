// The timeline's rows against the stand-in, frame by frame: which rows arm
// their triggers and offer their lists in the zone, and which item-bar slot
// each piece of evidence of the file takes.

#include "scenario/modes/DataModeFindFriend.h"
#include "tests/investigation/FindFriendFixture.h"

namespace chat_test {
namespace {

Json note(const char* text) { return Json::array({{{"type", 1}, {"note", text}}}); }

// Every kind of row once, each list a banner named after its row. The home
// feed shows posts 1 to 4; post 5 only 林以辰's timeline; the comment stays
// folded and the profile entry hidden until their pages open. The profile's
// evidence keeps the first list that ends from completing the timeline.
Json everyKindOfRow() {
    return {
        {"postList",
         {{{"postID", 1}, {"linkID", 1}, {"content", "a"}, {"triggerType", 0}, {"commentCount", 1}, {"eventRaw", note("zone, type 0")},
           {"comments", {{{"charaName", "路人"}, {"content", "b"}, {"linkID", 0}, {"eventRaw", note("folded comment")}}}}},
          {{"postID", 2}, {"linkID", 1}, {"content", "c"}, {"triggerType", 2}, {"eventRaw", note("zone, type 2")}},
          {{"postID", 3}, {"linkID", 3}, {"content", "d"}, {"triggerType", 1}, {"thumPhoto", "chat_photo_thum"},
           {"zoomPhoto", "chat_photo"}, {"eventRaw", note("photo, type 1")}},
          {{"postID", 4}, {"linkID", 1}, {"content", "e"}, {"triggerType", 0}},
          {{"postID", 5}, {"linkID", 3}, {"content", "f"}, {"eventRaw", note("another page")}}}},
        {"charaList",
         {{{"charaID", 1}, {"charaName", "我"}, {"pagePostsID", {1, 2, 3, 4}}},
          {{"charaID", 3}, {"charaName", "林以辰"}, {"pagePostsID", {3, 5}},
           {"profile", {{{"category", {"興趣", "", "攝影"}},
                         {"eventRaw", {{{"type", 1}, {"note", "hidden profile"}}, evidence("item_chat_photo", "icon_profile")}}}}}}}}};
}

std::vector<std::string> bannersOf(const ModeMurkleFindFriend& ff) {
    std::vector<std::string> notes;
    for (size_t i = 0; i < ff.noteRoot->childCount(); ++i)
        if (const auto* text = ff.noteRoot->child(i)->getComponentInChildren<eng::Text>(true)) notes.push_back(text->text);
    return notes;
}

bool offered(const ModeMurkleFindFriend& ff, const std::string& note) {
    const std::vector<std::string> notes = bannersOf(ff);
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

TEST(FindFriendRows, OnlyShownRowsWithAListArmInPlayAndOfferItInTheZoneOnce) {
    using Trigger = FFevTrigger* (*)(ModeMurkleFindFriend&);
    struct Case {
        const char* row;
        Trigger trigger;
        bool offersInPlay;
    };
    const std::vector<Case> cases{
        {"zone, type 0", [](ModeMurkleFindFriend& ff) { return ff.allposts[0]->evTrigger.get(); }, true},
        {"zone, type 2", [](ModeMurkleFindFriend& ff) { return ff.allposts[1]->evTrigger.get(); }, true},
        {"photo, type 1", [](ModeMurkleFindFriend& ff) { return ff.allposts[2]->evTrigger.get(); }, false},
        {"empty list", [](ModeMurkleFindFriend& ff) { return ff.allposts[3]->evTrigger.get(); }, false},
        {"another page", [](ModeMurkleFindFriend& ff) { return ff.allposts[4]->evTrigger.get(); }, false},
        {"folded comment", [](ModeMurkleFindFriend& ff) { return ff.allposts[0]->allComments[0]->evTrigger.get(); }, false},
        {"hidden profile", [](ModeMurkleFindFriend& ff) { return ff.allcharas[1]->allprofiles[0]->evTrigger.get(); }, false},
    };
    {
        SCOPED_TRACE("in play");
        TimelineStage s({{"10001001", timelineChapter()}, {"sns", everyKindOfRow()}});
        ASSERT_TRUE(s.open());
        ModeMurkleFindFriend& ff = s.ff();
        // While the first list plays the other zone post is refused and stays armed.
        ASSERT_TRUE(s.pumpUntil([&] { return ff.noteRoot->childCount() == 1; }, 600));
        const bool firstIsType0 = offered(ff, "zone, type 0");
        EXPECT_TRUE(cases[firstIsType0 ? 1 : 0].trigger(ff)->armed());
        EXPECT_FALSE(cases[firstIsType0 ? 0 : 1].trigger(ff)->armed()) << "a row that started its list disarms";
        EXPECT_FALSE(cases[3].trigger(ff)->armed()) << "a shown row without a list never arms";
        s.step(600);
        EXPECT_EQ(ff.noteRoot->childCount(), 2u) << "each list plays once";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            EXPECT_EQ(offered(ff, c.row), c.offersInPlay);
            EXPECT_FALSE(c.trigger(ff)->armed());
        }
        EXPECT_TRUE(s.shown(&ff.object())) << "the profile's evidence is still to be found";

        // The hidden rows arm once their pages show them.
        auto shows = [&](const char* row) {
            return s.pumpUntil([&] { return offered(ff, row) && !ff.isRunningList() && ff.canControl; }, 600);
        };
        ff.allposts[0]->OpenPost();
        EXPECT_TRUE(shows("folded comment"));
        ff.OpenTimeline(3);
        EXPECT_TRUE(shows("another page"));
        ff.OpenProfile();
        EXPECT_TRUE(s.pumpUntil([&] { return offered(ff, "hidden profile"); }, 600));
        EXPECT_FALSE(offered(ff, "photo, type 1")) << "its photo starts it, never the zone";
        EXPECT_EQ(ff.noteRoot->childCount(), 5u);
    }
    {
        SCOPED_TRACE("in review");
        TimelineStage s({{"10001001", timelineReviewChapter()}, {"sns", everyKindOfRow()}});
        ASSERT_TRUE(s.openReview());
        ModeMurkleFindFriend& ff = s.ff();
        ff.allposts[0]->OpenPost();
        ASSERT_TRUE(s.idle());
        for (const Case& c : cases) EXPECT_FALSE(c.trigger(ff)->armed()) << c.row;
        ff.OpenTimeline(3);
        ASSERT_TRUE(s.idle());
        ff.OpenProfile();
        ASSERT_TRUE(s.idle());
        s.step(120);
        for (const Case& c : cases) EXPECT_FALSE(c.trigger(ff)->armed()) << c.row;
        EXPECT_EQ(ff.noteRoot->childCount(), 0u) << "no row offers its list in review";
    }
}

// Seven pieces of evidence: two in post 1's list, one in each of its first
// and third comments (the second holds a banner only), one in post 2, then
// one in each of 林以辰's two profile entries. No list starts by itself: the
// posts are on 林以辰's timeline, the home feed shows none.
Json sevenPieces() {
    auto piece = [](const char* icon) { return evidence("item_chat_photo", icon); };
    return {
        {"postList",
         {{{"postID", 1}, {"linkID", 3}, {"content", "a"}, {"commentCount", 3},
           {"eventRaw", {piece("icon_photo"), {{"type", 1}, {"note", "MEMO"}}, piece("icon_comment")}},
           {"comments", {{{"charaName", "甲"}, {"content", "b"}, {"eventRaw", {piece("icon_profile")}}},
                         {{"charaName", "乙"}, {"content", "c"}, {"eventRaw", note("MEMO")}},
                         {{"charaName", "丙"}, {"content", "d"}, {"eventRaw", {piece("chara_lin_icon")}}}}}},
          {{"postID", 2}, {"linkID", 3}, {"content", "e"}, {"eventRaw", {piece("chara_zhou_icon")}}}}},
        {"charaList",
         {{{"charaID", 1}, {"charaName", "我"}},
          {{"charaID", 3}, {"charaName", "林以辰"}, {"pagePostsID", {1, 2}},
           {"profile", {{{"category", {"興趣", "", "攝影"}}, {"eventRaw", {piece("chara_chen_icon")}}},
                        {{"category", {"工作", "", "記者"}}, {"eventRaw", {piece("stamp_shh")}}}}}}}}};
}

TEST(FindFriendRows, EachPostThenItsCommentsThenTheProfilesTakeTheItemBarsSlotsInOrder) {
    TimelineStage s({{"10001001", timelineChapter()}, {"sns", sevenPieces()}});
    ASSERT_TRUE(s.open());
    ModeMurkleFindFriend& ff = s.ff();
    ASSERT_EQ(ff.itemImages.size(), 7u);
    for (size_t j = 0; j < ff.itemImages.size(); ++j) {
        EXPECT_FLOAT_EQ(ff.itemImages[j]->object().localPosition().x, 59.0f * float(j)) << j;
        EXPECT_EQ(ff.itemImages[j]->sprite, ff.unknownImg) << j;
    }
    EXPECT_EQ(s.count(), "<color=red>0</color> / 7");

    DataModeFindFriend& file = *ff.data;
    DataFindFriendPost& post1 = file.postList[0];
    // Captured out of the file's order; each list fills the slots of its own pieces.
    struct Case {
        const char* list;
        const void* record;
        std::vector<size_t> slots;
        std::vector<const char*> icons;
    };
    const std::vector<Case> cases{
        {"林以辰's second profile entry", &file.charaList[1].profile[1], {6}, {"stamp_shh"}},
        {"post 1, two pieces", &post1, {0, 1}, {"icon_photo", "icon_comment"}},
        {"post 1's third comment", &post1.comments[2], {3}, {"chara_lin_icon"}},
        {"post 2", &file.postList[1], {4}, {"chara_zhou_icon"}},
        {"post 1's first comment", &post1.comments[0], {2}, {"icon_profile"}},
        {"林以辰's first profile entry", &file.charaList[1].profile[0], {5}, {"chara_chen_icon"}},
    };
    std::vector<std::string> want(7, "");
    int got = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(s.idle());
        ASSERT_TRUE(ff.StartEvent(ff.EventSetOf(c.record)));
        for (size_t k = 0; k < c.slots.size(); ++k) {
            ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.commonSrcBtn.get()); }, 600));
            ASSERT_TRUE(s.press("ff_shot"));
            ++got;
            ASSERT_TRUE(s.pumpUntil([&] { return s.count() == "<color=red>" + std::to_string(got) + "</color> / 7"; }));
            want[c.slots[k]] = c.icons[k];
        }
        for (size_t j = 0; j < want.size(); ++j) {
            const eng::SpritePtr& sprite = ff.itemImages[j]->sprite;
            if (want[j].empty())
                EXPECT_EQ(sprite, ff.unknownImg) << "slot " << j;
            else
                EXPECT_TRUE(sprite && sprite->name == want[j]) << "slot " << j << " wants " << want[j];
        }
    }
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("comp anime complete"); }, 1200)) << "the last piece completes the timeline";
}

}  // namespace
}  // namespace chat_test
