#pragma once

#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

// The receiver of animation events on an animated object (the item-get
// player, animated windows): a one-shot end callback, and a queue of actions
// that the animation's event points run one at a time.
//
// A window that plays an animation with k event points queues k actions with
// AddEV (after ClearEVList when the object is reused) and then starts it;
// every event point runs the oldest action. The end callback is separate and
// fires once. The operations are also registered as named handlers (the
// constants below), which is how a FrameAnimation's events reach them.
class AnimeADVuse final : public eng::Component {
public:
    ENG_COMPONENT(AnimeADVuse)

    using Action = std::function<void()>;

    static constexpr const char* kAnimeEnd = "AnimeEnd";
    static constexpr const char* kPlayEV = "PlayEV";
    static constexpr const char* kNextEV = "NextEV";
    static constexpr const char* kItemAnimeEnd = "ItemAnimeEnd";

    AnimeADVuse() = default;
    // The callbacks belong to the playback that set them, so a copy starts without any.
    AnimeADVuse(const AnimeADVuse& o) : eng::Component(o), setImage(o.setImage) {}

    // The one-shot end callback.
    Action callback;
    // Actions waiting for animation events, oldest first.
    std::deque<Action> aniEVs;
    // The picture the animation shows (the item-get player's item).
    eng::Handle<eng::Image> setImage;

    void SetEndCallback(Action action) { callback = std::move(action); }
    // The end event: runs the end callback once.
    void AnimeEnd();
    void AddEV(Action action) { aniEVs.push_back(std::move(action)); }
    // An event point: runs the oldest queued action.
    void PlayEV();
    void ClearEVList() { aniEVs.clear(); }
    // An older name of PlayEV that some animations still raise.
    void NextEV();
    // An event that no animation should raise any more; only logged.
    void ItemAnimeEnd();

    void remapReferences(const eng::CloneMap& map) override { map.remap(setImage); }

protected:
    void awake() override;
};
