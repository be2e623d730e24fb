/*
 * Lets real HTTP calls fail against a loopback port without a listener and checks the dialogs that
 * result. ServerStage points the gateway at that port, and pumpUntil alternates between waiting
 * for the network and stepping frames until the expected state appears. The tests then press
 * buttons and read the API's count of failed operations, which shows whether a call is held for a
 * retry or has been started again.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/net/HttpClient.h"
#include "server/ServerAPIManager.h"
#include "server/ServerUiHooks.h"
#include "server/ServerUtil.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

// A loopback port that nothing listens on: every call to it fails at once.
int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose a free port; getsockname below reads back which one it
    // chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The order of the terms matters: bind needs a valid descriptor, and getsockname has a port to
    // report once bind has succeeded.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    // The socket was bound but did not listen, and closing it releases the port, so a connection
    // attempt is refused at once instead of running into a timeout.
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(ok);
    return ok ? ntohs(addr.sin_port) : 9;
}

// The dialogs wired as the app wires them, and the server pointed at a dead port.
struct ServerStage : DialogStage {
    ServerStage() {
        const std::string base = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
        ServerUtil::SetGatewayOverride(base, base, "");
    }
    // Frames until the condition holds, letting replies arrive in between.
    template <class F>
    bool pumpUntil(F&& cond, int maxFrames = 600) {
        // Tests the condition before each frame, so one that already holds costs no step, and once
        // more after the last frame. The frame limit turns a reply that does not come into a false
        // result instead of an endless loop.
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            engine().service<eng::HttpClient>().waitForActivity(5);
            step();
        }
        return cond();
    }
    // Being visible is not enough, because the maintenance notice uses the same top-most dialog;
    // the text tells the two apart.
    bool failureShown() {
        return shown(Kind::small_popUp_super) &&
               text(Kind::small_popUp_super) == ServerAPIManager::GetInstance()->UIMsg_ServerDisconnect;
    }
};

TEST(DialogServer, AFailedCallRaisesTheTopMostRetryDialogWhoseOkRunsItAgain) {
    ServerStage s;
    loading_manager::GetInstance()->startLoading(false, 0);
    int answered = 0;
    ServerAPIManager* api = ServerAPIManager::GetInstance();
    api->GetUserData([&] { ++answered; });
    ASSERT_TRUE(s.pumpUntil([&] { return s.failureShown(); }));

    Object* dialog = s.dialog(Kind::small_popUp_super);
    EXPECT_EQ(dialog->parent(), s.service().Canvas_root_super.get()) << "above the loading overlay";
    EXPECT_TRUE(s.part(dialog, "OK"));
    EXPECT_FALSE(s.part(dialog, "Close"));
    EXPECT_FALSE(s.service().SuperIsKeep);
    EXPECT_EQ(api->FailedOperationCount(), 1u);

    s.step(10);
    // OK takes the kept call out of the list and sends it again, so the count goes from 1 to 0.
    // The port is still dead, so it returns to 1 with the next failure, and the success callback
    // has not run.
    ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
    EXPECT_FALSE(s.shown(Kind::small_popUp_super));
    EXPECT_EQ(api->FailedOperationCount(), 0u) << "the OK started the call again";
    ASSERT_TRUE(s.pumpUntil([&] { return s.failureShown(); })) << "and it failed again";
    EXPECT_EQ(api->FailedOperationCount(), 1u);
    EXPECT_EQ(answered, 0);
}

TEST(DialogServer, TheKeptMaintenanceNoticeRefusesTheRetryDialogAndItsOkGoesToTheTitle) {
    ServerStage s;
    EXPECT_EQ(ServerUiHooks::ShowMaintenance("伺服器維護中"), ServerUiHooks::Shown::Yes);
    EXPECT_TRUE(s.service().SuperIsKeep);
    // The app's hook, watched.
    int asked = 0;
    // Starts as true, so the false expected later must have been written by the hook.
    bool shown = true;
    // Replaces the hook set by the stage but calls the same function and passes its answer on,
    // since the API keeps or drops the retry according to that result.
    ServerUiHooks::SetConnectionFailureHook([&](const std::string& text, std::function<void()> onOk) {
        ++asked;
        shown = dialog_wiring::showConnectionFailure(text, std::move(onOk));
        return shown;
    });
    ServerAPIManager* api = ServerAPIManager::GetInstance();
    api->GetUserData([] {});
    // Waits for the hook and not for a dialog, because a refused request changes nothing on the
    // screen.
    ASSERT_TRUE(s.pumpUntil([&] { return asked == 1; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(s.text(Kind::small_popUp_super), "伺服器維護中");
    EXPECT_EQ(api->FailedOperationCount(), 0u) << "a refused dialog keeps no retry";

    s.step(10);
    ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
    EXPECT_EQ(s.titleLoads, 1);
    EXPECT_FALSE(s.service().SuperIsKeep);
    EXPECT_FALSE(s.shown(Kind::small_popUp_super));
}

TEST(DialogServer, TheRefreshingCloseKeepsTheDialogUpBehindTheOverlayUntilTheServerAnswers) {
    ServerStage s;
    s.service().show_small_popUp("商店", Layout::onlyClose, {});
    // With this flag set, Close first asks for fresh user data. That call fails here, so the
    // dialog and the loading overlay both stay, with the retry dialog on top of them.
    s.setting(Kind::small).setNeedUpdateUserData(true);
    s.step(10);
    ASSERT_TRUE(s.press(Kind::small, "Close"));
    EXPECT_TRUE(loading_manager::instance()->isLoading);
    ASSERT_TRUE(s.pumpUntil([&] { return s.failureShown(); }));
    EXPECT_TRUE(s.shown(Kind::small)) << "still up while the user data is not fresh";
    EXPECT_TRUE(loading_manager::instance()->isLoading);
}

}  // namespace
