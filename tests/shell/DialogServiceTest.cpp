/*
 * Checks the rules by which popUP_manager makes, shows, replaces and closes its dialogs, and how
 * its pop-up queue waits for them. Dialogs are made on first request and reused, so a new request
 * overwrites the text, buttons and callbacks of the previous one. Top-most dialogs live on a layer
 * of their own, where a kept notice refuses later requests until it is closed. The queue tests
 * hand entries to a CoroutineQueue, start its loop and step frames, since an entry notices a
 * closed dialog on a later frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "server/ServerResCache.h"
#include "shell/CoroutineQueue.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

TEST(DialogService, MakesEachKindOnceFromItsTemplateUnderItsLayer) {
    DialogStage s;
    popUP_manager& service = s.service();
    for (int i = 0; i < popUP_manager::kPopUpTypeCount; ++i) {
        const Kind kind = Kind(i);
        // These two cannot be made from a template here: the name dialog is placed together with
        // the service, and `other` stands for a plain action in the queue.
        if (kind == Kind::name || kind == Kind::other) continue;
        SCOPED_TRACE(i);
        popUP_setting* made = service.checkNull(kind);
        ASSERT_TRUE(made);
        Object* dialog = s.dialog(kind);
        EXPECT_EQ(&made->object(), dialog);
        EXPECT_FALSE(dialog->activeSelf()) << "making a dialog does not open it";
        const bool top = kind == Kind::small_popUp_super;
        // The layer is decided by the parent: the top-most kind hangs under the canvas that draws
        // in the TopMost overlay layer, the rest under the normal one.
        EXPECT_EQ(dialog->parent(), top ? service.Canvas_root_super.get() : service.Canvas_root.get());
        EXPECT_EQ(dialog->name(), top ? popUP_manager::kSmallSuperName : popUP_manager::templateOf(kind));
        EXPECT_EQ(service.checkNull(kind), made) << "a second request reuses the dialog";
    }
    EXPECT_EQ(service.Canvas_root_super->getComponent<eng::Canvas>()->overlayLayer, eng::OverlayLayer::TopMost);
    EXPECT_EQ(service.Canvas_root->getComponent<eng::Canvas>()->overlayLayer, eng::OverlayLayer::Normal);
}

TEST(DialogService, TwoSmallRequestsInARowShowTheSecondAndDropTheFirstCallbacks) {
    DialogStage s;
    Calls calls;
    s.service().show_small_popUp("第一則", Layout::onlyOK, calls.cb("first ok"));
    Object* first = s.dialog(Kind::small);
    // The second request reuses the object of the first and replaces its whole state. YesNO_close
    // hides the OK button and brings up YES and Close, and the first callback is dropped without
    // being run.
    s.service().show_small_popUp("第二則", Layout::YesNO_close, calls.cb("second yes"), calls.cb("second no"));
    EXPECT_EQ(s.dialog(Kind::small), first) << "one dialog object";
    EXPECT_EQ(s.text(Kind::small), "第二則");
    EXPECT_FALSE(s.part(first, "OK"));
    EXPECT_TRUE(s.part(first, "YES"));
    EXPECT_TRUE(s.part(first, "Close"));

    s.step(10);
    ASSERT_TRUE(s.press(Kind::small, "YES"));
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"second yes"}));
    EXPECT_FALSE(s.shown(Kind::small));
    // Shown again with an OK layout and no callback of its own: the first request's OK is gone.
    s.service().show_small_popUp(Layout::onlyOK, popUP_manager::Callback{});
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    EXPECT_EQ(calls.count("first ok"), 0);
}

TEST(DialogService, AKeptTopMostDialogDropsLaterTopMostRequests) {
    DialogStage s;
    Calls calls;
    popUP_manager& service = s.service();
    EXPECT_TRUE(service.show_small_popUp_super("維護中", Layout::onlyOK, calls.cb("maintenance ok"), true));
    EXPECT_TRUE(service.SuperIsKeep);
    // The refusal shows in the return value and leaves the notice untouched: text, callback and
    // the keep mark stay, even though this request passes false for keeping.
    EXPECT_FALSE(service.show_small_popUp_super("連線失敗", Layout::onlyOK, calls.cb("failure ok"), false));
    EXPECT_EQ(s.text(Kind::small_popUp_super), "維護中");
    EXPECT_TRUE(service.SuperIsKeep);

    s.step(10);
    ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"maintenance ok"}));
    // Pressing OK lifts the keep mark along with closing, otherwise the requests below would be
    // refused as well.
    EXPECT_FALSE(service.SuperIsKeep);
    EXPECT_FALSE(s.shown(Kind::small_popUp_super));

    // Once dismissed, the next one shows; an unkept one is replaced by a newer one.
    EXPECT_TRUE(service.show_small_popUp_super("連線失敗", Layout::onlyOK, calls.cb("failure ok"), false));
    // The dialog on screen was not kept, so this request takes its place, callback included. That
    // is why the final record holds "newer ok" but not "failure ok".
    EXPECT_TRUE(service.show_small_popUp_super("再次失敗", Layout::onlyOK, calls.cb("newer ok"), false));
    EXPECT_EQ(s.text(Kind::small_popUp_super), "再次失敗");
    ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"maintenance ok", "newer ok"}));
}

TEST(DialogService, PopCloseHidesTheKeptMaintenanceNoticeWithoutCallbackOrSound) {
    DialogStage s;
    Calls calls;
    popUP_manager& service = s.service();
    dialog_wiring::showMaintenance("伺服器維護中", calls.action("to title"));
    service.show_small_popUp("問題", Layout::onlyYesNo, calls.cb("yes"), calls.cb("no"));
    service.show_large_popUp("說明", "標題", calls.cb("ok"));
    s.step(10);
    // Empties the sound record, as each call takes what has gathered so far. The check after
    // pop_close then sees just the sounds that closing itself would cause.
    s.sounds();

    // Closes dialogs on both layers at once, the kept notice too. It counts as no answer, so
    // neither the button callbacks nor the step to the title may run.
    service.pop_close();
    for (Kind kind : {Kind::small_popUp_super, Kind::small, Kind::large}) EXPECT_FALSE(s.shown(kind));
    EXPECT_FALSE(service.SuperIsKeep);
    EXPECT_FALSE(service.isPOPing);
    EXPECT_TRUE(calls.ran.empty());
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_EQ(s.titleLoads, 0);
    EXPECT_TRUE(service.show_small_popUp_super("連線失敗", Layout::onlyOK, {}, false)) << "keeping has ended";
}

TEST(DialogService, TheNameDialogIsPlacedWithTheServiceAndNeverMade) {
    {
        DialogStage s;
        // Placed before the first service() call, so that this copy, which brings the name dialog
        // along, becomes the service.
        s.engine().service<eng::Templates>().instantiate(kPlacedDialogServiceTemplate);
        Calls calls;
        popUP_manager& service = s.service();
        // The flag decides about the Close button: false leaves the player without a way out other
        // than entering a name, true offers Close, as in the second call below.
        service.show_name_popUp(calls.cb("named"), false);
        Object* name = s.dialog(Kind::name);
        ASSERT_TRUE(name);
        EXPECT_TRUE(s.shown(name));
        EXPECT_FALSE(s.part(name, "Close"));
        EXPECT_TRUE(service.isPOPing);
        // Showing one dialog must not make the others; each of them is created when it is first
        // asked for.
        for (int i = 0; i < popUP_manager::kPopUpTypeCount; ++i) {
            if (Kind(i) == Kind::name) continue;
            EXPECT_FALSE(s.dialog(Kind(i))) << "kind " << i << " was made";
        }
        // The same dialog is shown again with a new callback, so the done press runs "renamed" and
        // not "named".
        service.show_name_popUp(calls.cb("renamed"), true);
        EXPECT_TRUE(s.part(name, "Close"));
        // The name entry closes it with the done press, which runs afterName.
        name->getComponent<popUP_setting>()->pressBtn(popUP_setting::kPressDone);
        EXPECT_EQ(calls.ran, (std::vector<std::string>{"renamed"}));
    }
    {
        // A fresh stage without the placed template. The request is logged and dropped, and the
        // open mark stays off.
        DialogStage s;
        s.service().show_name_popUp({}, false);
        EXPECT_TRUE(s.log.contains("name dialog was not placed"));
        EXPECT_FALSE(s.service().isPOPing) << "nothing was shown";
    }
}

TEST(DialogService, AdoptsAPlacedServiceAndLeavesASecondCopyAlone) {
    DialogStage s(true);
    // The stage itself has not created the service. A service() call before this point would make
    // one, and the placed copy below would then count as the second.
    ASSERT_FALSE(popUP_manager::isInit());
    eng::Templates& templates = s.engine().service<eng::Templates>();
    Object* placed = templates.instantiate(kPlacedDialogServiceTemplate);
    auto* service = placed->getComponent<popUP_manager>();
    ASSERT_EQ(popUP_manager::instance(), service);
    EXPECT_TRUE(placed->persistent());
    Object* normal = service->Canvas_root.get();
    EXPECT_EQ(popUP_manager::GetInstance(), service);
    EXPECT_EQ(service->Canvas_root.get(), normal) << "its own layers are used";

    Object* second = templates.instantiate(kPlacedDialogServiceTemplate);
    EXPECT_EQ(popUP_manager::instance(), service);
    EXPECT_FALSE(second->persistent());
    // A handle turns null once its object is destroyed, while the raw pointer `second` must not be
    // used after the scene change.
    eng::Handle<Object> secondHandle(second);
    s.engine().loadScene("MyPage");
    s.step();
    EXPECT_FALSE(secondHandle.get()) << "the second copy goes with its scene";
    EXPECT_EQ(popUP_manager::instance(), service);
    s.service().show_small_popUp("仍在", Layout::onlyOK, {});
    // The surviving service still opens its dialogs under the layer it was placed with, which
    // shows that the second copy did not take over its roots.
    EXPECT_EQ(s.dialog(Kind::small)->parent(), normal);
}

TEST(DialogService, AMissingTemplateShowsNothingAndLeavesTheOpenMarkAlone) {
    // With `false` the stage registers the loading templates but not those of the dialogs.
    DialogStage s(false);
    popUP_manager& service = s.service();
    EXPECT_TRUE(s.log.contains("找不到prefab：popUP_Canvas_root"));
    ASSERT_TRUE(service.Canvas_root.get()) << "the layers are made even so";
    service.show_small_popUp("看不到", Layout::onlyOK, {});
    EXPECT_TRUE(s.log.contains("找不到prefab：small_popUp"));
    EXPECT_FALSE(s.dialog(Kind::small));
    EXPECT_FALSE(service.isPOPing);
    // Asks for a kept notice that cannot be shown. If the keep mark were set anyway, later
    // top-most requests would be refused while there was nothing on the screen to dismiss.
    EXPECT_FALSE(service.show_small_popUp_super("看不到", Layout::onlyOK, {}, true));
    EXPECT_FALSE(service.SuperIsKeep) << "a notice that could not be shown keeps nothing";
}

TEST(DialogService, AnIndexFromOutsideIsCheckedBeforeUse) {
    DialogStage s;
    // An index with no kind gives an empty result instead of a bad enum value. Kinds and button
    // layouts have separate ranges: 18 is a valid kind, while 11 is already too high for a layout.
    EXPECT_FALSE(popUP_manager::popUpTypeFromIndex(21));
    EXPECT_FALSE(popUP_manager::popUpTypeFromIndex(-1));
    EXPECT_EQ(popUP_manager::popUpTypeFromIndex(18), Kind::small_popUp_super);
    EXPECT_FALSE(popUP_setting::buttonTypeFromIndex(11));
    EXPECT_TRUE(s.log.contains("no button layout 11"));
    EXPECT_EQ(popUP_setting::buttonTypeFromIndex(9), Layout::goMotetoMission);
}

TEST(DialogQueue, ShowsEachPopUpOnlyWhenTheOneBeforeIsGone) {
    QueueStage s;
    s.service().showpopup_queue({s.entry(Kind::loginBonusDoubleASK_popUp), s.entry(Kind::loginBonusNowDay_popUp)},
                                s.worker);
    EXPECT_FALSE(s.dialog(Kind::loginBonusDoubleASK_popUp)) << "adding starts nothing";
    // The first entry starts inside StartLoop, so its dialog is visible before any frame is
    // stepped.
    s.worker.StartLoop();
    EXPECT_TRUE(s.shown(Kind::loginBonusDoubleASK_popUp));
    // However many frames pass, the next dialog is not even made while the first is open.
    s.step(30);
    EXPECT_FALSE(s.dialog(Kind::loginBonusNowDay_popUp));
    ASSERT_TRUE(s.press(Kind::loginBonusDoubleASK_popUp, "NO"));
    // The entry sees the question gone in the next frame; the worker takes the next one after it.
    s.step(2);
    EXPECT_TRUE(s.shown(Kind::loginBonusNowDay_popUp));
    ASSERT_TRUE(s.press(Kind::loginBonusNowDay_popUp, "OK"));
    // Takes the same two frames as above: one for the entry to see its dialog gone, one for the
    // worker to find the queue empty.
    s.step(2);
    EXPECT_TRUE(s.worker.isDone());
}

TEST(DialogQueue, StopLoopLeavesTheEntriesNotYetTakenQueued) {
    QueueStage s;
    s.service().showpopup_queue(
        {s.entry(Kind::getItem_popUp), s.entry(Kind::other, s.calls.action("menu")), s.entry(Kind::loginBonusNextDay_popUp)},
        s.worker);
    s.worker.StartLoop();
    EXPECT_TRUE(s.shown(Kind::getItem_popUp));
    // Stops the worker while its first entry is still waiting for its dialog. That entry may end
    // normally, but the two behind it stay queued, hence the pending count of 2 below.
    s.worker.StopLoop();
    s.step(10);
    ASSERT_TRUE(s.press(Kind::getItem_popUp, "OK"));
    s.step(10);
    EXPECT_TRUE(s.calls.ran.empty());
    EXPECT_EQ(s.worker.pendingCount(), 2u);
    EXPECT_FALSE(s.dialog(Kind::loginBonusNextDay_popUp));

    // Resumes with the oldest entry left. The "menu" action opens no dialog, so its entry ends
    // quickly and the login bonus dialog follows within the same two frames.
    s.worker.StartLoop();
    s.step(2);
    EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"menu"}));
    EXPECT_TRUE(s.shown(Kind::loginBonusNextDay_popUp)) << "an action that opens nothing ends at its first check";
}

TEST(DialogQueue, AKindItDoesNotShowOnlyWaitsForNoDialog) {
    QueueStage s;
    s.service().show_small_popUp("已開啟", Layout::onlyOK, {});
    // The queue does not open the `large` kind. Its entry merely waits until no dialog is open,
    // and here the small dialog opened beforehand holds it up, so "after" has to wait too.
    s.service().showpopup_queue({s.entry(Kind::large), s.entry(Kind::other, s.calls.action("after"))}, s.worker);
    s.worker.StartLoop();
    s.step(20);
    EXPECT_FALSE(s.dialog(Kind::large));
    EXPECT_TRUE(s.calls.ran.empty());
    // Closing the small dialog ends the waiting entry, and the action behind it runs within two
    // frames.
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    s.step(2);
    EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"after"}));
}

TEST(DialogService, LoginBonusDialogsWithoutTheirContentAreNotShown) {
    DialogStage s;
    bool answered = false;
    // Both answers set the same flag, so one check proves that neither ran. Their content is not
    // set up in this stage, so the request is logged and the dialog stays hidden.
    s.service().show_loginBonus_ADSASK_popup([&] { answered = true; }, [&] { answered = true; });
    EXPECT_TRUE(s.log.contains("carries no question"));
    EXPECT_FALSE(s.shown(Kind::loginBonus_ADSASK_popup));
    s.service().show_loginADS_popUp(3, true, {});
    EXPECT_TRUE(s.log.contains("carries no calendar"));
    EXPECT_FALSE(s.shown(Kind::loginBonus_ADS_popup));
    EXPECT_FALSE(answered);
    // A mark left on here would report an open dialog although there is none to close.
    EXPECT_FALSE(s.service().isPOPing) << "nothing was shown, so nothing is marked open";
}

}  // namespace
