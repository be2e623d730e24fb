/*
 * Loads typed preferences from one JSON file into a flat map and writes the whole map back after
 * changes. Setters funnel into setValue(), which marks the store changed only on a real
 * difference; endFrame(), save() and the destructor then go through write(). The file has one
 * section per type, and load() accepts it entirely or not at all. A damaged file that stays in
 * place blocks writing for the life of the object.
 */
#include "engine/core/Prefs.h"

#include "engine/util/Files.h"
#include "engine/util/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// These names are the file format: load() refuses a file with another section or with one of these
// missing, so renaming one makes existing files count as damaged.
constexpr std::string_view kInts = "ints";
constexpr std::string_view kFloats = "floats";
constexpr std::string_view kStrings = "strings";

// JSON has no spelling for these, so they are written as text in the float section.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";


std::string errnoText(int err) { return std::strerror(err); }

// Takes whole numbers that fit an int: 2147483647 passes, while 2147483648 and 1.0 are refused
// rather than rounded or wrapped.
std::optional<int> intOf(const Json& v) {
    // Must come first: is_number_integer() is also true for unsigned values, and a huge one would
    // turn negative as int64_t.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return int(i);
    }
    return std::nullopt;
}

// Whole numbers are accepted too, so 2 reads as 2.0. A finite number beyond float range, such as
// 1e39, is refused instead of becoming infinity.
std::optional<float> floatOf(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
        return float(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (s == kInf) return std::numeric_limits<float>::infinity();
        if (s == kNegInf) return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

Json floatToJson(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
    // Widening to double is exact, so the same float comes back on loading.
    return double(f);
}

}  // namespace

Prefs::Prefs(Engine& engine) {
    if (engine.dataDir().empty()) {
        log::warn("prefs: the engine has no data folder; preferences are kept in memory only");
    } else {
        m_path = engine.dataDir() / kFileName;
        load();
    }
}

Prefs::~Prefs() {
    // A failed write has logged itself; there is nothing later to try again.
    if (m_unsaved) (void)write();
}

void Prefs::load() {
    std::error_code ec;
    // Looks at the link itself, so a dangling symbolic link is not taken for a first start.
    const auto st = std::filesystem::symlink_status(m_path, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) return;  // first start

    std::string reason;
    // Filled separately and moved into m_values only on success, so a file that fails halfway
    // leaves no values behind.
    std::map<std::string, Value> loaded;
    // Returns false with reason set at the first problem. A file that cannot be read ends up here
    // as well and is treated like a damaged one.
    auto parse = [&]() -> bool {
        auto text = files::readFile(m_path, reason);
        if (!text) return false;
        const Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            reason = text->empty() ? "it is empty" : "it is not JSON or is cut short";
            return false;
        }
        if (!doc.is_object()) {
            reason = "it is not an object";
            return false;
        }
        // Checks the shape of every section first, so the loop below can take each one as an
        // object.
        for (const auto& [section, body] : doc.items()) {
            if (section != kInts && section != kFloats && section != kStrings) {
                reason = "it has an unknown section \"" + section + "\"";
                return false;
            }
            if (!body.is_object()) {
                reason = "section \"" + section + "\" is not an object";
                return false;
            }
        }
        for (const std::string_view section : {kInts, kFloats, kStrings}) {
            auto it = doc.find(section);
            if (it == doc.end()) {
                reason = "section \"" + std::string(section) + "\" is missing";
                return false;
            }
            for (const auto& [key, v] : it->items()) {
                std::optional<Value> value;
                if (section == kInts) {
                    if (auto i = intOf(v)) value = *i;
                } else if (section == kFloats) {
                    if (auto f = floatOf(v)) value = *f;
                } else if (v.is_string()) {
                    value = v.get<std::string>();
                }
                if (!value) {
                    reason = "a value in section \"" + std::string(section) + "\" has the wrong type";
                    return false;
                }
                // All types share one map, so "volume" under both ints and floats would be
                // ambiguous; it fails the whole file.
                if (!loaded.emplace(key, std::move(*value)).second) {
                    reason = "a key appears in more than one section";
                    return false;
                }
            }
        }
        return true;
    };
    if (parse()) {
        m_values = std::move(loaded);
        return;
    }

    // Keep the damaged file for whoever looks into it, and never write over it.
    const std::filesystem::path aside = m_path.string() + kDamagedSuffix;
    if (::rename(m_path.c_str(), aside.c_str()) == 0) {
        log::error("prefs: ", m_path.string(), " is damaged (", reason, "); kept aside as ",
                   aside.filename().string(), ", starting with no preferences");
    } else {
        // The damaged file still has the name that write() would replace, so writing stays off.
        m_writeBlocked = true;
        log::error("prefs: ", m_path.string(), " is damaged (", reason, ") and cannot be moved aside (",
                   errnoText(errno), "); starting with no preferences, which will not be saved");
    }
}

// No conversion between types: after setInt("volume", 3), getFloat("volume", 1) gives 1. Lookups
// never add a key.
int Prefs::getInt(const std::string& key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(const std::string& key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Prefs::setInt(const std::string& key, int value) { setValue(key, value); }

void Prefs::setFloat(const std::string& key, float value) { setValue(key, value); }

void Prefs::setString(const std::string& key, const std::string& value) {
    // On refusal an earlier value under the key stays as it was. The key itself is checked in
    // setValue().
    if (!eng::utf8::isValid(value)) {
        log::warn("prefs: the value for \"", eng::utf8::isValid(key) ? key : std::string("?"),
                  "\" is not valid UTF-8; not stored");
        return;
    }
    setValue(key, value);
}

void Prefs::setValue(const std::string& key, Value value) {
    if (!eng::utf8::isValid(key)) {
        log::warn("prefs: a key that is not valid UTF-8 was refused");
        return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // Variants are equal only when type and value both match, so replacing int 1 with float 1
        // counts as a change and switches the key's type. NaN never equals itself, so setting it
        // again also counts.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        m_values.emplace(key, std::move(value));
    }
    markChanged();
}

bool Prefs::hasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Prefs::deleteKey(const std::string& key) {
    // Removing an absent key causes no write.
    if (m_values.erase(key) != 0) markChanged();
}

void Prefs::deleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    markChanged();
}

// Two flags with different lives: a successful write clears m_unsaved, while endFrame() clears
// m_changedThisFrame whether or not its write succeeds.
void Prefs::markChanged() {
    m_unsaved = true;
    m_changedThisFrame = true;
}

bool Prefs::save() {
    if (!m_unsaved) return true;
    return write();
}

// Many changes in a frame cost one write, and none if save() has already stored them. If a write
// fails in frame 10, frame 11 does not retry without a new change, but save() and the destructor
// still do.
void Prefs::endFrame() {
    if (!m_changedThisFrame) return;
    m_changedThisFrame = false;
    // A failed write has logged itself and keeps the values; the next change tries again.
    if (m_unsaved) (void)write();
}

bool Prefs::write() {
    // Without a data folder the changes stay marked unsaved, so save() returns false for them.
    if (m_path.empty()) return false;
    if (m_writeBlocked) {
        log::error("prefs: not saved, so that the damaged ", m_path.filename().string(), " is not written over");
        return false;
    }
    // Starting as objects makes an empty section come out as {} instead of null, which load()
    // would refuse.
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, value] : m_values) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = floatToJson(*f);
        else
            strings[key] = std::get<std::string>(value);
    }
    Json doc = Json::object();
    doc[std::string(kInts)] = std::move(ints);
    doc[std::string(kFloats)] = std::move(floats);
    doc[std::string(kStrings)] = std::move(strings);
    // Every text was checked on the way in; replacing keeps dump() from ever throwing.
    const std::string bytes = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";

    std::string reason;
    if (!files::replaceFileAtomically(m_path, bytes, reason, kTempSuffix)) {
        log::error("prefs: not saved (", reason, "); the values are kept in memory");
        return false;
    }
    // Cleared only once the file is replaced, so after any failure the values still count as
    // unsaved.
    m_unsaved = false;
    return true;
}

}  // namespace eng
