/*
 * Checks the values that the story code looks up through ADVDatabase: the step clock, speaker and
 * player names, fixed texts and the two button sounds. The clock and the player's names depend on
 * a fake_player component in the running engine, so those tests look at the values both before and
 * after adding one. Speaker names belong to one engine and are gone in the next. The tests of the
 * text tables create no engine at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "scenario/ADVDatabase.h"
#include "server/ServerResCache.h"
#include "server/StepClock.h"
#include "server/fake_player.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

TEST(ADVDatabase, TheStepClockValuesAreThePlayerStatusClock) {
    Harness h;
    EXPECT_FLOAT_EQ(ADVDatabase::fps, 0.016f);
    EXPECT_EQ(ADVDatabase::updateTimes(), 1) << "one step a frame before the first count";
    eng::Object::create("fake_player")->addComponent<fake_player>();
    // 0.040 s holds two steps of 0.016 and leaves 0.008 over for the next frame.
    h.step(1, 0.040);
    EXPECT_EQ(ADVDatabase::updateTimes(), 2);
    EXPECT_NEAR(ADVDatabase::leftDeltatime(), 0.008f, 1e-5);
    EXPECT_NEAR(ADVDatabase::totalDeltatime(), 0.040f, 1e-5);
    // With the remainder kept, the next frame would have 0.008 + 0.010 = 0.018 and make one step.
    // Cleared, it has 0.010, which is less than a step.
    ADVDatabase::setLeftDeltatime(0);
    h.step(1, 0.010);
    EXPECT_EQ(ADVDatabase::updateTimes(), 0) << "the dropped remainder no longer adds a step";
    EXPECT_EQ(StepClock::instance().updateTimes(), ADVDatabase::updateTimes());
}

TEST(ADVDatabase, SpeakerNamesAreTheRunningChaptersAndAnUnknownCodeGivesNoName) {
    {
        Harness h;
        // The code is the index into this list, so 3 is the first one past its end. Codes outside
        // the list, negative ones included, give an empty name instead of failing.
        ADVDatabase::CharaName() = {"", "水野", "林"};
        EXPECT_EQ(ADVDatabase::SpeakerName(1), "水野");
        EXPECT_EQ(ADVDatabase::SpeakerName(2), "林");
        EXPECT_EQ(ADVDatabase::SpeakerName(3), "");
        EXPECT_EQ(ADVDatabase::SpeakerName(31), "");
        EXPECT_EQ(ADVDatabase::SpeakerName(-1), "");
    }
    Harness fresh;
    EXPECT_TRUE(ADVDatabase::CharaName().empty()) << "a new engine starts without a chapter's names";
}

TEST(ADVDatabase, PlayerNamesComeFromThePlayerStatusWhenItExists) {
    Harness h;
    EXPECT_EQ(ADVDatabase::UserFirstName(), "名");
    EXPECT_EQ(ADVDatabase::UserLastName(), "姓");
    auto user = std::make_shared<ResGetUserData>();
    user->firstName = "美咲";
    user->lastName = "林";
    // The user data is set before the component exists, which shows that the data alone does not
    // replace the fallback names.
    ServerResCache::UserData() = user;
    EXPECT_EQ(ADVDatabase::UserFirstName(), "名") << "without the player status the fallback is used";
    eng::Object::create("fake_player")->addComponent<fake_player>();
    EXPECT_EQ(ADVDatabase::UserFirstName(), "美咲");
    EXPECT_EQ(ADVDatabase::UserLastName(), "林");
}

TEST(ADVDatabase, BannerTextsAndShakeClipsByTheirKeys) {
    // at() throws for a missing key, so a renamed key fails the test instead of adding an empty
    // entry.
    EXPECT_EQ(ADVDatabase::NoteText().at("EVIDENCE"), "獲得證據通知");
    EXPECT_EQ(ADVDatabase::NoteText().at("MEMO"), "Notes新增通知");
    EXPECT_EQ(ADVDatabase::NoteText().at("LINE"), "您有新訊息");
    EXPECT_EQ(ADVDatabase::NoteText().size(), 3u);
    EXPECT_EQ(ADVDatabase::TalkAnimeName().at("LRshake"), "msgLRShake");
    EXPECT_EQ(ADVDatabase::TalkAnimeName().at("UDshake"), "msgUDshake");
    EXPECT_EQ(ADVDatabase::PlayerData().size(), 2u);
}

TEST(ADVDatabaseVocab, CallersPickingByPositionGetTheTextOfThatPosition) {
    using V = ADVDatabase::Vocab;
    // The order is the point here, since callers pass the bare position. The list needs an entry
    // for each position below kCount, because the loop indexes it directly.
    const std::string_view byName[] = {V::ReturnTitleCommon, V::ErrorEPisnotOpen, V::ErrorServerAPICommon,
                                       V::ErrorNoEnoughTicket, V::ErrorGachaLimit, V::PrologueSkip1,
                                       V::PrologueSkip2};
    for (int i = 0; i < V::kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(V::At(i), byName[i]);
    }
    // The loop would still pass if two constants had swapped their texts, so some positions are
    // also compared with the wording itself.
    EXPECT_EQ(V::At(1), "章節即將開放，敬請期待");
    EXPECT_EQ(V::At(2), "伺服器資料有更動\n\n即將返回My Page 頁面");
    EXPECT_EQ(V::At(3), "票券不足。\n\n即將返回My Page 頁面");
    // The first position past the end and a negative one both give no text.
    EXPECT_EQ(V::At(7), std::nullopt);
    EXPECT_EQ(V::At(-1), std::nullopt);
    EXPECT_NE(V::PrologueSkip1, V::PrologueSkip2);
    EXPECT_NE(V::PrologueSkip1.find("前篇"), std::string_view::npos);
    EXPECT_NE(V::PrologueSkip2.find("後篇"), std::string_view::npos);
}

TEST(ADVDatabaseSound, ConfirmIsSe01AndCancelIsSe02FromTheBuiltInSounds) {
    Harness h;
    eng::AudioSystem& audio = h.engine().service<eng::AudioSystem>();
    // The cast relies on the harness running with the recording backend, which keeps a list of
    // audio events.
    auto& backend = static_cast<eng::RecordingAudioBackend&>(audio.backend());
    ADVDatabase::Sound::PlaySE_OK();
    ADVDatabase::Sound::PlaySE_Cancel();
    std::vector<std::string> played;
    // Other kinds of event are left out, so the comparison covers just the clips started and their
    // order.
    for (const auto& e : backend.events())
        if (e.kind == eng::AudioEvent::Kind::Play) played.push_back(e.clip);
    EXPECT_EQ(played, (std::vector<std::string>{"se_01", "se_02"}));
}
