// The home page entered against the stand-in over loopback, as a player
// meets it: the pop-ups the server queues, shown one after another and
// answered, then the menu's slide-in; the counts on the menu and in the
// header; a second entry; the prologue's start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "boot/AdManager.h"
#include "economy/TicketGachaManagerInMyPage.h"
#include "love_routes/Lovepart_OpenManager.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "shell/loading_manager.h"
#include "boot/banner.h"
#include "boot/notice_bar.h"
#include "engine/core/Object.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/MyPageMode.h"
#include "scenario/ImagePopManager.h"
#include "server/ServerResCache.h"
#include "shell/SceneChange.h"
#include "shell/header_controller.h"
#include "shell/popUP_manager.h"
#include "tests/app/HomeStage.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshot.h"
#include "tools/standin/Operation.h"
#include "engine/render/Renderer.h"
#include "shell/popUP_setting.h"

using namespace startup_test;
using Json = nlohmann::json;
using Kind = popUP_manager::popUpType;

namespace {

using namespace home_test;

Json notice(const std::string& command, const std::string& param = "", const std::string& param2 = "") {
    return {{"bannerID", 0}, {"command", command}, {"commandParam", param}, {"commandParam2", param2},
            {"imageURL", ""}};
}

}  // namespace

TEST(HomeEntry, TheServersPopUpsShowOneAfterAnotherInItsOrderBeforeTheMenuSlidesIn) {
    // The strings in shown are the labels that HomeStage::answerPopUp records as it answers each
    // pop-up, closed by "menu" once the entry has ended.
    struct Case {
        const char* name;
        Json queue;
        std::vector<std::string> shown;
    };
    // The order of the cases counts: the first must run while the day's ad bonus still waits, the
    // others after it is marked as taken. One ShowLoginBonus gives two labels, the question and
    // then the calendar. In the pictures case "a.png,,b.png" has three parts, the empty one is
    // dropped, and the viewer holds 2.
    const std::vector<Case> cases = {
        {"a web page and the login bonus, then the day's ad bonus the stand-in adds",
         Json::array({notice("OpenURL", "https://example.com/news"), notice("ShowLoginBonus")}),
         {"web page", "double bonus question", "calendar", "ad bonus question", "menu"}},
        {"pictures: an empty address names none", Json::array({notice("ShowPOPUPImg", "a.png,,b.png", "https://l,,")}),
         {"pictures 2", "menu"}},
        {"a picture list without a picture is left out", Json::array({notice("ShowPOPUPImg", ",", "")}), {"menu"}},
        {"commands without a pop-up", Json::array({notice("GoShop"), notice("Unknown")}), {"menu"}},
        {"nothing queued", Json::array(), {"menu"}},
    };
    HomeStage s(true, true);
    // Today's bonus is taken, so the stand-in queues none of its own; the
    // queued one is answered as already received and still shows the calendar.
    s.edit([](standin::Player& p) { p.userData["loginBonusTime"] = p.userData["freeTicketLastUpdateTime"]; });
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This replaces the player's whole queue, so nothing is carried over from the case before.
        s.notices(c.queue);
        EXPECT_EQ(s.reloadAndEnter(), c.shown);
        if (first) {
            // The day's ad bonus counts as taken from now on (the free tickets
            // were stamped with the stand-in's today when the player began).
            first = false;
            s.edit([](standin::Player& p) { p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"]; });
        }
    }
}

// Every answer to the double-bonus question claims today's bonus, doubled
// only after the ad; the stand-in's own queue asks it while the day's bonus waits.
TEST(HomeEntry, EveryAnswerToTheDoubleBonusQuestionClaimsTodaysBonus) {
    const struct {
        const char* button;
        bool doubled;
    } cases[] = {{"NO", false}, {"YES", true}};
    // Each answer gets a stage of its own, because a claim uses up the day's bonus and the second
    // answer would otherwise find none waiting.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        HomeStage s(true, true);
        s.edit([](standin::Player& p) { p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"]; });
        // The networks start, load and play every ad to its end.
        eng::device::Devices& devices = s.c.engine->service<eng::device::Devices>();
        // Both networks get the same script, so the outcome does not depend on which of them plays
        // the ad. The cast to a reference throws if a network is not the fake one.
        for (eng::device::AdNetwork* n : {&devices.primaryAdNetwork(), &devices.secondaryAdNetwork()}) {
            auto& script = dynamic_cast<eng::device::FakeAdNetwork&>(*n).script();
            script.setStanding("initialize", eng::device::Reply::answer(1));
            script.setStanding("load", eng::device::Reply::answer(2));
            script.setStanding("show", eng::device::Reply::answer(3));
        }
        // The scene is loaded directly because reloadAndEnter would answer the question itself,
        // with NO, before the test could press its own button.
        SceneChange::LoadScene(MyPageMode::kSceneName);
        ASSERT_TRUE(s.c.until([] { return dialog(Kind::loginBonusDoubleASK_popUp) != nullptr; }, 3000, "the question"));
        for (int i = 0; i < 10; ++i) s.c.frame();
        ASSERT_TRUE(press(*dialog(Kind::loginBonusDoubleASK_popUp), {k.button}));
        EXPECT_TRUE(s.c.until([] { return dialog(Kind::loginBonusNowDay_popUp) != nullptr; }, 3000, "the calendar"))
            << app::describeScreen(*s.c.engine);
        EXPECT_FALSE(dialog(Kind::loginBonusDoubleASK_popUp));
        std::vector<Json> claims;
        for (const auto& r : s.servers.game->requests())
            if (r.operation == "ReceiveLoginBonus") claims.push_back(r.params);
        ASSERT_EQ(claims.size(), 1u);
        // The fallback is the opposite of the expected value, so a request without the key fails
        // too: for NO the default is true while false is expected.
        EXPECT_EQ(claims[0].value("isDouble", !k.doubled), k.doubled);
        // The count moves by one in both cases; doubling the bonus does not count as a second day.
        EXPECT_EQ(ServerResCache::UserData()->loginBonusCount, 1);
        EXPECT_EQ(ServerResCache::LoginBonusData().size(), 15u);
    }
}

// A claim the server refuses for another reason says so and loads the home page again.
TEST(HomeEntry, ARefusedLoginBonusClaimLoadsTheHomePageAgain) {
    HomeStage s;  // a stand-in without a bonus calendar refuses every claim
    s.notices(Json::array({notice("ShowLoginBonus")}));
    SceneChange::LoadScene(MyPageMode::kSceneName);
    ASSERT_TRUE(s.c.until([] { return dialog(Kind::loginBonusDoubleASK_popUp) != nullptr; }, 3000, "the question"));
    for (int i = 0; i < 10; ++i) s.c.frame();
    ASSERT_TRUE(press(*dialog(Kind::loginBonusDoubleASK_popUp), {"NO"}));
    ASSERT_TRUE(s.c.until([] { return dialog(Kind::small_popUp_super) != nullptr; }, 600, "the refusal"));
    popUP_setting* refusal = dialog(Kind::small_popUp_super)->getComponent<popUP_setting>();
    ASSERT_TRUE(refusal && refusal->content);
    // The text tells the player that the server's data has changed and that the home page is about
    // to be loaded again. It is compared whole, with its blank line.
    EXPECT_EQ(refusal->content->text, "伺服器資料有更動\n\n即將重新載入My Page 頁面");
    // Counted before the OK is pressed, so the wait below sees the entry which that press causes
    // and not the one already made.
    const long entries = s.count("EnterMyPage");
    ASSERT_TRUE(press(*dialog(Kind::small_popUp_super), {"OK"}));
    EXPECT_TRUE(s.c.until([&] { return s.count("EnterMyPage") == entries + 1; }, 3000, "the home page again"));
    EXPECT_FALSE(dialog(Kind::loginBonusNowDay_popUp)) << "no calendar after a refusal";
}

TEST(HomeEntry, AReturnHomeShowsTheFirstEntrysPagesNoMoreAndStartsNoSecondEntryWhileOneRuns) {
    HomeStage s(true, true);
    s.notices(Json::array({notice("OpenURL", "https://example.com/news"), notice("ShowLoginBonus")}));
    s.edit([](standin::Player& p) {
        p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
        p.userData["loginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
        p.userData["commonTicket"] = 7;
        p.userData["chargeCoin_Android"] = 250;
    });
    EXPECT_EQ(s.reloadAndEnter(),
              (std::vector<std::string>{"web page", "double bonus question", "calendar", "menu"}));

    // The header shows what the server answered: the welcome coins and the bought ones, the tickets.
    header_controller* header = MyPageMode::instance()->header.get();
    ASSERT_TRUE(header);
    // Reads the text on the first child of a header part. A missing part, child or text component
    // gives "(none)", which fails the comparison without a crash.
    auto firstText = [](eng::Object* o) {
        eng::Text* t = o && o->childCount() ? o->child(0)->getComponent<eng::Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    };
    // 350 is the 250 bought coins set above plus 100 welcome coins, so the header has to add the
    // two kinds.
    EXPECT_EQ(firstText(header->coin_base.get()), "350");
    EXPECT_EQ(firstText(header->ticket_extra.get()), "7");

    // Back home twice in a row: the second call finds the first entry running.
    MyPageMode::GoMyPage();
    MyPageMode::GoMyPage();
    // enter is used and not reloadAndEnter, since loading the scene would make this a first entry
    // again and bring the web page back. It stops at once if the menu is already in, so it relies
    // on GoMyPage having started the entry by the time it returns.
    EXPECT_EQ(s.enter(), (std::vector<std::string>{"double bonus question", "calendar", "menu"}))
        << "the web page belongs to the first entry after the scene's load; the bonus is still sent";
    const auto ops = Servers::operations(*s.servers.game);
    // One entry comes from the scene's load and one from the two GoMyPage calls together; a count
    // of 3 would mean that the second call started its own.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "EnterMyPage"), 2);
}

TEST(HomeEntry, TheBadgesCountThePresentsUpToNineAndShowWhetherMissionsWait) {
    HomeStage s;
    ASSERT_EQ(s.reloadAndEnter(), (std::vector<std::string>{"ad bonus question", "menu"}));
    MyPageMode* home = MyPageMode::instance();
    // The text is compared just where the present badge is expected to show; for a hidden badge it
    // is left unchecked.
    struct Case {
        int presents, missions;
        bool presentShown;
        std::string text;
        bool missionShown;
    };
    // The limit lies between 9 and 10: 9 presents read "9", while 10 and 250 both read "9+". The
    // mission counts vary independently, so {10, 0} proves that presents alone do not light the
    // mission badge.
    for (const Case& c : std::vector<Case>{{0, 0, false, "", false}, {9, 1, true, "9", true}, {10, 0, true, "9+", false},
                                           {250, 3, true, "9+", true}}) {
        SCOPED_TRACE(c.presents);
        // The cached page is copied, changed and swapped in, which lets one entry serve all the
        // cases with no further request.
        auto page = std::make_shared<ResEnterMyPageData>(*ServerResCache::MyPageData());
        page->presentBoxCount = c.presents;
        page->missionCount = c.missions;
        ServerResCache::MyPageData() = page;
        // This one call refreshes both badges from the cached page; the mission badge is checked
        // after it as well.
        home->giftBox_update();
        // activeSelf reads the badge's own switch, whatever the state of the objects above it.
        EXPECT_EQ(home->giftBox_numOBJ->activeSelf(), c.presentShown);
        if (c.presentShown) {
            EXPECT_EQ(home->giftBox_numOBJ->child(0)->getComponent<eng::Text>()->text, c.text);
        }
        EXPECT_EQ(home->mission_numOBJ->activeSelf(), c.missionShown);
    }
}

TEST(HomeEntry, TheQuizButtonTakesTouchesOnlyWithCharmPoints) {
    HomeStage s;
    for (int charm : {0, 40}) {
        SCOPED_TRACE(charm);
        s.edit([&](standin::Player& p) { p.motedoData["motedo"] = charm; });
        ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
        EXPECT_EQ(MyPageMode::instance()->appealtime_btn->interactable, charm > 0);
    }
}

// The sample's banners and ticker lines, as the stand-in's catalogue lists them.
TEST(HomeEntry, TheHomePageShowsTheServersBannersAndTickerAndLoadsTheRewardedAds) {
    // Declared before the stage, so that it is already capturing while the client starts and the
    // header is built, and is destroyed after the stage.
    testing_support::LogCapture log;
    HomeStage s(true, true);
    eng::Renderer& renderer = testing_support::openHeadless(*s.c.engine);
    s.edit([](standin::Player& p) { p.userData["commonTicket"] = 3; });
    ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
    for (int i = 0; i < 40; ++i) s.c.frame();
    MyPageMode* home = MyPageMode::instance();
    EXPECT_EQ(home->menu->localPosition().x, 0) << "slid in";
    testing_support::readScreenshot(renderer, "home_menu_open");

    // Empty handles in the contents are skipped, so the list names the banners that exist, in
    // their order.
    auto bannerIDs = [&] {
        std::vector<int> ids;
        for (const auto& item : home->banner_->contents)
            if (item.get()) ids.push_back(item->getComponent<banner_item>()->bannerID);
        return ids;
    };
    // Without a holder the list is empty, which differs from a ticker that holds one blank line.
    auto tickerLines = [&] {
        std::vector<std::string> lines;
        eng::Object* holder = home->notice->root.get();
        for (size_t i = 0; holder && i < holder->childCount(); ++i)
            lines.push_back(holder->child(i)->getComponent<eng::Text>()->text);
        return lines;
    };
    const std::vector<std::string> marquee = {"歡迎來到 Murkle！每日登入可領取獎勵。", "新手禮包限時販售中，別錯過了！"};
    ASSERT_TRUE(home->banner_.get());
    ASSERT_TRUE(home->notice.get());
    EXPECT_EQ(bannerIDs(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(tickerLines(), marquee);
    EXPECT_TRUE(home->notice->isActive);
    AdManager* ads = AdManager::existing();
    EXPECT_TRUE(ads && ads->adObjs) << "the entry started the rewarded ads";
    EXPECT_FALSE(log.contains("value plate")) << "the header's parts are there when it starts";

    // A return home rebuilds them from the new home data without repeating one.
    MyPageMode::GoMyPage();
    // Checked before any frame runs, so the reset must happen inside GoMyPage. A cleared ticker
    // keeps one line with empty text, hence {""} and not an empty list.
    EXPECT_EQ(tickerLines(), std::vector<std::string>{""}) << "the menu's reset clears the ticker";
    ASSERT_THAT(s.enter(), testing::Contains("menu"));
    // Banners added to the old ones instead of replacing them would give six IDs here, not three.
    EXPECT_EQ(bannerIDs(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(tickerLines(), marquee);
}

// A client without a loading manager counts as having no overlay.
bool overlayUp() {
    loading_manager* loading = loading_manager::instance();
    return loading && loading->isLoading;
}

// The gift box, the missions, the ticket draw and the love-route announcement
// each hand the home page back: nothing they start is left on screen.
TEST(HomeEntry, TheHomeButtonsServicesHandTheHomePageBack) {
    HomeStage s;
    eng::Renderer& renderer = testing_support::openHeadless(*s.c.engine);
    s.edit([](standin::Player& p) {
        // Clearing the flags also removes the gift help's flag that HomeStage's constructor set to
        // keep the help away.
        p.flags.clear();  // the gift help runs again
        p.flags.push_back(MyPageMode::kEpisodeClearFlag);
        // The main-story episode that opens the first man's route is cleared.
        p.episodeRecords.push_back({{"seriesID", 100}, {"episodeID", 1}, {"cleared", true}});
    });
    // The client's own flags came with the login, so the edit above does not reach them. Both
    // sides are set alike; otherwise the client would still hold the gift help as seen.
    ServerResCache::FlagData() = {MyPageMode::kEpisodeClearFlag};
    // reloadAndEnter would not do here: it waits for the entry's end, and this entry is held up by
    // the help and then by the announcement, neither of which it answers.
    SceneChange::LoadScene(MyPageMode::kSceneName);
    TutorialManager* tutorial = nullptr;
    // Asks for the help's group on screen as well as IsShown, because IsShown also holds later,
    // when the pages are done and the mask is up. It refreshes the tutorial pointer used below.
    auto helpShows = [&] {
        tutorial = TutorialManager::existing();
        return tutorial && TutorialManager::IsShown() && tutorial->helpGroup->object().activeInHierarchy();
    };
    MyPageMode* home = nullptr;
    ASSERT_TRUE(s.c.until(
        [&] {
            // Fetched anew on each pass, since the scene's load can replace the instance.
            home = MyPageMode::instance();
            // The ad bonus question comes up on the way to the help and is answered inside the
            // wait, which would otherwise run out behind it.
            if (eng::Object* d = dialog(Kind::loginBonus_ADSASK_popup)) press(*d, {"NO", "Close"});
            return helpShows();
        },
        3000, "the gift help"));
    tutorial->BtnOK();  // "tutorial_ticket1"
    ASSERT_TRUE(helpShows());
    tutorial->BtnOK();  // "tutorial_present1", then the mask over all but the gift button
    for (int i = 0; i < 40; ++i) s.c.frame();
    // The hand hangs from the point it shows, up and to its left: the gift box's lower edge.
    eng::Object* gift = home->object().findDescendant("btnGift");
    ASSERT_TRUE(gift);
    const eng::Rect box = gift->getComponent<eng::RectTransform>()->worldBounds();
    // The hand's own origin taken to world coordinates, to be compared with the gift box's bounds
    // in the same space.
    const eng::Vec2 tip =
        tutorial->tutorialHand->object().getComponent<eng::RectTransform>()->worldTransform().apply({0, 0});
    // The tip must lie within the button's width and less than 20 units under its lower edge. For
    // a box at x 100, y 300 and 80 wide, that is x between 100 and 180 and y between 280 and 300.
    EXPECT_TRUE(tip.x > box.x && tip.x < box.x + box.w && tip.y < box.y && tip.y > box.y - 20)
        << "the help points at " << tip.x << ", " << tip.y << " below " << box.x << ", " << box.y;
    (void)testing_support::readScreenshot(renderer, "home_gift_help");
    EXPECT_TRUE(TutorialManager::IsShown());
    // gift1 is 1 while the help waits for the button and becomes 2 once the box is opened, as
    // checked below.
    EXPECT_EQ(TutorialStates::current().gift1, 1);

    const long fetches = s.count("GetPresentBox");
    home->openGiftBox();
    // Both conditions are needed: the help has to end and the loading overlay has to go before the
    // home page is usable again.
    ASSERT_TRUE(s.c.until([&] { return !TutorialManager::IsShown() && !overlayUp(); }, 600, "the gift box's end"));
    EXPECT_EQ(s.count("GetPresentBox"), fetches + 1);
    EXPECT_EQ(TutorialStates::current().gift1, 2) << "the box was opened";
    // Saved, so that the next launch does not show the help again.
    ASSERT_TRUE(s.c.until(
        [] {
            const auto& flags = ServerResCache::FlagData();
            return std::find(flags.begin(), flags.end(), MyPageMode::kGiftHelpFlag) != flags.end();
        },
        120, "the gift help's flag"));
    bool stored = false;
    s.edit([&](standin::Player& p) {
        stored = std::find(p.flags.begin(), p.flags.end(), MyPageMode::kGiftHelpFlag) != p.flags.end();
    });
    EXPECT_TRUE(stored);

    // With the help out of the way the first man's announcement follows; its
    // close lets the entry end, having saved his flag.
    Lovepart_OpenManager* notice = nullptr;
    ASSERT_TRUE(s.c.until(
        [&] {
            // existing gives null until the announcement has been created, so the pointer is
            // tested before it is used.
            notice = Lovepart_OpenManager::existing();
            return notice && notice->isShown();
        },
        600, "the love-route announcement"));
    for (int i = 0; i < 10; ++i) s.c.frame();
    testing_support::readScreenshot(renderer, "love_route_opened");
    notice->BtnClose();
    // menuIn needs the blocking object switched off and the entry no longer running, so it proves
    // that closing the announcement released the entry.
    ASSERT_TRUE(s.c.until([&] { return s.menuIn(); }, 600, "the entry's end"));
    EXPECT_TRUE(s.c.until(
        [] {
            const auto& flags = ServerResCache::FlagData();
            return std::find(flags.begin(), flags.end(), MyPageMode::GetLovepartFlags()[0]) != flags.end();
        },
        300, "the first man's open flag"));

    const long missionFetches = s.count("GetMissionList");
    home->openMission();
    // The overlay alone would prove nothing, as it may be down before the request goes out; the
    // higher count shows that the list was fetched.
    ASSERT_TRUE(s.c.until([&] { return s.count("GetMissionList") > missionFetches && !overlayUp(); }, 600,
                          "the missions' reload"));

    home->OpenTicketGacha();
    eng::Object* question = nullptr;
    // The assignment inside the condition keeps the dialog that ended the wait, for the press that
    // follows.
    ASSERT_TRUE(s.c.until([&] { return (question = dialog(Kind::small)) != nullptr; }, 120, "the question"));
    ASSERT_TRUE(press(*question, {"YES"}));
    s.c.frame();
    ASSERT_TRUE(TicketGachaManagerInMyPage::instance()) << "the yes reached the draw";
    // Even with the draw's manager in place, the loading overlay must not stay over the home page.
    EXPECT_FALSE(overlayUp());
}

TEST(HomeEntry, APrologueStartThatCannotGoOnAsksBeforeTheHomePageLoadsAgain) {
    struct Case {
        const char* name;
        nlohmann::json answer;
    };
    // The series defaults to 100, the one these cases share; the last case passes 200 so that a
    // command which could be valid names the wrong series.
    auto next = [](const char* command, int seriesID = 100) { return nextStepAnswer(command, seriesID, 0, 0); };
    const std::vector<Case> cases = {
        {"a refusal", standin::answer::refusal("error_episode_isnt_opened")},
        {"an episode result", next("GoEpisodeResult")},
        {"a charm-point gate", next("GoMotedoMission")},
        {"a next chapter", next("GoNextChapter")},
        {"a next replay", next("GoNextChapterReplay")},
        {"a command the client does not know", next("GoSomewhereElse")},
        {"home, while the prologue is not over", next("GoMyPage")},
        {"the story map of another series", next("GoStoryMap", 200)},
    };
    // The player stays at the prologue's start, which is why loading the home scene sends
    // StoryStartNext and not the usual entry.
    HomeStage s(false);
    EXPECT_FALSE(AdManager::existing()) << "the prologue's entry loads no rewarded ads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json answer = c.answer;
        // Each pass registers the operation anew with its own answer. The handler holds a copy,
        // because it stays registered after this pass's locals are gone.
        s.servers.game->registerOperation("StoryStartNext", [answer](standin::OperationCall&) { return answer; });
        // The last case's refusal, still up, loads the home scene on its OK.
        if (eng::Object* last = dialog(Kind::small_popUp_super))
            ASSERT_TRUE(press(*last, {"OK"}));
        else
            SceneChange::LoadScene(MyPageMode::kSceneName);
        const long before = s.count("StoryStartNext");
        eng::Object* refusal = nullptr;
        ASSERT_TRUE(s.c.until(
            [&] {
                // The dialog counts only after a new StoryStartNext has arrived. Without that
                // check the refusal left from the case before could end the wait at once.
                refusal = s.count("StoryStartNext") > before ? dialog(Kind::small_popUp_super) : nullptr;
                return refusal != nullptr;
            },
            1200, "the refusal"));
        EXPECT_EQ(refusal->getComponent<popUP_setting>()->content->text, MyPageMode::kPrologueRefusal);
        // These frames run without any press, giving an unasked second start the time to show up
        // in the count.
        for (int i = 0; i < 120; ++i) s.c.frame();
        EXPECT_EQ(s.count("StoryStartNext"), before + 1) << "no second start without the player's OK";
        // The refusal must still be up here, for the next pass presses its OK to load the home
        // scene.
        EXPECT_TRUE(dialog(Kind::small_popUp_super));
    }
}
