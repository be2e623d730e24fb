/*
 * Draws the UI's draw list through SDL into a window or a surface in memory. open makes the SDL
 * objects first, then the caches and the font measure that rest on them; close undoes this and
 * also serves as the failure path of open. A frame goes from collectDrawList to renderItems, which
 * clips each item and passes it to drawText or drawImage. The frame number raised there stamps
 * cache entries, and sweepCaches uses it to drop old ones. With WhenRead the list is stored and
 * drawn when readFrame asks for it.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiTypes.h"

namespace eng {
namespace {

// Caches forget what was not drawn for this many frames.
constexpr uint64_t kCacheKeepFrames = 300;
// Glyphs larger than this are drawn at this size and stretched.
constexpr int kMaxGlyphPixels = 512;

// Clamping comes first because a value outside 0 to 1 would wrap around in eight bits. 0.5 becomes
// 127.5 and rounds to 128.
SDL_Color toSdl(Color c) {
    auto to8 = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// Corners in drawing order: top-left, top-right, bottom-right, bottom-left.
struct Quad {
    Vec2 pos[4];
    Vec2 uv[4];
};

// Two triangles share the diagonal from corner 0 to corner 2. A null texture fills the quad with
// the plain colour.
void drawGeometry(SDL_Renderer* r, SDL_Texture* tex, const Quad& q, SDL_Color color) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q.pos[i].x, q.pos[i].y}, color, {q.uv[i].x, q.uv[i].y}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
}

// Whole-pixel edges for an upright quad, so neighbouring rectangles meet without gaps or overlaps.
void snap(Quad& q) {
    // Reads the edges from corners 0, 1 and 2, so a rotated quad would lose its shape here. A
    // right edge at 20.6 goes to 21, and so does the left edge of a neighbour starting at 20.6.
    const float x0 = std::round(q.pos[0].x), x1 = std::round(q.pos[1].x);
    const float y0 = std::round(q.pos[0].y), y1 = std::round(q.pos[2].y);
    q.pos[0] = {x0, y0};
    q.pos[1] = {x1, y0};
    q.pos[2] = {x1, y1};
    q.pos[3] = {x0, y1};
}

// A mirrored transform is refused as well as a rotated one: snap and the plain fill need corner 0
// to be the top left.
bool upright(const Affine& a) { return a.isAxisAligned() && a.a > 0 && a.d > 0; }

}  // namespace

Renderer::Renderer(Engine& engine) : m_engine(engine) {
    // Made first, so it outlives this renderer, which hands its measure back on closing.
    m_engine.service<TextMeasureService>();
}

Renderer::~Renderer() { close(); }

bool Renderer::windowCanBeTried() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A variable that is set but empty counts as not set.
    return (x && *x) || (wl && *wl) || (asked && *asked);
}

Status Renderer::open(const Options& options) {
    // Opening again first releases whatever an earlier open made.
    close();
    m_mode = options.mode;
    m_drawing = m_mode == Mode::Headless ? options.drawing : Drawing::EveryFrame;
    m_kept.reset();
    // The override priority beats a driver named in the environment. The hint is reset right after
    // the start, so the forced value does not pass for a driver the user asked for when a window
    // is tried later.
    if (m_mode == Mode::Headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (m_mode == Mode::Headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) return Status::failure(std::string("SDL video did not start: ") + SDL_GetError());
    // Set after the start has succeeded, so that close quits the subsystem just when there is a
    // start to balance.
    m_sdl = true;

    if (m_mode == Mode::Window) {
        // With no display SDL falls back to drivers whose windows nobody sees;
        // that counts as no window unless one of them was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
        if (invisible && !(asked && std::string_view(asked) == driver)) {
            close();
            return Status::failure("no display to show a window on");
        }
        int w = options.width, h = options.height;
        // If either side is missing both are replaced, which keeps the portrait shape.
        if (w <= 0 || h <= 0) {
            // Portrait, as tall as the desktop comfortably allows.
            SDL_Rect usable{0, 0, 0, 0};
            h = 800;
            // A usable height of 1000 gives a window 900 high. The reference height is the upper
            // limit, and 800 remains when the display cannot be asked.
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
                h = std::min(int(kReferenceHeight), int(float(usable.h) * 0.9f));
            w = int(std::lround(float(h) * kReferenceWidth / kReferenceHeight));
        }
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            // The message is built before close, whose SDL calls could replace the error text.
            Status r = Status::failure(std::string("cannot make a window: ") + SDL_GetError());
            close();
            return r;
        }
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        // Falls back to software drawing where no accelerated renderer can be made.
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        const int w = options.width > 0 ? options.width : int(kReferenceWidth);
        const int h = options.height > 0 ? options.height : int(kReferenceHeight);
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws straight into this surface, so the surface has to outlive it.
        if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    }
    // Catches both branches, including a surface that could not be made.
    if (!m_renderer) {
        Status r = Status::failure(std::string("cannot make a renderer: ") + SDL_GetError());
        close();
        return r;
    }
    // Affects the plain rectangles of drawImage, which could not be translucent without it.
    // Textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_textures = std::make_unique<TextureCache>(m_renderer);
    m_input = std::make_unique<WindowInput>(m_engine);

    // A missing font does not fail open: pictures are still drawn, and drawText returns early
    // without a measurer.
    if (auto files = FontLibrary::find(options.fonts, options.fontSearchDirs)) {
        m_fonts = FontLibrary::open(*files);
    } else {
        std::string searched;
        for (const auto& d : options.fontSearchDirs) searched += (searched.empty() ? "" : ", ") + d.string();
        log::error("render: no CJK font found (not at ", options.fonts.regular.string(), ", none under ",
                   searched.empty() ? std::string("no folders") : searched,
                   "); text will not be drawn. Install Debian's fonts-noto-cjk.");
    }
    if (m_fonts) {
        // The measurer and the glyph cache share one font library, so the measured widths belong
        // to the glyphs drawn.
        m_measurer = std::make_shared<FontTextMeasurer>(m_fonts);
        m_glyphs = std::make_unique<GlyphCache>(m_renderer, m_fonts);
        m_engine.service<TextMeasureService>().setMeasurer(m_measurer);
    }
    // Needs the renderer, which is asked for the output size.
    updateOutputSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    log::info("render: ", m_mode == Mode::Window ? "window" : "headless", " ", m_letterbox.outputWidth, "x",
              m_letterbox.outputHeight, " on ", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", " with the ",
              info.name ? info.name : "?", " renderer");
    return Status::success();
}

void Renderer::close() {
    if (m_measurer) {
        // The measure is taken back just when the service still holds ours; one set by someone
        // else since then stays.
        if (auto* tms = m_engine.findService<TextMeasureService>(); tms && &tms->measurer() == m_measurer.get())
            tms->setMeasurer(nullptr);
    }
    m_kept.reset();
    // Textures belong to the SDL renderer and go before it.
    m_glyphs.reset();
    m_textures.reset();
    m_input.reset();
    // The renderer goes before the surface or window it draws to.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_surface) SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_measurer.reset();
    m_fonts.reset();
    if (m_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_sdl = false;
    m_letterbox = {};
}

uint32_t Renderer::windowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

Renderer::Stats Renderer::stats() const {
    // The cache counts begin again with each open, which makes new caches, and read 0 while
    // closed.
    Stats s;
    s.frames = m_frame;
    if (m_glyphs) s.glyphsRasterised = m_glyphs->rasterisations();
    if (m_textures) s.textureUploads = m_textures->uploads();
    return s;
}

void Renderer::updateOutputSize() {
    int ow = 0, oh = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    // On a high-density display the two sizes differ: an output 800 pixels wide in a window 400
    // wide gives 2. Without a window, or with an empty one, the factor stays 1.
    m_pixelsPerPoint = {1, 1};
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        if (ww > 0 && wh > 0) m_pixelsPerPoint = {float(ow) / float(ww), float(oh) / float(wh)};
    }
    if (ow != m_letterbox.outputWidth || oh != m_letterbox.outputHeight) m_letterbox = Letterbox::fit(ow, oh);
}

void Renderer::afterLateUpdate() {
    // Each new list replaces the one before, so frames that nobody reads are never drawn.
    if (m_drawing == Drawing::WhenRead) {
        // Most of a headless frame's cost is SDL's software drawing, which
        // nobody sees unless a picture is read.
        if (m_renderer) m_kept = std::make_unique<std::vector<DrawItem>>(collectDrawList(m_engine));
        return;
    }
    draw();
}

void Renderer::endFrame() { pumpEvents(); }

void Renderer::draw() {
    if (!m_renderer) return;
    // A minimised window skips the whole frame. The frame number stands still too, so cached
    // pictures do not age meanwhile.
    if (m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) return;
    renderItems(collectDrawList(m_engine));
    // Presenting shows the window's frame. A surface has nothing to present, but queued drawing
    // must be flushed before its pixels are complete.
    if (m_window)
        SDL_RenderPresent(m_renderer);
    else
        SDL_RenderFlush(m_renderer);
    // Comes after drawing, so everything this frame used already carries its number.
    sweepCaches();
}

void Renderer::sweepCaches() {
    // Runs at each multiple of 300. Frame 300 gives keepSince 0, which drops nothing for its age;
    // frame 600 gives 300, so an entry last used in frame 299 goes. One last used in frame 301
    // stays until frame 900.
    if (m_frame % kCacheKeepFrames != 0) return;
    const uint64_t keepSince = m_frame > kCacheKeepFrames ? m_frame - kCacheKeepFrames : 0;
    if (m_textures) m_textures->sweep(keepSince);
    if (m_glyphs) m_glyphs->sweep(keepSince);
}

void Renderer::renderItems(const std::vector<DrawItem>& items) {
    // Raised before drawing, so the first frame is 1 and 0 means that nothing has been drawn yet.
    ++m_frame;
    updateOutputSize();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Clears the whole output, which also paints the bars black.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // No clip that setClip accepts can equal this, so the first visible item always sets SDL's
    // clip.
    m_clip = {-1, -1, -1, -1};
    if (m_letterbox.content.empty()) return;
    for (const DrawItem& item : items) {
        if (item.color.a <= 0 || !setClip(item)) continue;
        if (item.kind == DrawKind::Text)
            drawText(item);
        else
            drawImage(item);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

bool Renderer::setClip(const DrawItem& item) {
    // Starting from the content keeps items out of the bars; each mask can then only shrink the
    // area.
    PixelRect clip = m_letterbox.content;
    for (const ClipRect& c : item.clips) clip = clip.intersect(m_letterbox.toOutputPixels(c.worldBounds()));
    if (clip.empty()) return false;
    // m_clip mirrors what SDL was last told, so a run of items under the same masks sets the clip
    // once.
    if (clip != m_clip) {
        const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(m_renderer, &r);
        m_clip = clip;
    }
    return true;
}

void Renderer::drawImage(const DrawItem& item) {
    const Rect& r = item.rect;
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Texture* tex = nullptr;
    // No texture means a plain coloured rectangle. A texture the cache cannot provide draws
    // nothing, rather than a coloured block in its place.
    if (item.texture) {
        tex = m_textures->get(item.texture, m_frame);
        if (!tex) return;
    }
    const float u0 = item.uv.x, v0 = item.uv.y, u1 = item.uv.x + item.uv.w, v1 = item.uv.y + item.uv.h;
    // Reference y runs up, so the top corners use r.y + r.h; they are paired with v0, the smaller
    // v for a positive uv height.
    const Vec2 local[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    Quad q{{}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
    for (int i = 0; i < 4; ++i) q.pos[i] = m_letterbox.toOutput(item.world.apply(local[i]));
    const SDL_Color color = toSdl(item.color);
    if (upright(item.world)) {
        snap(q);
        // Rounding can leave nothing to draw: edges at 10.1 and 10.4 both become 10.
        if (q.pos[1].x <= q.pos[0].x || q.pos[2].y <= q.pos[0].y) return;
        if (!tex) {
            // The casts lose nothing, because snap has made the edges whole numbers.
            const SDL_Rect rect{int(q.pos[0].x), int(q.pos[0].y), int(q.pos[1].x - q.pos[0].x), int(q.pos[2].y - q.pos[0].y)};
            SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(m_renderer, &rect);
            return;
        }
    }
    drawGeometry(m_renderer, tex, q, color);
}

void Renderer::drawText(const DrawItem& item) {
    if (!m_measurer || item.text.empty()) return;
    const TextSettings& ts = item.textSettings;
    const Rect& r = item.rect;
    const TextStyle style{ts.fontSize, ts.lineSpacing, ts.richText, ts.bold, ts.italic};
    // The same wrap width the element's own measure uses.
    float wrap = 0;
    // Width 0 would switch wrapping off in layoutText. The tiny width keeps it on, so an empty
    // rectangle breaks after each character that has a real advance.
    if (ts.horizontalOverflow == HorizontalOverflow::Wrap) wrap = r.w > 0 ? r.w : 0.001f;
    const std::shared_ptr<const TextLayout> layout = m_measurer->layout(item.text, style, wrap);

    size_t lineCount = layout->lines.size();
    if (ts.verticalOverflow == VerticalOverflow::Truncate) {
        // Only whole lines that fit are shown.
        lineCount = 0;
        while (lineCount < layout->lines.size()) {
            const LaidLine& l = layout->lines[lineCount];
            if (l.top + l.height > r.h + 0.01f) break;
            ++lineCount;
        }
    }
    if (lineCount == 0) return;
    // Measured to the last line shown, so dropped lines do not shift the alignment.
    const float blockHeight = layout->lines[lineCount - 1].top + layout->lines[lineCount - 1].height;
    // With a factor of 0.5, a block of 40 in a height of 100 starts 30 below the top edge. A block
    // of 120 gives a negative difference and sticks out 10 at both ends.
    const float top = r.y + r.h - alignmentFromTop(ts.alignment) * (r.h - blockHeight);
    const float scale = m_letterbox.scale;
    const bool straight = upright(item.world);

    for (size_t li = 0; li < lineCount; ++li) {
        const LaidLine& line = layout->lines[li];
        const float left = r.x + alignmentX(ts.alignment) * (r.w - line.width);
        // Line offsets count downwards while element y runs up, hence the subtraction.
        const float baseline = top - line.top - line.baseline;
        for (const LaidGlyph& g : line.glyphs) {
            // Skips control characters and glyphs under half an output pixel.
            if (g.cp < 0x20 || g.size * scale < 0.5f) continue;
            const int pixels = std::clamp(int(std::lround(g.size * scale)), 1, kMaxGlyphPixels);
            const CachedGlyph& cg = m_glyphs->get(g.cp, pixels, g.bold, g.italic, m_frame);
            if (!cg.texture) continue;
            // Element units per picture pixel.
            const float unit = g.size / float(pixels);
            // Shifts the picture so that its own pen position lands on the line's pen position and
            // baseline.
            const float x0 = left + g.x - float(cg.originX) * unit;
            const float y0 = baseline + float(cg.baseline) * unit;
            const float x1 = x0 + float(cg.width) * unit, y1 = y0 - float(cg.height) * unit;
            const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            Quad q{{}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            for (int i = 0; i < 4; ++i) q.pos[i] = m_letterbox.toOutput(item.world.apply(local[i]));
            // A rounded size fails this test and stays stretched: 20.3 output pixels use the
            // picture for 20, so one 20 wide would cover 20.3.
            if (straight && std::fabs((q.pos[1].x - q.pos[0].x) - float(cg.width)) < 0.01f &&
                std::fabs((q.pos[2].y - q.pos[0].y) - float(cg.height)) < 0.01f) {
                // Drawn one to one: on whole pixels, so the glyph stays sharp.
                const Vec2 at{std::round(q.pos[0].x), std::round(q.pos[0].y)};
                q.pos[0] = at;
                q.pos[1] = {at.x + float(cg.width), at.y};
                q.pos[2] = {at.x + float(cg.width), at.y + float(cg.height)};
                q.pos[3] = {at.x, at.y + float(cg.height)};
            }
            Color c = item.color;
            // A colour from the markup replaces the element's, but still fades with the element's
            // alpha.
            if (g.color) c = g.color->withAlpha(g.color->a * item.color.a);
            drawGeometry(m_renderer, cg.texture, q, toSdl(c));
        }
    }
}

void Renderer::pumpEvents() {
    if (!m_sdl || !m_input) return;
    updateOutputSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Refitting before the event is handled lets later events in the same batch be mapped with
        // the new size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateOutputSize();
        m_input->handle(e, m_letterbox, m_pixelsPerPoint);
    }
}

std::optional<Texture> Renderer::readFrame() {
    if (!m_renderer) return std::nullopt;
    // The kept list is drawn once and dropped; reading again before the next frame returns the
    // same pixels.
    if (m_kept) {
        renderItems(*m_kept);
        m_kept.reset();
        SDL_RenderFlush(m_renderer);
        sweepCaches();
    } else if (m_window || m_frame == 0) {
        // A presented window's buffer no longer has dependable contents, so it is drawn anew. A
        // headless surface is drawn here just when no frame has been drawn yet.
        renderItems(collectDrawList(m_engine));
        if (!m_window) SDL_RenderFlush(m_renderer);
    }
    Texture t(m_letterbox.outputWidth, m_letterbox.outputHeight, "frame");
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, t.pixels.data(), t.width * 4) != 0) {
        log::warn("render: cannot read the frame back: ", SDL_GetError());
        return std::nullopt;
    }
    t.revision = 1;
    return t;
}

}  // namespace eng
