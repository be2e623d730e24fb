#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// The font files text is set in. An empty bold file means the regular face
// made bold by the font engine.
struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

// A glyph drawn white on clear, with where its pen origin and baseline lie in it.
struct GlyphBitmap {
    SDL_Surface* surface = nullptr;  // owned by the caller; null for a glyph with no picture
    int originX = 0;                 // the pen position, pixels from the left edge
    int baseline = 0;                // pixels from the top edge
};

// The text faces: the regular and bold Noto Sans CJK faces (Traditional
// Chinese shapes), read through SDL_ttf. Advances are read unhinted at a large
// size and scale linearly, so a measurement is the same at every window size;
// glyph pictures are drawn at the pixel size asked for. Each weight is one open
// face switched between the two uses (a CJK face holds about a megabyte), and
// the bold one is opened when bold text first needs it.
class FontLibrary {
public:
    // Where the faces usually are (Debian's fonts-noto-cjk).
    static FontFiles defaultFiles();
    static std::vector<std::filesystem::path> defaultSearchDirs();
    // The preferred files when they exist; otherwise the first CJK font found
    // under the search folders. Empty when there is none.
    [[nodiscard]] static std::optional<FontFiles> find(const FontFiles& preferred, const std::vector<std::filesystem::path>& searchDirs);
    // Opens the faces; nullptr with a log line when the regular face cannot be read.
    static std::shared_ptr<FontLibrary> open(const FontFiles& files);

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const FontFiles& files() const { return m_files; }
    const std::string& familyName() const { return m_family; }

    // How far the pen moves after cp at size reference pixels.
    float advance(char32_t cp, float size, bool bold) const;
    // The glyph at pixelSize (whole pixels per em).
    GlyphBitmap rasterise(char32_t cp, int pixelSize, bool bold, bool italic) const;

private:
    struct Face {
        TTF_Font* font = nullptr;  // set up for measuring or for drawing, whichever came last
        bool syntheticBold = false;
        bool measuring = false;
    };
    FontLibrary() = default;
    Face& face(bool bold) const;
    static void setUpToMeasure(Face& f);
    static bool setUpToDraw(Face& f, int pixelSize, bool italic);

    FontFiles m_files;
    std::string m_family;
    int m_regularIndex = 0;
    mutable Face m_regular;
    mutable Face m_bold;
    mutable bool m_boldTried = false;
    bool m_ttfStarted = false;
    mutable std::unordered_map<uint32_t, float> m_advances;  // em fractions by code point and face
};

}  // namespace eng
