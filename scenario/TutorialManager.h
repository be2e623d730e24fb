#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
class Object;
}  // namespace eng
class buttonEffect;
class TutorialHand;

// The coach-mark overlay of every one-time tutorial step: a help picture
// with an OK button over a dark mask, a pointing hand, a touch mask that
// only lets touches through its transparent "hole", and a blinking
// highlight. A caller combines them; while any is shown the back key is
// blocked. Shown pieces stay until CloseAll hides them all at once.
//
// Its pictures are the scenario pictures of series 100, whatever series a
// caller names. One overlay per running engine, made on first use under the
// dialog service's normal layer and kept.
class TutorialManager final : public eng::Component {
public:
    ENG_COMPONENT(TutorialManager)

    static constexpr const char* kTemplate = "TutorialManager";
    static constexpr const char* kSeries = "100";
    static constexpr const char* kDefaultHelpBackground = "bg_tutorial_mask_slice";
    // The mask takes a touch where its picture is at least this opaque.
    static constexpr float kMaskAlphaThreshold = 0.1f;
    // What a help's background shows when its picture is missing.
    static constexpr eng::Color kMissingBackground{0, 0, 0, 0.6f};

    TutorialManager() = default;
    // A copy keeps the template's parts, not the help's action.
    TutorialManager(const TutorialManager& o)
        : eng::Component(o),
          transBtnOK(o.transBtnOK),
          helpGroup(o.helpGroup),
          imageHelp(o.imageHelp),
          helpBox(o.helpBox),
          touchGroup(o.touchGroup),
          touchMask(o.touchMask),
          tutorialHand(o.tutorialHand),
          blinkGroup(o.blinkGroup),
          blinkImg(o.blinkImg) {}

    // Set on the template.
    eng::Handle<eng::Object> transBtnOK;
    eng::Handle<eng::Image> helpGroup;  // its picture is the help's background mask
    eng::Handle<eng::Image> imageHelp;
    eng::Handle<buttonEffect> helpBox;
    eng::Handle<eng::Object> touchGroup;
    eng::Handle<eng::Image> touchMask;
    eng::Handle<TutorialHand> tutorialHand;
    eng::Handle<eng::Object> blinkGroup;  // blinks by the template's animation
    eng::Handle<eng::Image> blinkImg;

    // The action of the help's OK button; every help replaces it.
    std::function<void()> helpCallback;

    // The overlay, made on first use (hidden); nothing, logged, when its
    // template cannot be had.
    static TutorialManager* instance();
    // The overlay if it was made; never makes it.
    static TutorialManager* existing();

    // ShowHelp with the OK button's height chosen by type: 0 gives -420, 1
    // gives -100, 2 gives -285, 3 gives -258; any other type shows nothing.
    void ShowHelpCommon(const std::string& helpName, int btnPosYType, std::function<void()> callback, int x, int y,
                        int season, const std::optional<std::string>& bgName = std::nullopt);
    // The OK button's height for a type, as above.
    [[nodiscard]] static std::optional<int> HelpButtonY(int btnPosYType);
    // The help picture over its background (bgName, or the default mask),
    // with the OK button at (0, btnPosY) and the box popping in at (x, y).
    // `series` is not used.
    void ShowHelp(const std::string& helpName, int btnPosY, std::function<void()> callback, int x, int y, int series,
                  const std::optional<std::string>& bgName = std::nullopt);
    // The OK button: the confirm sound, CloseAll, then the help's action.
    void BtnOK();
    // The pointing hand of a keypad direction at (x, y).
    void ShowHandCommon(int type, float x, float y, bool highlight);
    // The full-screen mask `maskName`, which takes touches where its picture
    // is opaque; a missing picture takes none. `season` is not used.
    void ShowTouchMask(const std::string& maskName, int season);
    // The highlight picture at (x, y), blinking. It does not show the overlay:
    // callers show a help first. `season` is not used.
    void ShowBlink(const std::string& file, int x, int y, int season);
    void CloseTouchGroup();
    // Hides every piece and the overlay, and gives the back key back.
    void CloseAll();

    // The overlay is shown; read by the back-key stack in the home scene.
    static bool IsShown();
    // The gift tutorial's step when the gift summary is closed: at counter
    // 3, the overlay is closed, the hand points right at (-149, -410) with
    // its highlight, and the counter moves on; otherwise nothing.
    static void GiftInfoClosed();

    // Sets the image to the scenario picture `name` of series 100 at its own
    // size, tinted white; a missing picture leaves no sprite and the colour
    // `missing` (log line by the asset access).
    static void ShowPicture(eng::Image& image, const std::string& name, eng::Color missing);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void showInFront();
};
