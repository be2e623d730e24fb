#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "engine/image/Texture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Letterbox.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

struct DrawItem;
class FontTextMeasurer;
class GlyphCache;
class TextureCache;
class WindowInput;

// Draws the UI's draw list with SDL each frame, at the frame loop's drawing
// point, into a window or into a picture in memory. The reference screen is
// scaled to the output with its shape kept (bars fill the rest). When the
// font is found, the real font measure goes into TextMeasureService so that
// layout and drawing agree; without a renderer the estimate stays.
//
// Masks clip to their rectangle; a rotated mask clips to the upright box
// around it.
class Renderer final : public EngineService {
public:
    enum class Mode { Window, Headless };

    // Headless only: whether each frame is drawn, or only the one whose
    // picture is read. With WhenRead each frame still builds its draw list at
    // the drawing point (the layout runs as it always does) and keeps it;
    // readFrame draws the last one kept, so the picture is of the last frame.
    enum class Drawing { EveryFrame, WhenRead };

    struct Options {
        Mode mode = Mode::Headless;
        Drawing drawing = Drawing::EveryFrame;
        // Window: its size in screen coordinates, 0 to fit the display.
        // Headless: the picture's size in pixels, 0 for the reference size.
        int width = 0;
        int height = 0;
        std::string title = "Murkle";
        // Tried first; when missing, the usual font folders are searched.
        FontFiles fonts = FontLibrary::defaultFiles();
        std::vector<std::filesystem::path> fontSearchDirs = FontLibrary::defaultSearchDirs();
    };

    // What the caches did, for checking that a steady screen costs nothing new.
    struct Stats {
        uint64_t frames = 0;
        uint64_t glyphsRasterised = 0;
        uint64_t textureUploads = 0;
    };

    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Whether a window is worth trying: there is a display in the environment,
    // or SDL was asked for a video driver by name (its hint or SDL_VIDEODRIVER;
    // "dummy" and "offscreen" give a real window and renderer no display shows).
    static bool windowCanBeTried();

    // Headless always uses SDL's offscreen video driver, so it needs no display.
    Status open(const Options& options);
    void close();
    bool isOpen() const { return m_renderer != nullptr; }
    Mode mode() const { return m_mode; }
    bool hasFont() const { return m_fonts != nullptr; }
    // SDL's id of the window, 0 headless: the window its events name.
    uint32_t windowId() const;
    const Letterbox& letterbox() const { return m_letterbox; }
    // Output pixels per window coordinate (1 headless).
    Vec2 pixelsPerPoint() const { return m_pixelsPerPoint; }
    Stats stats() const;

    // Draws the current draw list and shows it; afterLateUpdate does this each frame.
    void draw();
    // Feeds pending window events to the engine's input. endFrame does this;
    // the frame loop may call it right before a step so input is one frame fresher.
    void pumpEvents();
    // The picture of the frame: the last one drawn when headless, a fresh one
    // drawn for it from a window. Rows from the top, RGBA.
    [[nodiscard]] std::optional<Texture> readFrame();

    void afterLateUpdate() override;
    void endFrame() override;

private:
    void updateOutputSize();
    void renderItems(const std::vector<DrawItem>& items);
    void drawImage(const DrawItem& item);
    void drawText(const DrawItem& item);
    bool setClip(const DrawItem& item);
    void sweepCaches();

    Engine& m_engine;
    Mode m_mode = Mode::Headless;
    bool m_sdl = false;  // the video subsystem is ours to quit
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    Letterbox m_letterbox;
    Vec2 m_pixelsPerPoint{1, 1};
    std::shared_ptr<FontLibrary> m_fonts;
    std::shared_ptr<FontTextMeasurer> m_measurer;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<GlyphCache> m_glyphs;
    std::unique_ptr<WindowInput> m_input;
    uint64_t m_frame = 0;
    PixelRect m_clip;
    Drawing m_drawing = Drawing::EveryFrame;
    std::unique_ptr<std::vector<DrawItem>> m_kept;  // the last frame's list, not yet drawn
};

}  // namespace eng
