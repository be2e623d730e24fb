/*
 * Makes template copies that stay hidden until showOnTop raises and shows them, and ends the
 * loading overlay for pages that opened behind it.
 */
#include "home/KeptPages.h"

#include "engine/core/Templates.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace home_pages {

eng::Object* makeHiddenOnDialogLayer(const char* templateName) {
    eng::TemplateAssetPtr made = FileManager::LoadPrefab(templateName);
    if (!made) return nullptr;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    // Without a dialog service the copy is instantiated with a null parent.
    eng::Object* o = made->instantiate(dialogs ? dialogs->Canvas_root.get() : nullptr);
    if (o) o->setActive(false);
    return o;
}

void showOnTop(eng::Object& o) {
    o.setAsLastSibling();
    o.setActive(true);
}

void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

}  // namespace home_pages
