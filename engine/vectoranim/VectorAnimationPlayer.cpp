#include "engine/vectoranim/VectorAnimationPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr double kTimeTolerance = 1e-9;

std::optional<double> finiteNumber(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double durationOf(const nlohmann::json& doc) {
    if (auto d = finiteNumber(doc, "duration"); d && *d > 0) return *d;
    auto op = finiteNumber(doc, "op");
    auto fr = finiteNumber(doc, "fr");
    const double ip = finiteNumber(doc, "ip").value_or(0);
    if (op && fr && *fr > 0 && *op - ip > 0) return (*op - ip) / *fr;
    return VectorAnimationPlayer::kDefaultDuration;
}

}  // namespace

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
      m_playFrame(other.m_playFrame) {}

void VectorAnimationPlayer::setLoaders(DataLoader data, TextureLoader texture) {
    m_dataLoader = std::move(data);
    m_textureLoader = std::move(texture);
}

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
    m_playFrame = engine().time().frameCount;
}

void VectorAnimationPlayer::complete() {
    if (!m_onComplete) return;
    CompleteListener listener = m_onComplete;
    listener(m_clip);
}

void VectorAnimationPlayer::update() {
    // The frame that started the clip does not count towards it.
    if (!m_playing || engine().time().frameCount == m_playFrame) return;
    m_elapsed += engine().time().deltaTime;
    if (m_elapsed + kTimeTolerance < m_duration) return;
    if (m_loop) {
        // One completion per frame, however many rounds a long frame covers.
        m_elapsed = std::fmod(m_elapsed, m_duration);
        if (m_elapsed + kTimeTolerance >= m_duration) m_elapsed = 0;
    } else {
        m_playing = false;
        m_elapsed = m_duration;
    }
    complete();
}

}  // namespace eng
