/*
 * Checks what happens when a dialog that must refresh the user data is closed: the data is fetched
 * twice, then the shop's refresh runs, and the dialog is hidden after that. Meanwhile the loading
 * overlay is up and the back key is blocked. One test lets the chain run to its end; the others
 * destroy the shop, the routine host or the server manager on the way and check that nothing stays
 * blocked. The stage decides how many fetches succeed and how long the shop takes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "server/ServerAPIManager.h"
#include "shell/AndroidBackManager.h"
#include "shell/CoroutineHub.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/server/ServerWorld.h"
#include "tests/support/ScriptedRoles.h"
#include "tools/standin/Operation.h"

namespace {

using server_test::Json;
using Layout = popUP_setting::buttonType;

// Every block that a user-data answer must carry.
Json userDataBlocks() {
    // UserData is itself a JSON text inside the answer, hence the dump(); the other blocks are
    // plain nested values.
    return {{"UserData", Json{{"UID", "u1"}, {"tutorialProgress", 2}}.dump()},
            {"MotedoData", {{"motedo", 0}}},
            {"ItemData", Json::array()},
            {"SeriesRecords", Json::array()},
            {"EpisodeRecords", Json::array()},
            {"FreeCoin", Json::array()}};
}

// Runs the shop's list refresh for the tests: a routine of its own object.
class ShopObject final : public eng::Component {
public:
    // It has no logic of its own. What matters is that it sits on a separate object, so a test can
    // end the refresh by destroying that object.
    ENG_COMPONENT(ShopObject)
};

// A dialog whose close refreshes the user data and the shop, on a stand-in
// that answers GetUserData as the test says; the shop is scripted and its
// refresh runs for `refreshFrames` frames on an object of its own.
struct RefreshStage : server_test::ServerWorld {
    // Shared with the server's handler, because the server belongs to the base class and outlives
    // this class's own members.
    std::shared_ptr<std::atomic<int>> userDataCalls = std::make_shared<std::atomic<int>>(0);
    testing_support::ScriptedNeighbours neighbours{engine()};
    ShopObject* shop = eng::Object::create("shop")->addComponent<ShopObject>();
    int refreshFrames = 3;
    // Set only when the refresh runs through to its end, so it tells a finished refresh from one
    // cut off with its object.
    bool refreshEnded = false;

    // answered: how many GetUserData calls are answered; the later ones meet server trouble.
    explicit RefreshStage(int answered) {
        eng::Templates& templates = engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        registerDialogTemplates(templates);
        server->registerOperation("GetUserData", [calls = userDataCalls, answered](standin::OperationCall&) {
            // The count goes up before the comparison. With answered = 1 the first call gives 1 >
            // 1, which is false, and succeeds; the second gives 2 > 1 and meets trouble. With 0
            // even the first fails.
            if (++*calls > answered) return standin::answer::trouble("error_t");
            return standin::answer::success(userDataBlocks());
        });
        // A handle instead of the bare pointer, since a test destroys the shop; get() then gives
        // null and the caller receives an empty routine handle.
        const eng::Handle<ShopObject> owner(shop);
        neighbours.services->shopListRefresh = [this, owner] {
            ShopObject* o = owner.get();
            return o ? o->startRoutine(refresh(this)) : eng::RoutineHandle{};
        };
    }

    // The routine uses the stage after each wait, so the stage must outlive it. With refreshFrames
    // = 3 it waits three frames and then marks its end.
    static eng::Routine refresh(RefreshStage* stage) {
        for (int i = 0; i < stage->refreshFrames; ++i) co_await eng::nextFrame();
        stage->refreshEnded = true;
    }

    // Opens a small dialog, marks it for the refresh, lets ten frames pass and closes it. The
    // close returns while the refresh is still under way, so callers get the dialog back and watch
    // activeSelf() to see when it is hidden.
    eng::Object* openRefreshingDialog() {
        popUP_manager* dialogs = popUP_manager::GetInstance();
        dialogs->show_small_popUp("商店", Layout::onlyClose, {});
        eng::Object* dialog = dialogs->small_popUp.get();
        popUP_setting* setting = dialog->getComponent<popUP_setting>();
        // Must be set before closePOPUP(), which otherwise has no reason to refresh.
        setting->setNeedUpdateUserData(true);
        for (int i = 0; i < 10; ++i) frame();
        setting->closePOPUP();
        return dialog;
    }

    // A manager that does not exist counts as no overlay.
    static bool loading() {
        loading_manager* lm = loading_manager::instance();
        return lm && lm->isLoading;
    }
    // A missing back manager counts as not blocked, so a test that expects true also proves that
    // the manager exists.
    static bool backKeyBlocked() {
        AndroidBackManager* back = AndroidBackManager::existing();
        return back && !back->canControl;
    }
};

TEST(RefreshingClose, HidesTheDialogOnlyOnceTheUserDataAndTheShopsOwnRefreshHaveEnded) {
    // Two answers cover both fetches, so the chain gets as far as the shop.
    RefreshStage s(2);
    eng::Object* dialog = s.openRefreshingDialog();
    EXPECT_TRUE(RefreshStage::loading());
    ASSERT_TRUE(s.pumpUntil([&] { return s.neighbours.log->count("startShopListRefresh") == 1; }));
    EXPECT_EQ(s.userDataCalls->load(), 2) << "the user data is fetched twice";
    EXPECT_TRUE(dialog->activeSelf()) << "still up while the shop refreshes";
    EXPECT_TRUE(RefreshStage::loading());
    // The shop's refresh is still running at this point; the dialog may go down only after it.
    ASSERT_TRUE(s.pumpUntil([&] { return !dialog->activeSelf(); }));
    EXPECT_TRUE(s.refreshEnded);
    EXPECT_EQ(s.neighbours.log->count("refreshShop"), 1);
    EXPECT_FALSE(RefreshStage::loading());
    EXPECT_FALSE(RefreshStage::backKeyBlocked());
}

TEST(RefreshingClose, AShopRefreshEndedWithItsObjectLetsTheDialogClose) {
    RefreshStage s(2);
    // Long enough that the refresh is still running when the shop is destroyed. That refreshEnded
    // stays false shows the close was released by the object's end and not by the last frame.
    s.refreshFrames = 1000;
    eng::Object* dialog = s.openRefreshingDialog();
    ASSERT_TRUE(s.pumpUntil([&] { return s.neighbours.log->count("startShopListRefresh") == 1; }));
    s.shop->object().destroy();
    ASSERT_TRUE(s.pumpUntil([&] { return !dialog->activeSelf(); }));
    EXPECT_FALSE(s.refreshEnded);
    EXPECT_FALSE(RefreshStage::loading());
}

TEST(RefreshingClose, EndingTheRoutineHostMidWaitLeavesNoOverlayAndNoBlockedBackKey) {
    // The second fetch never answers (its retry dialog waits for an OK), so
    // the routine on the host waits for it.
    RefreshStage s(1);
    s.openRefreshingDialog();
    ASSERT_TRUE(s.pumpUntil([&] { return s.dialogs.connectionShows == 1; }));
    // A few more frames show that the wait holds and does not end by itself.
    for (int i = 0; i < 5; ++i) s.frame();
    ASSERT_TRUE(CoroutineHub::instance());
    EXPECT_TRUE(RefreshStage::loading()) << "mid-wait";
    EXPECT_TRUE(RefreshStage::backKeyBlocked());

    // Destroying the host ends the waiting routine, which can then no longer tidy up in its normal
    // course. One frame later the overlay and the back key must be free all the same.
    CoroutineHub::instance()->object().destroy();
    s.frame();
    EXPECT_FALSE(RefreshStage::loading());
    EXPECT_FALSE(RefreshStage::backKeyBlocked());
    EXPECT_EQ(s.neighbours.log->count("startShopListRefresh"), 0);
}

TEST(RefreshingClose, EndingTheServerCallsOwnerBeforeItAnswersLeavesNoOverlay) {
    // No fetch is answered, so the close stops at the first one and the server manager's object is
    // what it waits on.
    RefreshStage s(0);
    s.openRefreshingDialog();
    ASSERT_TRUE(s.pumpUntil([&] { return s.dialogs.connectionShows == 1; }));
    EXPECT_TRUE(RefreshStage::loading());
    ServerAPIManager::GetInstance()->object().destroy();
    s.frame();
    EXPECT_FALSE(RefreshStage::loading());
    EXPECT_FALSE(RefreshStage::backKeyBlocked());
    EXPECT_FALSE(CoroutineHub::instance()) << "the refresh never started";
}

}  // namespace
