/*
 * Dresses the overlay's pictures with sprites from the shared atlas when it is enabled, then turns
 * the loading manager's progress pair into a bar fill and a label every frame. Without an atlas
 * the pictures stay as they were placed.
 */
#include "shell/loading_text_manager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ShellHooks.h"
#include "shell/loading_manager.h"
#include "shell/loading_obj.h"

void loading_text_manager::remapReferences(const eng::CloneMap& map) {
    map.remap(text_Mask);
    map.remap(lip);
    map.remap(i_dot);
    for (auto& d : dot) map.remap(d);
    map.remap(load_bar);
    map.remap(load_text);
}

void loading_text_manager::onEnable() {
    eng::SpriteAtlasPtr atlas = ShellHooks::of(engine()).spriteAtlas(loading_obj::kAtlas);
    if (!atlas) return;
    loading_obj::takeSprite(*atlas, text_Mask, "loading_mask");
    loading_obj::takeSprite(*atlas, lip, "lip");
    loading_obj::takeSprite(*atlas, i_dot, "i_dot");
    for (const auto& d : dot) loading_obj::takeSprite(*atlas, d, "dot");
}

void loading_text_manager::update() {
    float fraction = 0;
    if (const loading_manager* m = loading_manager::instance()) {
        // Both at 0 (nothing set) counts as no progress, as does anything odd.
        if (m->total_load != 0) fraction = m->now_load / m->total_load;
        // NaN and infinity become 0 here, so the int conversion below works on a finite number.
        if (!std::isfinite(fraction) || fraction < 0) fraction = 0;
    }
    if (eng::Image* bar = load_bar.get()) bar->fillAmount = fraction < 1 ? fraction : 1;
    // The percentage is cut, not rounded: 0.999 gives 99%, and 100% shows only once the fraction
    // reaches 1.
    if (eng::Text* label = load_text.get())
        label->text = fraction >= 1 ? std::string("100%") : std::to_string(int(fraction * 100)) + "%";
}
