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
// answer by name, for one load or as the defaults of every later load that
// names none. Data that is JSON may give the length as "duration" (seconds)
// or as frames "op" (end frame), "ip" (start frame, 0 when absent) and "fr"
// (frames per second), and may list the textures it needs by name in
// "textures"; any other data plays for kDefaultDuration without textures.
// Time runs on the scaled frame clock. A game's player components derive
// from this one and keep its per-frame update.
class VectorAnimationPlayer : public Component {
public:
    ENG_COMPONENT(VectorAnimationPlayer)

    using DataLoader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;
    using TextureLoader = std::function<TexturePtr(const std::string& name)>;
    // Called for each texture of an animation when its player goes away.
    using TextureUnloader = std::function<void(const TexturePtr& texture)>;
    using CompleteListener = std::function<void(const std::string& clip)>;

    static constexpr double kDefaultDuration = 1.0;
    static constexpr const char* kStandardShader = "standard";

    // How to load one animation. The texture prefix goes before every texture
    // name the data lists; layers are drawn depthOffset + i * depthStep deep
    // and the render queue is offset by renderQueueOffset (both for a drawing
    // runtime; this one keeps them). Empty loaders mean the defaults.
    struct LoadSettings {
        std::string texturePrefix;
        std::string fontPrefix;
        float depthOffset = 0;
        float depthStep = 1;
        int renderQueueOffset = 0;
        // The camera to draw with; none means the main camera.
        const Object* camera = nullptr;
        // Advanced by the frame update; otherwise only by the owner.
        bool autoUpdate = true;
        bool useAdditionalColor = false;
        DataLoader data;
        TextureLoader texture;
        TextureUnloader unloadTexture;
        std::string shader = kStandardShader;
    };

    // The loaders of every later load that names none, in this engine.
    static void setDefaultLoaders(Engine& engine, DataLoader data, TextureLoader texture, TextureUnloader unload);

    VectorAnimationPlayer() = default;
    // A copy keeps the loaded animation but none of the callbacks.
    VectorAnimationPlayer(const VectorAnimationPlayer& other);

    void setLoaders(DataLoader data, TextureLoader texture);
    // Loads the animation at path with these settings (see load(name)).
    bool load(const std::string& path, const LoadSettings& settings);
    const LoadSettings& loadSettings() const { return m_settings; }
    // Loads the animation through the loaders. Missing data is logged and leaves
    // an empty animation: playing it shows nothing and completes at the next
    // update, so a caller waiting for the end goes on. A missing texture is
    // logged and left out.
    [[nodiscard]] bool load(const std::string& name);
    bool loaded() const { return m_loaded; }
    const std::string& animationName() const { return m_name; }
    double duration() const { return m_duration; }
    const std::vector<TexturePtr>& textures() const { return m_textures; }

    // Draws through the 2D user interface instead of the runtime's own renderer.
    void useUiRendering() { m_uiRendering = true; }
    bool drawsThroughUi() const { return m_uiRendering; }
    // Sizes the stage so that its height is this many world units.
    void fitForHeight(float units) { m_fittedHeight = units; }
    float fittedHeight() const { return m_fittedHeight; }

    // Plays from the start; a looping clip completes at the end of every round.
    void play(const std::string& clip, bool loop);
    // The clip last played (the animation itself before any) from its start.
    void restart();
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    void setOnComplete(CompleteListener listener) { m_onComplete = std::move(listener); }

protected:
    void update() override;
    void onDestroy() override;

private:
    void complete();
    void unloadTextures();

    DataLoader m_dataLoader;
    TextureLoader m_textureLoader;
    CompleteListener m_onComplete;
    LoadSettings m_settings;
    bool m_uiRendering = false;
    float m_fittedHeight = 0;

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
