// The social-network timeline played in a chapter against the stand-in,
// frame by frame: rows that pass the zone start their lists once, a
// photo-started post, the item bar, the completion, the pages' back stack.

#include "shell/popUP_setting.h"
#include "tests/investigation/FindFriendFixture.h"
#include "tests/support/Screenshot.h"

namespace chat_test {
namespace {

// Every list of a network shaped like network() played as a player would:
// the first post's banner by itself, post 2's photo and its comment, then
// the profile of post 2's poster `owner` (character 3), to the completion.
void playEveryList(TimelineStage& s, const std::string& owner) {
    ModeMurkleFindFriend& ff = s.ff();
    EXPECT_EQ(s.header(), "首頁");
    EXPECT_EQ(s.count(), "<color=red>0</color> / 3");
    ASSERT_EQ(ff.itemImages.size(), 3u);
    EXPECT_FLOAT_EQ(ff.itemImages[2]->object().localPosition().x, 118);
    // The first post's banner starts by itself once its row meets the zone.
    ASSERT_TRUE(s.pumpUntil([&] { return ff.noteRoot->childCount() == 1; }, 600));
    ASSERT_TRUE(s.idle());
    s.step(60);
    EXPECT_EQ(ff.noteRoot->childCount(), 1u) << "a list plays once";

    // The photo-started post: its list starts once the photo is up.
    PrefabFFPost* photoPost = ff.allposts[1].get();
    photoPost->OpenPhoto();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.photoSrcBtn.get()); }));
    EXPECT_EQ(s.header(), owner);
    ASSERT_TRUE(s.press("ff_photo_shot"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.count() == "<color=red>1</color> / 3"; }));
    ASSERT_TRUE(s.idle());
    ff.BackBtn();
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "首頁");

    // The post page unfolds the comment, whose list then starts in the zone.
    photoPost->OpenPost();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.commonSrcBtn.get()); }, 600));
    EXPECT_EQ(s.header(), owner);
    ASSERT_TRUE(s.press("ff_shot"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.count() == "<color=red>2</color> / 3"; }));
    ASSERT_TRUE(s.idle());

    // The poster's profile holds the last piece.
    ff.OpenTimeline(3);
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "動態");
    ff.OpenProfile();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.commonSrcBtn.get()); }, 600));
    ASSERT_TRUE(s.press("ff_shot"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("comp anime complete"); }, 1200));
}

TEST(FindFriend, RowsInTheZoneStartTheirListsOnceAndEveryCaptureCompletesTheTimeline) {
    TimelineStage s({{"10001001", timelineChapter()}, {"sns", network()}});
    ASSERT_TRUE(s.open());
    ASSERT_NO_FATAL_FAILURE(playEveryList(s, "林以辰"));
    ModeMurkleFindFriend& ff = s.ff();
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->gameMode == GameInterpreter::kAdvMode && !s.typed().empty(); }));
    EXPECT_FALSE(s.shown(&ff.object()));
    EXPECT_EQ(s.in->scenarioBlockIndex, 1);
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty());
}

TEST(FindFriend, TheSampleChaptersTimelinePlaysToItsEndAndTheChapterAsksItsQuestion) {
    TimelineStage s({{"10001002", sampleEventFile("10001002")}, {"ep1_chat", sampleEventFile("ep1_chat")},
                     {"ep1_sns", sampleEventFile("ep1_sns")}});
    ASSERT_TRUE(s.open(10001002));
    EXPECT_EQ(s.played().back(), "music bgm22");
    EXPECT_TRUE(s.ff().btnExit->interactable) << "an episode's timeline can be left";
    ASSERT_NO_FATAL_FAILURE(playEveryList(s, "周子軒"));
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty()) << "the timeline reports nothing";
    // The block after it asks the chapter's question; the answer is the check point.
    ASSERT_TRUE(s.pumpUntil([&] {
        if (s.in->isWaitEnter && !s.message().isBusy() && s.in->gameMode == GameInterpreter::kAdvMode) s.touch();
        ADVChoiceManager* list = ADVChoiceManager::existing();
        if (list && list->choicesList.size() == 2 && list->choicesList[1]->button->interactable) list->choicesList[1]->button->click();
        return !s.requests("StoryCheckPoint").empty();
    }, 1200));
    EXPECT_FALSE(s.shown(&s.ff().object()));
    EXPECT_EQ(s.requests("StoryCheckPoint"),
              (std::vector<std::string>{R"(StoryCheckPoint {"chapterID":10001002,"labelID":"choice_zhou","penaltyScore":10})"}));
}

TEST(FindFriend, TheBackStackReturnsThroughTheTimelineToTheHomeFeed) {
    TimelineStage s({{"10001001", timelineChapter()}, {"sns", network()}});
    ASSERT_TRUE(s.open());
    ModeMurkleFindFriend& ff = s.ff();
    ff.OpenTimeline(3);
    ASSERT_TRUE(s.idle());
    ASSERT_EQ(ff.lastPageStates.size(), 1u);
    EXPECT_TRUE(ff.lastPageStates[0].baseFlag);
    ff.OpenPost(3, ff.allposts[2].get());
    ASSERT_TRUE(s.idle());
    ASSERT_EQ(ff.lastPageStates.size(), 2u);
    EXPECT_EQ(ff.lastPageStates[1].charaID, 3);
    EXPECT_EQ(s.header(), "林以辰");
    ff.BackBtn();
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "動態");
    EXPECT_EQ(ff.lastPageStates.size(), 1u);
    ff.BackBtn();
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "首頁");
    EXPECT_TRUE(ff.lastPageStates.empty());
    ff.BackBtn();
    EXPECT_TRUE(ff.canControl) << "back on the home feed with nothing stacked does nothing";
    // A link to no character only logs.
    ff.OpenTimeline(9);
    EXPECT_TRUE(s.log.has("link ID : 9 的角色不存在"));

    // The home character's friends: a tap on one without a timeline only
    // logs and leaves the friend list as it was; a tap on the other opens hers.
    // The first post's banner, which starts on the home feed, has played first.
    ASSERT_TRUE(s.pumpUntil([&] { return ff.noteRoot->childCount() == 1 && !ff.isRunningList() && ff.canControl; }, 600));
    ff.BtnOpenFriendList();
    ASSERT_TRUE(s.idle());
    ASSERT_EQ(ff.allcharas[0]->allfriends.size(), 2u);
    auto tap = [&](size_t i) { return ff.allcharas[0]->allfriends[i]->object().getComponent<eng::Button>()->click(); };
    ASSERT_TRUE(tap(1));
    s.step(30);
    EXPECT_TRUE(s.log.has("link ID : 5 的角色不存在"));
    EXPECT_EQ(s.header(), "好友");
    EXPECT_TRUE(ff.friendListFlag);
    EXPECT_TRUE(s.shown(ff.objFriendList.get()));
    EXPECT_TRUE(ff.canControl);
    EXPECT_EQ(ff.lastPageStates.size(), 1u) << "only the home feed is stacked";
    ASSERT_TRUE(tap(0));
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "動態");
    EXPECT_FALSE(s.shown(ff.objFriendList.get()));
    ASSERT_EQ(ff.lastPageStates.size(), 2u);
    EXPECT_TRUE(ff.lastPageStates[1].friendListFlag);
    ff.BackBtn();
    ASSERT_TRUE(s.idle());
    EXPECT_EQ(s.header(), "好友") << "back returns to the friend list";
}

TEST(FindFriend, TheExitAsksAndGoesHomeAndTheFootersReviewStartsNothing) {
    auto answer = [](TimelineStage& s, const std::string& name) {
        Object* q = s.question();
        Object* button = q ? q->findDescendant(name) : nullptr;
        auto* b = button ? button->getComponent<eng::Button>() : nullptr;
        return b && b->click();
    };
    {
        TimelineStage s({{"10001001", timelineChapter()}, {"sns", network()}});
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(s.press("ff_exit"));
        ASSERT_TRUE(s.question());
        const auto* dialog = s.question()->getComponent<popUP_setting>();
        ASSERT_TRUE(dialog && dialog->content);
        EXPECT_EQ(dialog->content->text, ModeMurkleFindFriend::kExitQuestion);
        ASSERT_TRUE(answer(s, "KeepGoing"));
        EXPECT_TRUE(s.shown(&s.ff().object()));
        ASSERT_TRUE(s.press("ff_exit"));
        ASSERT_TRUE(answer(s, "GoMyPage"));
        s.step();
        EXPECT_FALSE(s.shown(&s.ff().object()));
        EXPECT_EQ(s.homeVisits(), 1);
        ASSERT_TRUE(s.settle());
        EXPECT_TRUE(s.requests("StoryFinish").empty());
    }
    {
        TimelineStage s({{"10001001", timelineReviewChapter()}, {"sns", network()}});
        ASSERT_TRUE(s.openReview());
        ModeMurkleFindFriend& ff = s.ff();
        EXPECT_FALSE(ff.isGame);
        ff.allposts[1]->OpenPhoto();
        s.step(300);
        EXPECT_EQ(ff.noteRoot->childCount(), 0u) << "no list starts in review";
        EXPECT_FALSE(s.shown(ff.photoSrcBtn.get()));
        ASSERT_TRUE(s.press("ff_exit")) << "the review's exit needs no question";
        EXPECT_FALSE(s.question());
        EXPECT_FALSE(s.shown(&ff.object()));
        EXPECT_FALSE(s.in->isPause());
        EXPECT_EQ(s.in->scenarioBlockIndex, 0);
        ASSERT_TRUE(s.settle());
        EXPECT_TRUE(s.requests("StoryCheckPoint").empty());
    }
}

eng::Rect boundsOf(const Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

// The card's own padding shows left of the child.
::testing::AssertionResult paddedIn(const Object& child, const Object& card) {
    const float gap = boundsOf(child).x - boundsOf(card).x;
    if (gap >= 15) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << child.name() << " stands " << gap << " from its card's left edge";
}

// Every page of the network, drawn once the banner of the first post has
// gone: the home feed with its item bar, the friend list, a timeline with its
// header card, a profile, the photo screen with its capture button and a post
// with its comments unfolded.
TEST(FindFriend, EveryPageDrawnAt720x1280) {
    TimelineStage s({{"10001001", timelineChapter()}, {"sns", network()}});
    eng::Renderer& renderer = testing_support::openHeadless(s.engine(), eng::Renderer::Drawing::WhenRead);
    ASSERT_TRUE(s.open());
    ModeMurkleFindFriend& ff = s.ff();
    auto shot = [&](const char* name) {
        s.step();
        const eng::Texture frame = testing_support::readScreenshot(renderer, name);
        EXPECT_EQ(frame.width, 720);
        EXPECT_EQ(frame.height, 1280);
        return frame;
    };
    auto captured = [&](int n) {
        return s.pumpUntil([&] { return s.count() == "<color=red>" + std::to_string(n) + "</color> / 3"; }) && s.idle();
    };
    ASSERT_TRUE(s.pumpUntil([&] { return ff.noteRoot->childCount() == 1 && !ff.noteRoot->child(0)->activeSelf(); }, 600));
    ASSERT_TRUE(s.idle());
    (void)shot("findfriend_home");
    PrefabFFPost& first = *ff.allposts[0];
    EXPECT_TRUE(paddedIn(first.icon->object(), first.object()));
    EXPECT_TRUE(paddedIn(first.msgBox->object(), first.object()));

    ff.BtnOpenFriendList();
    ASSERT_TRUE(s.idle());
    const eng::Texture friends = shot("findfriend_friends");
    const PrefabFFCharaLink& link = *ff.allcharas[0]->allfriends[0];
    ASSERT_TRUE(s.shown(&link.object()));
    const eng::Rect icon = boundsOf(link.icon->object());
    EXPECT_TRUE(testing_support::near(testing_support::pixelAt(friends, {icon.x + icon.w / 2, icon.y + icon.h / 2}),
                                      testing_support::rgbOf(kLinColor), 20));
    ff.BackBtn();
    ASSERT_TRUE(s.idle());

    ff.OpenTimeline(3);
    ASSERT_TRUE(s.idle());
    (void)shot("findfriend_timeline");
    ff.OpenProfile();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.commonSrcBtn.get()); }, 600));
    (void)shot("findfriend_profile");
    const PrefabFFProfile& entry = *ff.allcharas[1]->allprofiles[0];
    EXPECT_TRUE(paddedIn(entry.itemContent->object(), entry.object()));
    EXPECT_FALSE(ff.textProfileNoData->object().activeSelf());
    ASSERT_TRUE(s.press("ff_shot"));
    ASSERT_TRUE(captured(1));
    ff.BackBtn();
    ASSERT_TRUE(s.idle());

    PrefabFFPost& photoPost = *ff.allposts[1];
    photoPost.OpenPhoto();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.photoSrcBtn.get()); }));
    const eng::Texture photo = shot("findfriend_photo");
    const eng::Rect picture = boundsOf(ff.photoImg->object());
    EXPECT_TRUE(testing_support::near(testing_support::pixelAt(photo, {picture.x + picture.w / 2, picture.y + picture.h / 2}),
                                      testing_support::rgbOf(kPhotoColor), 20));
    const eng::Rect button = boundsOf(*ff.photoSrcBtn);
    EXPECT_GE(button.y, 0);
    EXPECT_LE(button.y + button.h, picture.y + 1) << "the capture button stands below the photo";
    ASSERT_TRUE(s.press("ff_photo_shot"));
    ASSERT_TRUE(captured(2));
    ff.BackBtn();
    ASSERT_TRUE(s.idle());

    photoPost.OpenPost();
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(ff.commonSrcBtn.get()); }, 600));
    (void)shot("findfriend_post");
    const PrefabFFComment& comment = *photoPost.allComments[0];
    ASSERT_TRUE(s.shown(&comment.object()));
    EXPECT_FALSE(s.shown(photoPost.commentCountObj.get())) << "an unfolded post hides its count line";
    EXPECT_LE(boundsOf(comment.object()).y + boundsOf(comment.object()).h, boundsOf(photoPost.object()).y + 1)
        << "the comment stands below its post";
    EXPECT_TRUE(paddedIn(comment.msgbox->object(), comment.object()));
}

}  // namespace
}  // namespace chat_test
