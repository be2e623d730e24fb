#include "engine/core/Prefs.h"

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

constexpr std::string_view kInts = "ints";
constexpr std::string_view kFloats = "floats";
constexpr std::string_view kStrings = "strings";

// JSON has no spelling for these, so they are written as text in the float section.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

bool validUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= size_t(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

std::string errnoText(int err) { return std::strerror(err); }

std::optional<int> intOf(const Json& v) {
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
    return double(f);
}

// Reads the whole file; nullopt with the reason when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot be opened: " + errnoText(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = "cannot be read: " + errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buf, size_t(got));
    }
    ::close(fd);
    return text;
}

// Writes bytes to a temporary file beside path, flushes it to the disk and
// renames it over path, so a reader sees the old file or the new one, whole.
bool replaceFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& reason) {
    const std::filesystem::path tmp = path.string() + Prefs::kTempSuffix;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + tmp.filename().string() + ": " + errnoText(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        reason = what + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + tmp.filename().string());
        }
        done += size_t(put);
    }
    if (::fsync(fd) != 0) return fail("cannot flush " + tmp.filename().string());
    if (::close(fd) != 0) {
        reason = "cannot close " + tmp.filename().string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path.filename().string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder's entry is on the disk.
    const std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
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
    if (m_unsaved) write();
}

void Prefs::load() {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(m_path, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) return;  // first start

    std::string reason;
    std::map<std::string, Value> loaded;
    auto parse = [&]() -> bool {
        auto text = readFile(m_path, reason);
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
        m_writeBlocked = true;
        log::error("prefs: ", m_path.string(), " is damaged (", reason, ") and cannot be moved aside (",
                   errnoText(errno), "); starting with no preferences, which will not be saved");
    }
}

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
    if (!validUtf8(value)) {
        log::warn("prefs: the value for \"", validUtf8(key) ? key : std::string("?"),
                  "\" is not valid UTF-8; not stored");
        return;
    }
    setValue(key, value);
}

void Prefs::setValue(const std::string& key, Value value) {
    if (!validUtf8(key)) {
        log::warn("prefs: a key that is not valid UTF-8 was refused");
        return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        m_values.emplace(key, std::move(value));
    }
    markChanged();
}

bool Prefs::hasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Prefs::deleteKey(const std::string& key) {
    if (m_values.erase(key) != 0) markChanged();
}

void Prefs::deleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    markChanged();
}

void Prefs::markChanged() {
    m_unsaved = true;
    m_changedThisFrame = true;
}

bool Prefs::save() {
    if (!m_unsaved) return true;
    return write();
}

void Prefs::endFrame() {
    if (!m_changedThisFrame) return;
    m_changedThisFrame = false;
    if (m_unsaved) write();
}

bool Prefs::write() {
    if (m_path.empty()) return false;
    if (m_writeBlocked) {
        log::error("prefs: not saved, so that the damaged ", m_path.filename().string(), " is not written over");
        return false;
    }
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
    if (!replaceFileAtomically(m_path, bytes, reason)) {
        log::error("prefs: not saved (", reason, "); the values are kept in memory");
        return false;
    }
    m_unsaved = false;
    return true;
}

}  // namespace eng
