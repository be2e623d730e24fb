#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/image/Texture.h"

namespace eng {

// Plays an exported vector animation. The player does not know where
// animations live: the game installs a data loader and a texture loader that
// answer by name. Data that is JSON may give the length as "duration" (seconds)
// or as frames "op" (end frame), "ip" (start frame, 0 when absent) and "fr"
// (frames per second), and may list the textures it needs by name in
// "textures"; any other data plays for kDefaultDuration without textures.
// Time runs on the scaled frame clock.
class VectorAnimationPlayer final : public Component {
public:
    ENG_COMPONENT(VectorAnimationPlayer)

    using DataLoader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;
    using TextureLoader = std::function<TexturePtr(const std::string& name)>;
    using CompleteListener = std::function<void(const std::string& clip)>;

    static constexpr double kDefaultDuration = 1.0;

    VectorAnimationPlayer() = default;
    // A copy keeps the loaded animation but none of the callbacks.
    VectorAnimationPlayer(const VectorAnimationPlayer& other);

    void setLoaders(DataLoader data, TextureLoader texture);
    // Loads the animation through the loaders. Missing data is logged and leaves
    // an empty animation: playing it shows nothing and completes at the next
    // update, so a caller waiting for the end goes on. A missing texture is
    // logged and left out.
    [[nodiscard]] bool load(const std::string& name);
    bool loaded() const { return m_loaded; }
    const std::string& animationName() const { return m_name; }
    double duration() const { return m_duration; }
    const std::vector<TexturePtr>& textures() const { return m_textures; }

    // Plays from the start; a looping clip completes at the end of every round.
    void play(const std::string& clip, bool loop);
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    void setOnComplete(CompleteListener listener) { m_onComplete = std::move(listener); }

protected:
    void update() override;

private:
    void complete();

    DataLoader m_dataLoader;
    TextureLoader m_textureLoader;
    CompleteListener m_onComplete;

    std::string m_name;
    bool m_loaded = false;
    double m_duration = 0;
    std::vector<TexturePtr> m_textures;

    std::string m_clip;
    bool m_playing = false;
    bool m_loop = false;
    double m_elapsed = 0;
    uint64_t m_playFrame = 0;
};

}  // namespace eng
