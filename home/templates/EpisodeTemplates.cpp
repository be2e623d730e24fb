/*
 * Builds the episode pop-up, its part blocks and its chapter rows as object trees, with one
 * builder function per template name. Each builder makes the objects, adds their components and
 * stores the parts that change later in the fields of the controlling component, so these are
 * reached without a search by name. The list inside the pop-up starts with nothing but its closing
 * space; blocks and rows are separate templates that go into it. Names, portraits and the play
 * label are placeholders or empty here.
 */
#include "home/templates/EpisodeTemplates.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "home/episodePOPUP_manager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_setting.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kPanel{0.13f, 0.12f, 0.18f, 0.98f};
constexpr eng::Color kStrip{0.20f, 0.19f, 0.27f, 1};
constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kMist{0.72f, 0.75f, 0.82f, 1};
constexpr eng::Color kClosed{0.22f, 0.23f, 0.27f, 1};
constexpr eng::Color kMuted{0.34f, 0.36f, 0.42f, 1};
constexpr float kRowWidth = 580;
constexpr float kRowHeight = 84;
constexpr float kListHeight = 520;
constexpr int kSuspects = 3;

// Puts the element at the top of its parent, so that a layout column starts there.
void topAnchored(Object& o) {
    // With the pivot on the top edge, a change of height moves only the bottom edge, so the list
    // grows downward and its first entry stays in place.
    auto* rt = o.getComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->setAnchoredPosition({0, 0});
}

// Stacks the children from the top centre and lets the fitter take the object's height from their
// preferred heights. The height given to element before this call is therefore only a starting
// value, while the width is left as it was.
eng::VerticalLayoutGroup* column(Object& o, float spacing) {
    auto* group = o.addComponent<eng::VerticalLayoutGroup>();
    group->childAlignment = eng::Alignment::UpperCenter;
    group->spacing = spacing;
    auto* fit = o.addComponent<eng::ContentSizeFitter>();
    fit->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    return group;
}

Object* buildPopUp(Object& parent) {
    shapes::DialogSpec spec;
    spec.size = {660, 1060};
    shapes::Dialog d = shapes::makeDialog(parent, spec);
    Object* root = d.root;
    root->setName(episodePOPUP_manager::kTemplate);
    d.panel->setName("total_root");
    d.panelImage->color = kPanel;
    // The stock message text has no use beside the panel's own contents, so it is hidden but stays
    // part of the dialog.
    d.text->object().setActive(false);

    auto* pop = d.panel->addComponent<buttonEffect>();
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    auto* setting = root->addComponent<popUP_setting>();
    setting->title = d.title;
    setting->total_root = pop;
    auto* controller = root->addComponent<episodePOPUP_controller>();
    controller->popSetting = setting;

    Object& panel = *d.panel;
    Object* header = element(panel, "headerImg", {600, 110}, {0, 360});
    eng::Image* headerImage = template_parts::image(*header, kStrip, Touches::PassThrough);
    headerImage->preserveAspect = true;
    controller->headerImg = headerImage;

    for (int i = 0; i < kSuspects; ++i) {
        // The offset i - 1 centres exactly three portraits, at x -150, 0 and 150. Another
        // kSuspects needs another offset, or the row sits off centre.
        Object* s = element(panel, "suspect" + std::to_string(i), {120, 120}, {float(i - 1) * 150, 220});
        eng::Image* portrait = template_parts::image(*s, kStrip, Touches::PassThrough);
        portrait->preserveAspect = true;
        // Portraits start hidden, and the order of this loop fixes their index in the controller:
        // 0 is the left one.
        s->setActive(false);
        controller->suspects.emplace_back(portrait);
    }

    Object* view = element(panel, "chapters", {600, kListHeight}, {0, -120});
    // The faint picture catches touches over the whole view, so a drag that begins between two
    // rows still lands on the list. The mask then cuts off rows that lie outside the 600 x 520
    // area.
    template_parts::image(*view, eng::Color{0, 0, 0, 0.25f}, Touches::Catch);
    view->addComponent<eng::RectMask2D>();
    Object* content = element(*view, "content", {600, kListHeight});
    topAnchored(*content);
    column(*content, 16);
    // The content's closing space, which every part's block goes before.
    element(*content, "space", {600, 8});
    auto* scroll = view->addComponent<eng::ScrollRect>();
    scroll->content = content->getComponent<eng::RectTransform>();
    scroll->horizontal = false;
    controller->contentRoot = content;

    shapes::ButtonShape play = shapes::makeButton(panel, "playBTN", "", kRose);
    auto* playRect = play.root->getComponent<eng::RectTransform>();
    playRect->sizeDelta = {460, 100};
    // Taken from the panel's centre, the list reaches down to -120 - 260 = -380 and this button
    // covers -400 to -500, so a list more than 40 units taller would run into it.
    playRect->setAnchoredPosition({0, -450});
    play.label->fontSize = 34;
    play.label->bold = true;
    // The click holds a handle instead of the raw pointer, so a press after the controller is gone
    // does nothing.
    const eng::Handle<episodePOPUP_controller> owner(controller);
    play.button->onClick.add([owner] {
        if (episodePOPUP_controller* c = owner.get()) c->playBtnPress();
    });
    controller->playBTN = play.image;

    shapes::ButtonShape close = shapes::makeButton(panel, "Close", "×", kMuted);
    auto* closeRect = close.root->getComponent<eng::RectTransform>();
    // Anchor and pivot both sit in the top right corner, so the button keeps a margin of 16 to
    // both edges whatever size the panel has.
    closeRect->anchorMin = closeRect->anchorMax = {1, 1};
    closeRect->pivot = {1, 1};
    closeRect->sizeDelta = {72, 72};
    closeRect->setAnchoredPosition({-16, -16});
    close.label->fontSize = 44;
    const eng::Handle<popUP_setting> dialog(setting);
    close.button->onClick.add([dialog] {
        if (popUP_setting* s = dialog.get()) s->closePOPUP();
    });
    setting->close = close.root;

    // The finished pop-up is handed over hidden; whoever instantiates it has to activate it.
    root->setActive(false);
    return root;
}

// The heading is made first so that rows added later stack below it, 8 units apart.
Object* buildBlock(Object& parent) {
    Object* block = element(parent, episodePOPUP_manager::kBlockTemplate, {kRowWidth, 60});
    column(*block, 8);
    block->addComponent<episode_chapterBlock>();
    Object* heading = element(*block, "partName", {kRowWidth, 52});
    template_parts::text(*filling(*heading, "text"), "？？？", 28, eng::Alignment::MiddleLeft, kMist)->bold = true;
    return block;
}

Object* buildChapter(Object& parent) {
    Object* row = element(parent, episodePOPUP_manager::kChapterTemplate, {kRowWidth, kRowHeight});
    // The background has to catch touches, since it is the row's only picture and the button's
    // target graphic.
    eng::Image* bg = template_parts::image(*row, kClosed, Touches::Catch);
    auto* chapter = row->addComponent<episode_chapter>();
    chapter->bg = bg;
    auto* button = row->addComponent<eng::Button>();
    button->targetGraphic = bg;
    const eng::Handle<episode_chapter> owner(chapter);
    button->onClick.add([owner] {
        if (episode_chapter* c = owner.get()) c->onPress();
    });
    // The text box is 48 narrower than the row, 532 of 580, which leaves 24 units free on each
    // side.
    Object* name = element(*row, "chapterName", {kRowWidth - 48, kRowHeight});
    chapter->chapterName = template_parts::text(*name, "？？？", 30, eng::Alignment::MiddleLeft);
    return row;
}

}  // namespace

// The names registered here are the same constants that the builders give their root objects, so a
// renamed template stays consistent in both places.
void registerEpisodeTemplates(eng::Templates& templates) {
    templates.add(episodePOPUP_manager::kTemplate, buildPopUp);
    templates.add(episodePOPUP_manager::kBlockTemplate, buildBlock);
    templates.add(episodePOPUP_manager::kChapterTemplate, buildChapter);
}
