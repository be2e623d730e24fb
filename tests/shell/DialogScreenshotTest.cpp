/*
 * Draws the dialogs without a window and reads single pixels back, which shows what covers what in
 * the finished picture. ScreenStage sets up the renderer, a page and the placed dialog service; a
 * test opens a dialog, calls shot() to let it settle and fetch the frame, then samples a point of
 * the panel. The sample points come from the live layout, so a panel has to be moved before the
 * shot and must stay open until it is sampled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "server/ServerResCache.h"
#include "shell/buttonEffect.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"
#include "tests/support/Screenshot.h"

using namespace dialog_test;
using testing_support::near;
using testing_support::pixelAt;
using testing_support::Rgb;
using testing_support::rgbOf;

namespace {

// Dialogs drawn into memory; with MURKLE_SCREENSHOT_DIR set each picture is
// also written there, for a person to look at.
struct ScreenStage : DialogStage {
    // Initialised after the DialogStage base and before the constructor body, so the engine
    // already runs and the page below is made with the renderer open.
    eng::Renderer& renderer = testing_support::openHeadless(engine());

    ScreenStage() {
        // A page behind the dialogs, as in the game.
        eng::shapes::Page page = eng::shapes::makePage(nullptr, "page");
        eng::shapes::makeHeaderBar(*page.root, "My Page");
        // The service does not make the name dialog by itself, so the shot of that dialog needs
        // this placed copy. It has to come before the first service() call, because a copy placed
        // beside an existing service is left alone.
        engine().service<eng::Templates>().instantiate(kPlacedDialogServiceTemplate);
    }

    // Steps one frame more than the pop-in lasts, so that the panel has its final size. Sampling
    // earlier could miss a panel that is still growing.
    eng::Texture shot(const std::string& name) {
        // The pop-in takes seven frames.
        step(8);
        return testing_support::readScreenshot(renderer, name);
    }
    // A point inside the panel, clear of its texts and buttons.
    static eng::Vec2 panelPoint(Object* panel) {
        // Takes a point 12 units in from the left edge at half height: bounds with x = 100, y =
        // 300 and h = 400 give (112, 500). The result goes straight to pixelAt, so layout units
        // and picture pixels must match.
        const eng::Rect r = panel->getComponent<eng::RectTransform>()->worldBounds();
        return {r.x + 12, r.y + r.h / 2};
    }
};

TEST(DialogScreenshot, TheRetryDialogDrawsAboveTheLoadingOverlayAndNormalDialogsBelowIt) {
    ScreenStage s;
    popUP_manager& service = s.service();
    // The overlay is up before either dialog opens, so the order of the calls alone would put both
    // dialogs above it. The expected difference has to come from their layers.
    loading_manager::GetInstance()->startLoading(false, 0);
    service.show_small_popUp("下面的對話框", Layout::onlyOK, {});
    ASSERT_TRUE(dialog_wiring::showConnectionFailure("連線失敗，請確定網路環境正常並按OK重試", {}));
    // Moved aside so that the two panels do not overlap.
    s.setting(Kind::small).GetTotalRoot()->setLocalPosition({0, 400, 0});
    const eng::Texture frame = s.shot("retry_over_loading");
    const Rgb panel = rgbOf(eng::shapes::kPanelColor);
    EXPECT_TRUE(near(pixelAt(frame, s.panelPoint(s.setting(Kind::small_popUp_super).GetTotalRoot())), panel))
        << "the top-most dialog is not dimmed by the overlay";
    const Rgb below = pixelAt(frame, s.panelPoint(s.setting(Kind::small).GetTotalRoot()));
    // Compares the sum of the three channels and asks for a clear drop: if the panel colour summed
    // to 700, this pixel would have to stay below 680. A mere rounding difference would not pass
    // as dimming.
    EXPECT_LT(below.r + below.g + below.b, panel.r + panel.g + panel.b - 20) << "the overlay covers a normal dialog";
}

TEST(DialogScreenshot, EveryStockDialogShowsItsPanelOverTheShade) {
    ScreenStage s;
    popUP_manager& service = s.service();
    auto user = std::make_shared<ResGetUserData>();
    user->adsLoginBonusCount = 3;
    ServerResCache::UserData() = user;
    // `name` labels both the trace and the picture, `kind` tells which dialog to sample, and
    // `show` opens it. A kind may occur more than once, as `small` does with its five layouts.
    struct Shot {
        const char* name;
        Kind kind;
        std::function<void()> show;
    };
    // The actions capture the stage and the service by reference and run later, in the loop below.
    // In the texts `\\n` is a backslash followed by an n, two characters and not a line break.
    const std::vector<Shot> shots = {
        {"small_ok", Kind::small, [&] { service.show_small_popUp("伺服器資料有更動\\n\\n即將返回Title 頁面", Layout::onlyOK, {}); }},
        {"small_quit", Kind::small, [&] { service.show_small_popUp(AndroidBackManager::kQuitQuestion, Layout::onlyYesNo, {}, {}); }},
        {"small_gohome", Kind::small, [&] { service.show_small_popUp("要返回My Page嗎？", Layout::goMypage_keepGoing, {}, {}); }},
        {"small_motedo", Kind::small, [&] { service.show_small_popUp("魅力值不足，\\n完成魅力任務即可繼續。", Layout::goMotetoMission, {}); }},
        {"small_endselect", Kind::small, [&] { service.show_small_popUp("確定選擇這個結局嗎？", Layout::onlyYES_NO_EndSelect, {}, {}); }},
        {"large", Kind::large, [&] { service.show_large_popUp("第一章已開放！\\n快去閱讀吧。", "最新消息", {}); }},
        {"terms", Kind::TermsofService, [&] { service.show_TermsofService_popUp({}, {}, {}); }},
        {"warn", Kind::warn_sucess, [&] { service.show_warnSucess_popUp("請輸入名字", Layout::warn); }},
        {"success", Kind::warn_sucess, [&] { service.show_warnSucess_popUp("修改成功！", Layout::sucess); }},
        {"webview", Kind::webView, [&] { service.show_webView_popUp("https://example.test/"); }},
        {"webview_news", Kind::webView_NEW_popUP, [&] { service.show_webView_NEW_popUp("https://example.test/"); }},
        {"login_nowday", Kind::loginBonusNowDay_popUp, [&] { service.show_loginNowDay_popUp(); }},
        {"login_nextday", Kind::loginBonusNextDay_popUp, [&] { service.show_loginNextDay_popUp(); }},
        // The shapes only: their content is the economy's.
        {"login_ads", Kind::loginBonus_ADS_popup, [&] { service.checkNull(Kind::loginBonus_ADS_popup)->showOnly(); }},
        {"login_adsask", Kind::loginBonus_ADSASK_popup,
         [&] { service.checkNull(Kind::loginBonus_ADSASK_popup)->showOnly(); }},
        {"login_double", Kind::loginBonusDoubleASK_popUp, [&] { service.show_loginBonusDoubleASK_popUp(); }},
        {"get_item", Kind::getItem_popUp,
         [&] {
             // checkNull makes the dialog without opening it, so the gifts can be added before it
             // is shown.
             popUP_setting* d = service.checkNull(Kind::getItem_popUp);
             d->Add_GiftContant("故事券", "3");
             d->Add_GiftContant("金幣", "100");
             service.show_getItem_popUp();
         }},
        {"setting", Kind::setting_PopUp, [&] { service.show_setting_PopUp(); }},
        {"guest_login", Kind::guestLogin_popUp, [&] { service.show_guestLogin_popUp({}); }},
        {"motedo_done", Kind::motedoDone_popUp, [&] { service.show_motedoMissionDone_popUp({}); }},
        {"auto_ticket_ask", Kind::autoTicketAsk_popUp, [&] { service.show_autoTicketAsk_popUp({}, {}); }},
        {"auto_ticket_setting", Kind::autoTicketSetting_popUp, [&] { service.show_autoTicketSetting_popUp(); }},
        {"change_story", Kind::ChangeStory_DEBUG, [&] { service.show_ChangeStory_popUp({}, {}); }},
        {"name", Kind::name, [&] { service.show_name_popUp({}, true); }},
        {"super", Kind::small_popUp_super, [&] { EXPECT_TRUE(dialog_wiring::showConnectionFailure("連線失敗，請確定網路環境正常並按OK重試", {})); }},
    };
    const Rgb panel = rgbOf(eng::shapes::kPanelColor);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Closes the dialog of the previous round, so each picture holds a single one. Without
        // this an earlier dialog could cover the next, since the kinds are separate objects.
        service.pop_close();
        shot.show();
        const eng::Texture frame = s.shot(shot.name);
        // An ASSERT leaves the whole test, so a dialog that failed to open ends the series here;
        // its picture has been read by then.
        ASSERT_TRUE(s.shown(shot.kind));
        Object* total = s.setting(shot.kind).GetTotalRoot();
        EXPECT_TRUE(near(pixelAt(frame, s.panelPoint(total)), panel));
        // The shade darkens the page around the panel.
        const Rgb corner = pixelAt(frame, {4, 640});
        // The three channels together must stay under 60, an average below 20 each, which means
        // almost black. The point lies at the left border of the picture, beside the panel.
        EXPECT_LT(corner.r + corner.g + corner.b, 3 * 20);
    }

    // The feature window is opened through its own Show() and is not one of the kinds in the
    // table, so the last stock dialog is closed first to keep it out of the picture.
    service.pop_close();
    WindowPopupBase* hunt = s.featureWindow();
    ASSERT_TRUE(hunt);
    hunt->Show();
    const eng::Texture frame = s.shot("window_feature");
    // This window is sampled through its own `root`, as it has no popUP_setting to ask for the
    // panel.
    EXPECT_TRUE(near(pixelAt(frame, s.panelPoint(&hunt->root->object())), panel));
}

}  // namespace
