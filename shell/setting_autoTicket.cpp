/*
 * Keeps the automatic-ticket switch in step between its two buttons and the stored preference.
 * Turning it on asks through a dialog first, turning it off acts at once, and both end in
 * setting_press, which flips setting[0] and has showAndStore draw and save it.
 */
#include "shell/setting_autoTicket.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"
#include "shell/setting_popUp.h"

void setting_autoTicket::onEnable() {
    button_img = FileManager::LoadSpriteAtlas(setting_popUp::kButtonAtlas);
    // A missing key reads as 0, and a value other than 1 counts as off.
    setting[0] = engine().service<eng::Prefs>().getInt(kAutoTicketKey, 0) == 1;
    showAndStore();
}

void setting_autoTicket::ask_autoTicket(bool isOn) {
    if (!isOn) {
        setting_press(0);
        return;
    }
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    // The dialog may outlive this component, so its callback goes through a handle.
    const eng::Handle<setting_autoTicket> self(this);
    dialogs->show_autoTicketAsk_popUp(
        [self](eng::Object*) {
            if (setting_autoTicket* s = self.get()) s->setting_press(0);
        },
        {});
}

void setting_autoTicket::setting_press(int index) {
    if (index != 0) {
        eng::log::warn("automatic-ticket dialog: no switch ", index);
        return;
    }
    setting[0] = !setting[0];
    showAndStore();
}

void setting_autoTicket::showAndStore() {
    // The first button is the on side, the second the off side; a short list gives null.
    eng::Button* on = !btns.empty() ? btns[0].get() : nullptr;
    eng::Button* off = btns.size() > 1 ? btns[1].get() : nullptr;
    setting_popUp::ShowSwitchPair(on, off, setting[0], button_img);
    engine().service<eng::Prefs>().setInt(kAutoTicketKey, setting[0] ? 1 : 0);
    if (!setting[0]) AudioManager::PlaySE_FromResources("se_01");
}

void setting_autoTicket::remapReferences(const eng::CloneMap& map) {
    for (auto& b : btns) map.remap(b);
}
