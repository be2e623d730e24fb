/*
 * Checks both directions of the publisher SDK bridge: game requests become named device calls with
 * text arguments, and named SDK messages come back to set the bridge's fields and run the actions
 * stored on it. All tests but the last use a scripted fake, whose recorded calls are compared and
 * whose messages are delivered by stepping a frame. The bridge must be initialised first, because
 * requests made earlier are not sent. The last test installs the development SDK instead and takes
 * a guest login through it from start to end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boot/DevelopmentPublisherSdk.h"
#include "boot/pevoSDK_interface.h"
#include "engine/device/Devices.h"
#include "engine/device/FakePublisherSdk.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"

using eng::device::DeviceCall;
using eng::device::FakePublisherSdk;
using eng::device::Reply;
using Kind = popUP_manager::popUpType;
using LoginType = pevoSDK_interface::loginType;

namespace {

// A running engine with the dialog service and the bridge over the scripted SDK fake.
struct BridgeStage : dialog_test::DialogStage {
    FakePublisherSdk& sdk() {
        // The cast is unchecked, so it holds only while the fake is the installed SDK. After a
        // test installs another one, neither this method nor calls() and message(), which go
        // through it, may be used.
        return static_cast<FakePublisherSdk&>(engine().service<eng::device::Devices>().publisherSdk());
    }
    pevoSDK_interface& bridge() { return *pevoSDK_interface::GetInstance(); }
    std::vector<DeviceCall> calls() { return sdk().script().calls(); }
    // The SDK sends a message on its own; it arrives at the next frame start.
    void message(const std::string& name, const std::string& payload) {
        sdk().sendMessage(name, payload);
        // Without this step the message would still be waiting when the test looks at its effects.
        step();
    }
};

// Collects what the bridge's actions report in the order they run, so one list shows which action
// answered, with what text and how often. The text action "ok" called with "S" leaves "ok(S)"; a
// plain action leaves just its name. The actions keep this recorder's address, so it must stay
// alive and in place while a message can still reach them.
struct Recorder {
    std::vector<std::string> got;
    pevoSDK_interface::TextAction text(std::string name) {
        return [this, name](std::string t) { got.push_back(name + "(" + t + ")"); };
    }
    pevoSDK_interface::Action plain(std::string name) {
        return [this, name] { got.push_back(name); };
    }
};

}  // namespace

TEST(PublisherSdkBridge, InitForgetsTheLoginAndStartsTheSdkOnItsOwnObject) {
    BridgeStage s;
    pevoSDK_interface& b = s.bridge();
    EXPECT_EQ(b.object().name(), "pevoSDK_interface") << "the SDK sends its messages to this name";
    EXPECT_TRUE(b.object().persistent());
    // Old values go in first, so the checks below prove a reset and not just fields that started
    // out empty.
    b.session = "old";
    b.userAccount = "old";
    b.login_Type = LoginType::google;
    b.initSDK();
    EXPECT_EQ(b.session, "");
    EXPECT_EQ(b.userAccount, "");
    EXPECT_EQ(b.login_Type, LoginType::debugger);
    // The whole list is compared: initialising sends this one call, without arguments, and nothing
    // else.
    EXPECT_THAT(s.calls(), testing::ElementsAre(DeviceCall{"SDK_InitSDK", {}}));
    EXPECT_TRUE(s.log.has("SDK init done!"));
}

// Without initSDK() a login and an event leave no device call, yet the chosen login type is still
// recorded. Both login actions are empty here, which the bridge has to accept.
TEST(PublisherSdkBridge, CallsBeforeTheSdkIsBoundSendNothing) {
    BridgeStage s;
    s.bridge().Login(LoginType::guest, {}, {});
    s.bridge().logEvent("pevo_over");
    EXPECT_TRUE(s.calls().empty());
    EXPECT_EQ(s.bridge().login_Type, LoginType::guest);
}

// Each row gives the login type and the exact calls it may cause. Apple and debugger send nothing,
// but they still set login_Type and still replace the stored actions, so a later answer goes to
// the newest request.
TEST(PublisherSdkBridge, LoginSendsTheKindTheSdkKnowsAndAlwaysReplacesTheActions) {
    struct Case {
        LoginType type;
        std::vector<DeviceCall> sent;
    };
    const Case cases[] = {
        {LoginType::facebook, {{"SDKLogin", {"0"}}}},
        {LoginType::google, {{"SDKLogin", {"1"}}}},
        {LoginType::guest, {{"SDKLogin", {"3"}}}},
        {LoginType::apple, {}},
        {LoginType::debugger, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // A new stage for each row, because the bridge keeps its login type and actions from one
        // login to the next.
        BridgeStage s;
        Recorder r;
        pevoSDK_interface& b = s.bridge();
        b.initSDK();
        // Stores actions that must not run later; if the next login kept them, the recorder would
        // show "stale(S)".
        b.Login(LoginType::google, r.text("stale"), r.text("stale-fail"));
        // Drops the recorded init call and the first login, so the comparison sees only what the
        // second login sends.
        s.sdk().script().clearCalls();
        b.Login(c.type, r.text("ok"), r.text("fail"));
        EXPECT_EQ(s.calls(), c.sent);
        EXPECT_EQ(b.login_Type, c.type);
        s.message("done_login", "S");
        s.message("login_fail", "E");
        EXPECT_THAT(r.got, testing::ElementsAre("ok(S)", "fail(E)")) << "the newer actions answer";
        EXPECT_TRUE(s.log.has("start Login!!"));
    }
}

// Sends the SDK's messages one after another and checks what each leaves behind: a field, a
// recorded action or a log line. The names are matched as text, so odd spellings such as
// settingAccout are part of the protocol and have to stay.
TEST(PublisherSdkBridge, EachMessageReachesItsHandler) {
    BridgeStage s;
    Recorder r;
    pevoSDK_interface& b = s.bridge();
    b.initSDK();
    // A session that arrives before any login request is still kept.
    s.message("done_login", "early-session");
    EXPECT_EQ(b.session, "early-session");
    // No login action is stored yet, so the session is kept without anything being called.
    EXPECT_TRUE(r.got.empty());

    b.Login(LoginType::guest, r.text("login"), r.text("fail"));
    // These two actions are set directly on the bridge, because no purchase or logout request is
    // made in this test.
    b.afterPurchase = r.text("purchase");
    b.afterlogout = r.plain("logout");
    s.message("done_login", "session-2");
    s.message("login_fail", pevoSDK_interface::kUserCancelled);
    s.message("settingAccout", "account-from-sdk");
    // An empty payload still counts as an answer: the purchase action runs with the empty text.
    s.message("done_Purchase", "");
    // The logout action takes no text, so the payload "x" is dropped and the recorder shows plain
    // "logout".
    s.message("done_logout", "x");
    s.message("test_back", "echo");
    s.message("no_such_message", "secret-payload");
    EXPECT_THAT(r.got,
                testing::ElementsAre("login(session-2)", "fail(err_userCanCel)", "purchase()", "logout"));
    EXPECT_EQ(b.session, "session-2");
    EXPECT_EQ(b.userAccount, "account-from-sdk");
    EXPECT_TRUE(s.log.has("back : echo"));
    // An unknown message is logged by name and otherwise ignored; the recorder list above has no
    // entry for it.
    EXPECT_TRUE(s.log.contains("no_such_message"));
    EXPECT_FALSE(s.log.contains("secret-payload")) << "a payload may be a session";
    EXPECT_FALSE(s.log.contains("session-2"));
}

// The account goes first and the server second in the call. The action is held until
// done_TellSDK_login arrives, and an account message in between changes userAccount without
// setting the action off.
TEST(PublisherSdkBridge, TheGameServerLoginIsToldWithTheAccountAndServer) {
    BridgeStage s;
    Recorder r;
    pevoSDK_interface& b = s.bridge();
    b.initSDK();
    b.userAccount = "U123";
    b.tellSDK_donelogin("server-7", r.plain("told"));
    EXPECT_EQ(s.calls().back(), (DeviceCall{"serverLogin", {"U123", "server-7"}}));
    s.message("settingAccout", "U999");
    EXPECT_EQ(b.userAccount, "U999") << "the SDK's account replaces the title's";
    s.message("done_TellSDK_login", "");
    EXPECT_THAT(r.got, testing::ElementsAre("told"));
}

// The parameters travel as one JSON text in the second argument, and that argument is present even
// when there are none.
TEST(PublisherSdkBridge, AnEventWithoutParametersSendsTheEmptyText) {
    BridgeStage s;
    pevoSDK_interface& b = s.bridge();
    b.initSDK();
    b.logEvent("pevo_over");
    b.logEvent("pevo_create", pevoSDK_interface::EventParams{{"server", "伺服器1"}});
    const auto sent = s.sdk().script().callsTo("logEvent");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].args, (std::vector<std::string>{"pevo_over", ""}));
    EXPECT_EQ(sent[1].args, (std::vector<std::string>{"pevo_create", R"({"server":"\u4f3a\u670d\u56681"})"}));
}

// Debugger and guest both count as logins without a bound account. The purchase is turned down
// before anything is sent or stored, and the player gets a yes/no dialog instead.
TEST(PublisherSdkBridge, APurchaseWithoutABoundAccountAsksToBindOneAndEndsTheOverlay) {
    for (LoginType type : {LoginType::debugger, LoginType::guest}) {
        SCOPED_TRACE(int(type));
        BridgeStage s;
        Recorder r;
        pevoSDK_interface& b = s.bridge();
        b.initSDK();
        b.login_Type = type;
        // The overlay is started here as a caller would have it during a purchase; the refusal has
        // to end it, or it would stay over the dialog.
        loading_manager::GetInstance()->startLoading(false, 0);
        b.Purchase("coin_100", "", r.text("purchase"));
        EXPECT_FALSE(loading_manager::GetInstance()->isLoading);
        EXPECT_TRUE(s.sdk().script().callsTo("purchase").empty());
        ASSERT_TRUE(s.shown(Kind::small));
        EXPECT_EQ(s.text(Kind::small), "請綁定帳號以使用購買功能！\n\n請問要跳往用戶中心綁定帳號嗎?");
        EXPECT_TRUE(s.part(Kind::small, "YES") && s.part(Kind::small, "NO"));
        // A purchase answer arriving now must find no action, which shows that the refusal came
        // before the action was stored.
        s.message("done_Purchase", "");
        EXPECT_TRUE(r.got.empty()) << "the purchase action was never stored";
        EXPECT_TRUE(s.press(Kind::small, "NO"));
        s.step();
        EXPECT_FALSE(s.shown(Kind::small));
    }
}

// For a bound account the product and the second text are passed on unchanged. An error such as
// err_payment comes back through the same action as any other result, so the action must look at
// the text.
TEST(PublisherSdkBridge, APurchaseOfABoundAccountGoesToTheSdkAndItsResultBack) {
    BridgeStage s;
    Recorder r;
    pevoSDK_interface& b = s.bridge();
    b.initSDK();
    b.login_Type = LoginType::google;
    b.Purchase("coin_100", "", r.text("purchase"));
    EXPECT_EQ(s.calls().back(), (DeviceCall{"purchase", {"coin_100", ""}}));
    s.message("done_Purchase", "err_payment");
    EXPECT_THAT(r.got, testing::ElementsAre("purchase(err_payment)"));
    EXPECT_FALSE(s.shown(Kind::small));
}

TEST(PublisherSdkBridge, LogoutRunsItsActionAtOnceWithoutTheSdk) {
    BridgeStage s;
    Recorder r;
    s.bridge().initSDK();
    // Removes the init call from the record, so the empty list below speaks for logout alone.
    s.sdk().script().clearCalls();
    s.bridge().logout(r.plain("out"));
    EXPECT_THAT(r.got, testing::ElementsAre("out"));
    EXPECT_TRUE(s.calls().empty());
}

// The bridge's object is destroyed while a login still waits for its answer. The late message must
// neither fail nor run the stored action.
TEST(PublisherSdkBridge, MessagesAfterTheBridgeIsGoneAreDropped) {
    BridgeStage s;
    Recorder r;
    s.bridge().initSDK();
    s.bridge().Login(LoginType::guest, r.text("login"), {});
    s.bridge().object().destroy();
    s.step();
    s.message("done_login", "late");
    EXPECT_TRUE(r.got.empty());
}

// First checks how the session is kept in a folder, then runs the bridge on the development SDK
// with that session.
TEST(DevelopmentSdk, AnswersAGuestLoginWithTheSessionOfItsDataFolder) {
    BridgeStage s;
    eng::Random random(7);
    const std::filesystem::path folder = s.h.dir() / "device";
    std::filesystem::create_directories(folder);
    const std::string session = DevelopmentPublisherSdk::deviceSession(folder, random);
    // The generator runs on and is not seeded again, so the equal result has to come from the
    // folder and not from drawing the same numbers twice.
    EXPECT_EQ(DevelopmentPublisherSdk::deviceSession(folder, random), session) << "the same device on the next start";
    const auto perms = std::filesystem::status(folder / DevelopmentPublisherSdk::kSessionFile).permissions();
    // Masks out the owner's bits: the group and all others must have no right to the session file.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    const std::filesystem::path other = s.h.dir() / "other";
    std::filesystem::create_directories(other);
    EXPECT_NE(DevelopmentPublisherSdk::deviceSession(other, random), session) << "another device";
    // Overwrites the stored session with text that is not one; it must be replaced, not handed
    // out.
    std::ofstream(other / DevelopmentPublisherSdk::kSessionFile) << "not a session";
    EXPECT_NE(DevelopmentPublisherSdk::deviceSession(other, random), "not a session");

    auto sdk = std::make_unique<DevelopmentPublisherSdk>(session);
    // The bare pointer is taken before ownership moves to the devices, and it stays valid while
    // they keep this SDK.
    DevelopmentPublisherSdk* dev = sdk.get();
    s.engine().service<eng::device::Devices>().setPublisherSdk(std::move(sdk));
    s.step();
    Recorder r;
    pevoSDK_interface& b = s.bridge();
    b.initSDK();
    b.Login(LoginType::facebook, r.text("login"), r.text("fail"));
    b.Login(LoginType::guest, r.text("login"), r.text("fail"));
    s.step();
    // Facebook is refused and guest is accepted, in the order of the requests. Both logins use the
    // same action names, so this list shows the order of the answers and not whose actions ran.
    EXPECT_THAT(r.got, testing::ElementsAre("fail(err_sdk_unavailable)", "login(" + session + ")"));
    EXPECT_EQ(b.session, session);
    b.tellSDK_donelogin("server-1", r.plain("told"));
    b.logEvent("pevo_create", pevoSDK_interface::EventParams{{"server", "server-1"}});
    s.step();
    EXPECT_EQ(r.got.back(), "told");
    EXPECT_EQ(dev->calls().back(), (DeviceCall{"logEvent", {"pevo_create", R"({"server":"server-1"})"}}));
    EXPECT_FALSE(s.log.contains(session));
}
