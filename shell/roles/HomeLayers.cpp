/*
 * Looks up the installed home layers anew on each call and answers nullptr without them.
 */
#include "shell/roles/HomeLayers.h"

#include "engine/core/Roles.h"

eng::Object* HomeLayers::Mid() {
    HomeLayers* layers = eng::role<HomeLayers>();
    return layers ? layers->midLayer() : nullptr;
}

eng::Object* HomeLayers::Back() {
    HomeLayers* layers = eng::role<HomeLayers>();
    return layers ? layers->backLayer() : nullptr;
}
