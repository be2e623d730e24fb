/*
 * Builds the film player object: a black backdrop, the film's image and an invisible full-screen
 * skip button, the last two handed to video_controller. The object is left inactive.
 */
#include "boot/templates/VideoTemplates.h"

#include "boot/video_controller.h"
#include "boot/video_manager.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "shell/templates/TemplateParts.h"

namespace {

using template_parts::filling;
using template_parts::image;
using template_parts::Touches;

eng::Object* buildVideoPlayer(eng::Object& parent) {
    eng::Object* root = eng::Object::create(video_manager::kPlayerTemplate, &parent);
    root->addComponent<eng::RectTransform>();
    root->addComponent<eng::Canvas>()->sortingOrder = kVideoCanvasOrder;
    auto* controller = root->addComponent<video_controller>();

    image(*filling(*root, "black"), eng::Color::black(), Touches::Catch);

    eng::Object* film = template_parts::element(*root, "film", {720, 1280});
    auto* raw = film->addComponent<eng::RawImage>();
    raw->raycastTarget = false;
    // Without a texture the image would show as a plain rectangle in its colour, so it stays
    // transparent until there is a picture.
    raw->color = eng::Color::clear();
    controller->screen = raw;

    eng::Object* skip = filling(*root, "block_btn");
    // The image is invisible but still catches touches, which gives the button its full-screen
    // press area. The button stays disabled until the controller has a film playing.
    image(*skip, eng::Color::clear(), Touches::Catch);
    auto* button = skip->addComponent<eng::Button>();
    button->interactable = false;
    controller->block_btn = button;

    // Shown by the first film.
    root->setActive(false);
    return root;
}

}  // namespace

void registerVideoTemplates(eng::Templates& templates) { templates.add(video_manager::kPlayerTemplate, buildVideoPlayer); }
