/*
 * Sets the stage for tests of the settings dialogs: the dialog service, a sprite atlas built in
 * memory and, if wanted, the data folder of an earlier run. Each look of a switch button is one
 * flat colour in the atlas, so look() can tell which sprite a button wears by reading one pixel.
 * The constructor installs the asset lookup before a dialog can be opened. Tests then open a
 * dialog with sound() or autoTicket(), press with tap() and read volumes and preferences from the
 * engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Prefs.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/FileManager.h"
#include "shell/setting_autoTicket.h"
#include "shell/setting_popUp.h"
#include "tests/shell/DialogFixture.h"

namespace settings_test {

using dialog_test::Kind;
using dialog_test::Object;

// The atlas "button" with the four looks of a switch button, each its own colour.
inline constexpr eng::Color kValidOn{0.93f, 0.2f, 0.55f, 1};
// The four colours must stay further apart than the 0.01 per channel that the tests allow, or two
// looks could no longer be told apart.
inline constexpr eng::Color kValidOff{0.5f, 0.3f, 0.4f, 1};
inline constexpr eng::Color kInvalidOn{0.3f, 0.6f, 0.95f, 1};
inline constexpr eng::Color kInvalidOff{0.3f, 0.4f, 0.5f, 1};

// Built at the first call and shared by all later stages of the process, which is possible because
// the package is const.
inline std::shared_ptr<const eng::AssetPackage> buttonAtlas() {
    static const std::shared_ptr<const eng::AssetPackage> package = [] {
        eng::Texture t(64, 16);
        // The order must match the sprite rectangles below: x / 16 picks the colour, so columns 0
        // to 15 get the first one and columns 48 to 63 the fourth.
        const eng::Color looks[] = {kValidOn, kValidOff, kInvalidOn, kInvalidOff};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) t.setPixel(x, y, looks[x / 16]);
        shell_test::PackageBuilder b("spriteatlas");
        // Evaluated once with the package, so a failure is reported only in the test that builds
        // the first stage.
        EXPECT_TRUE(b.writer().addSpriteAtlas("button", eng::encodePng(t),
                                              {{"button_story_setting_valid_on", 0, 0, 16, 16},
                                               {"button_story_setting_valid_off", 16, 0, 16, 16},
                                               {"button_story_setting_invalid_on", 32, 0, 16, 16},
                                               {"button_story_setting_invalid_off", 48, 0, 16, 16}}));
        return b.open();
    }();
    return package;
}

// The dialog service with its templates and the button atlas; `seed`, when
// given, is the data folder of an earlier run on the same device.
struct SettingsStage : dialog_test::DialogStage {
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();

    explicit SettingsStage(const std::filesystem::path* seed = nullptr) {
        if (seed) {
            // findService only looks and does not create the service. The seed must be in place
            // before the preferences are first read, or their values would come from an empty
            // folder.
            EXPECT_EQ(engine().findService<eng::Prefs>(), nullptr) << "the preferences were read before the seed";
            // Files of the same name may already be in the new folder; without overwrite_existing
            // the copy would throw on them.
            std::filesystem::copy(*seed, engine().dataDir(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        lookup->packages["spriteatlas"] = buttonAtlas();
        FileManager::SetAssetLookup(lookup);
    }

    eng::Prefs& prefs() { return engine().service<eng::Prefs>(); }
    float volume(eng::AudioChannel c) { return engine().service<eng::AudioSystem>().channelVolume(c); }
    // Opens the dialog on every call, so a test keeps the returned reference and calls again only
    // to reopen. The reference is good for as long as that dialog exists.
    setting_popUp& sound() {
        service().show_setting_PopUp();
        return *dialog(Kind::setting_PopUp)->getComponent<setting_popUp>();
    }
    setting_autoTicket& autoTicket() {
        service().show_autoTicketSetting_popUp();
        return *dialog(Kind::autoTicketSetting_popUp)->getComponent<setting_autoTicket>();
    }
    // Taps a visible button of a dialog by name; false when it cannot be pressed.
    bool tap(Kind kind, const std::string& name) {
        // A missing button is reported here but does not end the test: the function goes on and
        // returns false. A button that is there but not interactable also gives false, without a
        // report.
        Object* b = part(kind, name);
        EXPECT_TRUE(b) << "no visible " << name;
        return b && b->getComponent<eng::Button>()->click();
    }
    // Falls back to the image's tint when there is no sprite or texture. Otherwise it reads one
    // pixel inside the sprite's corner: for the sprite at x = 32 that is column 33, and 33 / 16 =
    // 2 gives kInvalidOn. The rows of the atlas are alike, so the direction of y does not matter.
    static eng::Color look(const eng::Handle<eng::Button>& b) {
        auto* image = b->object().getComponent<eng::Image>();
        if (!image->sprite || !image->sprite->texture) return image->color;
        const eng::Rect r = image->sprite->pixelRect();
        return image->sprite->texture->pixel(int(r.x) + 1, int(r.y) + 1);
    }
};

}  // namespace settings_test
