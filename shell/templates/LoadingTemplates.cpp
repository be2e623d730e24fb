/*
 * Builds the loading overlay and the fade image as separate root canvases, so each has its own
 * sorting order. The overlay's moving parts are driven by two looping clips that start on enable:
 * one turns the spinner, the other sends threshold events to the loading_text that owns the line
 * under the label. Both pictures behind those effects are computed pixel by pixel here. The
 * builders also hand the finished images to loading_obj and loading_text, which work on them
 * afterwards.
 */
#include "shell/templates/LoadingTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/Texture.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/fade_controller.h"
#include "shell/loading_obj.h"
#include "shell/loading_text.h"
#include "shell/templates/TemplateParts.h"

namespace {

constexpr float kPi = 3.14159265358979f;

using template_parts::element;
using template_parts::filling;
using template_parts::image;
using template_parts::putWhite;
using template_parts::Touches;

// A ring whose opacity grows around it, so that turning it reads as a spinner.
eng::TexturePtr makeSpinnerTexture() {
    constexpr int kSize = 96;
    constexpr float kOuter = 46, kInner = 36;
    auto t = std::make_shared<eng::Texture>(kSize, kSize, "loading_spinner");
    const float c = (kSize - 1) / 2.f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The centre lies between pixels, at 47.5, which keeps the ring symmetric. At r = 40
            // the edge factor is 1; at r = 45.5 the outer rim gives 0.5.
            const float dx = float(x) - c, dy = c - float(y);
            const float r = std::sqrt(dx * dx + dy * dy);
            // One pixel of soft edge on both rims.
            const float edge = std::min(std::clamp(kOuter - r, 0.f, 1.f), std::clamp(r - kInner, 0.f, 1.f));
            // atan2 yields -0.5 to 0.5 of a turn, and the negative half is moved up so that the
            // value runs from 0 to 1 once around. Straight towards the last row it is -0.25, hence
            // 0.75, and the opacity is 0.15 + 0.85 x 0.75, about 0.79.
            float turn = std::atan2(dy, dx) / (2 * kPi);
            if (turn < 0) turn += 1;
            putWhite(*t, x, y, edge * (0.15f + 0.85f * turn));
        }
    }
    return t;
}

// The source of the written-on line under the label: opaque on the left and
// fainter to the right, so that lowering the threshold draws it from left to
// right.
eng::TexturePtr makeWriteSourceTexture() {
    constexpr int kWidth = 160, kHeight = 6;
    auto t = std::make_shared<eng::Texture>(kWidth, kHeight, "loading_write_source");
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Falls evenly from 255/255 at x = 0 to 24/255 at x = 159. The right end stays above
            // zero, so every column has some opacity to compare with the threshold.
            const float alpha = (255.f - float(x) * (255.f - 24.f) / float(kWidth - 1)) / 255.f;
            putWhite(*t, x, y, alpha);
        }
    }
    return t;
}

eng::Object* rootCanvas(eng::Object& parent, const char* name, int order) {
    eng::Object* o = eng::Object::create(name, &parent);
    o->addComponent<eng::RectTransform>();
    o->addComponent<eng::Canvas>()->sortingOrder = order;
    return o;
}

eng::AnimationClip spinClip() {
    eng::AnimationClip clip;
    clip.name = "spin";
    clip.length = 1;
    clip.loop = true;
    // A full turn ends in the orientation it began with, so the loop shows no jump.
    clip.tracks.push_back({"", eng::AnimatedProperty::RotationZ, {{0, 0}, {1, -360}}, {}});
    return clip;
}

// Lowers the written text's threshold in steps, holds the full line briefly
// and starts again.
eng::AnimationClip writeClip() {
    eng::AnimationClip clip;
    clip.name = "write";
    clip.length = 1.4f;
    clip.loop = true;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        // Multiplying before the integer division makes the last step land exactly on 0: i = 1
        // gives 255 - 21 = 234, i = 12 gives 255 - 255 = 0. That last event comes at 0.96 s, which
        // leaves 0.44 s of the 1.4 s clip for the hold.
        const int threshold = 255 - i * 255 / kSteps;
        clip.events.push_back({float(i) * 0.08f, loading_text::kThresholdHandler, threshold});
    }
    return clip;
}

eng::Object* buildLoadingOverlay(eng::Object& parent) {
    eng::Object* root = rootCanvas(parent, kLoadingTemplate, kLoadingCanvasOrder);
    auto* obj = root->addComponent<loading_obj>();

    // The first child is the backdrop that loading_manager turns black on
    // request; clear, it still takes every touch while the overlay is up.
    image(*filling(*root, "black_block"), eng::Color::clear(), Touches::Catch);
    image(*filling(*root, "dim"), eng::Color(0, 0, 0, 0.6f), Touches::PassThrough);

    eng::Object* spinner = element(*root, "rotate_text", {120, 120}, {0, 70});
    eng::Image* ring = image(*spinner, eng::Color(1, 1, 1, 0.9f), Touches::PassThrough);
    ring->sprite = std::make_shared<eng::Sprite>("Loading_Circle", makeSpinnerTexture());
    auto* spin = spinner->addComponent<eng::FrameAnimation>();
    spin->addClip(spinClip());
    spin->defaultClip = "spin";
    spin->playOnEnable = true;
    obj->rotate_text = ring;

    // Shares the spinner's position but is its sibling, not its child, so it stays still inside
    // the turning ring.
    eng::Object* centre = element(*root, "horse", {28, 28}, {0, 70});
    eng::Image* disc = image(*centre, eng::Color(1, 1, 1, 0.9f), Touches::PassThrough);
    disc->sprite = std::make_shared<eng::Sprite>("Loading_horse", template_parts::disc(32, "loading_disc"));
    obj->horse = disc;

    eng::Object* label = element(*root, "loading_label", {480, 56}, {0, -30});
    auto* text = label->addComponent<eng::Text>();
    text->text = "載入中…";
    text->fontSize = 34;
    text->alignment = eng::Alignment::MiddleCenter;
    text->raycastTarget = false;

    eng::Object* line = element(*root, "text_write", {160, 6}, {0, -72});
    auto* raw = line->addComponent<eng::RawImage>();
    raw->raycastTarget = false;
    auto* write = line->addComponent<loading_text>();
    write->black = std::make_shared<eng::Texture>(1, 1, "loading_write_black");
    write->text = makeWriteSourceTexture();
    write->text_write = raw;
    // The animation sits on the same object as loading_text, whose handler name the clip's events
    // carry.
    auto* writer = line->addComponent<eng::FrameAnimation>();
    writer->addClip(writeClip());
    writer->defaultClip = "write";
    writer->playOnEnable = true;
    return root;
}

eng::Object* buildFadeImage(eng::Object& parent) {
    eng::Object* root = rootCanvas(parent, kFadeTemplate, kFadeCanvasOrder);
    eng::Object* fade = filling(*root, "fade");
    // Clear and open to touches from the start, so a freshly built fade image neither hides nor
    // blocks the pages beneath it.
    image(*fade, eng::Color::clear(), Touches::PassThrough);
    fade->addComponent<fade_controller>();
    return root;
}

}  // namespace

void registerLoadingTemplates(eng::Templates& templates) {
    templates.add(kLoadingTemplate, buildLoadingOverlay);
    templates.add(kFadeTemplate, buildFadeImage);
}
