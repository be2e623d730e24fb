/*
 * Sets the object's height from a text's height plus fixed padding on each update; if either
 * rectangle is absent, nothing changes.
 */
#include "shell/widgets/ImageSizeByTextSize.h"

#include "engine/core/Object.h"
#include "engine//ui/RectTransform.h"

void ImageSizeByTextSize::update() {
    eng::RectTransform* own = getComponent<eng::RectTransform>();
    const eng::RectTransform* text = textTransform.get();
    if (!own || !text) return;
    own->setSize({own->size().x, text->size().y + kPadding});
}

void ImageSizeByTextSize::remapReferences(const eng::CloneMap& map) { map.remap(textTransform); }
