#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

// Small steps that the pages of the home, mini-game, card and love-route
// layers share: pages and pop-ups kept as single instances under the dialog
// service's normal layer, shown on top of their siblings and hidden again.
namespace home_pages {

// A new copy of the template under the dialog service's normal layer,
// hidden; nullptr (with the asset access's log line) when it is missing.
eng::Object* makeHiddenOnDialogLayer(const char* templateName);
// Last among its siblings, so it draws above them, and shown.
void showOnTop(eng::Object& o);
// Ends the loading overlay when there is one.
void endOverlay();

// The kept instance of T, made by makeHiddenOnDialogLayer on first use and
// registered with the running engine; nullptr when it cannot be made.
template <class T>
T* keptOnDialogLayer(const char* templateName) {
    eng::Engine& engine = eng::Engine::current();
    if (T* kept = engine.manager<T>()) return kept;
    eng::Object* made = makeHiddenOnDialogLayer(templateName);
    if (!made) return nullptr;
    T* component = made->getComponent<T>();
    if (!component) {
        eng::log::error(templateName, ": the template has no component of the kind asked for");
        made->destroy();
        return nullptr;
    }
    engine.setManager<T>(component);
    return component;
}

}  // namespace home_pages
