#include "shell/widgets/ImageChanger.h"

#include "engine/core/Object.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

void ImageChanger::ChangeSprite(int index) {
    // The index comes from server data (ranks, event kinds), so it is checked here.
    if (index < 0 || size_t(index) >= sprites.size()) {
        eng::log::error("ImageChanger ", objectName(), ": no picture ", index, " of ", sprites.size());
        return;
    }
    eng::Image* image = imageObj.get();
    if (!image) image = getComponent<eng::Image>();
    if (image) image->sprite = sprites[size_t(index)];
}

void ImageChanger::remapReferences(const eng::CloneMap& map) { map.remap(imageObj); }
