/*
 * Steps an image through a list or atlas of sprites on a clock that update advances; enabling
 * shows picture 0, a press stops the clock and a release moves on.
 */
#include "shell/widgets/img_Marquee.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "shell/FileManager.h"

void img_Marquee::onEnable() {
    if (useBundle) {
        if (!DL_img) DL_img = FileManager::LoadSpriteAtlas(kAtlas);
        show(DL_img ? DL_img->getSprite(std::string(kSpritePrefix) + "0") : nullptr);
    } else if (!imgs.empty()) {
        show(imgs[0]);
    } else {
        eng::log::error("若不使用bundle 請拖入圖檔");
    }
    index = 0;
}

void img_Marquee::update() {
    if (isTouch) return;
    if (time_count >= change_img_Time) {
        time_count = 0;
        nextImg();
    } else {
        // The frame that reaches the limit only adds time; the switch comes with the following
        // update.
        time_count += float(engine().time().deltaTime);
    }
}

void img_Marquee::touch() {
    isTouch = true;
    time_count = 0;
}

// touch() left the clock at 0, so the picture shown here gets a full interval.
void img_Marquee::unTouch() {
    nextImg();
    isTouch = false;
}

void img_Marquee::nextImg() {
    const int count = useBundle ? (DL_img ? int(DL_img->spriteCount()) : 0) : int(imgs.size());
    // Nothing to switch between: the show needs at least one picture.
    if (count == 0) return;
    // Wraps at the end: with count 3 the index runs 0, 1, 2, 0.
    index = index + 1 >= count ? 0 : index + 1;
    show(useBundle ? DL_img->getSprite(kSpritePrefix + std::to_string(index)) : imgs[size_t(index)]);
}

void img_Marquee::show(const eng::SpritePtr& sprite) {
    if (eng::Image* image = getComponent<eng::Image>()) image->sprite = sprite;
}
