/*
 * Drives the sound dialog and the automatic ticket dialog by tapping named buttons, then checks
 * the results that have to agree: the look of the buttons, the channel volumes, the stored
 * preferences and the sounds played. Reading s.sounds() also empties it, so a bare call drops what
 * was played so far and the next reading covers only what follows. Preferences are read with -1 as
 * the default, which keeps a missing key apart from a stored 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/SettingsDialogFixture.h"
#include "tests/support/Harness.h"

using eng::AudioChannel;
using settings_test::SettingsStage;
using Kind = popUP_manager::popUpType;

namespace {

// The tolerance is wider than one step of an 8-bit channel, about 0.004, so a colour that went
// through the PNG still matches: 0.93 comes back as 237/255, about 0.929. Alpha is not compared.
bool near(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

// The pair of switch i: the chosen option shows its "_on" look and cannot be pressed.
void expectSwitch(const std::vector<eng::Handle<eng::Button>>& btns, int i, bool on) {
    // Buttons are stored in pairs, "on" first: switch 1 has indices 2 and 3. The first of a pair
    // wears the valid sprites and the second the invalid ones, so a switch that is off shows
    // kValidOff next to kInvalidOn.
    const auto& onButton = btns[size_t(2 * i)];
    const auto& offButton = btns[size_t(2 * i + 1)];
    EXPECT_EQ(onButton->interactable, !on);
    EXPECT_EQ(offButton->interactable, on);
    EXPECT_TRUE(near(SettingsStage::look(onButton), on ? settings_test::kValidOn : settings_test::kValidOff));
    EXPECT_TRUE(near(SettingsStage::look(offButton), on ? settings_test::kInvalidOff : settings_test::kInvalidOn));
}

int litLevels(const setting_popUp& d) {
    int lit = 0;
    // Adds 1 for each button whose tint is exactly white; there is no tolerance, so a nearly white
    // tint counts as unlit.
    for (const auto& b : d.BGMbtns) lit += b->object().getComponent<eng::Image>()->color == eng::Color::white();
    return lit;
}

}  // namespace

TEST(SettingsDialog, AFreshInstallationOpensWithEverythingOnAndStoresItWithoutASound) {
    SettingsStage s;
    // Has to come before the dialog is opened, because opening it stores the defaults.
    EXPECT_FALSE(s.prefs().hasKey("shakeOn")) << "the story does not vibrate before the dialog was opened";
    setting_popUp& d = s.sound();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectSwitch(d.btns, i, true);
    }
    // There are eleven buttons, for the levels 0 to 10, and at the default level of 10 all of them
    // are lit.
    EXPECT_EQ(litLevels(d), 11);
    EXPECT_EQ(s.prefs().getInt("shakeOn", -1), 1);
    EXPECT_EQ(s.prefs().getInt("se_on", -1), 1);
    EXPECT_EQ(s.prefs().getInt("bgm_new", -1), 10);
    EXPECT_EQ(s.sounds(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 1);
}

TEST(SettingsDialog, ALevelButtonLightsTheLevelsUpToItAndSetsTheMusic) {
    struct Case {
        int level;
        int lit;
        float music;
    };
    // Level 0 has a button of its own, so level n lights n + 1 buttons and gives a volume of n /
    // 10: level 3 lights 4 and plays at 0.3. The case of level 10 presses the level a fresh
    // installation already has.
    const Case cases[] = {{3, 4, 0.3f}, {0, 1, 0.0f}, {10, 11, 1.0f}, {7, 8, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SettingsStage s;
        setting_popUp& d = s.sound();
        // Drops whatever opening the dialog played, so the check at the end sees the tap alone.
        s.sounds();
        ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_" + std::to_string(c.level)));
        EXPECT_EQ(litLevels(d), c.lit);
        // The buttons above the level must have the dialog's clear colour; merely not being white
        // is not enough.
        for (size_t i = size_t(c.lit); i < d.BGMbtns.size(); ++i)
            EXPECT_EQ(d.BGMbtns[i]->object().getComponent<eng::Image>()->color, d.color_clear);
        EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), c.music);
        EXPECT_EQ(s.prefs().getInt("bgm_new", -1), c.level);
        EXPECT_EQ(s.sounds(), std::vector<std::string>{"se_01"});
    }
}

TEST(SettingsDialog, TheMusicSwitchAndTheLevelAgreeAtEveryStep) {
    SettingsStage s;
    setting_popUp& d = s.sound();
    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_4"));
    // Switching off silences the channel and stores bgm_on as 0, apart from the level, which has
    // its own key bgm_new.
    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_off"));
    expectSwitch(d.btns, setting_popUp::kMusic, false);
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 0);
    EXPECT_EQ(s.prefs().getInt("bgm_on", -1), 0);

    // A level chosen while the music is off is kept for later; it stays silent.
    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_6"));
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 0);
    EXPECT_EQ(s.prefs().getInt("bgm_new", -1), 6);

    // Reopened: still off, and shown off.
    s.service().pop_close();
    // Takes a new reference, since the dialog was closed in between and the earlier one may no
    // longer be valid. Reopening must show the stored state and must not start the music.
    setting_popUp& again = s.sound();
    expectSwitch(again.btns, setting_popUp::kMusic, false);
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 0);

    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_on"));
    // 6 / 10, the level chosen while the music was off, and not the 4 from before it was switched
    // off.
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 0.6f) << "on again at the kept level";
    EXPECT_FALSE(s.tap(Kind::setting_PopUp, "bgm_on")) << "the chosen option cannot be pressed again";
}

TEST(SettingsDialog, TheSoundSwitchSilencesInterfaceSoundsAndVoicesButNotTheMusic) {
    SettingsStage s;
    s.sound();
    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "bgm_5"));
    s.sounds();
    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "se_off"));
    // The press is played before its channel is silenced; in the other order the user would hear
    // nothing.
    EXPECT_EQ(s.sounds(), std::vector<std::string>{"se_01"}) << "the press itself still sounds";
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Interface), 0);
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Sound), 0);
    EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), 0.5f);
    EXPECT_EQ(s.prefs().getInt("se_on", -1), 0);

    ASSERT_TRUE(s.tap(Kind::setting_PopUp, "shake_off"));
    // Vibration has no channel volume to look at, so the stored value is what shows the change.
    EXPECT_EQ(s.prefs().getInt("shakeOn", -1), 0);
}

TEST(SettingsDialog, TheBackKeyClosesTheSoundDialog) {
    SettingsStage s;
    s.sound();
    // Makes sure the dialog is open, so that finding it not shown afterwards means the key closed
    // it.
    ASSERT_TRUE(s.shown(Kind::setting_PopUp));
    s.pressBack();
    EXPECT_FALSE(s.shown(Kind::setting_PopUp));
}

TEST(SettingsDialog, TheSettingsSurviveARestartOfTheEngine) {
    // Plays the device's storage between the two runs. It is declared outside the block, so it
    // outlives the first stage, and the first engine is gone before the second one starts.
    testing_support::TempDir device;
    {
        SettingsStage first;
        first.sound();
        ASSERT_TRUE(first.tap(Kind::setting_PopUp, "bgm_3"));
        ASSERT_TRUE(first.tap(Kind::setting_PopUp, "bgm_off"));
        ASSERT_TRUE(first.tap(Kind::setting_PopUp, "se_off"));
        ASSERT_TRUE(first.tap(Kind::setting_PopUp, "shake_off"));
        // Writes the preferences to disk; the copy below takes files, so values still in memory
        // alone would be missing from it. The copy is made while the first stage still stands.
        ASSERT_TRUE(first.prefs().save());
        std::filesystem::copy(first.engine().dataDir(), device.path(), std::filesystem::copy_options::recursive);
    }
    SettingsStage second(&device.path());
    // Called before the dialog is opened, so the two volumes checked next come from the stored
    // values and not from the dialog.
    setting_popUp::ApplyStoredSound(second.engine());
    EXPECT_FLOAT_EQ(second.volume(AudioChannel::Music), 0) << "the start applies the switch with the level";
    EXPECT_FLOAT_EQ(second.volume(AudioChannel::Interface), 0);
    setting_popUp& d = second.sound();
    expectSwitch(d.btns, setting_popUp::kVibration, false);
    expectSwitch(d.btns, setting_popUp::kMusic, false);
    expectSwitch(d.btns, setting_popUp::kSound, false);
    // The stored level 3 still lights 4 buttons although the music is off; switching it on below
    // brings back 0.3.
    EXPECT_EQ(litLevels(d), 4);
    ASSERT_TRUE(second.tap(Kind::setting_PopUp, "bgm_on"));
    EXPECT_FLOAT_EQ(second.volume(AudioChannel::Music), 0.3f);
}

TEST(SettingsDialog, TheAutomaticTicketAsksBeforeSwitchingOn) {
    struct Case {
        const char* name;
        bool answerYes;
        int stored;
    };
    const Case cases[] = {{"NO leaves it off", false, 0}, {"YES switches it on", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStage s;
        setting_autoTicket& d = s.autoTicket();
        EXPECT_EQ(s.sounds(), std::vector<std::string>{"se_01"}) << "opening with the switch off sounds";
        ASSERT_TRUE(s.tap(Kind::autoTicketSetting_popUp, "autoTicket_on"));
        ASSERT_TRUE(s.shown(Kind::autoTicketAsk_popUp));
        // Tapping "on" only opens the question. The 0 is the value from before the answer, and not
        // the default of -1, so the key has been stored as off by then.
        EXPECT_EQ(s.prefs().getInt("autoTicket_on", -1), 0) << "nothing before the answer";
        ASSERT_TRUE(s.press(Kind::autoTicketAsk_popUp, c.answerYes ? "YES" : "NO"));
        EXPECT_EQ(s.prefs().getInt("autoTicket_on", -1), c.stored);
        EXPECT_EQ(d.setting[0], c.stored == 1);
        // The "on" button can be pressed exactly while the switch is off, so after NO the question
        // can be asked again.
        EXPECT_EQ(d.btns[0]->interactable, c.stored == 0);
    }
}

TEST(SettingsDialog, TheAutomaticTicketSwitchesOffAtOnceWithASound) {
    SettingsStage s;
    // Stored before the dialog is opened, as the dialog takes its state from the preference when
    // it opens.
    s.prefs().setInt("autoTicket_on", 1);
    setting_autoTicket& d = s.autoTicket();
    EXPECT_EQ(s.sounds(), std::vector<std::string>{}) << "opening with the switch on is silent";
    EXPECT_TRUE(d.setting[0]);
    ASSERT_TRUE(s.tap(Kind::autoTicketSetting_popUp, "autoTicket_off"));
    // Switching off asks nothing, unlike switching on, so the stored value changes with the tap
    // itself.
    EXPECT_FALSE(s.shown(Kind::autoTicketAsk_popUp));
    EXPECT_EQ(s.prefs().getInt("autoTicket_on", -1), 0);
    // The list was emptied by the reading after the opening, so this one sound belongs to the tap.
    EXPECT_EQ(s.sounds(), std::vector<std::string>{"se_01"});
}
