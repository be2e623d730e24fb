/*
 * Replaces two template pictures with atlas sprites at every enable, fetching the atlas through
 * the shell hooks.
 */
#include "shell/loading_obj.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "shell/ShellHooks.h"

void loading_obj::takeSprite(const eng::SpriteAtlas& atlas, const eng::Handle<eng::Image>& target, const char* name) {
    eng::Image* image = target.get();
    // An unset image is passed over silently; only a missing sprite is logged.
    if (!image) return;
    if (eng::SpritePtr sprite = atlas.getSprite(name))
        image->sprite = sprite;
    else
        eng::log::warn("sprite atlas ", atlas.name(), " has no sprite ", name);
}

void loading_obj::onEnable() {
    eng::SpriteAtlasPtr atlas = ShellHooks::of(engine()).spriteAtlas(kAtlas);
    // The next enable asks again.
    if (!atlas) return;
    takeSprite(*atlas, rotate_text, "Loading_Circle");
    takeSprite(*atlas, horse, "Loading_horse");
}
