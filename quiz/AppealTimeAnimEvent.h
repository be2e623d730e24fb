#pragma once

#include <deque>
#include <functional>

#include "engine/core/Component.h"

namespace eng {
class Object;
}

// The receiver of the animation events of the quiz's animated objects (the
// start overlay, the item animations) and of the charm-point gate's opening:
// queued actions that the clip's event points run one at a time, and a
// one-shot callback that the clip's end event runs with this object.
//
// The callback stays until an end event runs it, so a callback set while the
// clip is not playing waits for the next playback that reaches its end.
class AppealTimeAnimEvent final : public eng::Component {
public:
    ENG_COMPONENT(AppealTimeAnimEvent)

    using Action = std::function<void()>;
    using Callback = std::function<void(eng::Object*)>;

    // The names the clips' events call.
    static constexpr const char* kPlayEV = "PlayEV";
    static constexpr const char* kDoCallBack = "doCallBack";

    AppealTimeAnimEvent() = default;
    // The actions belong to the playback that queued them, so a copy starts without any.
    AppealTimeAnimEvent(const AppealTimeAnimEvent& o) : eng::Component(o) {}

    std::deque<Action> aniEVs;
    Callback afterDone;

    void AddEV(Action action) { aniEVs.push_back(std::move(action)); }
    void ClearEVList() { aniEVs.clear(); }
    // An event point: runs the oldest queued action; nothing when none waits.
    void PlayEV();
    void settingCallBack(Callback callback) { afterDone = std::move(callback); }
    // The end event: runs the callback once with this object, then forgets it.
    void doCallBack();

protected:
    void awake() override;
};
