#include "home/MyPageScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "home/MyPageMode.h"
#include "server/ServerResCache.h"
#include "shell/PageManager.h"
#include "shell/header_controller.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using template_parts::element;
using template_parts::filling;

constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kMist{0.72f, 0.75f, 0.82f, 1};

// Family name first, as every screen shows it; what the player typed shows as typed.
std::string playerName() {
    const auto& user = ServerResCache::UserData();
    if (!user) return {};
    return eng::escapeRichText(user->lastName + user->firstName);
}

}  // namespace

void buildMyPageScene(eng::Engine& engine) {
    eng::shapes::Page page = eng::shapes::makePage(nullptr, kMyPageSceneName);
    Object& root = *page.root;
    Object* back = filling(root, "back_UI");

    Object* home = filling(root, "home");
    template_parts::text(*element(*home, "home_title", {640, 120}, {0, 160}), "My Page", 72,
                         eng::Alignment::MiddleCenter)
        ->bold = true;
    const std::string name = playerName();
    template_parts::text(*element(*home, "welcome", {640, 60}, {0, 60}),
                         name.empty() ? std::string("歡迎回來！") : "歡迎回來，" + name + "！", 36,
                         eng::Alignment::MiddleCenter, kRose);
    template_parts::text(*element(*home, "home_hint", {640, 50}, {0, -10}), "從下方選單開始你的推理吧", 28,
                         eng::Alignment::MiddleCenter, kMist);

    Object* mid = filling(root, "mid_UI");
    buildPageHeader(root);
    buildPageFooter(root);

    auto* controller = Object::create(MyPageMode::kObjectName)->addComponent<MyPageMode>();
    (void)controller;
    MyPageMode::back_UI() = back;
    MyPageMode::mid_UI() = mid;
    engine.service<eng::Templates>().instantiate(kFadeTemplate);
    if (header_controller* header = root.getComponentInChildren<header_controller>())
        PageManager::SetPage(PageManager::NowPage::MyPage, header);
}
