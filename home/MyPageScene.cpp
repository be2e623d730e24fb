#include "home/MyPageScene.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "boot/banner.h"
#include "boot/notice_bar.h"
#include "boot/templates/BannerTemplates.h"
#include "home/MyPageMode.h"
#include "shell/header_controller.h"
#include "shell/popUP_manager.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kTile{0.17f, 0.18f, 0.24f, 0.96f};
constexpr eng::Color kBadge{0.90f, 0.12f, 0.22f, 1};
constexpr float kMenuSlideSeconds = 0.35f;
constexpr float kTileWidth = 196;
constexpr float kTileHeight = 104;
// Centres in the page's rectangle, from the top down.
constexpr float kTickerY = 640 - kPageHeaderHeight - 30;
constexpr float kBannerY = kTickerY - 170;
constexpr float kMenuY = -82;

// Binds a tap to an operation of the controller, resolved at the time of the tap.
std::function<void()> onHome(MyPageMode* home, void (MyPageMode::*op)()) {
    const eng::Handle<MyPageMode> target(home);
    return [target, op] {
        if (MyPageMode* h = target.get()) (h->*op)();
    };
}

// A red disc in the tile's top-right corner; its first child holds the count.
Object* badge(Object& tile, const char* name) {
    Object* b = element(tile, name, {44, 44});
    auto* rt = b->getComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->setAnchoredPosition({-10, -10});
    eng::Image* disc = template_parts::image(*b, kBadge, Touches::PassThrough);
    disc->sprite = std::make_shared<eng::Sprite>("home_badge", template_parts::disc(64, "home_badge"));
    Object* label = filling(*b, "count");
    template_parts::text(*label, "", 22, eng::Alignment::MiddleCenter)->bold = true;
    b->setActive(false);
    return b;
}

#if MURKLE_DEVELOPER_BUILD
// The story-change dialog: the chapter typed in starts on the story page.
void openChangeStory() {
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    dialogs->show_ChangeStory_popUp(
        [](int chapterID, std::string label) {
            if (chapterID > 0) MyPageMode::GetInstance()->GoAdventure(chapterID, label);
        },
        {});
}
#endif

struct Tile {
    const char* name;
    const char* label;
    void (MyPageMode::*op)();
};

// The menu: a grid of the home buttons that slides in from the left. The gift box
// stands first in the second row, where the first visit's help points.
Object* buildMenu(Object& home, MyPageMode& controller) {
    Object* menu = element(home, "menu", {720, 4 * kTileHeight + 3 * 16}, {MyPageMode::kMenuHiddenX, kMenuY});
    const Tile tiles[] = {
        {"btnShop", "商店", &MyPageMode::GoShop},            {"btnMission", "任務", &MyPageMode::openMission},
        {"btnNews", "最新消息", &MyPageMode::openNews},       {"btnGift", "禮物箱", &MyPageMode::openGiftBox},
        {"btnHelp", "說明", &MyPageMode::GoHelp},            {"btnZukan", "男友圖鑑", &MyPageMode::GoZukan},
        {"btnLovepart", "戀愛故事", &MyPageMode::GoLovepart}, {"btnAppealTime", "魅力測驗", &MyPageMode::GoAppealTime},
        {"btnStoryMap", "故事地圖", &MyPageMode::GoStoryMap}, {"btnTicketGacha", "抽故事票", &MyPageMode::OpenTicketGacha},
        {"btnEvent", "活動", &MyPageMode::BtnGoEventMypage},  {"btnReload", "重新整理", &MyPageMode::loadServerData},
    };
    for (size_t i = 0; i < std::size(tiles); ++i) {
        const Tile& t = tiles[i];
        const float x = (float(i % 3) - 1) * (kTileWidth + 16);
        const float y = (1.5f - float(i / 3)) * (kTileHeight + 16);
        shapes::ButtonShape b = shapes::makeButton(*menu, t.name, t.label, kTile);
        auto* rt = b.root->getComponent<eng::RectTransform>();
        rt->sizeDelta = {kTileWidth, kTileHeight};
        rt->setAnchoredPosition({x, y});
        b.label->fontSize = 30;
        b.button->onClick.add(onHome(&controller, t.op));
        if (t.op == &MyPageMode::openGiftBox) controller.giftBox_numOBJ = badge(*b.root, "giftBox_num");
        if (t.op == &MyPageMode::openMission) controller.mission_numOBJ = badge(*b.root, "mission_num");
        if (t.op == &MyPageMode::GoAppealTime) controller.appealtime_btn = b.button;
    }
    eng::AnimationClip slide;
    slide.name = MyPageMode::kMenuSlideClip;
    slide.length = kMenuSlideSeconds;
    slide.tracks.push_back(template_parts::track("", eng::AnimatedProperty::PositionX,
                                                 {{0, MyPageMode::kMenuHiddenX}, {kMenuSlideSeconds, 0}}));
    menu->addComponent<eng::FrameAnimation>()->addClip(std::move(slide));
    return menu;
}

}  // namespace

void buildMyPageScene(eng::Engine& engine) {
    eng::shapes::Page page = eng::shapes::makePage(nullptr, kMyPageSceneName);
    Object& root = *page.root;
    Object* back = filling(root, "back_UI");

    // The controller's own object is the home page under the story map.
    Object* home = filling(root, MyPageMode::kObjectName);
    auto* controller = home->addComponent<MyPageMode>();

    // The ticker under the header, the banners under it, then the menu and the start button.
    controller->notice = placeNoticeBar(*home, {0, kTickerY});
    controller->banner_ = placeBanner(*home, {0, kBannerY});

    controller->menu = buildMenu(*home, *controller);

    shapes::ButtonShape start = shapes::makeButton(*home, "btnStart", "開始推理", kRose);
    auto* startRect = start.root->getComponent<eng::RectTransform>();
    startRect->sizeDelta = {460, 112};
    startRect->setAnchoredPosition({0, -640 + kPageFooterHeight + 40 + 56});
    start.label->fontSize = 40;
    start.label->bold = true;
    start.button->onClick.add(onHome(controller, &MyPageMode::popChangeStory));
    controller->btnStart = start.image;

#if MURKLE_DEVELOPER_BUILD
    // The developer's jump into any chapter by its number.
    shapes::ButtonShape jump = shapes::makeButton(*home, "btnChangeStory", "切換\n章節", kTile);
    auto* jumpRect = jump.root->getComponent<eng::RectTransform>();
    jumpRect->sizeDelta = {104, 112};
    jumpRect->setAnchoredPosition({300, -640 + kPageFooterHeight + 40 + 56});
    jump.label->fontSize = 24;
    jump.button->onClick.add(&openChangeStory);
#endif

    Object* block = filling(*home, "Block");
    template_parts::image(*block, eng::Color::clear(), Touches::Catch);
    controller->Block = block;

    // The home page's own header and footer: the pages of the middle layer
    // (the story page with its own bars among them) cover them.
    Object* header = buildPageHeader(*home);
    buildPageFooter(*home);
    controller->header = header->getComponent<header_controller>();
    Object* mid = filling(root, "mid_UI");

    MyPageMode::back_UI() = back;
    MyPageMode::mid_UI() = mid;
    engine.service<eng::Templates>().instantiate(kFadeTemplate);
}
