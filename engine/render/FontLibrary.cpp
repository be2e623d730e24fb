/*
 * Finds CJK font files, opens them through SDL_ttf and gives out two things: how far a glyph moves
 * the pen and its picture. find() chooses the files and open() builds a library on them. advance()
 * and rasterise() both take a font from face() and switch it to their own use before reading it,
 * so one open font changes size, hinting and style between calls. These const methods change the
 * faces and the advance table without a lock, so calls on one library must not overlap.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Large enough that whole-pixel advances are exact to a quarter of a percent.
constexpr int kMeasureSize = 256;
// Only the size a face is opened at; both set-up functions choose their own before a glyph is
// read.
constexpr int kRasterStartSize = 28;

// The error code keeps a missing or unreadable path from throwing; it simply counts as no file.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lower is better; -1 when the file is no CJK text face.
int rankOf(const fs::path& p) {
    // Spelled in lower case because they are compared with a lowered name. The index is the rank,
    // so NotoSansTC-Regular.otf gets 2 and beats an unlisted CJK regular file, which gets 100.
    static const char* const kKnown[] = {
        "notosanscjk-regular.ttc", "notosanscjktc-regular.otf", "notosanstc-regular.otf",
        "notosanscjk-regular.otf", "notoserifcjk-regular.ttc",
    };
    const std::string name = lower(p.filename().string());
    for (size_t i = 0; i < std::size(kKnown); ++i) {
        if (name == kKnown[i]) return int(i);
    }
    const std::string ext = lower(p.extension().string());
    if ((ext == ".ttc" || ext == ".otf" || ext == ".ttf") && name.find("cjk") != std::string::npos &&
        name.find("regular") != std::string::npos)
        return 100;
    return -1;
}

// The bold file beside a regular one, by the usual naming.
fs::path boldBeside(const fs::path& regular) {
    // The search is case-sensitive. A name without "Regular" gives an empty path, which face()
    // answers with synthetic bold.
    std::string name = regular.filename().string();
    const size_t at = name.find("Regular");
    if (at == std::string::npos) return {};
    // The 7 is the length of "Regular": NotoSansCJK-Regular.ttc becomes NotoSansCJK-Bold.ttc.
    name.replace(at, 7, "Bold");
    fs::path bold = regular.parent_path() / name;
    return isFile(bold) ? bold : fs::path{};
}

// The face of a collection with Traditional Chinese shapes, else the first.
int traditionalChineseFace(const fs::path& file) {
    // The size is arbitrary here, as only the face count and names are read. An unreadable file
    // also gives 0, and the caller's own opening then fails.
    TTF_Font* first = TTF_OpenFontIndex(file.c_str(), 12, 0);
    if (!first) return 0;
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long i = 0; i < faces; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 12, i);
        if (!f) continue;
        const char* family = TTF_FontFaceFamilyName(f);
        // The name belongs to the font, so it is examined before the font is closed.
        const bool tc = family && std::string(family).find("CJK TC") != std::string::npos;
        TTF_CloseFont(f);
        if (tc) return int(i);
    }
    return 0;
}

TTF_Font* openFace(const fs::path& file, int index, int size, int hinting) {
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, hinting);
    // Glyphs are placed one by one at measured positions; pairs are not kerned.
    TTF_SetFontKerning(f, 0);
    return f;
}

}  // namespace

FontFiles FontLibrary::defaultFiles() {
    return {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};
}

std::vector<fs::path> FontLibrary::defaultSearchDirs() {
    std::vector<fs::path> dirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty HOME would turn these into paths relative to the working directory.
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    return dirs;
}

std::optional<FontFiles> FontLibrary::find(const FontFiles& preferred, const std::vector<fs::path>& searchDirs) {
    // An existing preferred regular file wins without any ranking, whatever its name.
    if (isFile(preferred.regular)) {
        FontFiles f{preferred.regular, isFile(preferred.bold) ? preferred.bold : boldBeside(preferred.regular)};
        return f;
    }
    fs::path best;
    int bestRank = -1;
    for (const fs::path& dir : searchDirs) {
        std::error_code ec;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
        // A folder that cannot be opened sets ec and is passed over. An error from the file test
        // below does not end the walk, since increment() overwrites ec before it is checked again.
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const int rank = rankOf(it->path());
            // Ties go to the path that sorts first, so the choice does not depend on folder order.
            if (rank >= 0 && (bestRank < 0 || rank < bestRank || (rank == bestRank && it->path() < best))) {
                best = it->path();
                bestRank = rank;
            }
        }
    }
    if (best.empty()) return std::nullopt;
    return FontFiles{best, boldBeside(best)};
}

std::shared_ptr<FontLibrary> FontLibrary::open(const FontFiles& files) {
    // Held by the pointer from the start, so each early return below runs the destructor and
    // releases what was opened so far.
    std::shared_ptr<FontLibrary> lib(new FontLibrary());
    if (TTF_Init() != 0) {
        log::error("render: the font engine did not start: ", TTF_GetError());
        return nullptr;
    }
    // Set only after a successful start, so that the destructor's TTF_Quit pairs with a TTF_Init.
    lib->m_ttfStarted = true;
    lib->m_files = files;
    lib->m_regularIndex = traditionalChineseFace(files.regular);
    lib->m_regular.font = openFace(files.regular, lib->m_regularIndex, kRasterStartSize, TTF_HINTING_LIGHT);
    if (!lib->m_regular.font) {
        log::error("render: cannot read the font ", files.regular.string(), ": ", TTF_GetError());
        return nullptr;
    }
    if (const char* family = TTF_FontFaceFamilyName(lib->m_regular.font)) lib->m_family = family;
    log::info("render: text in ", lib->m_family.empty() ? std::string("an unnamed face") : lib->m_family, " from ",
              files.regular.string());
    return lib;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, which may shut down the font engine they depend on.
    for (Face* f : {&m_regular, &m_bold}) {
        if (f->font) TTF_CloseFont(f->font);
    }
    if (m_ttfStarted) TTF_Quit();
}

FontLibrary::Face& FontLibrary::face(bool bold) const {
    if (!bold) return m_regular;
    if (!m_boldTried) {
        // Set before opening, so a failure is tried and logged once, not for each bold glyph.
        m_boldTried = true;
        if (isFile(m_files.bold))
            m_bold.font = openFace(m_files.bold, traditionalChineseFace(m_files.bold), kRasterStartSize, TTF_HINTING_LIGHT);
        if (!m_bold.font) {
            log::warn("render: no bold face beside ", m_files.regular.string(),
                      "; bold text is emboldened by the font engine");
            // A second font on the same file, because style is a setting of the font: emboldening
            // m_regular would change regular text too.
            m_bold.font = openFace(m_files.regular, m_regularIndex, kRasterStartSize, TTF_HINTING_LIGHT);
            m_bold.syntheticBold = true;
        }
    }
    // If even the second opening failed, bold text is measured and drawn with the plain regular
    // face.
    return m_bold.font ? m_bold : m_regular;
}

void FontLibrary::setUpToMeasure(Face& f) {
    // Runs of measurements skip the set-up; the flag holds because setUpToDraw() clears it
    // whenever it takes the face over.
    if (f.measuring) return;
    TTF_SetFontHinting(f.font, TTF_HINTING_NONE);
    TTF_SetFontSize(f.font, kMeasureSize);
    // Italic never changes an advance; emboldening does.
    const int style = f.syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (TTF_GetFontStyle(f.font) != style) TTF_SetFontStyle(f.font, style);
    f.measuring = true;
}

bool FontLibrary::setUpToDraw(Face& f, int pixelSize, bool italic) {
    if (f.measuring) {
        TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
        // Cleared before the size is tried, so that after a failure the next measurement sets the
        // face up in full.
        f.measuring = false;
    }
    if (TTF_SetFontSize(f.font, pixelSize) != 0) return false;
    int style = TTF_STYLE_NORMAL;
    if (italic) style |= TTF_STYLE_ITALIC;
    if (f.syntheticBold) style |= TTF_STYLE_BOLD;
    if (TTF_GetFontStyle(f.font) != style) TTF_SetFontStyle(f.font, style);
    return true;
}

float FontLibrary::advance(char32_t cp, float size, bool bold) const {
    // A tab advances like a space: the layout has no tab stops.
    if (cp == '\t') cp = ' ';
    // The low bit is the weight: 'A' (65) is 130 in regular and 131 in bold.
    const uint32_t key = uint32_t(cp) << 1 | (bold ? 1u : 0u);
    auto it = m_advances.find(key);
    if (it == m_advances.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        Face& f = face(bold);
        setUpToMeasure(f);
        // A failed lookup is stored as zero width, so it is not repeated.
        if (TTF_GlyphMetrics32(f.font, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        // Stored per em: 128 pixels at 256 become 0.5, which gives 10 at size 20.
        it = m_advances.emplace(key, float(adv) / float(kMeasureSize)).first;
    }
    return it->second * size;
}

GlyphBitmap FontLibrary::rasterise(char32_t cp, int pixelSize, bool bold, bool italic) const {
    GlyphBitmap out;
    Face& f = face(bold);
    if (pixelSize <= 0) return out;
    if (!setUpToDraw(f, pixelSize, italic)) return out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f.font, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) return out;
    // White lets a colour be multiplied in when the glyph is drawn.
    out.surface = TTF_RenderGlyph32_Blended(f.font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    // The picture starts at the leftmost ink when that lies left of the pen, else at the pen.
    out.originX = std::max(0, -minx);
    // Taken from the face, not the glyph, so glyphs of one face and size share a baseline.
    out.baseline = TTF_FontAscent(f.font);
    return out;
}

}  // namespace eng
