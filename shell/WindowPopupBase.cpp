/*
 * Gives windows one shared way to open and close: Show and Close toggle the object and the
 * service's isPOPing mark together, and the back key and the cancel button meet in BtnClose.
 */
#include "shell/WindowPopupBase.h"

#include "engine/core/Object.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"

void WindowPopupBase::Show() {
    eng::Object& self = object();
    self.setActive(true);
    self.setAsLastSibling();
    if (popUP_manager* service = popUP_manager::GetInstance()) service->isPOPing = true;
    if (buttonEffect* effect = root.get()) effect->popUp(buttonEffect::kDialogPopSpeed);
    if (AndroidBackManager* stack = AndroidBackManager::instance()) {
        eng::Handle<WindowPopupBase> window(this);
        // The entry holds a handle, not a bare `this`, because it may outlive the window; a window
        // that is gone makes the back key do nothing here.
        stack->Push_withCall(&self, [window] {
            if (WindowPopupBase* w = window.get()) w->BtnClose();
        });
    }
}

bool WindowPopupBase::isActive() const { return object().activeSelf(); }

void WindowPopupBase::Close() {
    // Without this check, closing a hidden window would clear the mark while another dialog is
    // open.
    if (!object().activeSelf()) return;
    object().setActive(false);
    if (popUP_manager* service = popUP_manager::instance()) service->isPOPing = false;
}

void WindowPopupBase::BtnClose() {
    BtnSE_Cancel();
    Close();
}

void WindowPopupBase::BtnSE_OK() { AudioManager::PlaySE_FromResources("se_01"); }

void WindowPopupBase::BtnSE_Cancel() { AudioManager::PlaySE_FromResources("se_02"); }

void WindowPopupBase::remapReferences(const eng::CloneMap& map) { map.remap(root); }
