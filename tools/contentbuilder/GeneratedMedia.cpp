/*
 * Draws pictures, synthesises tones and assembles short films from a JSON description, using
 * integer arithmetic for pixels and samples. collectFiles checks an entry, makes its bytes in
 * memory and appends them to one list, in the order pictures, sounds, films. The first refusal
 * ends the run with a text that travels up as the return value, empty meaning success, until
 * generateFiles turns it into a Result. generateInto writes to disk only after the whole
 * description has been accepted. The set of paths seen is shared by the three lists, so two
 * entries cannot claim one path.
 */
#include "tools/contentbuilder/GeneratedMedia.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <set>

#include "engine/image/ImageCodec.h"
#include "engine/util/Files.h"
#include "engine/video/FilmWriter.h"
#include "tools/contentbuilder/ContentNames.h"

namespace contentbuilder {
namespace {

using Json = nlohmann::json;

constexpr int kToneAmplitude = 8000;
constexpr int kFadeMilliseconds = 10;
constexpr size_t kMaxLabelBytes = 1024;

// Packs a colour as 0xRRGGBBAA, the form put and mix work on. The short form is made opaque:
// "#102030" becomes 0x102030ff, while "#10203040" stays 0x10203040. A wrong length or digit gives
// nothing.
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

// Replaces the pixel without blending. Coordinates are not checked, so callers must keep x and y
// inside the texture.
void put(eng::Texture& t, int x, int y, uint32_t rgba) {
    uint8_t* p = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

// Works on one byte channel at a time. With num from 0 to den each result stays between its two
// inputs, so no channel spills into its neighbour; den must not be zero. From 200 to 100 at 1 of 3
// gives 200 - 33 = 167.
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
    // For 100 by 200 the head is centred at (50, 40) with radius 18, and the body starts at y 70
    // with half width 15, reaching 15 + 25 * 65 / 130 = 27 at y 135. Points beyond the picture get
    // an answer too, which the outline test of makePicture relies on.
    const int64_t cx = w / 2, headY = h / 5, r = std::max(1, w * 9 / 50);
    const int64_t dx = x - cx, dy = y - headY;
    if (dx * dx + dy * dy <= r * r) return true;
    const int top = h * 7 / 20;
    if (y < top) return false;
    const int64_t halfTop = w * 15 / 100, halfBottom = w * 40 / 100;
    const int64_t half = halfTop + (halfBottom - halfTop) * (y - top) / std::max(1, h - top);
    return (dx < 0 ? -dx : dx) <= half;
}

// Rounds the root down by counting up from 0, so the time grows with the root; Pointer calls it
// once when built, not per pixel.
int64_t isqrt(int64_t v) {
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// An arrow whose point is at the tip and whose shaft runs to the point
// opposite it through the picture's centre; its measures are worked out once
// for the whole picture.
class Pointer {
public:
    // (m_dx, m_dy) runs from the tip to its mirror point. For 11 by 11 with the tip at (5, 0) it
    // is (0, 10), so the length is 10, the head takes 4 of it and the shaft is 2 wide.
    Pointer(int w, int h, int tipX, int tipY)
        : m_tipX(tipX),
          m_tipY(tipY),
          m_dx((w - 1 - tipX) - tipX),
          m_dy((h - 1 - tipY) - tipY),
          m_len(std::max<int64_t>(1, isqrt(m_dx * m_dx + m_dy * m_dy))),
          m_head(int64_t(std::min(w, h)) * 2 / 5),
          m_shaft(std::max<int64_t>(2, std::min(w, h) / 6)) {}

    // Both distances stay multiplied by m_len, which avoids a division per pixel; any limit they
    // are compared with must carry the same factor.
    bool inside(int x, int y) const {
        const int64_t vx = x - m_tipX, vy = y - m_tipY;
        const int64_t along = vx * m_dx + vy * m_dy;  // distance from the tip towards the tail, times len
        const int64_t cross = vx * m_dy - vy * m_dx;
        const int64_t perp = cross < 0 ? -cross : cross;  // distance from the axis, times len
        if (along < 0 || along > m_len * m_len) return false;
        // The head widens by 0.6 to each side per unit from the tip. In the 11 by 11 example (7,
        // 4) has along 40 and perp 20, and 200 <= 240 puts it inside; (7, 5) has along 50, so the
        // shaft test decides, and 40 <= 20 leaves it out.
        if (along <= m_head * m_len) return perp * 10 <= along * 6;
        return perp * 2 <= m_shaft * m_len;
    }

private:
    // Declaration order is initialisation order: m_len is computed from m_dx and m_dy, so those
    // must stay before it.
    int64_t m_tipX, m_tipY, m_dx, m_dy, m_len, m_head, m_shaft;
};

void writeLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

void writeTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

std::string where(const char* list, size_t i) { return std::string(kGenerateFileName) + ": " + list + "[" + std::to_string(i) + "]"; }

// Missing, not an integer and out of range all give nothing, so the caller words one message for
// the three. A JSON 5.0 counts as floating point and is refused. The range is tested on 64 bits
// before narrowing to int.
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

// Hands the path back through the last parameter and the refusal, if any, as the result. The
// length of at least 5 asks for something ahead of the four-byte extension, so "a.png" passes and
// ".png" does not. The extension is compared with case.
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
    // The outline scales with the shorter side: 240 gives 10 pixels, and anything below 48 gives
    // 1.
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
                    // A pixel belongs to the outline when a point border pixels to its left,
                    // right, above or below is outside the figure. Below the picture the body
                    // formula goes on widening, so the cut at the bottom edge gets no outline of
                    // its own.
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

// Uses the figure's four-way outline test against a Pointer built once before the loops. The arrow
// ends at its tail, unlike the figure's body, so the outline closes that end as well.
eng::Texture makePointer(int width, int height, int tipX, int tipY, uint32_t first, uint32_t second) {
    eng::Texture t(width, height);
    const int border = std::max(1, std::min(width, height) / 24);
    const Pointer pointer(width, height, tipX, tipY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!pointer.inside(x, y)) continue;
            bool edge = false;
            for (int k = 0; k < 4 && !edge; ++k) {
                const int nx = x + (k == 0 ? -border : k == 1 ? border : 0);
                const int ny = y + (k == 2 ? -border : k == 3 ? border : 0);
                edge = !pointer.inside(nx, ny);
            }
            put(t, x, y, edge ? second : first);
        }
    }
    return t;
}

std::vector<int16_t> makeToneSamples(int hz, int milliseconds, int rate) {
    const uint32_t samples = uint32_t(int64_t(rate) * milliseconds / 1000);
    const uint32_t fade = uint32_t(rate * kFadeMilliseconds / 1000);
    std::vector<int16_t> out(samples, 0);
    // A pitch of 0 leaves the samples at zero but keeps the full length, so silence lasts as long
    // as asked.
    if (hz <= 0) return out;
    for (uint32_t i = 0; i < samples; ++i) {
        // A triangle wave from the phase in whole samples: phase runs 0..rate-1 per period.
        const int64_t phase = (int64_t(i) * hz) % rate;
        // At rate 8000 and 1000 hz the phase moves by 1000 a sample: phase 0 gives -8000, 2000
        // gives 0, 4000 gives 8000 and 6000 gives 0 again.
        const int64_t tri = phase < rate / 2 ? phase * 4 - rate : 3 * rate - phase * 4;  // -rate..rate
        int64_t v = tri * kToneAmplitude / rate;
        const uint32_t fromEnd = samples - 1 - i;
        // The distance to the nearer end drives the fade, so the tone starts and stops without a
        // click. A tone shorter than two fades never gets to full loudness. The division cannot
        // meet a fade of 0, because edge < fade is then false.
        const uint32_t edge = std::min(i, fromEnd);
        if (edge < fade) v = v * int64_t(edge) / int64_t(fade);
        out[i] = int16_t(v);
    }
    return out;
}

std::vector<uint8_t> makeToneWav(int hz, int milliseconds) {
    const int rate = kSoundSampleRate;
    const std::vector<int16_t> tone = makeToneSamples(hz, milliseconds, rate);
    const uint32_t samples = uint32_t(tone.size());
    std::vector<uint8_t> b;
    b.reserve(44 + samples * 2);
    writeTag(b, "RIFF");
    // The RIFF size leaves out the first eight bytes: 44 - 8 = 36, plus two bytes a sample. For
    // 100 samples that is 236 in a file of 244 bytes.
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
    // Going through uint16_t keeps the bit pattern of negative samples: -2 is written as fe ff.
    for (int16_t v : tone) writeLe(b, uint32_t(uint16_t(v)), 2);
    return b;
}

eng::Texture makeFilmPicture(const FilmDescription& film, int i, int frameCount) {
    const int w = film.width, h = film.height;
    const int den = std::max(1, frameCount - 1);
    eng::Texture t(w, h);
    // The colours trade places over the film.
    const uint32_t top = mix(film.firstRgba, film.secondRgba, i, den) | 0xffu;
    const uint32_t bottom = mix(film.secondRgba, film.firstRgba, i, den) | 0xffu;
    for (int y = 0; y < h; ++y) {
        const uint32_t row = mix(top, bottom, y, std::max(1, h - 1));
        for (int x = 0; x < w; ++x) put(t, x, y, row);
    }
    // A disc crossing from left to right.
    const int64_t r = std::max(2, w / 8);
    // The centre moves from 15 to 85 percent of the width: at 320 wide, from 48 to 48 + 224 = 272.
    // A film of one picture keeps the disc at the left.
    const int64_t cx = int64_t(w) * 15 / 100 + int64_t(w) * 70 / 100 * i / den, cy = int64_t(h) * 45 / 100;
    // The square around the disc is cut to the picture here, since put would write outside the
    // pixels.
    for (int64_t y = std::max<int64_t>(0, cy - r); y <= std::min<int64_t>(h - 1, cy + r); ++y)
        for (int64_t x = std::max<int64_t>(0, cx - r); x <= std::min<int64_t>(w - 1, cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(t, int(x), int(y), 0xf4f0e8ffu);
    // A bar along the bottom that is full at the last picture.
    const int barTop = h - std::max(2, h / 20) - std::max(2, h / 40), barBottom = h - std::max(2, h / 20);
    const int margin = std::max(2, w / 12);
    // i + 1 makes the last picture reach the right margin exactly: at width 240 the margin is 20,
    // and of 50 pictures the first fills up to 20 + 200 / 50 = 24 and the last up to 220.
    const int filled = margin + (w - 2 * margin) * (i + 1) / std::max(1, frameCount);
    for (int y = barTop; y < barBottom; ++y)
        for (int x = margin; x < w - margin; ++x) put(t, x, y, x < filled ? 0xffffffffu : 0x303038ffu);
    ++t.revision;
    return t;
}

// Returns no bytes on failure, which collectFiles takes as the sign to report the error text.
std::vector<uint8_t> makeFilm(const FilmDescription& film, std::string& error) {
    eng::video::FilmWriter::Spec spec;
    spec.width = film.width;
    spec.height = film.height;
    spec.framesPerSecond = film.fps;
    spec.sampleRate = film.hz > 0 ? kFilmSampleRate : 0;
    spec.title = film.label;
    auto writer = eng::video::FilmWriter::open(spec, error);
    if (!writer) return {};
    // Rounds down to whole pictures but makes at least one: 1050 milliseconds at 10 fps is 10
    // pictures.
    const int frames = std::max(1, int(int64_t(film.milliseconds) * film.fps / 1000));
    const std::vector<int16_t> tone = film.hz > 0 ? makeToneSamples(film.hz, film.milliseconds, kFilmSampleRate)
                                                  : std::vector<int16_t>{};
    size_t toneAt = 0;
    for (int i = 0; i < frames; ++i) {
        if (!writer->addPicture(makeFilmPicture(film, i, frames), error)) return {};
        if (tone.empty()) continue;
        // The sound of this picture's time, so the two tracks interleave.
        const size_t until = std::min(tone.size(), size_t(int64_t(i + 1) * kFilmSampleRate / film.fps));
        // until is counted from the start of the film, not added up per picture, so rounding does
        // not build up and the sound stays in step.
        if (until > toneAt &&
            !writer->addSound(std::span<const int16_t>(tone.data() + toneAt, until - toneAt), error))
            return {};
        toneAt = std::max(toneAt, until);
    }
    // The picture count was rounded down, so tone can be left over: in the 1050 millisecond
    // example, the last 50. Adding it here keeps the sound at full length.
    if (toneAt < tone.size() &&
        !writer->addSound(std::span<const int16_t>(tone.data() + toneAt, tone.size() - toneAt), error))
        return {};
    auto bytes = writer->finish(error);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

namespace {

// The picture of an entry's "style" and "colors" at the given size; why not, else empty.
std::string takePicture(const Json& p, const std::string& at, int w, int h, eng::Texture& out) {
    const std::string style = textOf(p, "style").value_or("");
    PictureStyle ps = PictureStyle::Gradient;
    const bool pointer = style == "pointer";
    if (style == "gradient") ps = PictureStyle::Gradient;
    else if (style == "figure") ps = PictureStyle::Figure;
    else if (style == "frame") ps = PictureStyle::Frame;
    else if (!pointer) return at + ": \"style\" must be \"gradient\", \"figure\", \"frame\" or \"pointer\"";
    auto colors = p.find("colors");
    if (colors == p.end() || !colors->is_array() || colors->size() != 2) return at + ": \"colors\" must list two colours";
    const auto c0 = parseColor((*colors)[0]), c1 = parseColor((*colors)[1]);
    if (!c0 || !c1) return at + ": a colour is written \"#rrggbb\" or \"#rrggbbaa\"";
    if (!pointer) {
        out = makePicture(ps, w, h, *c0, *c1);
        return {};
    }
    auto tip = p.find("tip");
    // The order matters: kind and size are tested before the numbers are read, and the range on 64
    // bits before they are taken as int. For a tile, w and h are the tile's own, so its tip counts
    // from the tile's corner.
    const bool tipInside = tip != p.end() && tip->is_array() && tip->size() == 2 && (*tip)[0].is_number_integer() &&
                           (*tip)[1].is_number_integer() && (*tip)[0].get<int64_t>() >= 0 &&
                           (*tip)[0].get<int64_t>() < w && (*tip)[1].get<int64_t>() >= 0 && (*tip)[1].get<int64_t>() < h;
    if (!tipInside) return at + ": a pointer's \"tip\" is [x, y] inside the picture";
    out = makePointer(w, h, (*tip)[0].get<int>(), (*tip)[1].get<int>(), *c0, *c1);
    return {};
}

// The files of the description added to out; why not, else empty.
std::string collectFiles(std::string_view description, std::vector<GeneratedFile>& out) {
    Json doc;
    try {
        doc = Json::parse(description.begin(), description.end());
    } catch (const Json::parse_error& e) {
        return std::string(kGenerateFileName) + " is not JSON: " + e.what();
    }
    if (!doc.is_object()) return std::string(kGenerateFileName) + " is not a JSON object";
    // Checked ahead of any drawing, so a misspelled list name is refused instead of being silently
    // left out.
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
        eng::Texture picture;
        if (std::string why = takePicture(p, at, *w, *h, picture); !why.empty()) return why;
        // Tiles are drawn over the picture in order, each a picture of its own
        // at its place, so one atlas picture can hold sprites of several looks.
        if (auto tiles = p.find("tiles"); tiles != p.end()) {
            if (!tiles->is_array()) return at + ": \"tiles\" is not a list";
            for (size_t k = 0; k < tiles->size(); ++k) {
                const Json& tile = (*tiles)[k];
                const std::string tileAt = at + ".tiles[" + std::to_string(k) + "]";
                if (!tile.is_object()) return tileAt + " is not an object";
                // x and y come first because they bound the size: in a picture 64 wide, a tile at
                // x 48 may be 1 to 16 wide. The row copy below counts on this.
                const auto x = intIn(tile, "x", 0, *w - 1), y = intIn(tile, "y", 0, *h - 1);
                if (!x || !y) return tileAt + ": \"x\" and \"y\" must lie inside the picture";
                const auto tw = intIn(tile, "width", 1, *w - *x), th = intIn(tile, "height", 1, *h - *y);
                if (!tw || !th) return tileAt + ": \"width\" and \"height\" must keep the tile inside the picture";
                eng::Texture made;
                if (std::string why = takePicture(tile, tileAt, *tw, *th, made); !why.empty()) return why;
                // Rows are copied with their alpha, so a tile's transparent pixels replace the
                // picture's too, and later tiles cover earlier ones.
                for (int ty = 0; ty < *th; ++ty)
                    std::copy_n(&made.pixels[size_t(ty) * size_t(*tw) * 4], size_t(*tw) * 4,
                                &picture.pixels[(size_t(*y + ty) * size_t(*w) + size_t(*x)) * 4]);
            }
        }
        out.push_back({path, eng::encodePng(picture)});
    }

    const Json& sounds = doc.contains("sounds") ? doc["sounds"] : none;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Json& s = sounds[i];
        const std::string at = where("sounds", i);
        if (!s.is_object()) return at + " is not an object";
        std::string path;
        if (std::string why = takePath(s, at, ".wav", seen, path); !why.empty()) return why;
        // Half the sample rate is the highest pitch that samples at that rate can carry.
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
        if (std::string why = takePath(f, at, ".mp4", seen, path); !why.empty()) return why;
        FilmDescription film;
        const auto label = textOf(f, "label");
        if (!label || label->size() > kMaxLabelBytes) return at + ": \"label\" must be a text of at most 1024 bytes";
        film.label = *label;
        struct Number {
            const char* key;
            int lo, hi;
            int* into;
        };
        // These fields are optional: an absent one keeps the value FilmDescription starts with,
        // while one that is present but bad is refused.
        const Number numbers[] = {{"width", 16, kMaxFilmSide, &film.width},     {"height", 16, kMaxFilmSide, &film.height},
                                  {"fps", 1, 60, &film.fps},                    {"milliseconds", 100, 60000, &film.milliseconds},
                                  {"hz", 0, kFilmSampleRate / 2, &film.hz}};
        for (const Number& n : numbers) {
            if (!f.contains(n.key)) continue;
            const auto v = intIn(f, n.key, n.lo, n.hi);
            if (!v) return at + ": \"" + n.key + "\" must be a whole number from " + std::to_string(n.lo) + " to " + std::to_string(n.hi);
            *n.into = *v;
        }
        // Tested after the table, so it covers default sizes as well as given ones.
        if (film.width % 2 || film.height % 2) return at + ": \"width\" and \"height\" must be even";
        if (auto colors = f.find("colors"); colors != f.end()) {
            if (!colors->is_array() || colors->size() != 2) return at + ": \"colors\" must list two colours";
            const auto c0 = parseColor((*colors)[0]), c1 = parseColor((*colors)[1]);
            if (!c0 || !c1) return at + ": a colour is written \"#rrggbb\" or \"#rrggbbaa\"";
            film.firstRgba = *c0;
            film.secondRgba = *c1;
        }
        // A new film field has to be added to kKnown as well as read above, or films that use it
        // are refused.
        for (const auto& [key, value] : f.items()) {
            static const std::set<std::string> kKnown = {"path", "label", "width", "height", "fps", "milliseconds", "colors", "hz"};
            if (!kKnown.count(key)) return at + ": unknown field \"" + key + "\"";
        }
        std::string why;
        std::vector<uint8_t> bytes = makeFilm(film, why);
        if (bytes.empty()) return at + ": the film cannot be made: " + why;
        out.push_back({path, std::move(bytes)});
    }
    return {};
}

}  // namespace

eng::Result<std::vector<GeneratedFile>> generateFiles(std::string_view description) {
    using Files = eng::Result<std::vector<GeneratedFile>>;
    std::vector<GeneratedFile> files;
    // A refusal drops the files made before it, so the caller gets the whole list or none.
    if (std::string why = collectFiles(description, files); !why.empty()) return Files::failure(std::move(why));
    return Files::success(std::move(files));
}

eng::Status generateInto(const std::filesystem::path& descriptionFile, const std::filesystem::path& folder) {
    std::string reason;
    const std::optional<std::string> description = eng::files::readFile(descriptionFile, reason);
    if (!description) return eng::Status::failure(descriptionFile.string() + ": " + reason);
    const eng::Result<std::vector<GeneratedFile>> files = generateFiles(*description);
    if (!files) return eng::Status::failure(descriptionFile.string() + ": " + files.error());
    // A failed write ends the loop, and files written before it stay in the folder.
    for (const GeneratedFile& f : files.value()) {
        // Counts on takePath having refused absolute paths and "..": with operator/, an absolute
        // right side would replace folder altogether.
        const std::filesystem::path target = folder / f.path;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        const std::span<const char> bytes(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (!eng::files::replaceFileAtomically(target, bytes, reason))
            return eng::Status::failure(target.string() + ": " + reason);
    }
    return eng::Status::success();
}

}  // namespace contentbuilder
