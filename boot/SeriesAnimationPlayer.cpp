/*
 * Supplies animation data and textures to the vector-animation runtime from the package of one
 * series. SetLoadParam stores the path and series, awake registers the loaders as engine defaults,
 * and loadAndFit loads, fits and plays. The loaders read the series when called, so a later change
 * of seriesID affects later requests.
 */
#include "boot/SeriesAnimationPlayer.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MainCamera.h"
#include "shell/FileManager.h"

namespace {

constexpr float kLayerDepthStep = 0.0001f;

}  // namespace

void SeriesAnimationPlayer::SetLoadParam(const std::string& path_, int seriesID_) {
    path = path_;
    seriesID = seriesID_;
}

eng::VectorAnimationPlayer::DataLoader SeriesAnimationPlayer::dataLoader() {
    // The engine keeps these loaders as defaults and may call them after the player is gone; the
    // handle then yields null and the file is reported absent.
    const eng::Handle<SeriesAnimationPlayer> self(this);
    return [self](const std::string& file) -> std::optional<std::vector<uint8_t>> {
        const SeriesAnimationPlayer* p = self.get();
        if (!p) return std::nullopt;
        const eng::TextAssetPtr data = FileManager::LoadLWFData(file, std::to_string(p->seriesID));
        if (!data) {
            eng::log::error("vector animation data ", file, " of series ", p->seriesID, " is missing");
            return std::nullopt;
        }
        return std::vector<uint8_t>(data->bytes.begin(), data->bytes.end());
    };
}

eng::VectorAnimationPlayer::TextureLoader SeriesAnimationPlayer::textureLoader() {
    const eng::Handle<SeriesAnimationPlayer> self(this);
    // The engine samples every texture clamped at its edges, so there is no
    // wrapping to switch off.
    return [self](const std::string& file) -> eng::TexturePtr {
        const SeriesAnimationPlayer* p = self.get();
        if (!p) return nullptr;
        eng::TexturePtr texture = FileManager::LoadLWFTexture(file, std::to_string(p->seriesID));
        if (!texture) eng::log::error("vector animation texture ", file, " of series ", p->seriesID, " is missing");
        return texture;
    };
}

eng::VectorAnimationPlayer::TextureUnloader SeriesAnimationPlayer::textureUnloader() {
    // Textures stay with their packages, which stay loaded for the process.
    return [](const eng::TexturePtr&) {};
}

float SeriesAnimationPlayer::StageHeight(eng::Engine& engine) {
    // Truncation comes before doubling: 5.9 gives 10, not 11.
    return 2 * std::trunc(eng::MainCamera::of(engine).orthographicSize);
}

void SeriesAnimationPlayer::awake() {
    setDefaultLoaders(engine(), dataLoader(), textureLoader(), textureUnloader());
}

void SeriesAnimationPlayer::loadAndFit() {
    LoadSettings settings;
    settings.depthOffset = 0;
    settings.depthStep = kLayerDepthStep;
    settings.renderQueueOffset = 0;
    settings.autoUpdate = true;
    settings.useAdditionalColor = useAdditionalColor;
    // The player's own loaders are passed explicitly because another player's awake may have
    // replaced the defaults by now, and those would read a different series.
    settings.data = dataLoader();
    settings.texture = textureLoader();
    settings.unloadTexture = textureUnloader();
    load(path, settings);
    // The fit comes between load and play, so the animation starts on a stage already sized to the
    // screen.
    fitForHeight(StageHeight(engine()));
    play(path, true);
}
