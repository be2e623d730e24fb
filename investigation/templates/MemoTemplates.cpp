/*
 * Builds the memo page and its entries as object trees in code and registers one builder for each
 * with the template store. buildNote makes the page and hands its note_Controller the list, the
 * scroll view, the close button and the blocker. buildItem makes one entry and hands its
 * note_itemController the picture, title and notes. Both builders wire taps through handles that
 * are looked up at the tap. Objects built later lie over earlier siblings, so the order of
 * building is also the order of drawing.
 */
#include "investigation/templates/MemoTemplates.h"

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
#include "investigation/note_Controller.h"
#include "investigation/note_itemController.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using eng::RectTransform;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kBackdrop{0.08f, 0.06f, 0.11f, 1};
constexpr eng::Color kEntry{0.17f, 0.13f, 0.21f, 1};
constexpr eng::Color kEntryHead{0.26f, 0.18f, 0.30f, 1};
constexpr eng::Color kRule{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kHeading{1, 0.86f, 0.93f, 1};
constexpr eng::Color kNotes{0.93f, 0.91f, 0.95f, 1};
constexpr eng::Color kClose{0.62f, 0.22f, 0.42f, 1};

constexpr float kHeadingY = 580;
// Measured from the screen's centre, the list spans 520 down to -440. The 90-high heading ends
// above it at 535, and the 88-high close control starts below it at -496.
constexpr float kViewY = 40;  // the 960-high list between the heading and the close control
constexpr float kCloseY = -540;
// Where the notes begin below the entry's top, and how far they are inset.
constexpr float kNotesTop = -96;
constexpr float kNotesWidth = 640;

// An element hanging from the top of its parent at y (<= 0).
Object* topHung(Object& parent, const char* name, eng::Vec2 size, float y) {
    Object* o = element(parent, name, size);
    auto* rt = o->getComponent<RectTransform>();
    // Anchor and pivot share the top centre, so a change of height moves only the lower edge. The
    // entries and the list content rely on this to grow downwards.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->setAnchoredPosition({0, y});
    return o;
}

Object* buildItem(Object& parent) {
    // The entry starts at the small height, which shows the head alone.
    Object* root = topHung(parent, note_Controller::kItemTemplate,
                           {note_itemController::kWidth, note_itemController::kSmallHeight}, 0);
    auto* item = root->addComponent<note_itemController>();
    item->root = root;
    eng::Image* back = template_parts::image(*root, kEntry, Touches::Catch);
    // Clips the children to the entry's current height. The notes begin 96 below the top, so they
    // stay hidden at the small height of 80 and appear when the entry is made taller.
    root->addComponent<eng::RectMask2D>();
    auto* tap = root->addComponent<eng::Button>();
    tap->targetGraphic = back;
    // The callback keeps a handle instead of the raw pointer, so a tap does nothing once the
    // handle no longer yields the item.
    const eng::Handle<note_itemController> target(item);
    tap->onClick.add([target] {
        if (note_itemController* i = target.get()) i->getTouch();
    });

    Object* head = topHung(*root, "head", {note_itemController::kWidth, note_itemController::kSmallHeight}, 0);
    // The head covers the entry's button at the small height, so it has to let touches through for
    // the tap to arrive.
    template_parts::image(*head, kEntryHead, Touches::PassThrough);
    // With a head of 80 the line hangs at -78 and fills the last two units of the head.
    Object* rule = topHung(*head, "rule", {note_itemController::kWidth, 2}, -(note_itemController::kSmallHeight - 2));
    template_parts::image(*rule, kRule.withAlpha(0.6f), Touches::PassThrough);

    // The picture spans -340 to -20 and the title 10 to 330, so the two stay apart inside the 720
    // width.
    auto* name = element(*head, "Name", {320, 64}, {-180, 0})->addComponent<eng::Image>();
    name->preserveAspect = true;
    name->raycastTarget = false;
    item->Name = name;
    item->Title = template_parts::text(*element(*head, "Title", {320, 64}, {170, 0}), "", 28,
                                       eng::Alignment::MiddleRight, kHeading);

    Object* notes = topHung(*root, "Content", {kNotesWidth, 40}, kNotesTop);
    eng::Text* content = template_parts::text(*notes, "", 28, eng::Alignment::UpperLeft, kNotes);
    content->lineSpacing = 1.25f;
    // The height follows the text, so the 40 given above is only a starting value. The width stays
    // fixed and decides where lines wrap.
    notes->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    item->Content = content;
    return root;
}

Object* buildNote(Object& parent) {
    Object* root = filling(parent, note_Controller::kTemplate);
    template_parts::image(*root, kBackdrop, Touches::Catch);
    auto* view = root->addComponent<note_Controller>();

    Object* total = filling(*root, "total_root");
    Object* heading = element(*total, "heading", {680, 90}, {0, kHeadingY});
    template_parts::text(*heading, "筆記", 44, eng::Alignment::MiddleCenter, kHeading)->bold = true;
    Object* headRule = element(*total, "headingRule", {720, 3}, {0, kHeadingY - 58});
    template_parts::image(*headRule, kRule, Touches::PassThrough);

    Object* list = element(*total, "noteView", {note_itemController::kWidth, note_Controller::kViewHeight}, {0, kViewY});
    // Invisible, but it gives the list a surface that takes drags in the gaps between entries.
    template_parts::image(*list, eng::Color::clear(), Touches::Catch);
    list->addComponent<eng::RectMask2D>();
    // Starts with no height. The column adds up its entries and the fitter applies the sum, which
    // in turn sets how far the list can scroll.
    Object* content = topHung(*list, "contentRoot", {note_itemController::kWidth, 0}, 0);
    auto* column = content->addComponent<eng::VerticalLayoutGroup>();
    column->childAlignment = eng::Alignment::UpperCenter;
    column->spacing = 4;
    content->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = list->addComponent<eng::ScrollRect>();
    scroll->content = content->getComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    view->contentRoot = content->getComponent<RectTransform>();
    view->scroll = scroll;

    eng::shapes::ButtonShape close = eng::shapes::makeButton(*total, note_Controller::kCloseControl, "返回", kClose);
    auto* closeRect = close.root->getComponent<RectTransform>();
    closeRect->sizeDelta = {320, 88};
    closeRect->setAnchoredPosition({0, kCloseY});
    close.label->fontSize = 34;
    const eng::Handle<note_Controller> target(view);
    close.button->onClick.add([target] {
        if (note_Controller* v = target.get()) v->closeNote();
    });
    view->closeBtn = close.button;

    // Built last so that it lies over the list and the close control. While active it swallows
    // every touch on the page; it starts inactive so that the page can be used.
    Object* block = filling(*root, "moveBlock");
    template_parts::image(*block, eng::Color::clear(), Touches::Catch);
    block->setActive(false);
    view->moveBlock = block;
    return root;
}

}  // namespace

void registerMemoTemplates(eng::Templates& templates) {
    templates.add(note_Controller::kTemplate, [](Object& parent) { return buildNote(parent); });
    templates.add(note_Controller::kItemTemplate, [](Object& parent) { return buildItem(parent); });
}
