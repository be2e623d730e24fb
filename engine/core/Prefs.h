#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Engine.h"

namespace eng {

// The device's local preferences: a small key-value store kept in one file of
// the engine's data folder. Every value has one type (int, float or text);
// reading it as another type gives the caller's default.
//
// Changes are written at the end of the frame in which they were made, on
// save() and when the engine goes away, always by writing a temporary file
// and renaming it over the old one, so a crash leaves either the old or the
// new file and never half of one. A file that cannot be read as preferences
// is moved aside with a ".damaged" suffix and the store starts empty; a write
// that fails is logged and the values stay in memory.
class Prefs final : public EngineService {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kDamagedSuffix = ".damaged";

    explicit Prefs(Engine& engine);
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key, float def = 0) const;
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& def = {}) const;
    // Keys and values must be valid UTF-8; anything else is refused with a log line.
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the values now when any are unsaved. False when the write failed
    // (the values stay in memory and the next change or save() tries again).
    [[nodiscard]] bool save();

    // Where the values live; empty when the engine has no data folder, in
    // which case nothing is ever written.
    const std::filesystem::path& filePath() const { return m_path; }

    void endFrame() override;

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void setValue(const std::string& key, Value value);
    void markChanged();
    [[nodiscard]] bool write();

    std::filesystem::path m_path;
    std::map<std::string, Value> m_values;
    // Differs from what is on disk.
    bool m_unsaved = false;
    // Changed since the last end-of-frame write; keeps a failing write from
    // being retried (and logged) every frame when nothing new happened.
    bool m_changedThisFrame = false;
    // A damaged file that could not be moved aside is never written over.
    bool m_writeBlocked = false;
};

}  // namespace eng
