/*
 * Runs the SDL_mixer backend against SDL's dummy audio driver, so no sound hardware is needed.
 * Clips are built in memory as WAV bytes and played by voice id; the tests then ask the backend
 * for the mixer channel of that voice and query SDL_mixer directly about its volume and state. One
 * test drives the backend by hand, one through the AudioSystem, and one feeds it bytes that cannot
 * be decoded.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"
#include "tests/support/Harness.h"

using namespace eng;

namespace {

// A mono 16-bit WAV of a quiet tone.
std::vector<uint8_t> toneWav(double seconds) {
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds);
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Size of everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples. Half a second is 11025 samples, giving 36 + 22050 = 22086.
    u32(36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, 2 bytes per
    // sample frame, 16 bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    // A sawtooth from -1000 to 960 that repeats every 50 samples, which is 441 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i % 50) * 40 - 1000)));
    return b;
}

// SDL reads the variable when audio is opened, so this must be constructed before
// SdlMixerBackend::open is called.
struct DummyDevice {
    DummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~DummyDevice() { unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

TEST(SdlMixerBackend, PlaysStopsAndNeverHaltsAChannelThatANewerVoiceTookOver) {
    DummyDevice device;
    std::string reason;
    auto backend = SdlMixerBackend::open(reason);
    ASSERT_TRUE(backend) << reason;
    auto clip = loadClip("tone", toneWav(0.5));
    ASSERT_TRUE(clip);

    // Both voices loop, so nothing the mixer's thread does while the test runs
    // (however long the machine keeps the test waiting) changes what it sees;
    // the first sound's end is made by hand.
    backend->play(1, AudioChannel::Sound, clip, 0.5f, true);
    const int first = backend->mixerChannelOf(1);
    ASSERT_GE(first, 0);
    // A volume of -1 queries the channel without changing it.
    EXPECT_EQ(Mix_Volume(first, -1), MIX_MAX_VOLUME / 2);
    // The sound ends on the mixer's side before the engine's clock ends the voice.
    Mix_HaltChannel(first);
    backend->play(2, AudioChannel::Sound, clip, 1.f, true);
    const int second = backend->mixerChannelOf(2);
    ASSERT_EQ(second, first) << "the mixer reuses the free channel";
    // Voice 1 was last given this same channel number. The backend must notice that the channel
    // now belongs to voice 2 and not halt it.
    backend->stop(1);
    EXPECT_TRUE(Mix_Playing(second)) << "stopping the old voice left the new one alone";
    backend->pause(2);
    EXPECT_TRUE(Mix_Paused(second));
    backend->resume(2);
    backend->stop(2);
    EXPECT_FALSE(Mix_Playing(second));
    EXPECT_EQ(backend->mixerChannelOf(2), -1);
}

TEST(SdlMixerBackend, TheAudioSystemDrivesItThroughItsChannels) {
    DummyDevice device;
    testing_support::Harness h;
    std::string reason;
    auto backend = SdlMixerBackend::open(reason);
    ASSERT_TRUE(backend) << reason;
    // Ownership moves to the audio system below; this pointer can be used as long as the system
    // keeps the backend.
    SdlMixerBackend* raw = backend.get();
    auto& audio = h.engine().service<AudioSystem>();
    audio.setBackend(std::move(backend));
    audio.setChannelVolume(AudioChannel::Music, 0.5f);
    const int id = audio.play(AudioChannel::Music, loadClip("bgm", toneWav(0.2)), 1.f, true);
    const int ch = raw->mixerChannelOf(id);
    ASSERT_GE(ch, 0);
    // The clip's volume 1 times the channel's 0.5 gives half of the mixer's maximum.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
    audio.stop(id);
    EXPECT_FALSE(Mix_Playing(ch));
    audio.setBackend(nullptr);
}

TEST(SdlMixerBackend, UndecodableBytesPlayNothing) {
    DummyDevice device;
    std::string reason;
    auto backend = SdlMixerBackend::open(reason);
    ASSERT_TRUE(backend) << reason;
    auto clip = makeSilentClip("silent", 1.0);
    // Copies a valid clip and replaces just its encoded bytes, so decoding is the one thing that
    // can fail.
    auto junk = std::make_shared<AudioClip>(*clip);
    junk->encoded = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4});
    backend->play(7, AudioChannel::Interface, junk, 1.f, false);
    EXPECT_EQ(backend->mixerChannelOf(7), -1);
    // Stopping a voice that was given no channel must be harmless.
    backend->stop(7);
}
