/*
 * Keeps one settings object per engine, made on first request. Whichever of Obj and ObjEasy is
 * called first decides where the settings are read from; after that both return the same object.
 * The setters write to the file through Save, even when the settings came from the preferences.
 */
#include "scenario/GameConfig.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/util/Files.h"
#include "engine/util/Json.h"
#include "scenario/AdventureFileManager.h"

namespace {

class ConfigSlot final : public eng::EngineService {
public:
    explicit ConfigSlot(eng::Engine&) {}
    std::unique_ptr<GameConfig> config;
};

ConfigSlot& slot() { return eng::Engine::current().service<ConfigSlot>(); }

// One line without indentation for the preferences; the file gets the indented form from Save.
std::string compact(const GameConfig& c) { return eng::json::encode(c).dump(); }

}  // namespace

GameConfig& GameConfig::Obj() {
    ConfigSlot& s = slot();
    if (s.config) return *s.config;
    // Put in the slot before reading, so the defaults are in place if the read fails. An
    // unreadable file is not overwritten here; it stays until the next Save.
    s.config = std::make_unique<GameConfig>();
    if (const auto file = AdventureFileManager::LoadFile(kFileName)) {
        std::string reason;
        const auto text = eng::files::readFile(*file, reason);
        if (!text || !s.config->read(*text)) eng::log::error("GameConfig: ", kFileName, " cannot be read; the defaults stay");
    } else {
        eng::log::info(kMissingLog);
        s.config->Save();
    }
    return *s.config;
}

GameConfig& GameConfig::ObjEasy() {
    ConfigSlot& s = slot();
    if (s.config) return *s.config;
    s.config = std::make_unique<GameConfig>();
    const std::string stored = eng::Engine::current().service<eng::Prefs>().getString(kPrefsKey);
    // An empty string counts as nothing stored, so the defaults are written at once.
    if (stored.empty()) {
        eng::log::info(kMissingLog);
        s.config->Save_Easyver();
    } else if (!s.config->read(stored)) {
        eng::log::error("GameConfig: the stored settings cannot be read; the defaults stay");
    }
    return *s.config;
}

bool GameConfig::read(const std::string& json) { return bool(eng::json::decodeText(json, *this)); }

void GameConfig::BGM_volume(float value) {
    // Out-of-range values move to the nearer end: 1.5 is kept as 1 and -0.2 as 0.
    _BGM_volume = std::clamp(value, 0.f, 1.f);
    Save();
    eng::log::info("BGM volume: ", _BGM_volume);
}

void GameConfig::SE_volume(float value) {
    _SE_volume = std::clamp(value, 0.f, 1.f);
    Save();
}

void GameConfig::MSG_skip(int value) {
    // Stored as given; unlike the volumes it has no range check.
    _MSG_skip = value;
    Save();
}

void GameConfig::Save() const {
    const std::filesystem::path folder = eng::Engine::current().dataDir() / kFolder;
    std::string reason;
    const std::string pretty = eng::json::encode(*this).dump(4);
    if (!eng::files::replaceFileAtomically(folder / kFileName, pretty, reason)) {
        eng::log::error("GameConfig: the settings cannot be saved: ", reason);
        return;
    }
    eng::log::info("Config Saved!");
}

void GameConfig::Save_Easyver() const {
    eng::Engine::current().service<eng::Prefs>().setString(kPrefsKey, compact(*this));
}
