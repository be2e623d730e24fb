#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr int kMixerChannels = 32;

int mixerVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer marks a paused channel with SDL's millisecond count, and a
    // count of 0 reads as "not paused": a pause in the first millisecond after
    // SDL started would be lost, so that millisecond is waited out here, once.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    const int made = Mix_AllocateChannels(kMixerChannels);
    b->m_voiceOnChannel.assign(size_t(std::max(made, 0)), 0);
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, d] : m_decoded) Mix_FreeChunk(d.chunk);
    m_decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::owns(int id, int mixerChannel) const {
    return mixerChannel >= 0 && size_t(mixerChannel) < m_voiceOnChannel.size() &&
           m_voiceOnChannel[size_t(mixerChannel)] == id;
}

int SdlMixerBackend::mixerChannelOf(int id) const {
    auto it = m_channelOfVoice.find(id);
    return it == m_channelOfVoice.end() ? -1 : it->second;
}

void SdlMixerBackend::play(int id, AudioChannel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip || !clip->encoded || clip->encoded->empty()) return;
    auto it = m_decoded.find(clip.get());
    if (it == m_decoded.end()) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip->encoded->data(), int(clip->encoded->size()));
        // SDL_mixer does not close the source on every failure path, so it is
        // closed here whatever the decode did.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!chunk) {
            log::warn("audio: cannot decode ", clip->name, ": ", Mix_GetError());
            return;
        }
        it = m_decoded.emplace(clip.get(), Decoded{clip, chunk, 0}).first;
    }
    const int ch = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (ch < 0) {
        log::warn("audio: no free mixer channel for ", clip->name);
        if (it->second.users == 0) {
            Mix_FreeChunk(it->second.chunk);
            m_decoded.erase(it);
        }
        return;
    }
    // A channel SDL handed out again belonged to a voice whose sound had ended.
    if (size_t(ch) >= m_voiceOnChannel.size()) m_voiceOnChannel.resize(size_t(ch) + 1, 0);
    if (int previous = m_voiceOnChannel[size_t(ch)]) release(previous);
    Mix_Volume(ch, mixerVolume(volume));
    m_voiceOnChannel[size_t(ch)] = id;
    m_channelOfVoice[id] = ch;
    m_clipOfVoice[id] = clip.get();
    ++it->second.users;
}

void SdlMixerBackend::release(int id) {
    auto ch = m_channelOfVoice.find(id);
    if (ch != m_channelOfVoice.end()) {
        if (owns(id, ch->second)) m_voiceOnChannel[size_t(ch->second)] = 0;
        m_channelOfVoice.erase(ch);
    }
    auto c = m_clipOfVoice.find(id);
    if (c == m_clipOfVoice.end()) return;
    auto d = m_decoded.find(c->second);
    m_clipOfVoice.erase(c);
    if (d != m_decoded.end() && --d->second.users <= 0) {
        // Free the chunk only when no mixer channel still plays it.
        bool busy = false;
        for (size_t i = 0; i < m_voiceOnChannel.size(); ++i) {
            if (Mix_Playing(int(i)) && Mix_GetChunk(int(i)) == d->second.chunk) busy = true;
        }
        if (!busy) {
            Mix_FreeChunk(d->second.chunk);
            m_decoded.erase(d);
        }
    }
}

void SdlMixerBackend::stop(int id) {
    const int ch = mixerChannelOf(id);
    if (owns(id, ch)) Mix_HaltChannel(ch);
    release(id);
}

void SdlMixerBackend::pause(int id) {
    const int ch = mixerChannelOf(id);
    if (owns(id, ch)) Mix_Pause(ch);
}

void SdlMixerBackend::resume(int id) {
    const int ch = mixerChannelOf(id);
    if (owns(id, ch)) Mix_Resume(ch);
}

void SdlMixerBackend::setVolume(int id, float volume) {
    const int ch = mixerChannelOf(id);
    if (owns(id, ch)) Mix_Volume(ch, mixerVolume(volume));
}

}  // namespace eng
