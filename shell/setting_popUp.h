#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {
class Button;
class Engine;
}  // namespace eng

// The sound and vibration dialog: a vibration switch, a music switch, a
// sound switch (interface sounds and voices together) and a music level of
// 0 to 10, kept in the local preferences. It reads them anew every time it
// is shown.
//
// The music switch and the level decide the music's volume together: the
// level's share when the switch is on, silence when it is off, applied at
// start, on opening and on every change, so what the dialog shows is what
// plays.
class setting_popUp final : public eng::Component {
public:
    ENG_COMPONENT(setting_popUp)

    static constexpr const char* kShakeKey = "shakeOn";
    static constexpr const char* kMusicKey = "bgm_on";
    static constexpr const char* kSoundKey = "se_on";
    static constexpr const char* kLevelKey = "bgm_new";
    static constexpr int kVibration = 0;
    static constexpr int kMusic = 1;
    static constexpr int kSound = 2;
    static constexpr int kMaxLevel = 10;
    // The volume factor of a channel switched on: full volume.
    static constexpr float kFullVolume = 100.0f;
    static constexpr const char* kButtonAtlas = "button";

    // The three switches: vibration, music, sound.
    std::array<bool, 3> setting{};
    // Index 0 the music level; may be empty.
    std::vector<int> settingInt{0};
    // Set on the template: the "on" button of switch i at 2i, its "off" button at 2i + 1.
    std::vector<eng::Handle<eng::Button>> btns;
    // Set on the template: the level buttons, index 0 upward.
    std::vector<eng::Handle<eng::Button>> BGMbtns;
    eng::SpriteAtlasPtr button_img;
    // An unlit level button.
    eng::Color color_clear{0, 0, 0, 0.01f};

    // A switch button: the confirm sound, the switch flipped, shown and applied.
    void setting_press(int index);
    // A level button: the confirm sound, the level applied.
    void setting_press_bgm(int value);

    // The music's, the interface sounds' and the voices' volumes from the
    // stored preferences; the first scene runs it at every start.
    static void ApplyStoredSound(eng::Engine& engine);
    // The music's volume factor for a switch and a level.
    static float MusicVolume(bool musicOn, int level);

    // Shows an on/off pair: the chosen option shows its "_on" picture and
    // cannot be pressed again. Without the pictures the pair is tinted to show it.
    static void ShowSwitchPair(eng::Button* onButton, eng::Button* offButton, bool on, const eng::SpriteAtlasPtr& atlas);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    // Each time it is shown: the preferences read, shown and applied without a sound.
    void onEnable() override;

private:
    void showSwitch(int index);
    void applySwitch(int index);
    void applyLevel(int level);
    int level() const { return settingInt.empty() ? kMaxLevel : settingInt[0]; }
};
