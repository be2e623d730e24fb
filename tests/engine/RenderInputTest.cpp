/*
 * Pushes synthetic SDL mouse, key, text and close events at a real window and checks what Input,
 * buttons and input fields make of them. Windowed opens the window, supplies a canvas and converts
 * reference points to window points, so a test names places in the same pixels it lays elements
 * out in. Events wait in SDL's queue and are read at the end of a stepped frame, so touches and
 * keys show up one frame later; that is why tests step twice before looking. The last test opens
 * no window and feeds Input directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;

namespace {

// A real window on SDL's offscreen driver, so the window's own input path runs
// with no display. Drawn in software: the GL stack that SDL would otherwise
// load for the window's framebuffer keeps allocations past its unloading,
// which the sanitizer build reports as leaks.
struct Windowed {
    // Declared before renderer because members are initialised in this order and the reference is
    // taken from this harness's engine.
    Harness h;
    Renderer& renderer;
    Object* canvas = nullptr;

    explicit Windowed(int width = 360, int height = 720) : renderer(h.engine().service<Renderer>()) {
        // SDL consults these hints while it sets up video and creates the window and its renderer,
        // so they have to be in place before open().
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Renderer::Options o;
        o.mode = Renderer::Mode::Window;
        o.width = width;
        o.height = height;
        const auto opened = renderer.open(o);
        EXPECT_TRUE(opened.ok()) << opened.error();
        canvas = testing_support::makeCanvas();
    }
    // Hints are global to the process, so they are put back for tests that run later. This body
    // runs before h is destroyed.
    ~Windowed() {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    Object* element(const char* name, Rect r) { return testing_support::box(canvas, name, r); }

    // Window coordinates of a reference point.
    SDL_Point windowPoint(Vec2 reference) const {
        // With the default 360 by 720 window the scale is 0.5 and a 40 pixel bar lies above the
        // picture, so reference (320, 550) goes to x = 320 * 0.5 = 160 and y = 40 + (1280 - 550) *
        // 0.5 = 405. SDL mouse events count in window points, not output pixels, hence the
        // division. The casts drop fractions, so a position read back can be off by up to one
        // window point.
        const Vec2 out = renderer.letterbox().toOutput(reference);
        const Vec2 ppp = renderer.pixelsPerPoint();
        return {int(out.x / ppp.x), int(out.y / ppp.y)};
    }
    // Every type other than motion is filled in as a left-button event, so pass only motion,
    // button down or button up. A failed ASSERT_EQ ends just this helper; the calling test goes on
    // with the failure recorded.
    void mouse(Uint32 type, Vec2 reference) {
        const SDL_Point p = windowPoint(reference);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Sends only the press; a test that needs the key up again has to push SDL_KEYUP itself.
    void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void typed(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is never written, so the text stays
        // terminated. SDL's buffer holds 32 bytes, which leaves room for 31 bytes of UTF-8.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

}  // namespace

TEST(RenderWindowInput, AMouseClickOnAButtonCallsItsHandlerOnce) {
    Windowed w;
    Object* o = w.element("button", {200, 500, 240, 100});
    int clicks = 0;
    o->addComponent<Button>()->onClick.add([&] { ++clicks; });
    w.h.step();
    w.mouse(SDL_MOUSEBUTTONDOWN, {320, 550});
    w.h.step(3);
    EXPECT_EQ(clicks, 0) << "not on the press";
    // Two reference pixels are one window point at this scale: the release may land beside the
    // press, as long as it is on the same button.
    w.mouse(SDL_MOUSEBUTTONUP, {322, 548});
    w.h.step(3);
    EXPECT_EQ(clicks, 1);
}

TEST(RenderWindowInput, APressThatLeavesTheButtonDoesNotClick) {
    Windowed w;
    Object* o = w.element("button", {200, 500, 240, 100});
    int clicks = 0, presses = 0;
    Button* b = o->addComponent<Button>();
    b->onClick.add([&] { ++clicks; });
    b->onPress.add([&] { ++presses; });
    w.h.step();
    w.mouse(SDL_MOUSEBUTTONDOWN, {320, 550});
    w.h.step(2);
    // The button covers y 500 to 600, so 700 is above it while x is still in range. The release
    // then comes outside as well.
    w.mouse(SDL_MOUSEMOTION, {320, 700});
    w.h.step(2);
    w.mouse(SDL_MOUSEBUTTONUP, {320, 700});
    w.h.step(3);
    EXPECT_EQ(presses, 1) << "the press reached the button";
    EXPECT_EQ(clicks, 0);
}

TEST(RenderWindowInput, TheMouseIsOneFingerInReferencePixels) {
    // A wide window: bars left and right, the screen at two thirds of its size.
    Windowed w(960, 853);
    w.h.step();
    Input& input = w.h.engine().service<Input>();
    w.mouse(SDL_MOUSEBUTTONDOWN, {100, 1000});
    w.h.step(2);
    ASSERT_EQ(input.touchCount(), 1);
    // The scale here is about 853 / 1280 = 0.666, so one window point covers about 1.5 reference
    // pixels, the most that the casts in windowPoint can lose.
    EXPECT_NEAR(input.touch(0)->position.x, 100, 1.5f);
    EXPECT_NEAR(input.touch(0)->position.y, 1000, 1.5f);
    w.mouse(SDL_MOUSEMOTION, {300, 900});
    w.h.step(2);  // read at the end of the first frame, seen in the second
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::Moved);
    EXPECT_NEAR(input.touch(0)->position.x, 300, 1.5f);
    EXPECT_NEAR(input.touch(0)->position.y, 900, 1.5f);
    w.mouse(SDL_MOUSEBUTTONUP, {300, 900});
    w.h.step(2);
    // A lifted finger stays listed for one frame as Ended and is gone in the next.
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::Ended);
    w.h.step();
    EXPECT_EQ(input.touchCount(), 0);

    // Moving with the button up and other buttons are no touch.
    w.mouse(SDL_MOUSEMOTION, {200, 200});
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    w.h.step(2);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(RenderWindowInput, EscapeIsTheBackKeyInTheNextFrame) {
    Windowed w;
    Input& input = w.h.engine().service<Input>();
    w.h.step();
    w.key(SDLK_ESCAPE);
    w.h.step();  // the event is read at the end of this frame
    EXPECT_FALSE(input.backKeyDown());
    w.h.step();
    EXPECT_TRUE(input.backKeyDown());
    w.h.step();
    EXPECT_FALSE(input.backKeyDown()) << "one press, one frame";
    w.key(SDLK_ESCAPE, true);
    w.h.step(2);
    EXPECT_FALSE(input.backKeyDown()) << "a held key's repeats are no new presses";
}

TEST(RenderWindowInput, ClosingTheWindowAsksToQuit) {
    const Uint32 kinds[] = {SDL_QUIT, SDL_WINDOWEVENT};
    for (Uint32 kind : kinds) {
        SCOPED_TRACE(kind);
        // Each kind gets its own window and engine, so a request left by the first cannot satisfy
        // the check for the second.
        Windowed w;
        w.h.step();
        SDL_Event e{};
        e.type = kind;
        // SDL_WINDOWEVENT stands for many window changes, so the subtype has to say that this one
        // is a close.
        if (kind == SDL_WINDOWEVENT) e.window.event = SDL_WINDOWEVENT_CLOSE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        w.h.step(2);
        EXPECT_TRUE(w.h.engine().service<Input>().quitRequested());
    }
}

TEST(RenderWindowInput, TypedTextAndBackspaceGoToTheFocusedField) {
    Windowed w;
    Object* o = w.element("field", {100, 500, 400, 80});
    auto* field = o->addComponent<InputField>();
    Object* label = Object::create("text", o);
    label->addComponent<RectTransform>()->stretchToFill();
    field->textComponent = label->addComponent<Text>();
    w.h.step();
    w.typed("不");
    w.h.step(2);
    EXPECT_EQ(field->text(), "") << "nothing is focused yet";

    w.mouse(SDL_MOUSEBUTTONDOWN, {300, 540});
    w.h.step(2);
    w.mouse(SDL_MOUSEBUTTONUP, {300, 540});
    w.h.step(2);
    ASSERT_TRUE(field->isFocused()) << "a tap focuses the field";
    w.typed("你好");
    w.typed("ab");
    // One step is enough here, unlike for touches and keys read through Input: typed text and
    // Backspace have changed the field by the end of the frame that reads them.
    w.h.step();
    EXPECT_EQ(field->text(), "你好ab");
    // Three presses take b, a and 好 from the end. 好 is three bytes in UTF-8, so removing single
    // bytes would leave a broken character after 你.
    w.key(SDLK_BACKSPACE);
    w.key(SDLK_BACKSPACE);
    w.key(SDLK_BACKSPACE);
    w.h.step();
    EXPECT_EQ(field->text(), "你") << "Backspace takes whole characters";
}

TEST(RenderWindowInput, APressInTheBarsHitsNothing) {
    Windowed w(960, 853);
    // Covers the whole reference screen, so anything inside it would hit.
    Object* o = w.element("everything", {0, 0, 720, 1280});
    int presses = 0;
    o->addComponent<Button>()->onPress.add([&] { ++presses; });
    w.h.step();
    const Letterbox& l = w.renderer.letterbox();
    ASSERT_GT(l.content.x, 10) << "the window has side bars";
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The bar is about 240 wide, so this presses near x = 120, which is about (120 - 240) / 0.666
    // = -180 in reference pixels.
    e.button.x = l.content.x / 2;
    e.button.y = 400;
    SDL_PushEvent(&e);
    w.h.step(2);
    EXPECT_EQ(presses, 0);
    // The press is still a touch, reported at its true place outside the screen instead of being
    // dropped or moved to the edge.
    ASSERT_EQ(w.h.engine().service<Input>().touchCount(), 1);
    EXPECT_LT(w.h.engine().service<Input>().touch(0)->position.x, 0) << "left of the screen";
}

TEST(RenderWindowInput, ReturnAndShiftAreGameKeysPressedOnceAndHeldUntilReleased) {
    Windowed w;
    Input& input = w.h.engine().service<Input>();
    const auto release = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    struct Case {
        const char* name;
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {"Return", SDLK_RETURN, Key::Return},
        {"keypad Enter", SDLK_KP_ENTER, Key::Return},
        {"left Shift", SDLK_LSHIFT, Key::LeftShift},
        {"right Shift", SDLK_RSHIFT, Key::RightShift},
        {"left Control", SDLK_LCTRL, Key::LeftControl},
        {"right Control", SDLK_RCTRL, Key::RightControl},
    };
    // The cases share one window and one Input, so each has to end with its key released. Keypad
    // Enter also reports as Key::Return, and its press must start from a key that is up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.h.step();
        w.key(c.sym);
        w.h.step(2);  // read at the end of the first frame, seen in the second
        EXPECT_TRUE(input.keyDown(c.key));
        EXPECT_TRUE(input.keyHeld(c.key));
        w.key(c.sym, true);
        w.h.step(2);
        EXPECT_FALSE(input.keyDown(c.key)) << "a held key's repeats are no new presses";
        EXPECT_TRUE(input.keyHeld(c.key));
        release(c.sym);
        w.h.step(2);
        EXPECT_FALSE(input.keyHeld(c.key));
        EXPECT_FALSE(input.backKeyDown()) << "no back press";
    }
}

TEST(InputKeys, APressAndAReleaseFedInOneFrameStillCountAsAPress) {
    Harness h;
    Input& input = h.engine().service<Input>();
    // All three calls come before the step and so belong to one frame. Return is then down but no
    // longer held: code that polls only keyHeld would miss such a quick tap.
    input.pressKey(Key::Return);
    input.releaseKey(Key::Return);
    input.pressKey(Key::LeftShift);
    h.step();
    EXPECT_TRUE(input.keyDown(Key::Return));
    EXPECT_FALSE(input.keyHeld(Key::Return));
    EXPECT_TRUE(input.keyHeld(Key::LeftShift));
    EXPECT_FALSE(input.keyHeld(Key::RightShift));
    h.step();
    EXPECT_FALSE(input.keyDown(Key::Return));
    EXPECT_FALSE(input.keyDown(Key::LeftShift)) << "down only in its frame";
    EXPECT_TRUE(input.keyHeld(Key::LeftShift));
}
