#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "boot/DevelopmentPublisherSdk.h"
#include "boot/DownLoad_manager.h"
#include "boot/TitleMode.h"
#include "boot/downLoad_Page.h"
#include "boot/pevoSDK_interface.h"
#include "economy/gift_manager.h"
#include "economy/help_manager.h"
#include "economy/motedoMission_manager.h"
#include "economy/shopManager.h"
#include "engine/core/Prefs.h"
#include "home/endInfo_manager.h"
#include "home/episodePOPUP_manager.h"
#include "home/status_manager.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeWebView.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/Screenshot.h"

using namespace startup_test;
using eng::device::DeviceCall;

namespace {

// Both paths are relative to the source root. The second script counts on the player and the files
// that the first one leaves behind.
constexpr const char* kNewPlayerScript = "scripts/demo/new-player.txt";
constexpr const char* kKnownPlayerScript = "scripts/demo/known-player.txt";

// The cast is unchecked, so it holds only while the client's devices are built with the
// development SDK, which records the calls made to it.
DevelopmentPublisherSdk& sdkOf(Client& c) {
    return static_cast<DevelopmentPublisherSdk&>(c.engine->service<eng::device::Devices>().publisherSdk());
}

// Gives an empty string when a link of the chain is absent: no field for the kind, no dialog made
// yet, no setting or no content. A wait can therefore poll it before the dialog exists. It does
// not tell whether the dialog is shown.
std::string dialogText(popUP_manager::popUpType kind) {
    eng::Handle<eng::Object>* field = popUP_manager::GetInstance()->fieldOf(kind);
    eng::Object* dialog = field ? field->get() : nullptr;
    auto* setting = dialog ? dialog->getComponent<popUP_setting>() : nullptr;
    return setting && setting->content.get() ? setting->content->text : std::string();
}

// A dialog may exist and be hidden, itself or through a parent, so its activity in the hierarchy
// is what counts.
bool dialogShown(popUP_manager::popUpType kind) {
    eng::Handle<eng::Object>* field = popUP_manager::GetInstance()->fieldOf(kind);
    return field && field->get() && field->get()->activeInHierarchy();
}

// The road of a new player up to the size prompt of the download, by hand.
void newPlayerUpToTheDownload(Client& c) {
    // A failing ASSERT leaves only this function and not the test that called it, which is why the
    // caller looks at the client's failed flag afterwards.
    ASSERT_TRUE(c.tap("block_btn", 1200)) << "the opening film plays and can be skipped";
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK")) << "the guest notice";
    ASSERT_TRUE(c.until([&] { return c.shown("TermsofService_popUp"); }, 3600, "the terms"));
    ASSERT_TRUE(c.tap("YES"));
    ASSERT_TRUE(c.until([&] { return c.shown("name_popUp"); }, 600, "the name entry"));
    ASSERT_TRUE(c.type("lastName", "林"));
    ASSERT_TRUE(c.type("firstName", "小美"));
    ASSERT_TRUE(c.tap("Done"));
    ASSERT_TRUE(c.tap("YES")) << "the confirmation";
    // Stops with the prompt still open: the fetching waits for its OK, so a caller can first
    // change how the content server behaves.
    ASSERT_TRUE(c.until([&] { return dialogShown(popUP_manager::popUpType::small_popUp_super); }, 6000,
                        "the size prompt"));
}

}  // namespace

TEST(Startup, ANewPlayerGoesFromTheFirstSceneThroughTheTitleToTheHomePage) {
    Servers servers;
    testing_support::TempDir data;
    Client c(servers, data.path());
    std::string error;
    ASSERT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
    EXPECT_TRUE(c.inScene("MyPage"));

    // The home page's entry then starts the prologue.
    EXPECT_THAT(Servers::operations(*servers.game),
                testing::ElementsAre("CreateSession", "GetClientInfo", "Login", "TutorialComplete", "GetUserData",
                                     "StoryStartNext"));
    // With the store's version left as it is, the client has no reason to turn to the review
    // gateway.
    EXPECT_TRUE(servers.review->requests().empty()) << "no review mode";
    const auto fetched = servers.fetchedFiles();
    for (const char* archive : {"/Table/clientData.zip", "/Data/video_1.zip", "/Data/video_ads.zip"})
        EXPECT_THAT(fetched, testing::Contains(archive));
    EXPECT_THAT(fetched, testing::Contains("/Bundle/Android/eventlist"));

    const auto& user = ServerResCache::UserData();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->tutorialProgress, 1);
    EXPECT_EQ(user->lastName + user->firstName, "林小美");
    EXPECT_FALSE(TitleMode::isGoPrologue());
    const eng::Prefs& prefs = c.engine->service<eng::Prefs>();
    // Two identifiers are in play: the preferences keep the public one, while the SDK is given the
    // UID.
    EXPECT_EQ(prefs.getString("userID"), user->publicID);

    pevoSDK_interface* bridge = pevoSDK_interface::instance();
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->userAccount, user->UID) << "the game server's account goes to the SDK";
    EXPECT_EQ(bridge->login_Type, pevoSDK_interface::loginType::guest);
    const std::string session = bridge->session;
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(prefs.getString("loginID"), "") << "the SDK session is not kept in the preferences";
    const auto& calls = sdkOf(c).calls();
    // The exact calls in their order. serverLogin carries the UID, which the client has only once
    // the game server has answered the login, so it cannot come before that.
    const std::vector<DeviceCall> expected = {
        {"SDK_InitSDK", {}},
        {"SDKLogin", {"3"}},
        {"serverLogin", {user->UID, "standin-1"}},
        {"logEvent", {"pevo_create", R"({"server":"standin-1"})"}},
    };
    EXPECT_EQ(calls, expected);
    // The account the stand-in made is bound to this device's session.
    const bool bound = servers.game->withPlayers(
        [&](standin::PlayerStore& p) { return p.findByLogin("pevo", session) && p.size() == 1; });
    // The size of one also shows that the run made no second account beside the bound one.
    EXPECT_TRUE(bound);
}

TEST(Startup, AKnownPlayerGoesStraightToTheHomePageAndFetchesNothing) {
    Servers servers;
    testing_support::TempDir data;
    {
        // The inner block ends this client before the next one opens the same data directory, as
        // if the app had been closed.
        Client first(servers, data.path());
        std::string error;
        ASSERT_EQ(first.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished)
            << error;
    }
    // A later day: the stand-in was restarted too and knows the player from its file.
    servers.stop();
    servers.start();
    Client c(servers, data.path());
    // Collected at each poll and not read once at the end: a dialog that came up and went away
    // before the home page would otherwise go unnoticed.
    bool termsShown = false, nameShown = false, promptShown = false;
    std::string error;
    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until(
        [&] {
            termsShown |= c.shown("TermsofService_popUp");
            nameShown |= c.shown("name_popUp");
            promptShown |= dialogShown(popUP_manager::popUpType::small_popUp_super);
            return c.inScene("MyPage") && c.shown("MyPageMode");
        },
        6000, "the home page"));
    EXPECT_FALSE(termsShown);
    EXPECT_FALSE(nameShown);
    EXPECT_FALSE(promptShown) << "nothing to fetch, so no size prompt";
    EXPECT_TRUE(servers.fetchedFiles().empty()) << "only the hash files were asked for";
    EXPECT_THAT(Servers::operations(*servers.game), testing::ElementsAre("CreateSession", "GetClientInfo", "Login"));
    EXPECT_EQ(ServerResCache::UserData()->lastName, "林");
    EXPECT_EQ(c.engine->service<eng::Prefs>().getString("userID"), ServerResCache::UserData()->publicID);
}

TEST(Startup, ScriptsOfScriptsRunReachTheHomePageTwice) {
    Servers servers;
    testing_support::TempDir data;
    // The order matters: the first script creates the player and fills the data directory that the
    // second one relies on. The servers keep running between them, and each script gets a client
    // of its own.
    for (const char* script : {kNewPlayerScript, kKnownPlayerScript}) {
        SCOPED_TRACE(script);
        Client c(servers, data.path());
        std::string error;
        EXPECT_EQ(c.runScript(sourceRoot() / script, error), app::ScriptRunner::Status::Finished) << error;
        EXPECT_TRUE(c.inScene("MyPage"));
    }
}

TEST(Startup, AnInstalledVersionNewerThanTheStoreAsksTheReviewGatewayAgain) {
    Servers servers;
    // Set before the client starts, since the title compares this answer with the installed
    // version. A store version below the installed one is what turns review mode on.
    servers.game->setClientInfoField("game_version_android", "0.9.0");
    testing_support::TempDir data;
    Client c(servers, data.path());
    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.until([&] { return c.shown("LoginGuest"); }, 3600, "the login panel"));
    EXPECT_TRUE(TitleMode::isReview());
    EXPECT_TRUE(ServerUtil::IsReviewMode());
    // The usual gateway is asked first, as its answer is what reveals the newer version; the
    // client then repeats both operations at the review gateway.
    EXPECT_THAT(Servers::operations(*servers.game), testing::ElementsAre("CreateSession", "GetClientInfo"));
    EXPECT_THAT(Servers::operations(*servers.review), testing::ElementsAre("CreateSession", "GetClientInfo"))
        << "a session of its own on the review gateway";

    // The login goes to the review gateway; a restart of the title does not test again.
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return c.shown("TermsofService_popUp"); }, 3600, "the terms"));
    EXPECT_THAT(Servers::operations(*servers.review), testing::Contains("Login"));
    // An even older version, now on the gateway in use: if the title compared versions again after
    // its restart, this answer would set off another round of questions.
    servers.review->setClientInfoField("game_version_android", "0.8.0");
    TitleMode::work_sceneChange("Title");
    ASSERT_TRUE(c.until([&] { return c.shown("block_btn"); }, 600, "the film again"));
    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.until([&] { return c.shown("LoginGuest"); }, 3600, "the login panel again"));
    const auto reviewed = Servers::operations(*servers.review);
    // Two means one GetClientInfo for each visit to the title; a repeated test would add a third.
    EXPECT_EQ(std::count(reviewed.begin(), reviewed.end(), std::string("GetClientInfo")), 2);
    // Unchanged since the first visit, so review mode outlives the restart of the title and
    // nothing goes back to the usual gateway.
    EXPECT_THAT(Servers::operations(*servers.game), testing::ElementsAre("CreateSession", "GetClientInfo"));
}

TEST(Startup, ADownloadFailureRestartsAtTheTitleAndTheNextStartSucceeds) {
    Servers servers;
    testing_support::TempDir data;
    Client c(servers, data.path());
    newPlayerUpToTheDownload(c);
    // Stops here if a wait in the helper ran out, since the steps below need the size prompt to be
    // open.
    ASSERT_FALSE(c.failed);
    // Every fetch of the last package fails its MD5, as often as the downloader tries.
    servers.content().corruptFetches("Bundle/Android/voice100", DownLoad_manager::kMaxFetches);
    // The corruption is set up before this tap because the tap starts the fetching. Its count
    // equals the downloader's limit, so it uses up the tries of this pass and is spent by the next
    // one, which gets the file intact.
    ASSERT_TRUE(c.tap("OK")) << "the size prompt";
    ASSERT_TRUE(c.until(
        [&] {
            // The failure is shown in the same kind of dialog as the size prompt, so being shown
            // proves nothing yet; the text has to begin with the failure message.
            return dialogShown(popUP_manager::popUpType::small_popUp_super) &&
                   dialogText(popUP_manager::popUpType::small_popUp_super).rfind("下載失敗", 0) == 0;
        },
        6000, "the download failure"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return c.shown("block_btn"); }, 600, "the title scene again, from its film"));
    EXPECT_TRUE(c.inScene("Title"));
    // What the failed pass had stored: packages under "bundle/", archives unpacked under "data/".
    std::vector<std::string> stored;
    for (const std::string& file : servers.fetchedFiles()) {
        // Maps a fetched path to its place on disk. "/Bundle/Android/eventlist" is looked for as
        // "bundle/eventlist", and "/Data/video_1.zip" as "data/video_1", without the extension,
        // because an archive is kept unpacked.
        const fs::path name = fs::path(file).filename();
        const bool package = file.rfind("/Bundle/", 0) == 0;
        if (fs::exists(data.path() / (package ? "bundle" : "data") / (package ? name : name.stem()))) stored.push_back(file);
    }
    // A file that failed its MD5 must not stay on disk, or the next start would take it for a
    // finished one.
    EXPECT_THAT(stored, testing::Not(testing::Contains("/Bundle/Android/voice100")));

    // The player has a name now: straight to the content update after the login.
    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return dialogShown(popUP_manager::popUpType::small_popUp_super); }, 6000,
                        "the size prompt again"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return c.inScene("MyPage") && c.shown("MyPageMode"); }, 6000, "the home page"));
    // The list was read once already after the failure, and the check below depends on this second
    // read leaving out what that one returned: it stands for the second pass alone.
    const std::vector<std::string> again = servers.fetchedFiles();
    EXPECT_THAT(again, testing::Contains("/Bundle/Android/voice100"));
    for (const std::string& file : stored)
        EXPECT_THAT(again, testing::Not(testing::Contains(file))) << "stored before the failure, not fetched again";
}

TEST(Startup, ScreensOfTheFirstRunAt720x1280) {
    Servers servers;
    testing_support::TempDir data;
    Client c(servers, data.path());
    eng::Renderer& renderer = testing_support::openHeadless(*c.engine);
    // Lets 20 frames go by so that the screen can settle, then takes the picture. Only its size is
    // checked here; what it shows is not compared with anything.
    auto shot = [&](const char* name) {
        for (int i = 0; i < 20; ++i) c.frame();
        const eng::Texture t = testing_support::readScreenshot(renderer, name);
        EXPECT_EQ(t.width, 720);
        EXPECT_EQ(t.height, 1280);
        return t;
    };

    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.until([&] { return c.shown("LoginGuest"); }, 3600, "the login panel"));
    shot("title_login");
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return c.shown("TermsofService_popUp"); }, 3600, "the terms"));
    shot("title_terms");
    ASSERT_TRUE(c.tap("YES"));
    ASSERT_TRUE(c.until([&] { return c.shown("name_popUp"); }, 600, "the name entry"));
    ASSERT_TRUE(c.type("lastName", "林"));
    ASSERT_TRUE(c.type("firstName", "小美"));
    shot("title_name_entry");
    ASSERT_TRUE(c.tap("Done"));
    ASSERT_TRUE(c.tap("YES"));
    ASSERT_TRUE(c.until([&] { return dialogShown(popUP_manager::popUpType::small_popUp_super); }, 6000,
                        "the size prompt"));

    // One file stops half-way, so the page stands mid-way while the others arrive.
    servers.content().holdBodies(1);
    // The hold is in place before this tap, as the fetching begins with it and a later hold could
    // find the files already delivered.
    ASSERT_TRUE(c.tap("OK"));
    DownLoad_manager* d = DownLoad_manager::instance();
    ASSERT_TRUE(d);
    ASSERT_TRUE(c.until(
        [&] {
            // Waits until one file is left: with 12 needed, until 11 have arrived. The check for
            // more than zero is needed because before the counting starts both numbers can be 0,
            // and 0 + 1 >= 0 would already pass.
            return servers.content().heldBodies() == 1 && d->nowDownLoad_count > 0 &&
                   d->nowDownLoad_count + 1 >= d->needDownLoad_count;
        },
        6000, "every file but the held one"));
    // Although taking the picture runs further frames, the download cannot finish meanwhile, since
    // one body is still held.
    const eng::Texture midway = shot("title_download_midway");
    eng::Object* percent = c.find("percent");
    ASSERT_TRUE(percent);
    // Read before the release, while the percentage must lie strictly between its two ends.
    const std::string shown = percent->getComponent<eng::Text>()->text;
    EXPECT_NE(shown, "0%");
    EXPECT_NE(shown, "100%");
    // Has to come before the wait for the home page, which the client does not reach while a file
    // is outstanding.
    servers.content().releaseBodies();
    ASSERT_TRUE(c.until([&] { return c.inScene("MyPage") && c.shown("MyPageMode"); }, 6000, "the home page"));
    shot("home_first_visit");
}

TEST(Startup, TheTermsCanBeReadAndMustBeAgreedToBeforeTheName) {
    Servers servers;
    testing_support::TempDir data;
    Client c(servers, data.path());
    ASSERT_TRUE(c.tap("block_btn", 1200));
    ASSERT_TRUE(c.tap("LoginGuest"));
    ASSERT_TRUE(c.tap("OK"));
    ASSERT_TRUE(c.until([&] { return c.shown("TermsofService_popUp"); }, 3600, "the terms"));

    ASSERT_TRUE(c.tap("Read"));
    ASSERT_TRUE(c.until([&] { return dialogShown(popUP_manager::popUpType::webView); }, 120, "the terms page"));
    EXPECT_TRUE(c.shown("TermsofService_popUp")) << "reading keeps the terms open";
    auto& web = static_cast<eng::device::FakeWebView&>(c.engine->service<eng::device::Devices>().webView());
    // The dialog can be up before its page is requested. Waiting for a recorded call also keeps
    // back() below from being used on an empty list.
    ASSERT_TRUE(c.until([&] { return !web.script().callsTo("loadUrl").empty(); }, 120, "the page loading"));
    const auto loads = web.script().callsTo("loadUrl");
    // Only the beginning is compared, so the client may add something after the address from the
    // client info.
    EXPECT_EQ(loads.back().args.at(0).rfind(ServerResCache::ClientInfo()->terms_of_service_url, 0), 0u);
    eng::Handle<eng::Object>* page = popUP_manager::GetInstance()->fieldOf(popUP_manager::popUpType::webView);
    // Closed through its setting and not by a tap; the terms are still open beneath it and take
    // the next taps.
    page->get()->getComponent<popUP_setting>()->closePOPUP();

    // Two rounds, to show that a refusal leaves nothing behind: NO brings the note, OK brings the
    // terms back, and the second time must go like the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(c.tap("NO"));
        ASSERT_TRUE(c.until([&] { return dialogShown(popUP_manager::popUpType::small); }, 120, "the refusal note"));
        EXPECT_EQ(dialogText(popUP_manager::popUpType::small), "若不同意「利用規約」，\n則無法開始遊玩遊戲");
        EXPECT_FALSE(c.shown("name_popUp"));
        ASSERT_TRUE(c.tap("OK"));
        ASSERT_TRUE(c.until([&] { return c.shown("TermsofService_popUp"); }, 120, "the terms again"));
    }
    ASSERT_TRUE(c.tap("YES"));
    ASSERT_TRUE(c.until([&] { return c.shown("name_popUp"); }, 120, "the name entry"));
    const auto* nameDialog = popUP_manager::GetInstance()->name_popUp->getComponent<popUP_setting>();
    // Without a name the player cannot go on, so the dialog offers no way out but to enter one.
    EXPECT_FALSE(nameDialog->close->activeInHierarchy()) << "the first naming cannot be closed";
}

TEST(Startup, TheTitleClosesWhatManagersStillShowAndMakesNoneToCloseIt) {
    Servers servers;
    testing_support::TempDir data;
    Client c(servers, data.path());
    ASSERT_TRUE(c.until([&] { return c.inScene("Title") && c.shown("block_btn"); }, 600, "the title's film"));
    // instance() only looks, while GetInstance() makes the manager when there is none. Had the
    // title used the latter to close things, these managers would exist by now.
    EXPECT_FALSE(status_manager::instance());
    EXPECT_FALSE(shopManager::instance());
    EXPECT_FALSE(help_manager::instance());
    EXPECT_FALSE(motedoMission_manager::instance());
    EXPECT_FALSE(gift_manager::instance());
    EXPECT_FALSE(episodePOPUP_manager::instance());
    EXPECT_FALSE(endInfo_manager::instance());

    // A help page left open when a failure restarts the title.
    eng::Object* page = eng::Object::create("help_page");
    // The page has to outlive the change of scene: otherwise the scene would take it away, and the
    // pointer polled below would no longer lead to an object whose closing can be seen.
    page->dontDestroyOnLoad();
    help_manager::GetInstance()->help_page = page;
    popUP_manager::GetInstance()->show_small_popUp("left open", popUP_manager::buttonType::onlyOK, {});
    TitleMode::work_sceneChange("Title");
    // The title closes the page by making it inactive and does not destroy it, so the test can
    // keep asking the same object.
    ASSERT_TRUE(c.until([&] { return !page->activeSelf(); }, 600, "the help page closed"));
    EXPECT_FALSE(dialogShown(popUP_manager::popUpType::small)) << "every stock dialog closed";
    // The help manager is not checked again because the test itself made it above; the ones looked
    // at here were never asked for.
    EXPECT_FALSE(status_manager::instance()) << "still nothing made to be closed";
    EXPECT_FALSE(gift_manager::instance());
}
