/*
 * Taps the sound dialog into a known state without a window, reads the rendered frame back and
 * checks the pixel at the tap point of each option against its colour.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "tests/shell/SettingsDialogFixture.h"
#include "tests/support/Screenshot.h"

using settings_test::SettingsStage;
using testing_support::near;
using testing_support::pixelAt;
using testing_support::rgbOf;

// The sound dialog with the music switched off at level 6: each pair shows
// its chosen option lit, the level row lit up to 6.
TEST(SettingsScreenshot, TheSoundDialogWithTheMusicOff) {
    SettingsStage s;
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    ASSERT_TRUE(renderer.isOpen());
    s.sound();
    ASSERT_TRUE(s.tap(settings_test::Kind::setting_PopUp, "bgm_6"));
    ASSERT_TRUE(s.tap(settings_test::Kind::setting_PopUp, "bgm_off"));
    s.step(12);

    const eng::Texture frame = testing_support::readScreenshot(renderer, "settings_dialog");
    EXPECT_EQ(frame.width, 720);
    auto at = [&](const char* name) { return pixelAt(frame, eng::tapPoint(*s.part(settings_test::Kind::setting_PopUp, name))); };
    EXPECT_TRUE(near(at("shake_on"), rgbOf(settings_test::kValidOn), 8));
    EXPECT_TRUE(near(at("shake_off"), rgbOf(settings_test::kInvalidOff), 8));
    // With the music off, the lit colour moves to the off option, the reverse of the untouched
    // shake pair.
    EXPECT_TRUE(near(at("bgm_on"), rgbOf(settings_test::kValidOff), 8));
    EXPECT_TRUE(near(at("bgm_off"), rgbOf(settings_test::kInvalidOn), 8));
    // The bounds 700 and 300 stand far apart, so only brightness counts here and no exact colour.
    EXPECT_GT(at("bgm_6").sum(), 700) << "lit";
    EXPECT_LT(at("bgm_7").sum(), 300) << "unlit";
}
