/*
 * Sends each footer press to the action a page stored for that button or, when there is none, to a
 * default that goes through the home navigation role or the page manager. The actions sit in
 * btnsCall, one slot per button: SetCall fills a slot, press chooses between slot and default, and
 * onEnable empties them all. An action therefore has to be set after the footer was enabled, or it
 * is lost.
 */
#include "shell/foot_controller.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "server/ServerResCache.h"
#include "shell/PageManager.h"
#include "shell/roles/HomeNavigation.h"

namespace {

// The home page's navigation, when it is installed.
template <class Go>
void home(Go go) {
    // Looked up on every call, so a press with no navigation installed ends in a warning instead
    // of a null dereference.
    if (HomeNavigation* navigation = eng::role<HomeNavigation>())
        go(*navigation);
    else
        eng::log::warn("footer: no home page navigation is installed");
}

}  // namespace

bool foot_controller::validIndex(int index) { return index >= 0 && index < kButtonCount; }

void foot_controller::SetCall(int index, std::function<void()> call) {
    if (!validIndex(index)) {
        eng::log::error("footer: no button ", index);
        return;
    }
    // An empty function clears the slot, and the button returns to its default.
    btnsCall[size_t(index)] = std::move(call);
}

// The range test comes first, so an index such as 5 gives false without touching the array.
bool foot_controller::HaveCall(int index) const { return validIndex(index) && bool(btnsCall[size_t(index)]); }

void foot_controller::InvokeCall(int index) {
    if (!HaveCall(index)) return;
    // A copy: the action may set a new one for its own button while it runs.
    const std::function<void()> call = btnsCall[size_t(index)];
    call();
}

void foot_controller::press(int index, const std::function<void()>& byDefault) {
    if (HaveCall(index)) {
        InvokeCall(index);
    } else {
        byDefault();
    }
}

void foot_controller::GoMyPage() {
    press(kMyPage, [] { home([](HomeNavigation& h) { h.goMyPage(); }); });
}

void foot_controller::GoStoryMap() {
    press(kStoryMap, [] { home([](HomeNavigation& h) { h.goStoryMap(); }); });
}

void foot_controller::GoAppealTime() {
    press(kAppealTime, [] { home([](HomeNavigation& h) { h.goAppealTime(); }); });
}

void foot_controller::GoZukan() {
    press(kZukan, [] { PageManager::instance()->OpenZukan(); });
}

void foot_controller::GoHelp() {
    press(kHelp, [] { PageManager::instance()->OpenHelp(); });
}

void foot_controller::onEnable() {
    // Until the data is cached the button keeps the state it had.
    if (const auto& motedo = ServerResCache::MotedoData()) {
        eng::Object* button = appealtime_btn.get();
        if (auto* b = button ? button->getComponent<eng::Button>() : nullptr) b->interactable = motedo->motedo > 0;
    }
    for (auto& call : btnsCall) call = nullptr;
}

// btnsCall needs no entry here, since a copy starts without actions.
void foot_controller::remapReferences(const eng::CloneMap& map) {
    map.remap(appealtime_btn);
    map.remap(bg);
    for (auto& image : btnsImage) map.remap(image);
}
