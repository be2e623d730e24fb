/*
 * Builds the two start scenes and registers them with the engine by name. The first scene shows a
 * splash, creates the persistent services and finally adds preinit. The title scene draws its
 * backdrop and logo, creates TitleMode, and then connects each button to one of its methods
 * through a handle, so a press after TitleMode is gone does nothing. TitleMode also receives
 * references to the panels, the texts and the download page. The loading, dialog and download
 * templates must be registered before the scenes that instantiate them are built.
 */
#include "boot/templates/StartScenes.h"

#include <string>

#include "boot/TitleMode.h"
#include "boot/downLoad_Page.h"
#include "boot/preinit.h"
#include "boot/video_manager.h"
#include "boot/webView_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "server/fake_player.h"
#include "shell/popUP_manager.h"
#include "shell/loading_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/TemplateParts.h"
#include "shell/widgets/touchEffect.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using eng::Vec2;
using template_parts::element;
using template_parts::filling;
using template_parts::image;
using template_parts::Touches;

constexpr eng::Color kNight{0.05f, 0.05f, 0.10f, 1};
constexpr eng::Color kDusk{0.16f, 0.09f, 0.22f, 1};
constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kMist{0.72f, 0.75f, 0.82f, 1};
constexpr eng::Color kGoogleBlue{0.26f, 0.52f, 0.96f, 1};
constexpr eng::Color kFacebookBlue{0.23f, 0.35f, 0.60f, 1};
constexpr eng::Color kGuestGrey{0.34f, 0.36f, 0.42f, 1};

// Puts a text in a box of its own. The two vectors are easily swapped: the box size comes first,
// then the position in the parent.
eng::Text* caption(Object& parent, std::string name, std::string content, float size, Vec2 box, Vec2 position,
                   eng::Color color = eng::Color::white(), eng::Alignment alignment = eng::Alignment::MiddleCenter) {
    return template_parts::text(*element(parent, std::move(name), box, position), std::move(content), size, alignment,
                                color);
}

// The night sky behind the logo: two bands of colour and a few soft lights.
void backdrop(Object& root) {
    image(*filling(root, "background"), kNight, Touches::PassThrough);
    Object* glow = element(root, "glow", {720, 520}, {0, 300});
    image(*glow, kDusk, Touches::PassThrough);
    // All the lights share one disc sprite and are told apart by size, position and opacity alone,
    // so adding a light takes one more row in the table and no new texture.
    const eng::TexturePtr disc = template_parts::disc(64, "title_light");
    const auto sprite = std::make_shared<eng::Sprite>("title_light", disc);
    const struct {
        Vec2 at;
        float size;
        float alpha;
    } lights[] = {{{-250, 420}, 18, 0.8f}, {{210, 470}, 12, 0.6f}, {{280, 300}, 22, 0.5f},
                  {{-180, 250}, 10, 0.7f}, {{60, 520}, 8, 0.9f},   {{-300, 120}, 14, 0.4f}};
    for (const auto& l : lights) {
        Object* o = element(root, "light", {l.size, l.size}, l.at);
        auto* img = o->addComponent<eng::Image>();
        img->sprite = sprite;
        img->color = eng::Color{1, 0.9f, 0.95f, l.alpha};
        // The lights are decoration and must not take touches meant for the controls.
        img->raycastTarget = false;
    }
}

// Takes the stock button and then overrides its size and position, so the label and colour
// handling stay with shapes::makeButton.
eng::Button* button(Object& parent, const char* name, const char* label, eng::Color color, Vec2 size, Vec2 at) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, label, color);
    auto* rt = b.root->getComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    return b.button;
}

// Calls f with the live TitleMode. The handle is looked up at each press, not when the listener is
// added, so f never gets a null title.
template <class F>
void onPress(eng::Button* b, eng::Handle<TitleMode> title, F f) {
    b->onClick.add([title, f] {
        if (TitleMode* t = title.get()) f(*t);
    });
}

#if MURKLE_DEVELOPER_BUILD
// Exists only in developer builds. In the 640-wide row the field covers -310 to 20, DevLogin 20 to
// 170 and TestArea 180 to 320, so widening one part means moving the others.
Object* developerRow(Object& parent, TitleMode& title) {
    Object* row = element(parent, "developer", {640, 80}, {0, -520});
    Object* box = element(*row, "userID", {330, 72}, {-145, 0});
    auto* bg = box->addComponent<eng::Image>();
    bg->color = eng::Color{0.93f, 0.93f, 0.95f, 1};
    auto* field = box->addComponent<eng::InputField>();
    field->targetGraphic = bg;
    eng::Text* text = caption(*box, "Text", "", 26, {300, 72}, {}, eng::Color{0.1f, 0.1f, 0.12f, 1},
                              eng::Alignment::MiddleLeft);
    // Typed text has to appear as typed, so markup in the ID is not interpreted.
    text->richText = false;
    eng::Text* hint = caption(*box, "Placeholder", "使用者ID（測試）", 26, {300, 72}, {}, eng::Color{0.55f, 0.56f, 0.6f, 1},
                              eng::Alignment::MiddleLeft);
    field->textComponent = text;
    field->placeholder = hint;
    // The DevLogin press passes no text along; TitleMode gets access to what was typed through
    // this field.
    title.userID = field;
    const eng::Handle<TitleMode> self(&title);
    onPress(button(*row, "DevLogin", "測試登入", kGuestGrey, {150, 72}, {95, 0}), self, [](TitleMode& t) { t.toMyPage(); });
    onPress(button(*row, "TestArea", "測試區", kGuestGrey, {140, 72}, {250, 0}), self,
            [](TitleMode& t) { t.toTestArea(); });
    return row;
}
#endif

}  // namespace

// Builds the splash first and the services after it. The service objects are created without a
// parent, so they are not children of the splash page. preinit is added last, when the services
// have been created.
void buildFirstScene(eng::Engine& engine) {
    eng::Templates& templates = engine.service<eng::Templates>();
    shapes::Page page = shapes::makePage(nullptr, "preInit", kNight);
    caption(*page.root, "title", "Murkle", 96, {640, 140}, {0, 60})->bold = true;
    caption(*page.root, "status", "載入中…", 32, {640, 50}, {0, -60}, kMist);

    // The persistent services; each registers itself when it is enabled.
    Object* loading = Object::create("loading_manager");
    auto* overlay = loading->addComponent<loading_manager>();
    // The overlay object is made hidden and handed to the manager, which is then responsible for
    // showing it. If the template cannot be made, the manager simply has no instance.
    if (Object* made = templates.instantiate(kLoadingTemplate)) {
        made->setActive(false);
        overlay->loadOBJ_instance = made;
    }
    // The result may be null, and the web view is then left without a popUp_root, which is why the
    // lookup below checks it.
    Object* dialogs = templates.instantiate(kPlacedDialogServiceTemplate);
    auto* web = Object::create(webView_manager::kObjectName)->addComponent<webView_manager>();
    // Its pages go over the dialog service's normal layer.
    if (auto* service = dialogs ? dialogs->getComponent<popUP_manager>() : nullptr)
        web->popUp_root = service->getCanvasRoot();
    Object::create(video_manager::kObjectName)->addComponent<video_manager>();
    Object::create("fake_player")->addComponent<fake_player>();
    // The touch feedback over every screen; it keeps itself across scenes.
    Object* touches = Object::create("touchEffect");
    // The rectangle and the canvas come before touchEffect, so both are present when the script is
    // added.
    touches->addComponent<eng::RectTransform>();
    touches->addComponent<eng::Canvas>();
    touches->addComponent<touchEffect>();
    Object::create("preinit")->addComponent<preinit>();
}

// TitleMode is created before the controls because each button's listener needs a handle to it.
void buildTitleScene(eng::Engine& engine) {
    shapes::Page page = shapes::makePage(nullptr, "Title", kNight);
    Object& root = *page.root;
    backdrop(root);
    caption(root, "logo", "Murkle", 120, {680, 160}, {0, 330})->bold = true;
    caption(root, "subtitle", "— 誰在說謊？ —", 36, {680, 60}, {0, 220}, kRose);

    auto* title = Object::create("TitleMode", &root)->addComponent<TitleMode>();
    const eng::Handle<TitleMode> self(title);

    Object* controls = filling(root, "controls");
    // One group over every control lets TitleMode fade or block all of them together, while the
    // backdrop and logo, which lie outside it, are not affected.
    title->CanvasGroup_ = controls->addComponent<eng::CanvasGroup>();

    // The other platform's panel, and this one's.
    Object* apple = element(*controls, "platform_ios", {560, 120}, {0, -120});
    // The argument of do_login tells the login kinds apart: 0 Facebook, 1 Google, 2 Apple, 3
    // guest. It does not follow the order of the buttons on the screen, so rearranging them must
    // not change the numbers.
    onPress(button(*apple, "LoginApple", "Apple 登入", eng::Color{0.1f, 0.1f, 0.1f, 1}, {520, 96}, {}), self,
            [](TitleMode& t) { t.do_login(2); });
    // The panels overlap: Apple's spans -180 to -60 and this one -380 to -20, so only one of them
    // can be shown at a time. Inside, three buttons of height 96 at a pitch of 120 leave gaps of
    // 24.
    Object* android = element(*controls, "platform_android", {560, 360}, {0, -200});
    onPress(button(*android, "LoginGoogle", "Google 登入", kGoogleBlue, {520, 96}, {0, 120}), self,
            [](TitleMode& t) { t.do_login(1); });
    onPress(button(*android, "LoginFacebook", "Facebook 登入", kFacebookBlue, {520, 96}, {0, 0}), self,
            [](TitleMode& t) { t.do_login(0); });
    onPress(button(*android, "LoginGuest", "訪客登入", kGuestGrey, {520, 96}, {0, -120}), self,
            [](TitleMode& t) { t.do_login(3); });
    // The order matters to whoever indexes the list: 0 is the Apple panel, 1 the Android panel.
    title->platforms = {apple, android};

    // Created empty, to be filled through TitleMode. The text ends at 80 and ClearCache begins at
    // 140, so a longer text has little room to grow.
    title->ID_ver = caption(*controls, "ID_ver", "", 24, {420, 70}, {-130, -595}, kMist, eng::Alignment::MiddleLeft);
    onPress(button(*controls, "ClearCache", "清除暫存", kGuestGrey, {200, 64}, {240, -595}), self,
            [](TitleMode& t) { t.deleteFile(); });
#if MURKLE_DEVELOPER_BUILD
    developerRow(*controls, *title);
#endif

    // A root canvas of its own, over the whole screen.
    if (Object* made = engine.service<eng::Templates>().instantiate(downLoad_Page::kTemplate))
        title->downLoad_ = made->getComponent<downLoad_Page>();
}

// Only stores the builders under their names; a scene's objects are created when its builder runs.
void registerStartScenes(eng::Engine& engine) {
    engine.registerScene(kFirstSceneName, buildFirstScene);
    engine.registerScene(kTitleSceneName, buildTitleScene);
}
