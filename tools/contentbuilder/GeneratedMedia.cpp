#include "tools/contentbuilder/GeneratedMedia.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/image/ImageCodec.h"
#include "tools/contentbuilder/ContentNames.h"

namespace contentbuilder {
namespace {

using Json = nlohmann::json;

constexpr int kToneAmplitude = 8000;
constexpr int kFadeMilliseconds = 10;
constexpr size_t kMaxLabelBytes = 1024;

std::optional<uint32_t> parseColor(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        v = (v << 4) | uint32_t(d);
    }
    return s.size() == 7 ? (v << 8) | 0xffu : v;
}

void put(eng::Texture& t, int x, int y, uint32_t rgba) {
    uint8_t* p = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

uint32_t mix(uint32_t a, uint32_t b, int num, int den) {
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int ca = int((a >> shift) & 0xff), cb = int((b >> shift) & 0xff);
        const int c = ca + (cb - ca) * num / den;
        out |= uint32_t(c) << shift;
    }
    return out;
}

// Inside the silhouette: a round head over a body that widens downwards.
bool insideFigure(int x, int y, int w, int h) {
    const int64_t cx = w / 2, headY = h / 5, r = std::max(1, w * 9 / 50);
    const int64_t dx = x - cx, dy = y - headY;
    if (dx * dx + dy * dy <= r * r) return true;
    const int top = h * 7 / 20;
    if (y < top) return false;
    const int64_t halfTop = w * 15 / 100, halfBottom = w * 40 / 100;
    const int64_t half = halfTop + (halfBottom - halfTop) * (y - top) / std::max(1, h - top);
    return (dx < 0 ? -dx : dx) <= half;
}

void writeLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

void writeBe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void writeTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

std::string where(const char* list, size_t i) { return std::string(kGenerateFileName) + ": " + list + "[" + std::to_string(i) + "]"; }

std::optional<int> intIn(const Json& entry, const char* key, int lo, int hi) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return int(v);
}

// The text under `key`; an empty text when the key is absent, nothing when it is not a text.
std::optional<std::string> textOf(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string takePath(const Json& entry, const std::string& at, const char* extension, std::set<std::string>& seen,
                     std::string& path) {
    auto it = entry.find("path");
    if (it == entry.end() || !it->is_string()) return at + ": \"path\" is missing";
    path = it->get<std::string>();
    if (std::string why = whyBadRelativePath(path); !why.empty()) return at + ": path \"" + path + "\" refused: " + why;
    if (extension && (path.size() < 5 || path.compare(path.size() - 4, 4, extension) != 0))
        return at + ": path \"" + path + "\" must end in " + extension;
    if (!seen.insert(path).second) return at + ": path \"" + path + "\" is described twice";
    return {};
}

}  // namespace

eng::Texture makePicture(PictureStyle style, int width, int height, uint32_t first, uint32_t second) {
    eng::Texture t(width, height);
    const int border = std::max(1, std::min(width, height) / 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            switch (style) {
                case PictureStyle::Gradient: put(t, x, y, mix(first, second, y, std::max(1, height - 1))); break;
                case PictureStyle::Frame: {
                    const bool edge = x < border || y < border || x >= width - border || y >= height - border;
                    put(t, x, y, edge ? second : first);
                    break;
                }
                case PictureStyle::Figure: {
                    if (!insideFigure(x, y, width, height)) break;
                    bool edge = false;
                    for (int k = 0; k < 4 && !edge; ++k) {
                        const int nx = x + (k == 0 ? -border : k == 1 ? border : 0);
                        const int ny = y + (k == 2 ? -border : k == 3 ? border : 0);
                        edge = !insideFigure(nx, ny, width, height);
                    }
                    put(t, x, y, edge ? second : first);
                    break;
                }
            }
        }
    }
    return t;
}

std::vector<uint8_t> makeToneWav(int hz, int milliseconds) {
    const int rate = kSoundSampleRate;
    const uint32_t samples = uint32_t(int64_t(rate) * milliseconds / 1000);
    const uint32_t fade = uint32_t(rate * kFadeMilliseconds / 1000);
    std::vector<uint8_t> b;
    b.reserve(44 + samples * 2);
    writeTag(b, "RIFF");
    writeLe(b, 36 + samples * 2, 4);
    writeTag(b, "WAVE");
    writeTag(b, "fmt ");
    writeLe(b, 16, 4);
    writeLe(b, 1, 2);  // PCM
    writeLe(b, 1, 2);  // mono
    writeLe(b, uint32_t(rate), 4);
    writeLe(b, uint32_t(rate) * 2, 4);
    writeLe(b, 2, 2);
    writeLe(b, 16, 2);
    writeTag(b, "data");
    writeLe(b, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        int64_t v = 0;
        if (hz > 0) {
            // A triangle wave from the phase in whole samples: phase runs 0..rate-1 per period.
            const int64_t phase = (int64_t(i) * hz) % rate;
            const int64_t tri = phase < rate / 2 ? phase * 4 - rate : 3 * rate - phase * 4;  // -rate..rate
            v = tri * kToneAmplitude / rate;
            const uint32_t fromEnd = samples - 1 - i;
            const uint32_t edge = std::min(i, fromEnd);
            if (edge < fade) v = v * int64_t(edge) / int64_t(fade);
        }
        writeLe(b, uint32_t(int16_t(v)) & 0xffffu, 2);
    }
    return b;
}

std::vector<uint8_t> makePlaceholderFilm(std::string_view label) {
    std::vector<uint8_t> b;
    writeBe32(b, 24);
    writeTag(b, "ftyp");
    writeTag(b, "isom");
    writeBe32(b, 0x200);
    writeTag(b, "isom");
    writeTag(b, "mp41");
    const std::string text = "murkle placeholder film: " + std::string(label);
    writeBe32(b, uint32_t(8 + text.size()));
    writeTag(b, "free");
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

std::string generateFiles(std::string_view description, std::vector<GeneratedFile>& out) {
    Json doc;
    try {
        doc = Json::parse(description.begin(), description.end());
    } catch (const Json::parse_error& e) {
        return std::string(kGenerateFileName) + " is not JSON: " + e.what();
    }
    if (!doc.is_object()) return std::string(kGenerateFileName) + " is not a JSON object";
    for (const auto& [key, value] : doc.items()) {
        if (key != "pictures" && key != "sounds" && key != "films")
            return std::string(kGenerateFileName) + ": unknown list \"" + key + "\"";
        if (!value.is_array()) return std::string(kGenerateFileName) + ": \"" + key + "\" is not a list";
    }
    std::set<std::string> seen;
    const Json none = Json::array();

    const Json& pictures = doc.contains("pictures") ? doc["pictures"] : none;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Json& p = pictures[i];
        const std::string at = where("pictures", i);
        if (!p.is_object()) return at + " is not an object";
        std::string path;
        if (std::string why = takePath(p, at, ".png", seen, path); !why.empty()) return why;
        const auto w = intIn(p, "width", 1, kMaxPictureSide), h = intIn(p, "height", 1, kMaxPictureSide);
        if (!w || !h) return at + ": \"width\" and \"height\" must be whole numbers from 1 to 2048";
        const std::string style = textOf(p, "style").value_or("");
        PictureStyle ps;
        if (style == "gradient") ps = PictureStyle::Gradient;
        else if (style == "figure") ps = PictureStyle::Figure;
        else if (style == "frame") ps = PictureStyle::Frame;
        else return at + ": \"style\" must be \"gradient\", \"figure\" or \"frame\"";
        auto colors = p.find("colors");
        if (colors == p.end() || !colors->is_array() || colors->size() != 2)
            return at + ": \"colors\" must list two colours";
        const auto c0 = parseColor((*colors)[0]), c1 = parseColor((*colors)[1]);
        if (!c0 || !c1) return at + ": a colour is written \"#rrggbb\" or \"#rrggbbaa\"";
        out.push_back({path, eng::encodePng(makePicture(ps, *w, *h, *c0, *c1))});
    }

    const Json& sounds = doc.contains("sounds") ? doc["sounds"] : none;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Json& s = sounds[i];
        const std::string at = where("sounds", i);
        if (!s.is_object()) return at + " is not an object";
        std::string path;
        if (std::string why = takePath(s, at, ".wav", seen, path); !why.empty()) return why;
        const auto hz = intIn(s, "hz", 0, kSoundSampleRate / 2);
        if (!hz) return at + ": \"hz\" must be a whole number from 0 to 5512";
        const auto ms = intIn(s, "milliseconds", 1, kMaxSoundMilliseconds);
        if (!ms) return at + ": \"milliseconds\" must be a whole number from 1 to 60000";
        out.push_back({path, makeToneWav(*hz, *ms)});
    }

    const Json& films = doc.contains("films") ? doc["films"] : none;
    for (size_t i = 0; i < films.size(); ++i) {
        const Json& f = films[i];
        const std::string at = where("films", i);
        if (!f.is_object()) return at + " is not an object";
        std::string path;
        if (std::string why = takePath(f, at, nullptr, seen, path); !why.empty()) return why;
        const auto label = textOf(f, "label");
        if (!label || label->size() > kMaxLabelBytes) return at + ": \"label\" must be a text of at most 1024 bytes";
        out.push_back({path, makePlaceholderFilm(*label)});
    }
    return {};
}

}  // namespace contentbuilder
