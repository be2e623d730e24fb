/*
 * Builds the dialogs' object trees in code and registers the builders under template names. The
 * usual path is dialogShape for the shade, the panel and the popUP_setting component, then
 * standardGroups or buttonGroup for the button row, then the dialog's own content, and finish to
 * hide the root. A press travels from the button through a handle to a component on the dialog's
 * root, which acts on it. Order matters: standardGroups hides the groups and the cross it makes,
 * so a builder switches on the parts it wants afterwards.
 */
#include "shell/templates/DialogTemplates.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/WindowPopupBase.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_nameEditor.h"
#include "shell/popUP_setting.h"
#include "shell/setting_autoTicket.h"
#include "shell/setting_popUp.h"
#include "shell/roles/AdsLoginBonusQuestion.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using eng::RectTransform;
using eng::Vec2;
using template_parts::element;
using template_parts::filling;

static_assert(kDialogCanvasOrder < kFadeCanvasOrder, "pages under the dialog layer must fade in");

constexpr eng::Color kMutedButton{0.34f, 0.36f, 0.42f, 1};
constexpr eng::Color kWarnColor{0.96f, 0.71f, 0.16f, 1};
constexpr eng::Color kStampColor{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kSlotColor{0.24f, 0.25f, 0.30f, 1};
constexpr eng::Color kFieldColor{0.93f, 0.93f, 0.95f, 1};
constexpr eng::Color kDimText{0.72f, 0.75f, 0.82f, 1};
constexpr float kPopStart = 0.5f;
// For a button alone in its group; buttons that share a row take their width from the row instead.
constexpr float kSingleButtonWidth = 280;
constexpr float kCloseSize = 72;

// A white disc with a soft rim; tinted by the image that shows it.
eng::SpritePtr discSprite(const char* name) {
    // Each call makes a new sprite, so a builder that needs many discs calls this once and shares
    // the result between its images.
    return std::make_shared<eng::Sprite>(name, template_parts::disc(64, name));
}

// Returns the text component rather than its object, so that callers can set the colour or keep
// the pointer in the same statement.
eng::Text* label(Object& parent, std::string name, std::string text, float size, eng::Alignment alignment,
                 Vec2 box, Vec2 position = {}) {
    Object* o = element(parent, std::move(name), box, position);
    return template_parts::text(*o, std::move(text), size, alignment);
}

using Press = std::function<void(popUP_setting&)>;

// The click holds a handle instead of the raw pointer and looks the dialog up at each press; when
// the handle gives null, the press does nothing.
void bind(eng::Button* button, popUP_setting* setting, Press press) {
    const eng::Handle<popUP_setting> dialog(setting);
    button->onClick.add([dialog, press = std::move(press)] {
        if (popUP_setting* s = dialog.get()) press(*s);
    });
}

// The type is one of popUP_setting's kPress constants. The dialog itself arrives as an argument at
// press time, so the result is not tied to one dialog.
Press pressing(int type) {
    return [type](popUP_setting& s) { s.pressBtn(type); };
}

Press closing() {
    return [](popUP_setting& s) { s.closePOPUP(); };
}

struct ButtonSpec {
    const char* name;
    const char* label;
    Press press;
    eng::Color color = shapes::kButtonColor;
};

// A group that fills the button row: one button sits centred, several share
// the row in equal slots.
Object* buttonGroup(Object& row, const char* name, popUP_setting* setting, std::initializer_list<ButtonSpec> specs) {
    // The groups of a row all fill the same area, so they lie on top of each other and only one
    // should be active at a time.
    Object* group = filling(row, name);
    const size_t n = specs.size();
    size_t i = 0;
    for (const ButtonSpec& spec : specs) {
        shapes::ButtonShape b = shapes::makeButton(*group, spec.name, spec.label, spec.color);
        auto* rt = b.root->getComponent<RectTransform>();
        if (n == 1) {
            // Only the size is set here; the anchors stay as makeButton left them.
            rt->sizeDelta = {kSingleButtonWidth, shapes::kButtonHeight};
        } else {
            constexpr float kGap = 24;
            // Half the gap goes on each inner side and nothing on the outer ones. With two buttons
            // the first gives up 12 on its right and the second 12 on its left, which makes the 24
            // between them; the row's ends stay flush.
            shapes::setEdgeOffsets(*rt, i == 0 ? 0 : kGap / 2, 0, i + 1 == n ? 0 : kGap / 2, 0);
            // Button i of n spans i/n to (i + 1)/n of the row: of three, the middle one runs from
            // 1/3 to 2/3. The casts matter, as integer division would give 0 for every left edge.
            rt->anchorMin = {float(i) / float(n), 0};
            rt->anchorMax = {float(i + 1) / float(n), 1};
        }
        // Elements of an initializer list are const, so the press is copied here and not moved.
        bind(b.button, setting, spec.press);
        ++i;
    }
    return group;
}

// The stock dialog shape: a shade over the screen and a panel ("total_root",
// popping in) with the title, the text and a row for the button groups.
struct DialogShape {
    Object* root = nullptr;
    Object* panel = nullptr;
    Object* row = nullptr;
    // The box around the text, not the text object itself. Builders hide the text and put their
    // own content in this box, which stays visible.
    Object* textBox = nullptr;
    // Null for Stock::No. standardGroups and closeButton use it unchecked, so they work only on
    // Stock::Yes shapes.
    popUP_setting* setting = nullptr;
    buttonEffect* pop = nullptr;
};

enum class Stock { Yes, No };

// Renames the parts that makeDialog returns to the names the dialogs go by and adds the pop effect
// to the panel. With Stock::Yes it also puts popUP_setting on the root and hands it the title, the
// text and the effect. The root is still active on return; finish hides it.
DialogShape dialogShape(Object& parent, const char* name, Vec2 size, const char* title, const char* text,
                        Stock stock = Stock::Yes) {
    shapes::DialogSpec spec;
    spec.title = title;
    spec.text = text;
    spec.size = size;
    shapes::Dialog d = shapes::makeDialog(parent, spec);

    DialogShape out;
    out.root = d.root;
    out.root->setName(name);
    out.panel = d.panel;
    out.panel->setName("total_root");
    out.row = d.buttonRow;
    out.textBox = d.text->object().parent();
    d.title->object().setName("Title");
    d.text->object().setName("Content");

    out.pop = out.panel->addComponent<buttonEffect>();
    out.pop->startScale = kPopStart;
    out.pop->doneScale = 1;
    // Leaves before popUP_setting is added, because buildFeatureWindow puts a window component of
    // its own on the root.
    if (stock == Stock::No) return out;

    popUP_setting* s = out.root->addComponent<popUP_setting>();
    s->title = d.title;
    s->content = d.text;
    s->total_root = out.pop;
    out.setting = s;
    return out;
}

// The close button in the panel's top-right corner.
Object* closeButton(DialogShape& d, Press press = closing()) {
    shapes::ButtonShape b = shapes::makeButton(*d.panel, "Close", "×", kMutedButton);
    auto* rt = b.root->getComponent<RectTransform>();
    // Anchor and pivot both sit on the top-right corner, so the offset of -16, -16 keeps the cross
    // 16 inside both edges whatever the panel's size.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {kCloseSize, kCloseSize};
    rt->setAnchoredPosition({-16, -16});
    b.label->fontSize = 44;
    bind(b.button, d.setting, std::move(press));
    // Kept for code outside the builder: standardGroups hides the cross through this field, and
    // setting_popUp passes it to the back-key stack.
    d.setting->close = b.root;
    return b.root;
}

// Every group of the stock layouts, hidden until a layout shows it.
void standardGroups(DialogShape& d) {
    // Groups differ in caption and in which press they send. In goMypage_keepGoing the button on
    // the left sends YES and the one on the right NO, the reverse of the order in the YES_NO
    // groups.
    popUP_setting* s = d.setting;
    s->ok = buttonGroup(*d.row, "OK_group", s, {{"OK", "OK", pressing(popUP_setting::kPressOK)}});
    s->YES_NO = buttonGroup(*d.row, "YES_NO", s,
                            {{"NO", "否", pressing(popUP_setting::kPressNo), kMutedButton},
                             {"YES", "是", pressing(popUP_setting::kPressYes)}});
    s->YES_NO_EndSelect = buttonGroup(*d.row, "YES_NO_EndSelect", s,
                                      {{"NO", "再想想", pressing(popUP_setting::kPressNo), kMutedButton},
                                       {"YES", "確定", pressing(popUP_setting::kPressYes)}});
    s->goMypage_keepGoing = buttonGroup(*d.row, "goMypage_keepGoing", s,
                                        {{"GoMyPage", "返回My Page", pressing(popUP_setting::kPressYes)},
                                         {"KeepGoing", "繼續", pressing(popUP_setting::kPressNo), kMutedButton}});
    s->goMotedoMission = buttonGroup(*d.row, "goMotedoMission", s,
                                     {{"GoMotedoMission", "前往魅力任務", pressing(popUP_setting::kPressOK)}});
    // Has to come before the loop below, which hides the cross along with the groups. A dialog
    // that wants it switches close on again afterwards.
    closeButton(d);
    // The OK button's group is what the layouts show and hide.
    for (Object* group : {s->ok.get(), s->YES_NO.get(), s->YES_NO_EndSelect.get(), s->goMypage_keepGoing.get(),
                          s->goMotedoMission.get(), s->close.get()})
        group->setActive(false);
}

// Dialogs start hidden, so that nothing of theirs runs until they are shown.
Object* finish(DialogShape& d) {
    d.root->setActive(false);
    return d.root;
}

Object* buildCanvas(Object& parent) {
    // Used both as a template of its own and directly by buildPlacedService, which makes two of
    // them.
    Object* o = Object::create(popUP_manager::kCanvasTemplate, &parent);
    o->addComponent<RectTransform>();
    o->addComponent<eng::Canvas>()->sortingOrder = kDialogCanvasOrder;
    return o;
}

Object* buildLarge(Object& parent) {
    DialogShape d = dialogShape(parent, "large_popUp", {640, 900}, "提示", "");
    standardGroups(d);
    // After standardGroups, which would hide the group again.
    d.setting->ok->setActive(true);
    return finish(d);
}

Object* buildSmall(Object& parent) {
    DialogShape d = dialogShape(parent, "small_popUp", {660, 440}, "", "");
    // Wide enough for the connection-failure text on one line.
    d.setting->content->fontSize = 26;
    standardGroups(d);
    d.setting->ok->setActive(true);
    return finish(d);
}

// Without standardGroups there is no cross and no OK group, so these three buttons are all the
// dialog offers. Their group is kept in no field of popUP_setting and stays visible from the
// start.
Object* buildTerms(Object& parent) {
    DialogShape d = dialogShape(parent, "TermsofService_popUp", {620, 560}, "利用規約",
                                "歡迎來到 Murkle！\n開始遊戲前，\n請先閱讀並同意「利用規約」。");
    // The terms' own buttons, none of the stock groups: reading keeps the
    // dialog open, agreeing presses YES, disagreeing NO.
    buttonGroup(*d.row, "Terms", d.setting,
                {{"Read", "閱讀規約", pressing(popUP_setting::kPressStayOpen), kMutedButton},
                 {"NO", "不同意", pressing(popUP_setting::kPressNo), kMutedButton},
                 {"YES", "同意", pressing(popUP_setting::kPressYes)}});
    return finish(d);
}

Object* buildWarnSuccess(Object& parent) {
    // Of the stock parts only the cross is switched on; the button groups and the sign stay hidden
    // until the dialog's layout is chosen.
    DialogShape d = dialogShape(parent, "warn_sucess_popUp", {600, 460}, "", "");
    standardGroups(d);
    // The warning sign sits where a title would, and shakes as the dialog opens.
    Object* titleBox = d.setting->title->object().parent();
    Object* warn = element(*titleBox, "WarnImg", {84, 84});
    auto* sign = warn->addComponent<eng::Image>();
    sign->sprite = discSprite("warn_sign");
    sign->color = kWarnColor;
    // Keeps the sign from catching presses; it is only a picture.
    sign->raycastTarget = false;
    label(*warn, "mark", "!", 56, eng::Alignment::MiddleCenter, {84, 84})->color = eng::Color{0.2f, 0.14f, 0, 1};
    auto* shake = warn->addComponent<buttonEffect>();
    shake->startRotate = 14;
    shake->shakepercent = 0.5f;
    d.setting->WarnImg = warn;
    // The sign has an effect of its own, apart from the panel's, which dialogShape stored in
    // total_root.
    d.setting->root = shake;
    // Hidden by itself, so that the same template can also open without the warning.
    warn->setActive(false);
    d.setting->close->setActive(true);
    return finish(d);
}

// Shared by the two web view templates, which differ in name and title. No stock groups are made,
// so the cross is the only button, and it is visible because nothing here hides it.
Object* buildWebPage(Object& parent, const char* name, const char* title) {
    DialogShape d = dialogShape(parent, name, {680, 1160}, title, "");
    d.setting->content->object().setActive(false);
    // The page area: what shows until (and where) the web view draws.
    Object* page = filling(*d.textBox->parent(), "container");
    shapes::setEdgeOffsets(*page->getComponent<RectTransform>(), 24, 24, 24, 128);
    page->addComponent<eng::Image>()->color = eng::Color{0.97f, 0.97f, 0.98f, 1};
    label(*page, "placeholder", "網頁載入中…", 28, eng::Alignment::MiddleCenter, {400, 60})->color =
        eng::Color{0.45f, 0.47f, 0.52f, 1};
    // Tells the dialog which area belongs to the page.
    d.setting->container = page;
    closeButton(d);
    return finish(d);
}

// Returns the root still active, unlike the builders that end in finish, so a caller has to hide
// it before returning it as a template.
Object* buildOkDialog(Object& parent, const char* name, const char* title, const char* text, Vec2 size = {600, 480}) {
    DialogShape d = dialogShape(parent, name, size, title, text);
    standardGroups(d);
    d.setting->ok->setActive(true);
    return d.root;
}

// The login-bonus dialogs' content components are the economy's; its own
// registration adds them to these shapes (eng::Templates::decorate).

Object* buildNowDay(Object& parent) {
    Object* dialog = buildOkDialog(parent, "loginBonusNowDay_popUp", "今日登入獎勵", "今天的登入獎勵已送達禮物箱！");
    // Does what finish does elsewhere; buildOkDialog hands back only the root, without the shape
    // that finish takes.
    dialog->setActive(false);
    return dialog;
}

Object* buildNextDay(Object& parent) {
    Object* dialog = buildOkDialog(parent, "loginBonusNextDay_popUp", "明日登入獎勵", "明天登入還能領取更多獎勵！");
    dialog->setActive(false);
    return dialog;
}

// Lays out seven numbered slots with a hidden stamp over each and a hidden "GET" mark. Nothing
// here decides which stamps show; that is left to the content component.
Object* buildAdsCalendar(Object& parent) {
    DialogShape d = dialogShape(parent, "loginBonus_ADS_popup", {640, 560}, "廣告登入獎勵", "");
    standardGroups(d);
    d.setting->ok->setActive(true);
    d.setting->content->object().setActive(false);

    constexpr int kDays = 7;
    constexpr float kPitch = 78, kStamp = 66;
    // One sprite serves all 15 images, the slots, the stamps and the "GET" mark; only the tint
    // differs.
    const eng::SpritePtr disc = discSprite("calendar_disc");
    // Centres the seven days on the box: day 0 lands at (0 - 3) * 78 = -234, day 3 at 0 and day 6
    // at 234. Slots and stamps both use it, in containers of the same size, so each stamp covers
    // its slot.
    auto place = [&](int day) { return Vec2{(float(day) - (kDays - 1) / 2.f) * kPitch, 10}; };
    // Empty slots under the stamps, so the days to come show too.
    Object* slots = element(*d.textBox, "slots", {kDays * kPitch, 120});
    for (int day = 0; day < kDays; ++day) {
        Object* slot = element(*slots, "slot" + std::to_string(day + 1), {kStamp, kStamp}, place(day));
        auto* img = slot->addComponent<eng::Image>();
        img->sprite = disc;
        img->color = kSlotColor;
        label(*slot, "day", std::to_string(day + 1), 26, eng::Alignment::MiddleCenter, {kStamp, kStamp})->color =
            kDimText;
    }
    // A container for the stamps alone, so that a stamp's child index is its day counted from 0
    // and the slots do not get in the way.
    Object* row = element(*d.textBox, "stamps", {kDays * kPitch, 120});
    for (int day = 0; day < kDays; ++day) {
        Object* stamp = element(*row, "day" + std::to_string(day + 1), {kStamp, kStamp}, place(day));
        auto* img = stamp->addComponent<eng::Image>();
        img->sprite = disc;
        img->color = kStampColor;
        label(*stamp, "mark", "✓", 34, eng::Alignment::MiddleCenter, {kStamp, kStamp});
        stamp->setActive(false);
    }
    // 78 wide against a stamp's 66, so it covers the stamp it is placed on. It starts in the
    // middle of the box and has to be moved to its day.
    Object* got = element(*d.textBox, "got", {kStamp + 12, kStamp + 12});
    auto* gotImage = got->addComponent<eng::Image>();
    gotImage->sprite = disc;
    gotImage->color = eng::Color{1, 0.84f, 0.2f, 1};
    label(*got, "mark", "GET", 24, eng::Alignment::MiddleCenter, {kStamp + 12, kStamp + 12})->color =
        eng::Color{0.35f, 0.1f, 0.2f, 1};
    got->setActive(false);
    label(*d.textBox, "hint", "每天觀看廣告即可蓋一個章", 26, eng::Alignment::MiddleCenter, {520, 40}, {0, -90})
        ->color = kDimText;
    return finish(d);
}

// Asks whether to watch an advertisement for an extra reward. The row is built without
// standardGroups, so YES_NO is visible at once and the other groups are not made.
Object* buildAdsAsk(Object& parent) {
    DialogShape d = dialogShape(parent, "loginBonus_ADSASK_popup", {600, 460}, "額外登入獎勵",
                                "觀看一段廣告，\n即可領取額外的登入獎勵！");
    // The answers go to the question's content; a dialog without one only closes.
    auto answer = [](bool yes) {
        return [yes](popUP_setting& s) {
            // Looked up at press time because the content component is added only after this
            // builder has made the shape.
            if (auto* q = s.getComponent<AdsLoginBonusQuestion>())
                yes ? q->pressYes() : q->pressNo();
            else
                s.closePOPUP(false);
        };
    };
    d.setting->YES_NO = buttonGroup(*d.row, "YES_NO", d.setting,
                                    {{"NO", "不用了", answer(false), kMutedButton}, {"YES", "觀看廣告", answer(true)}});
    // Closing declines too, so that whoever waits for the answer gets one.
    Object* close = closeButton(d, answer(false));
    // The question's back-key entry presses the third child of total_root.
    close->setSiblingIndex(2);
    return finish(d);
}

Object* buildDoubleAsk(Object& parent) {
    DialogShape d = dialogShape(parent, "loginBonusDoubleASK_popUp", {600, 460}, "雙倍登入獎勵",
                                "觀看一段廣告，\n今天的登入獎勵加倍！");
    standardGroups(d);
    // Uses the stock YES_NO group, so the answers go through popUP_setting's own presses and not
    // to a content component.
    d.setting->YES_NO->setActive(true);
    return finish(d);
}

// Two halves of 240, centred at -120 and 120, fill the 480. The name is aligned right and the
// amount left, so they meet in the middle. The texts start empty, and the row stays active because
// it is a line of a list and not a dialog.
Object* buildGiftRow(Object& parent) {
    Object* row = element(parent, popUP_setting::kGiftRowTemplate, {480, 48});
    label(*row, "name", "", 28, eng::Alignment::MiddleRight, {240, 48}, {-120, 0});
    label(*row, "amount", "", 28, eng::Alignment::MiddleLeft, {240, 48}, {120, 0})->color = kWarnColor;
    return row;
}

Object* buildGetItem(Object& parent) {
    DialogShape d = dialogShape(parent, "getItem_popUp", {600, 560}, "獲得道具", "");
    standardGroups(d);
    d.setting->ok->setActive(true);
    d.setting->content->object().setActive(false);
    Object* list = filling(*d.textBox, "gift_content_root");
    // Stacks the rows added later and keeps them centred, so a single gift sits in the middle and
    // more spread out evenly with 8 between them.
    auto* column = list->addComponent<eng::VerticalLayoutGroup>();
    column->childAlignment = eng::Alignment::MiddleCenter;
    column->spacing = 8;
    d.setting->gift_content_root = list;
    return finish(d);
}

// One switch's row: its name on the left, then the "on" and the "off" button,
// each pressing `press` (the buttons' looks say which may be pressed).
std::pair<eng::Button*, eng::Button*> switchRow(Object& panel, const std::string& name, const char* caption, float y,
                                                std::function<void(bool on)> press) {
    // The label spans -270 to -70. The 150 wide buttons at 50 and 210 span -25 to 125 and 135 to
    // 285, which leaves 10 between them.
    eng::Text* t = label(panel, name + "_label", caption, 30, eng::Alignment::MiddleLeft, {200, 72}, {-170, y});
    t->color = kDimText;
    std::pair<eng::Button*, eng::Button*> out;
    for (bool on : {true, false}) {
        shapes::ButtonShape b = shapes::makeButton(panel, name + (on ? "_on" : "_off"), on ? "開啟" : "關閉");
        auto* rt = b.root->getComponent<RectTransform>();
        rt->sizeDelta = {150, 72};
        rt->setAnchoredPosition({on ? 50.f : 210.f, y});
        // The pictures show which option is chosen; it is not dimmed besides.
        b.button->colors.disabledColor = eng::Color::white();
        // Each button keeps its own copy of the press together with its own value of on.
        b.button->onClick.add([press, on] { press(on); });
        (on ? out.first : out.second) = b.button;
    }
    return out;
}

// Builds the switch rows and the level bar, and fills the button lists in the order setting_popUp
// relies on. It shows no state itself; setting_popUp::onEnable does that each time the dialog is
// shown.
Object* buildSetting(Object& parent) {
    DialogShape d = dialogShape(parent, "setting_PopUp", {640, 820}, "設定", "");
    standardGroups(d);
    d.setting->content->object().setActive(false);
    d.setting->close->setActive(true);
    // Has to be on the root next to popUP_setting: setting_popUp looks for that component on its
    // own object to find the cross for the back key.
    auto* settings = d.root->addComponent<setting_popUp>();
    const eng::Handle<setting_popUp> target(settings);
    const char* names[] = {"shake", "bgm", "se"};
    const char* labels[] = {"震動", "音樂", "音效"};
    // The names follow kVibration, kMusic and kSound, since i is passed on as the switch index.
    // The rows sit at 230, 120 and 10.
    for (int i = 0; i < 3; ++i) {
        // The button's own value is ignored: only the option not chosen can be pressed, so a press
        // always means a flip.
        const auto [on, off] = switchRow(*d.panel, names[i], labels[i], 230.f - 110.f * float(i), [target, i](bool) {
            if (setting_popUp* s = target.get()) s->setting_press(i);
        });
        // On before off gives switch i the places 2i and 2i + 1 that showSwitch reads.
        settings->btns.push_back(on);
        settings->btns.push_back(off);
    }
    label(*d.panel, "level_label", "音樂音量", 30, eng::Alignment::MiddleLeft, {200, 60}, {-170, -110})->color =
        kDimText;
    constexpr float kCell = 40, kPitch = 48;
    const eng::SpritePtr disc = discSprite("level_disc");
    // Runs through kMaxLevel itself, which makes 11 buttons, one of them for level 0.
    for (int level = 0; level <= setting_popUp::kMaxLevel; ++level) {
        // The 5 is the middle of 0 to 10: level 0 lands at -240, level 5 at 0 and level 10 at 240.
        // It has to change with kMaxLevel.
        const float x = (float(level) - 5) * kPitch;
        Object* slot = element(*d.panel, "slot" + std::to_string(level), {kCell, kCell}, {x, -180});
        auto* slotImage = slot->addComponent<eng::Image>();
        slotImage->sprite = disc;
        slotImage->color = kSlotColor;
        // 32 wide inside a slot of 40. An unlit button is tinted almost clear, and the slot behind
        // it keeps its place visible.
        Object* cell = element(*slot, "bgm_" + std::to_string(level), {kCell - 8, kCell - 8});
        auto* image = cell->addComponent<eng::Image>();
        image->sprite = disc;
        auto* button = cell->addComponent<eng::Button>();
        button->targetGraphic = image;
        button->onClick.add([target, level] {
            if (setting_popUp* s = target.get()) s->setting_press_bgm(level);
        });
        // The place in the list is the level: applyLevel lights the buttons by index.
        settings->BGMbtns.push_back(button);
    }
    // The end labels use the same -240 and 240 as the first and last button, 42 below them.
    for (const auto& [text, x] : {std::pair{"0", -5 * kPitch}, std::pair{"10", 5 * kPitch}})
        label(*d.panel, std::string("level_") + text, text, 22, eng::Alignment::MiddleCenter, {60, 30}, {x, -222})
            ->color = kDimText;
    return finish(d);
}

Object* buildAutoTicketSetting(Object& parent) {
    DialogShape d = dialogShape(parent, "autoTicketSetting_popUp", {620, 520}, "自動使用故事券", "");
    standardGroups(d);
    d.setting->content->object().setActive(false);
    d.setting->close->setActive(true);
    label(*d.panel, "hint", "開啟後，開始章節時將自動使用故事券。", 26, eng::Alignment::MiddleCenter, {560, 60}, {0, 80})
        ->color = kDimText;
    auto* settings = d.root->addComponent<setting_autoTicket>();
    const eng::Handle<setting_autoTicket> target(settings);
    // Unlike the rows in buildSetting, this one passes the button's value on, because switching on
    // asks first and switching off does not.
    const auto [on, off] = switchRow(*d.panel, "autoTicket", "自動使用", -20, [target](bool isOn) {
        if (setting_autoTicket* s = target.get()) s->ask_autoTicket(isOn);
    });
    // On at 0 and off at 1, the order setting_autoTicket expects.
    settings->btns = {on, off};
    return finish(d);
}

// Both OK and the cross are switched on; the dialog only informs, and what OK leads to is not set
// here.
Object* buildGuestLogin(Object& parent) {
    DialogShape d = dialogShape(parent, "guestLogin_popUp", {600, 500}, "訪客登入",
                                "目前為訪客登入。\n綁定帳號後，換手機也能保留遊戲進度。");
    standardGroups(d);
    d.setting->ok->setActive(true);
    d.setting->close->setActive(true);
    return finish(d);
}

Object* buildMotedoDone(Object& parent) {
    Object* dialog = buildOkDialog(parent, "motedoDone_popUp", "魅力值達成", "已達成魅力值任務！\n可以繼續閱讀下一章了。");
    // Hidden here because buildOkDialog returns an active root.
    dialog->setActive(false);
    return dialog;
}

Object* buildAutoTicketAsk(Object& parent) {
    DialogShape d = dialogShape(parent, "autoTicketAsk_popUp", {600, 480}, "自動使用故事券",
                                "開啟後，開始章節時將自動使用故事券，\n不再詢問。確定要開啟嗎？");
    standardGroups(d);
    // The question needs an answer, so only YES and NO are switched on and the cross stays hidden.
    d.setting->YES_NO->setActive(true);
    return finish(d);
}

// Declared ahead because buildChangeStory uses it before its definition.
Object* inputField(Object& parent, const char* name, const char* hint, Vec2 position);

// The developer's chapter jump: a chapter number typed into "input"; its
// confirm goes to the dialog's content ("checkFile"), which the story layer
// adds, and without one acts as a plain YES.
Object* buildChangeStory(Object& parent) {
    DialogShape d = dialogShape(parent, "change_storyPoPUP(DEBUG)", {620, 560}, "切換章節（DEBUG）", "");
    standardGroups(d);
    // The hint is eight digits long, more than the limit of 6 that inputField sets, so the limit
    // is raised to 9.
    inputField(*d.textBox, "input", "10000902", {0, -60})->getComponent<eng::InputField>()->characterLimit = 9;
    // Replaces the stock group in the field. The old one stays in the row, hidden by
    // standardGroups, so the two do not overlap.
    d.setting->YES_NO = buttonGroup(*d.row, "Confirm", d.setting,
                                    {{"NO", "取消", pressing(popUP_setting::kPressNo), kMutedButton},
                                     {"YES", "跳轉", [](popUP_setting& s) {
                                          // sendMessage reports whether anything took the message;
                                          // only when nothing did is the press treated as YES.
                                          if (!s.object().sendMessage(kChangeStoryConfirm)) s.pressBtn(popUP_setting::kPressYes);
                                      }}});
    d.setting->YES_NO->setActive(true);
    return finish(d);
}

// Returns the box, which carries the InputField component, so callers fetch the field from it and
// may change the limit of 6.
Object* inputField(Object& parent, const char* name, const char* hint, Vec2 position) {
    Object* box = element(parent, name, {420, 80}, position);
    auto* bg = box->addComponent<eng::Image>();
    bg->color = kFieldColor;
    auto* field = box->addComponent<eng::InputField>();
    field->characterLimit = 6;
    field->targetGraphic = bg;
    // 388 wide in a box of 420, which leaves 16 free on each side. The placeholder has the same
    // size and alignment, so the typed text starts where the hint did.
    eng::Text* text = label(*box, "Text", "", 32, eng::Alignment::MiddleLeft, {388, 80});
    text->color = eng::Color{0.1f, 0.1f, 0.12f, 1};
    // What is typed shows as typed, never as markup.
    text->richText = false;
    eng::Text* placeholder = label(*box, "Placeholder", hint, 32, eng::Alignment::MiddleLeft, {388, 80});
    placeholder->color = eng::Color{0.55f, 0.56f, 0.6f, 1};
    field->textComponent = text;
    field->placeholder = placeholder;
    return box;
}

// Builds two labelled fields and gives them to popUP_nameEditor, which handles both buttons. No
// stock group is made, so neither button goes through popUP_setting; only the cross does.
Object* buildNameDialog(Object& parent) {
    DialogShape d = dialogShape(parent, kNameDialogTemplate, {620, 620}, "請輸入名字", "");
    d.setting->content->object().setActive(false);
    Object* fields = d.textBox;
    label(*fields, "lastNameLabel", "姓氏", 28, eng::Alignment::MiddleRight, {80, 80}, {-220, 70});
    Object* last = inputField(*fields, "lastName", "姓氏", {50, 70});
    label(*fields, "firstNameLabel", "名字", 28, eng::Alignment::MiddleRight, {80, 80}, {-220, -40});
    Object* first = inputField(*fields, "firstName", "名字", {50, -40});
    auto* editor = d.root->addComponent<popUP_nameEditor>();
    editor->firstName = first->getComponent<eng::InputField>();
    editor->lastName = last->getComponent<eng::InputField>();
    // Gives the editor the dialog it belongs to, since its buttons bypass popUP_setting's presses.
    editor->popUP_Setting = d.setting;
    const eng::Handle<popUP_nameEditor> content(editor);
    using Handler = void (popUP_nameEditor::*)();
    Object* buttons = filling(*d.row, "NameButtons");
    // A braced list needs elements of one type, so both member functions are converted to Handler.
    // Buttons 250 wide at -140 and 140 leave 30 between them.
    for (const auto& [name, text, x, color, handler] :
         {std::tuple{"Random", "隨機", -140.f, kMutedButton, Handler(&popUP_nameEditor::randomName)},
          std::tuple{"Done", "確定", 140.f, shapes::kButtonColor, Handler(&popUP_nameEditor::done_Name)}}) {
        shapes::ButtonShape b = shapes::makeButton(*buttons, name, text, color);
        auto* rt = b.root->getComponent<RectTransform>();
        rt->sizeDelta = {250, shapes::kButtonHeight};
        rt->setAnchoredPosition({x, 0});
        // Captured with an initializer because a structured binding cannot be captured by plain
        // name before C++20.
        b.button->onClick.add([content, handler = handler] {
            if (popUP_nameEditor* e = content.get()) (e->*handler)();
        });
    }
    closeButton(d);
    return finish(d);
}

// Builds a popUP_manager complete with its two canvases and the name dialog. The root is left
// active, as it is a service and not a dialog; only the name dialog inside starts hidden.
Object* buildPlacedService(Object& parent) {
    Object* root = Object::create(kPlacedDialogServiceTemplate, &parent);
    auto* service = root->addComponent<popUP_manager>();
    Object* normal = buildCanvas(*root);
    Object* super = buildCanvas(*root);
    super->setName(popUP_manager::kSuperCanvasName);
    // Both canvases come from buildCanvas with the same sorting order, so the overlay layer is
    // what sets this one above the other.
    super->getComponent<eng::Canvas>()->overlayLayer = eng::OverlayLayer::TopMost;
    service->Canvas_root = normal;
    service->Canvas_root_super = super;
    // Built directly under the normal canvas instead of being created from its template name.
    service->name_popUp = buildNameDialog(*normal);
    return root;
}

}  // namespace

// The frame for a window whose behaviour comes from its caller: addWindow puts a WindowPopupBase
// on the root and returns it. The result must not be null, since it is used at once. The button
// row stays empty.
Object* buildFeatureWindow(Object& parent, const char* name, const char* title, const char* text,
                           const std::function<WindowPopupBase*(Object& root)>& addWindow) {
    DialogShape d = dialogShape(parent, name, {620, 700}, title, text, Stock::No);
    WindowPopupBase* window = addWindow(*d.root);
    window->root = d.pop;
    const eng::Handle<WindowPopupBase> w(window);
    // Repeats closeButton's look because that function needs a popUP_setting, which this shape
    // does not have; the press goes to BtnClose instead.
    shapes::ButtonShape b = shapes::makeButton(*d.panel, "Close", "×", kMutedButton);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {kCloseSize, kCloseSize};
    rt->setAnchoredPosition({-16, -16});
    b.label->fontSize = 44;
    b.button->onClick.add([w] {
        if (WindowPopupBase* win = w.get()) win->BtnClose();
    });
    return finish(d);
}

// The registered name is also the name the builder gives its root, so a change has to be made in
// both places. The web view entries need lambdas to supply the name and title that their shared
// builder takes.
void registerDialogTemplates(eng::Templates& templates) {
    templates.add(popUP_manager::kCanvasTemplate, buildCanvas);
    templates.add("large_popUp", buildLarge);
    templates.add("small_popUp", buildSmall);
    templates.add("TermsofService_popUp", buildTerms);
    templates.add("warn_sucess_popUp", buildWarnSuccess);
    templates.add("webView_popUP", [](Object& parent) { return buildWebPage(parent, "webView_popUP", ""); });
    templates.add("webView_NEW_popUP",
                  [](Object& parent) { return buildWebPage(parent, "webView_NEW_popUP", "最新消息"); });
    templates.add("loginBonusNowDay_popUp", buildNowDay);
    templates.add("loginBonusNextDay_popUp", buildNextDay);
    templates.add("loginBonus_ADS_popup", buildAdsCalendar);
    templates.add("loginBonus_ADSASK_popup", buildAdsAsk);
    templates.add("loginBonusDoubleASK_popUp", buildDoubleAsk);
    templates.add("getItem_popUp", buildGetItem);
    templates.add(popUP_setting::kGiftRowTemplate, buildGiftRow);
    templates.add("setting_PopUp", buildSetting);
    templates.add("guestLogin_popUp", buildGuestLogin);
    templates.add("motedoDone_popUp", buildMotedoDone);
    templates.add("autoTicketAsk_popUp", buildAutoTicketAsk);
    templates.add("autoTicketSetting_popUp", buildAutoTicketSetting);
    templates.add("change_storyPoPUP(DEBUG)", buildChangeStory);
    templates.add(kNameDialogTemplate, buildNameDialog);
    templates.add(kPlacedDialogServiceTemplate, buildPlacedService);
}
