/*
 * Loads an animation's data through callbacks, takes its length and textures from it, and runs a
 * clock that reports when a clip ends. Loading with settings fills empty loaders from the engine's
 * defaults, then hands over to the load by name, which resets the state and reads the data. play()
 * starts the clock, update() advances it once per frame, and complete() calls the listener. A
 * failed load leaves a duration of zero, which lets playback still end instead of hanging a
 * caller.
 */
#include "engine/vectoranim/VectorAnimationPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Slack in seconds for summed frame times, so that a clip whose deltas add up to a hair under its
// length does not need one more frame.
constexpr double kTimeTolerance = 1e-9;

std::optional<double> finiteNumber(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    // The type is checked before get<double>(), which would throw on a string or another
    // non-number.
    if (it == doc.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A positive "duration" wins; zero or negative falls through to the frame range. With op 90, ip 30
// and fr 30 the length is (90 - 30) / 30 = 2 seconds. The result is always above zero.
double durationOf(const nlohmann::json& doc) {
    if (auto d = finiteNumber(doc, "duration"); d && *d > 0) return *d;
    auto op = finiteNumber(doc, "op");
    auto fr = finiteNumber(doc, "fr");
    const double ip = finiteNumber(doc, "ip").value_or(0);
    if (op && fr && *fr > 0 && *op - ip > 0) return (*op - ip) / *fr;
    return VectorAnimationPlayer::kDefaultDuration;
}

// The loaders that loads naming none fall back on, one set per engine.
struct DefaultLoaders final : EngineService {
    explicit DefaultLoaders(Engine&) {}
    VectorAnimationPlayer::DataLoader data;
    VectorAnimationPlayer::TextureLoader texture;
    VectorAnimationPlayer::TextureUnloader unload;
};

}  // namespace

// Replaces all three defaults at once, empty ones included. Players that have already loaded keep
// the copies they took.
void VectorAnimationPlayer::setDefaultLoaders(Engine& engine, DataLoader data, TextureLoader texture,
                                              TextureUnloader unload) {
    DefaultLoaders& d = engine.service<DefaultLoaders>();
    d.data = std::move(data);
    d.texture = std::move(texture);
    d.unload = std::move(unload);
}

// A copy made in mid-clip goes on from the same elapsed time, but has no listener to tell about
// the end.
VectorAnimationPlayer::VectorAnimationPlayer(const VectorAnimationPlayer& other)
    : Component(other),
      m_name(other.m_name),
      m_loaded(other.m_loaded),
      m_duration(other.m_duration),
      m_textures(other.m_textures),
      m_clip(other.m_clip),
      m_playing(other.m_playing),
      m_loop(other.m_loop),
      m_elapsed(other.m_elapsed),
      m_playFrame(other.m_playFrame) {
    // The settings without their loaders: callbacks are not copied.
    m_settings.texturePrefix = other.m_settings.texturePrefix;
    m_settings.fontPrefix = other.m_settings.fontPrefix;
    m_settings.depthOffset = other.m_settings.depthOffset;
    m_settings.depthStep = other.m_settings.depthStep;
    m_settings.renderQueueOffset = other.m_settings.renderQueueOffset;
    m_settings.autoUpdate = other.m_settings.autoUpdate;
    m_settings.useAdditionalColor = other.m_settings.useAdditionalColor;
    m_settings.shader = other.m_settings.shader;
    m_uiRendering = other.m_uiRendering;
    m_fittedHeight = other.m_fittedHeight;
}

void VectorAnimationPlayer::setLoaders(DataLoader data, TextureLoader texture) {
    m_dataLoader = std::move(data);
    m_textureLoader = std::move(texture);
}

bool VectorAnimationPlayer::load(const std::string& path, const LoadSettings& settings) {
    const DefaultLoaders* defaults = engine().findService<DefaultLoaders>();
    // Must come before m_settings is replaced, so that the old textures go back through the
    // unloader they were loaded with.
    unloadTextures();
    m_settings = settings;
    if (!m_settings.data && defaults) m_settings.data = defaults->data;
    if (!m_settings.texture && defaults) m_settings.texture = defaults->texture;
    if (!m_settings.unloadTexture && defaults) m_settings.unloadTexture = defaults->unload;
    m_dataLoader = m_settings.data;
    TextureLoader texture = m_settings.texture;
    const std::string prefix = m_settings.texturePrefix;
    // The loader and prefix are captured by value, so the callback does not depend on later
    // changes to m_settings. An empty loader stays empty instead of being wrapped, because
    // load(name) tests for that and the wrapper would throw when called.
    m_textureLoader = texture ? TextureLoader([texture, prefix](const std::string& n) { return texture(prefix + n); })
                              : TextureLoader();
    return load(path);
}

void VectorAnimationPlayer::unloadTextures() {
    if (m_settings.unloadTexture)
        for (const TexturePtr& t : m_textures) m_settings.unloadTexture(t);
    m_textures.clear();
}

void VectorAnimationPlayer::onDestroy() { unloadTextures(); }

// Reuses the loop flag as play() settled it, so a clip that was played without data restarts as a
// single round.
void VectorAnimationPlayer::restart() { play(m_clip.empty() ? m_name : m_clip, m_loop); }

// Returns true once data has arrived, even if it is not JSON or some textures are missing. The
// state is cleared first, so a failure leaves nothing of the previous animation behind.
bool VectorAnimationPlayer::load(const std::string& name) {
    m_name = name;
    m_loaded = false;
    m_duration = 0;
    m_textures.clear();
    m_playing = false;

    std::optional<std::vector<uint8_t>> data;
    if (m_dataLoader) data = m_dataLoader(name);
    if (!data) {
        log::error("vector animation ", name, ": no data", m_dataLoader ? "" : " (no data loader)");
        return false;
    }
    m_loaded = true;
    m_duration = kDefaultDuration;
    // With exceptions off, malformed input gives a discarded value, which is not an object and so
    // keeps the default duration.
    const auto doc = nlohmann::json::parse(data->begin(), data->end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return true;
    m_duration = durationOf(doc);
    auto list = doc.find("textures");
    if (list == doc.end() || !list->is_array()) return true;
    for (const auto& entry : *list) {
        if (!entry.is_string()) continue;
        const std::string textureName = entry.get<std::string>();
        TexturePtr t = m_textureLoader ? m_textureLoader(textureName) : nullptr;
        if (!t) {
            log::error("vector animation ", name, ": texture ", textureName, " is missing");
            continue;
        }
        m_textures.push_back(std::move(t));
    }
    return true;
}

void VectorAnimationPlayer::play(const std::string& clip, bool loop) {
    if (!m_loaded) log::warn("vector animation ", m_name.empty() ? std::string("(none)") : m_name, " played without data");
    m_clip = clip;
    m_playing = true;
    // An empty animation loops nowhere: it completes once.
    m_loop = loop && m_loaded && m_duration > 0;
    m_elapsed = 0;
    // Remembered so that update() skips the rest of this frame, whose delta covers time before the
    // start.
    m_playFrame = engine().time().frameCount;
}

void VectorAnimationPlayer::complete() {
    if (!m_onComplete) return;
    // Call a copy: the listener may install another one through setOnComplete(), which would
    // destroy the function while it runs.
    CompleteListener listener = m_onComplete;
    listener(m_clip);
}

void VectorAnimationPlayer::update() {
    // The frame that started the clip does not count towards it.
    if (!m_playing || !m_settings.autoUpdate || engine().time().frameCount == m_playFrame) return;
    m_elapsed += engine().time().deltaTime;
    if (m_elapsed + kTimeTolerance < m_duration) return;
    if (m_loop) {
        // One completion per frame, however many rounds a long frame covers.
        m_elapsed = std::fmod(m_elapsed, m_duration);
        // A time within the tolerance below the end passes the check above but is left unchanged
        // by fmod; without this it would complete again on the next frame.
        if (m_elapsed + kTimeTolerance >= m_duration) m_elapsed = 0;
    } else {
        m_playing = false;
        m_elapsed = m_duration;
    }
    // Last, so that a listener calling play() starts from settled state and nothing here
    // overwrites it.
    complete();
}

}  // namespace eng
