/*
 * Builds the download page: a shade over the whole screen and a low panel with a caption, a
 * progress bar, two progress texts and a hint. The bar and both texts are handed to downLoad_Page,
 * which starts from an empty bar, "0/0" and "0%". The finished page is left inactive.
 */
#include "boot/templates/DownloadTemplates.h"

#include <string>

#include "boot/downLoad_Page.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using template_parts::element;
using template_parts::image;
using template_parts::Touches;

constexpr eng::Vec2 kFrameSize{640, 300};
// Low enough that the stock dialogs (the size prompt) leave it readable.
constexpr float kFrameY = -420;
constexpr eng::Vec2 kBarSize{560, 36};
constexpr eng::Color kBarFillColor = shapes::kButtonColor;
constexpr eng::Color kCaptionColor{0.72f, 0.75f, 0.82f, 1};

eng::Object* buildDownloadPage(eng::Object& parent) {
    eng::Object* root = eng::Object::create(downLoad_Page::kTemplate, &parent);
    root->addComponent<eng::RectTransform>();
    // The page has a canvas of its own because its sorting order places it between the title
    // screen and the dialogs.
    root->addComponent<eng::Canvas>()->sortingOrder = kDownloadPageCanvasOrder;
    auto* page = root->addComponent<downLoad_Page>();

    // The title screen stays visible behind, dimmed; its buttons take no
    // touches while the content is being brought in.
    eng::Object* shade = eng::Object::create("shade", root);
    shade->addComponent<eng::RectTransform>()->stretchToFill();
    image(*shade, shapes::kShadeColor, Touches::Catch);

    // The frame's centre at -420 and height of 300 make it span -570 to -270, which leaves 70
    // units above the bottom of the 1280-high reference screen.
    eng::Object* frame = element(*root, "frame", kFrameSize, {0, kFrameY});
    image(*frame, shapes::kPanelColor, Touches::PassThrough);
    template_parts::text(*element(*frame, "caption", {kFrameSize.x - 64, 56}, {0, 100}), "遊戲資源下載中", shapes::kTitleSize,
          eng::Alignment::MiddleCenter);

    eng::Object* track = element(*frame, "bar_back", kBarSize, {0, 16});
    image(*track, shapes::kBarColor, Touches::PassThrough);
    eng::Object* fill = element(*track, "bar", kBarSize, {0, 0});
    eng::Image* bar = image(*fill, kBarFillColor, Touches::PassThrough);
    // The fill has the full size of the track, and progress is shown through fillAmount from the
    // left edge, so updating it never needs a resize. At 0 nothing of it is drawn.
    bar->type = eng::ImageType::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillOrigin = eng::FillOrigin::Left;
    bar->fillAmount = 0;
    page->bar = bar;

    const float textY = -40;
    // Each text takes half of the bar's 560 units. Centred at -140 and 140, the boxes span -280 to
    // 0 and 0 to 280, so the outward-aligned texts line up with the bar's ends.
    const float half = kBarSize.x / 2;
    page->now_total = template_parts::text(*element(*frame, "now_total", {half, 44}, {-half / 2, textY}), "0/0", shapes::kTextSize,
                            eng::Alignment::MiddleLeft);
    page->percent = template_parts::text(*element(*frame, "percent", {half, 44}, {half / 2, textY}), "0%", shapes::kTextSize,
                          eng::Alignment::MiddleRight);
    template_parts::text(*element(*frame, "hint", {kFrameSize.x - 64, 40}, {0, -100}), "下載期間請保持網路連線", 24,
          eng::Alignment::MiddleCenter, kCaptionColor);

    // Shown by startDownload.
    root->setActive(false);
    return root;
}

}  // namespace

void registerDownloadTemplates(eng::Templates& templates) { templates.add(downLoad_Page::kTemplate, buildDownloadPage); }
