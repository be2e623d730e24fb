/*
 * Drives the sound and vibration dialog from the local preferences, which hold the lasting state;
 * setting and settingInt are the working copy while the dialog is shown. Opening fills that copy
 * from the preferences, and a press changes it. From there showSwitch updates the buttons, while
 * applySwitch and applyLevel set the volumes and write the preferences back. ApplyStoredSound sets
 * the volumes straight from the preferences, without a dialog.
 */
#include "shell/setting_popUp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/popUP_setting.h"

namespace {

constexpr eng::Color kChosenTint{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kOtherTint{0.34f, 0.36f, 0.42f, 1};

// Indexed by kVibration, kMusic and kSound, so the order has to follow those constants; a swap
// would store one switch under another's key.
const char* const kKeys[] = {setting_popUp::kShakeKey, setting_popUp::kMusicKey, setting_popUp::kSoundKey};

eng::Prefs& prefs(eng::Engine& e) { return e.service<eng::Prefs>(); }

void showButton(eng::Button* button, const eng::SpriteAtlasPtr& atlas, const char* sprite, bool chosen) {
    if (!button) return;
    button->interactable = !chosen;
    auto* image = button->object().getComponent<eng::Image>();
    if (!image) return;
    image->sprite = atlas ? FileManager::LoadAtlasSprite(atlas, sprite) : nullptr;
    // A picture keeps its own colours under white; the two tints tell the options apart only when
    // there is no sprite.
    image->color = image->sprite ? eng::Color::white() : (chosen ? kChosenTint : kOtherTint);
}

}  // namespace

// Level 7 with the switch on gives 7 / 10 = 0.7, and an out-of-range 14 is clamped to 10 and gives
// 1. The float casts keep the division from truncating.
float setting_popUp::MusicVolume(bool musicOn, int level) {
    return musicOn ? float(std::clamp(level, 0, kMaxLevel)) / float(kMaxLevel) : 0.f;
}

// A switch never stored counts as on and a missing level as 10. onEnable uses the same defaults,
// and the two have to stay alike.
void setting_popUp::ApplyStoredSound(eng::Engine& engine) {
    const eng::Prefs& p = prefs(engine);
    AudioManager::SetBGMVolume(MusicVolume(p.getInt(kMusicKey, 1) == 1, p.getInt(kLevelKey, kMaxLevel)));
    const float sound = p.getInt(kSoundKey, 1) == 1 ? kFullVolume : 0.f;
    AudioManager::SetSEVolume(sound);
    AudioManager::SetVoiceVolume(sound);
}

void setting_popUp::ShowSwitchPair(eng::Button* onButton, eng::Button* offButton, bool on,
                                   const eng::SpriteAtlasPtr& atlas) {
    showButton(onButton, atlas, on ? "button_story_setting_valid_on" : "button_story_setting_valid_off", on);
    showButton(offButton, atlas, on ? "button_story_setting_invalid_off" : "button_story_setting_invalid_on", !on);
}

void setting_popUp::onEnable() {
    // Loaded before the first showSwitch, which takes its pictures from button_img.
    button_img = FileManager::LoadSpriteAtlas(kButtonAtlas);
    const eng::Prefs& p = prefs(engine());
    for (int i = 0; i < 3; ++i) setting[size_t(i)] = p.getInt(kKeys[i], 1) == 1;
    if (!settingInt.empty()) settingInt[0] = std::clamp(p.getInt(kLevelKey, kMaxLevel), 0, kMaxLevel);
    showSwitch(kVibration);
    applySwitch(kVibration);
    showSwitch(kSound);
    applySwitch(kSound);
    // The music switch is shown as stored; the level applies the music's
    // volume with it, so opening does not turn a silenced music back on.
    showSwitch(kMusic);
    applyLevel(level());
    if (AndroidBackManager* stack = AndroidBackManager::instance()) {
        const popUP_setting* dialog = getComponent<popUP_setting>();
        stack->Push_withGameObj(&object(), dialog ? dialog->close.get() : nullptr, nullptr, nullptr);
    }
}

void setting_popUp::setting_press(int index) {
    if (index < 0 || index >= 3) {
        eng::log::warn("setting dialog: no switch ", index);
        return;
    }
    AudioManager::PlaySE_FromResources("se_01");
    setting[size_t(index)] = !setting[size_t(index)];
    showSwitch(index);
    applySwitch(index);
}

void setting_popUp::setting_press_bgm(int value) {
    AudioManager::PlaySE_FromResources("se_01");
    applyLevel(std::clamp(value, 0, kMaxLevel));
}

void setting_popUp::showSwitch(int index) {
    // Music, index 1, has its buttons at 2 and 3. A list that is too short gives null, which
    // showButton skips.
    const size_t on = size_t(2 * index), off = on + 1;
    eng::Button* onButton = on < btns.size() ? btns[on].get() : nullptr;
    eng::Button* offButton = off < btns.size() ? btns[off].get() : nullptr;
    ShowSwitchPair(onButton, offButton, setting[size_t(index)], button_img);
}

void setting_popUp::applySwitch(int index) {
    const bool on = setting[size_t(index)];
    switch (index) {
        // Vibration has no volume to set; only its preference is written below.
        case kVibration:
            break;
        case kMusic:
            AudioManager::SetBGMVolume(MusicVolume(on, level()));
            break;
        case kSound:
            AudioManager::SetSEVolume(on ? kFullVolume : 0.f);
            AudioManager::SetVoiceVolume(on ? kFullVolume : 0.f);
            break;
    }
    prefs(engine()).setInt(kKeys[index], on ? 1 : 0);
}

void setting_popUp::applyLevel(int value) {
    for (size_t i = 0; i < BGMbtns.size(); ++i) {
        eng::Button* b = BGMbtns[i].get();
        auto* image = b ? b->object().getComponent<eng::Image>() : nullptr;
        // Level 3 lights buttons 0 to 3, so button 0 stays lit even at level 0.
        if (image) image->color = int(i) <= value ? eng::Color::white() : color_clear;
    }
    if (!settingInt.empty()) settingInt[0] = value;
    // With the music off this stays 0 whatever the level; the level is stored all the same and
    // counts once the switch goes on.
    AudioManager::SetBGMVolume(MusicVolume(setting[kMusic], value));
    prefs(engine()).setInt(kLevelKey, value);
}

void setting_popUp::remapReferences(const eng::CloneMap& map) {
    // The handles were filled on the template, so a copy has to be pointed at its own buttons.
    for (auto& b : btns) map.remap(b);
    for (auto& b : BGMbtns) map.remap(b);
}
