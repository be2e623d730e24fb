/*
 * Builds the story page as a tree of objects in code, and registers the page and the choice list
 * as templates. buildAdventurePage creates the manager, interpreter and stage first, then adds the
 * layers from back to front and hands each to the component that uses it. The footer and backlog
 * builders return roots that are only partly wired; the page completes them with the interpreter.
 * Button callbacks made here reach their targets through handles, so a press after the target is
 * gone does nothing.
 */
#include "scenario/templates/AdventureTemplates.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVManager.h"
#include "scenario/GameBackground.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "scenario/PrefabADVChoice.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/templates/MessageTemplates.h"
#include "scenario/templates/StageTemplates.h"
#include "shell/buttonEffect.h"
#include "shell/header_controller.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using eng::RectTransform;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

// Opaque: the closed panels rest behind it.
constexpr eng::Color kFooterColor{0.09f, 0.07f, 0.11f, 1};
constexpr eng::Color kFooterButton{0.22f, 0.15f, 0.24f, 1};
constexpr eng::Color kAccent{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kIndicatorColor{0.10f, 0.08f, 0.12f, 0.85f};
constexpr eng::Color kShade{0, 0, 0, 0.7f};
constexpr eng::Color kLogPanel{0.12f, 0.10f, 0.15f, 0.97f};
constexpr eng::Color kChoiceColor{0.16f, 0.11f, 0.19f, 0.94f};
constexpr float kIndicatorBlinkSeconds = 1.2f;
constexpr float kChoiceSeconds = 0.25f;
constexpr float kPanelSeconds = 0.25f;
constexpr eng::Color kPanelColor{0.14f, 0.11f, 0.17f, 0.97f};

// Turns a method without arguments into a button callback. The handle is resolved at each press,
// so the callback neither owns the target nor keeps it alive.
template <class T>
std::function<void()> on(T* target, void (T::*op)()) {
    const eng::Handle<T> h(target);
    return [h, op] {
        if (T* t = h.get()) (t->*op)();
    };
}

using template_parts::track;

// The skip and auto indicators pulse while they are shown.
Object* indicator(Object& parent, const char* name, const char* text, float y) {
    Object* o = Object::create(name, &parent);
    auto* rt = o->addComponent<RectTransform>();
    // Anchors and pivot all sit in the top right corner, so y counts from the parent's top edge to
    // the indicator's own top edge, and negative values go down.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {150, 48};
    rt->setAnchoredPosition({-16, y});
    template_parts::image(*o, kIndicatorColor, Touches::PassThrough);
    Object* textObject = filling(*o, "label");
    template_parts::text(*textObject, text, 26, eng::Alignment::MiddleCenter, kAccent);
    eng::AnimationClip blink;
    blink.name = "blink";
    blink.length = kIndicatorBlinkSeconds;
    blink.loop = true;
    // The label's alpha goes from 1 to 0.35 at 0.6 s and back to 1 at 1.2 s. It ends where it
    // began, so the loop shows no jump. The track names the child "label", so the panel behind it
    // does not fade.
    blink.tracks.push_back(
        track("label", eng::AnimatedProperty::ColorA, {{0, 1}, {kIndicatorBlinkSeconds / 2, 0.35f}, {kIndicatorBlinkSeconds, 1}}));
    auto* animation = o->addComponent<eng::FrameAnimation>();
    animation->addClip(blink);
    animation->defaultClip = "blink";
    // Hidden from the start; the caller keeps the returned object to show it.
    o->setActive(false);
    return o;
}

// An animation of the object that carries it, as the empty track path says. Both axes take the
// same values, so the proportions stay.
eng::AnimationClip scaleClip(const char* name, float from, float to, float alphaFrom, float alphaTo) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = kChoiceSeconds;
    clip.tracks.push_back(track("", eng::AnimatedProperty::ScaleX, {{0, from}, {kChoiceSeconds, to}}));
    clip.tracks.push_back(track("", eng::AnimatedProperty::ScaleY, {{0, from}, {kChoiceSeconds, to}}));
    clip.tracks.push_back(track("", eng::AnimatedProperty::ColorA, {{0, alphaFrom}, {kChoiceSeconds, alphaTo}}));
    return clip;
}

// A panel's slide between its closed place behind the footer and its open one.
eng::AnimationClip slideClip(const char* name, float from, float to) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = kPanelSeconds;
    clip.tracks.push_back(track("", eng::AnimatedProperty::PositionY, {{0, from}, {kPanelSeconds, to}}));
    return clip;
}

// Makes a panel at its closed place with two clips that run between the same two heights in
// opposite directions. The first key of the up clip equals the place the panel is created at, so
// the first opening starts without a jump. The animation is returned because the controller plays
// it; its object() is the panel.
eng::FrameAnimation* footerPanel(Object& footer, const char* name, eng::Vec2 size, float x, float closedY, float openY,
                                 const char* up, const char* down) {
    Object* panel = element(footer, name, size, {x, closedY});
    template_parts::image(*panel, kPanelColor, Touches::Catch);
    auto* animation = panel->addComponent<eng::FrameAnimation>();
    animation->addClip(slideClip(up, closedY, openY));
    animation->addClip(slideClip(down, openY, closedY));
    return animation;
}

// makeButton supplies the shape and label; size, place and font size are then set to fit the
// panel.
eng::Button* panelButton(Object& panel, const char* name, const char* text, eng::Vec2 size, eng::Vec2 at) {
    eng::shapes::ButtonShape b = eng::shapes::makeButton(panel, name, text, kFooterButton);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    b.label->fontSize = 26;
    return b.button;
}

}  // namespace

// The controller's interpreter is not set here; buildAdventurePage fills it in once the footer is
// returned.
Object* buildStoryFooter(Object& parent) {
    // Centred on its own place at the bottom, so that a copy placed at the
    // same local position by GameInterpreter::CreateSelfFooter lands there too.
    Object* footer = element(parent, "storyFooter", {eng::kReferenceWidth, kStoryFooterHeight},
                             {0, -(eng::kReferenceHeight - kStoryFooterHeight) / 2});
    auto* controller = footer->addComponent<footer_Game_controller>();
    const eng::Handle<footer_Game_controller> target(controller);

    // The panels come first, so that the footer's ground covers them while
    // they rest closed behind it and they slide out from under it.
    constexpr float kMenuHeight = 330;
    constexpr float kOptionHeight = 110;
    // Positions inside the footer count from its centre, so its top edge lies at half its height.
    // An open panel's centre is half the panel's height plus 8 above that, which leaves a gap of 8
    // between footer and panel.
    const float footerTop = kStoryFooterHeight / 2;
    eng::FrameAnimation* menu =
        footerPanel(*footer, "menuPanel", {eng::kReferenceWidth - 40, kMenuHeight}, 0,
                    footer_Game_controller::kMenuClosedY, footerTop + kMenuHeight / 2 + 8, footer_Game_controller::kMenuUp,
                    footer_Game_controller::kMenuDown);
    // The panel is 520 wide and its centre lies 280 from the right edge, so 20 remain free beside
    // it.
    eng::FrameAnimation* option =
        footerPanel(*footer, "optionPanel", {520, kOptionHeight}, eng::kReferenceWidth / 2 - 280,
                    footer_Game_controller::kOptionClosedY, footerTop + kOptionHeight / 2 + 8,
                    footer_Game_controller::kOptionUp, footer_Game_controller::kOptionDown);
    controller->menuObj = menu;
    controller->optionObj = option;

    Object* ground = filling(*footer, "footerGround");
    // Besides hiding the closed panels, the ground catches touches that fall between the footer
    // buttons.
    template_parts::image(*ground, kFooterColor, Touches::Catch);

    struct Entry {
        const char* name;
        const char* text;
    };
    // The order must follow the controller's button constants: the loop compares the index with
    // kMenu, kOption and kEvidence and passes it to footerBtn. The array is sized by kButtonCount,
    // so a new button needs its entry here.
    constexpr std::array<Entry, footer_Game_controller::kButtonCount> entries{{
        {"footer_myPage", "My Page"},
        {"footer_menu", "選單"},
        {"footer_evidence", "證據"},
        {"footer_endInfo", "情報"},
        {"footer_option", "設定"},
    }};
    // The evidence box opens and closes from the footer's evidence button and the menu's.
    const auto evidence = [target] {
        // The interpreter is read at the press and not captured, because it is still unset while
        // the footer is being built.
        footer_Game_controller* f = target.get();
        if (GameInterpreter* i = f ? f->interpreter.get() : nullptr) i->ChangeEvidence(0);
    };
    const float slot = eng::kReferenceWidth / float(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each button is centred in its slot. With five entries the third one lands at -W/2 +
        // (W/5) * 2.5 = 0, the middle of the footer.
        const eng::Vec2 at{-eng::kReferenceWidth / 2 + slot * (float(i) + 0.5f), 0};
        eng::Button* button = panelButton(*footer, entries[i].name, entries[i].text, {slot - 12, kStoryFooterHeight - 30}, at);
        const int index = int(i);
        // These handlers are added to the footerBtn call that every footer button gets, and do not
        // replace it.
        if (index == footer_Game_controller::kMenu || index == footer_Game_controller::kOption)
            button->onClick.add(on(controller, &footer_Game_controller::PressMenuButton));
        if (index == footer_Game_controller::kEvidence) button->onClick.add(evidence);
        button->onClick.add([target, index] {
            if (footer_Game_controller* f = target.get()) f->footerBtn(index);
        });
        controller->btns[i] = button;
    }

    // The menu panel: the investigation modes on the upper row, the
    // further entries below; the suspect sheet and the characters wait for
    // the first episode past the prologue.
    struct MenuEntry {
        const char* name;
        const char* text;
        std::function<void()> press;
    };
    // Places and otherModeBtns below address these entries by index, so moving or inserting one
    // means changing both.
    const std::array<MenuEntry, 7> menuEntries{{
        {"menu_timeline", "動態", on(controller, &footer_Game_controller::OpenFindFriend)},
        {"menu_chat", "聊天", on(controller, &footer_Game_controller::OpenTalkTime)},
        {"menu_memo", "筆記", on(controller, &footer_Game_controller::OpenMemo)},
        {"menu_suspects", "嫌疑人", on(controller, &footer_Game_controller::BtnWhoisMurkle)},
        {"menu_characters", "人物", on(controller, &footer_Game_controller::BtnCharacter)},
        {"menu_evidence", "證據", evidence},
        {"menu_howToPlay", "玩法", on(controller, &footer_Game_controller::BtnHowtoPlay)},
    }};
    Object& menuPanel = menu->object();
    const float cell = (eng::kReferenceWidth - 40) / 4;
    const auto cellAt = [&](int row, int column) {
        // The buttons are 130 high and centred at 78 and -78, so they span 13 to 143 and -143 to
        // -13: 26 between the rows, and 22 to the edge of the 330 high panel.
        return eng::Vec2{-(eng::kReferenceWidth - 40) / 2 + cell * (float(column) + 0.5f), row == 0 ? 78.f : -78.f};
    };
    // Upper row: timeline, chat, memo, evidence; lower row: suspects, characters, how to play.
    constexpr std::array<std::pair<int, int>, 7> places{{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {0, 3}, {1, 2}}};
    // places runs parallel to menuEntries and not in reading order: entry 5, the evidence, takes
    // row 0, column 3, while entry 3, the suspects, begins the lower row.
    for (size_t e = 0; e < menuEntries.size(); ++e) {
        eng::Button* button = panelButton(menuPanel, menuEntries[e].name, menuEntries[e].text, {cell - 16, 130},
                                          cellAt(places[e].first, places[e].second));
        button->onClick.add(menuEntries[e].press);
        controller->menuBtns.push_back(button);
    }
    // Timeline, chat, memo and evidence, picked by their index in menuEntries; the loop above must
    // have filled menuBtns first.
    controller->otherModeBtns = {controller->menuBtns[0], controller->menuBtns[1], controller->menuBtns[2],
                                 controller->menuBtns[5]};

    struct Option {
        const char* name;
        const char* text;
        void (footer_Game_controller::*op)();
    };
    const std::array<Option, 3> options{{
        {"option_skip", "快轉", &footer_Game_controller::BtnChangeForwardMode},
        {"option_auto", "自動", &footer_Game_controller::BtnChangeAutoMode},
        {"option_log", "記錄", &footer_Game_controller::BtnOpenLog},
    }};
    for (size_t i = 0; i < options.size(); ++i) {
        // The centres lie at -168, 0 and 168. With a width of 156 that leaves 12 between
        // neighbours and 14 at each end of the 520 wide panel.
        eng::Button* button =
            panelButton(option->object(), options[i].name, options[i].text, {156, 82}, {-168 + float(i) * 168, 0});
        button->onClick.add(on(controller, options[i].op));
        // Index 2 is option_log, whose button the controller also needs by itself.
        if (i == 2) controller->logBtn = button;
    }
    return footer;
}

// Builds the window with its paging wired. The warp and close buttons get their handlers in
// buildAdventurePage, since those belong to the interpreter, which this builder does not know.
Object* buildBacklogWindow(Object& parent) {
    Object* window = filling(parent, "windowLog");
    // The shade takes every touch meant for the story behind it.
    template_parts::image(*window, kShade, Touches::Catch);
    auto* log = window->addComponent<GameMsgLog>();

    // The window pops in and its panel gives a small shake, as the dialogs do.
    Object* body = element(*window, "body", {660, 820}, {0, 40});
    // The scaling sits on body and the rotation on its child root, so each effect has an object of
    // its own. All visible content hangs under root and follows both.
    auto* pop = body->addComponent<buttonEffect>();
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    Object* root = filling(*body, "root");
    template_parts::image(*root, kLogPanel, Touches::Catch);
    auto* shake = root->addComponent<buttonEffect>();
    shake->startRotate = 14;
    shake->shakepercent = 0.5f;

    Object* title = element(*root, "title", {600, 60}, {0, 360});
    template_parts::text(*title, "記錄", 36, eng::Alignment::MiddleLeft)->bold = true;
    // The counter shares the title's row: its box runs from 80 to 300 and ends at the same right
    // edge. The title is aligned left and the counter right, which keeps the two texts apart.
    Object* counter = element(*root, "counter", {220, 60}, {190, 360});
    log->counterText = template_parts::text(*counter, "", 28, eng::Alignment::MiddleRight, kAccent);
    Object* text = element(*root, "logMsgText", {600, 520}, {0, 40});
    eng::Text* msg = template_parts::text(*text, "", 30, eng::Alignment::UpperLeft);
    msg->lineSpacing = 1.2f;
    log->logMsgText = msg;

    struct Control {
        const char* name;
        const char* text;
        float x;
        float width;
    };
    // The widths and places leave narrow gaps: the back button ends at -195, warp runs from -175
    // to 85, next from 105 to 215 and close from 225 to 305. The handlers below go by index, and
    // the page finds two of these buttons by name.
    const std::array<Control, 4> controls{{
        {"log_back", "<", -250, 110},
        {"log_warp", "回到這裡", -45, 260},
        {"log_next", ">", 160, 110},
        {"log_close", "×", 265, 80},
    }};
    std::array<eng::Button*, 4> buttons{};
    for (size_t i = 0; i < controls.size(); ++i) {
        eng::shapes::ButtonShape b = eng::shapes::makeButton(*root, controls[i].name, controls[i].text,
                                                             i == 1 ? eng::shapes::kButtonColor : kFooterButton);
        auto* rt = b.root->getComponent<RectTransform>();
        rt->sizeDelta = {controls[i].width, 84};
        rt->setAnchoredPosition({controls[i].x, -340});
        buttons[i] = b.button;
    }
    buttons[0]->onClick.add(on(log, &GameMsgLog::pageBack));
    buttons[2]->onClick.add(on(log, &GameMsgLog::pageNext));
    // The log keeps the warp button itself, apart from the press handler that the page adds.
    log->btnWarp = buttons[1];
    window->setActive(false);
    return window;
}

// Builds the list with a single sample answer, which is handed to the manager as choicePrefab
// together with the rooter.
Object* buildChoiceList(Object& parent) {
    Object* root = filling(parent, kChoiceListTemplate);
    auto* list = root->addComponent<ADVChoiceManager>();
    list->answerHeight = kChoiceHeight;
    Object* rooter = element(*root, "rooter", {eng::kReferenceWidth, 10}, {0, 120});
    list->rooter = rooter;

    // The answer is 16 lower than the answerHeight given to the manager, so rows set at that
    // spacing keep a gap of 16.
    Object* answer = element(*root, "choice", {600, kChoiceHeight - 16}, {0, 0});
    eng::Image* image = template_parts::image(*answer, kChoiceColor, Touches::Catch);
    auto* button = answer->addComponent<eng::Button>();
    button->targetGraphic = image;
    Object* textObject = filling(*answer, "text");
    eng::Text* text = template_parts::text(*textObject, "", 30, eng::Alignment::MiddleCenter);
    auto* animation = answer->addComponent<eng::FrameAnimation>();
    // The show clip ends at scale 1 and alpha 1, exactly where the hide and confirm clips begin,
    // so one can follow the other without a jump. Hiding stops at alpha 0.35 and does not fade out
    // fully; confirming grows to 1.08 at full alpha.
    animation->addClip(scaleClip(PrefabADVChoice::kShowClip, 0.85f, 1, 0, 1));
    animation->addClip(scaleClip(PrefabADVChoice::kHideClip, 1, 0.9f, 1, 0.35f));
    animation->addClip(scaleClip(PrefabADVChoice::kConfirmClip, 1, 1.08f, 1, 1));
    auto* prefab = answer->addComponent<PrefabADVChoice>();
    prefab->textContent = text;
    prefab->button = button;
    prefab->anime = animation;
    // The sample stays inactive by itself, so showing the list's root does not show an empty
    // answer.
    answer->setActive(false);
    list->choicePrefab = prefab;
    root->setActive(false);
    return root;
}

// The order of the build calls is the stacking order, since later siblings cover earlier ones.
// Moving a call changes what hides what and which layer gets a touch.
Object* buildAdventurePage(Object& parent) {
    Object* page = filling(parent, kAdventureTemplate);
    auto* manager = page->addComponent<ADVManager>();
    auto* interpreter = page->addComponent<GameInterpreter>();
    auto* stage = page->addComponent<GameEvent>();
    // The three components refer to one another, so all of them must exist before the first
    // pointer is set.
    manager->interpreter = interpreter;
    manager->gameEvent = stage;
    interpreter->gameEvent = stage;
    stage->interpreter = interpreter;

    stage->BGobj = buildStageBackground(*page)->getComponent<eng::Image>();
    interpreter->gameBG = buildBackgroundFlash(*page)->getComponent<GameBackground>();
    interpreter->imgLayer1 = buildImageLayer(*page, "imgLayer1");
    interpreter->imgLayer2 = buildImageLayer(*page, "imgLayer2");
    interpreter->rainObj = buildParticleLayer(*page, ParticleKind::Rain)->getComponent<ParticleRain>();
    interpreter->dropObj = buildParticleLayer(*page, ParticleKind::Drop)->getComponent<ParticleDrop>();
    interpreter->smokeObj = buildParticleLayer(*page, ParticleKind::Smoke)->getComponent<ParticleBase>();
    interpreter->fireObj = buildParticleLayer(*page, ParticleKind::Fire)->getComponent<ParticleBase>();
    interpreter->sparkObj = buildParticleLayer(*page, ParticleKind::Spark)->getComponent<ParticleBase>();
    // Built after the particle layers, so this image layer lies in front of rain, smoke and
    // sparks, while the first two lie behind them.
    interpreter->imgLayer3 = buildImageLayer(*page, "imgLayer3");

    Object* touch = filling(*page, "clickArea");
    auto* area = touch->addComponent<eng::Image>();
    // The image is invisible and serves only as the button's touch surface. It covers the
    // pictures, but the message window, the modes, the header and the footer come later and so lie
    // above it.
    area->color = eng::Color::clear();
    auto* areaButton = touch->addComponent<eng::Button>();
    areaButton->targetGraphic = area;
    // Bound to onPress, unlike the footer, menu and log buttons, which use onClick.
    areaButton->onPress.add(on(interpreter, &GameInterpreter::TouchScreen));
    interpreter->clickArea = area;

    Object* message = buildMessageWindow(*page);
    auto* window = message->getComponent<GameMessage>();
    window->interpreter = interpreter;
    interpreter->gameMessage = window;

    Object* item = buildItemGetPlayer(*page);
    // Stage and interpreter share this one player object.
    stage->ItemPlayer = item;
    interpreter->itemGetObj = item;
    interpreter->noteMother = buildImageLayer(*page, "noteMother");

    Object* modeLayer = filling(*page, "modeLayer");
    // Without an installed hook the layer stays empty and the page still works. The interpreter
    // passed in has no gameScreen, header, footer or log window yet, so the hook must not use them
    // while it builds.
    if (const auto& build = AdventureModeHooks::of(page->engine()).buildModes) build(*modeLayer, *interpreter);

    // The overlay lies above the message window and the modes, but below the indicators, header
    // and footer, which stay visible when it darkens the scene.
    interpreter->gameScreen = buildScreenOverlay(*page)->getComponent<GameScreen>();
    // Places the skip indicator 96 below the header. The auto indicator starts 56 further down,
    // and as each is 48 high, 8 remain between them.
    const float belowHeader = -(kPageHeaderHeight + 96);
    interpreter->msgForwardObj = indicator(*page, "msgForwardObj", "SKIP ▶▶", belowHeader);
    interpreter->msgAutoObj = indicator(*page, "msgAutoObj", "AUTO ▶", belowHeader - 56);

    interpreter->headerController = buildPageHeader(*page)->getComponent<header_controller>();
    Object* footer = buildStoryFooter(*page);
    auto* footerController = footer->getComponent<footer_Game_controller>();
    // From here on the footer's evidence buttons reach the interpreter; until it is set they do
    // nothing.
    footerController->interpreter = interpreter;
    interpreter->footerController = footerController;
    interpreter->memoLayer = filling(*page, "memoLayer");
    interpreter->popUPLayer = filling(*page, "popUPLayer");

    // Built after the header, the footer and the memo and pop-up layers, so its shade covers them
    // and takes their touches while the log is open.
    Object* log = buildBacklogWindow(*page);
    auto* msgLog = log->getComponent<GameMsgLog>();
    msgLog->interpreter = interpreter;
    msgLog->footerController = footerController;
    // The names must match the controls table in buildBacklogWindow; a button renamed there has to
    // be renamed here too.
    log->findDescendant("log_warp")->getComponent<eng::Button>()->onClick.add(on(interpreter, &GameInterpreter::WarpLog));
    log->findDescendant("log_close")->getComponent<eng::Button>()->onClick.add(on(interpreter, &GameInterpreter::CloseLog));
    interpreter->windowLog = log;

    interpreter->NotePrefab = buildNotePrefab(*page);
    // Switched off last, so the finished page stays hidden until it is activated.
    page->setActive(false);
    return page;
}

// Only the page and the choice list can be made by name; the page builder calls the footer and the
// backlog directly.
void registerAdventureTemplates(eng::Templates& templates) {
    templates.add(kAdventureTemplate, [](Object& parent) { return buildAdventurePage(parent); });
    templates.add(kChoiceListTemplate, [](Object& parent) { return buildChoiceList(parent); });
}
