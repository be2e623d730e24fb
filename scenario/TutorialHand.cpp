/*
 * Shows the tutorial's pointing hand at a given place. A keypad number selects a table entry with
 * picture, pivot and clip; the picture is set up and activated first, then the clip is started on
 * it. Showing the hand turns the back key off, and TutorialManager::CloseAll turns it on again.
 */
#include "scenario/TutorialHand.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenario/TutorialManager.h"
#include "shell/AndroidBackManager.h"

namespace {

// The number is stored in each entry because 5 is left out, so it cannot serve as an index: type 6
// sits at index 4.
constexpr std::array<TutorialHand::Direction, 8> kDirections{{
    {1, "object_tutorial_arrow_lower_left", {0.45f, 1}, TutorialHand::kBobUpDown},
    {2, "object_tutorial_arrow_down", {0.45f, 1}, TutorialHand::kBobUpDown},
    {3, "object_tutorial_arrow_lower_right", {0.5f, 1}, TutorialHand::kBobUpDown},
    {4, "object_tutorial_arrow_left", {0.5f, 0.9f}, TutorialHand::kBobLeftRight},
    {6, "object_tutorial_arrow_right", {0.5f, 0.9f}, TutorialHand::kBobLeftRight},
    {7, "object_tutorial_arrow_upper_left", {0.25f, 1}, TutorialHand::kBobUpDown},
    {8, "object_tutorial_arrow_up", {0.43f, 1}, TutorialHand::kBobUpDown},
    {9, "object_tutorial_arrow_upper_right", {0.75f, 1}, TutorialHand::kBobUpDown},
}};

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed.
const TutorialHand::Direction* TutorialHand::DirectionOf(int type) {
    for (const Direction& d : kDirections)
        if (d.type == type) return &d;
    return nullptr;
}

void TutorialHand::ShowCommon(int type, float x, float y, bool highlight) {
    const Direction* d = DirectionOf(type);
    if (!d) {
        eng::log::warn("tutorial hand: no direction ", type);
        // Leaving before ShowHand keeps the back key and any hand already shown as they were.
        return;
    }
    ShowHand(d->picture, x, y, d->pivot.x, d->pivot.y, highlight);
    eng::Image* hand = imgHand.get();
    // A missing clip has logged itself; the hand then points without moving.
    if (auto* anim = hand ? hand->object().getComponent<eng::FrameAnimation>() : nullptr) (void)anim->play(d->animation);
}

void TutorialHand::ShowHand(const std::string& filename, float x, float y, float handOX, float handOY,
                            bool highlight) {
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->canControl = false;
    object().setActive(true);
    object().setLocalPosition({x, y, 0});
    if (eng::Image* hand = imgHand.get()) {
        TutorialManager::ShowPicture(*hand, filename, eng::Color::clear());
        if (auto* rt = hand->rectTransform()) {
            // The object itself carries (x, y), so the image stays at zero and only its pivot
            // decides which point of the picture lands there.
            rt->pivot = {handOX, handOY};
            rt->setAnchoredPosition({0, 0});
        }
        hand->object().setActive(true);
    }
    // Set in both cases, so a highlight left on by an earlier hand goes off.
    if (eng::Object* light = highlightObj.get()) light->setActive(highlight);
}

void TutorialHand::remapReferences(const eng::CloneMap& map) {
    map.remap(imgHand);
    map.remap(highlightObj);
}
