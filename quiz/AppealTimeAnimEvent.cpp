#include "quiz/AppealTimeAnimEvent.h"

#include <string>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

void AppealTimeAnimEvent::awake() {
    const eng::Handle<AppealTimeAnimEvent> self(this);
    registerHandler(kPlayEV, [self] {
        if (AppealTimeAnimEvent* a = self.get()) a->PlayEV();
    });
    registerHandler(kDoCallBack, [self] {
        if (AppealTimeAnimEvent* a = self.get()) a->doCallBack();
    });
    // Events of older clips that nothing should raise any more.
    for (const char* old :
         {"appealTime_counterPreset", "appealTime_itemPreset", "appealTime_startCount", "appealTime_startFloat"}) {
        registerHandler(old, [name = std::string(old)] { eng::log::warn(name, "不該被使用，請檢查動畫"); });
    }
}

void AppealTimeAnimEvent::PlayEV() {
    if (aniEVs.empty()) return;
    // Taken out before it runs, so the action may queue, clear or hide.
    Action run = std::move(aniEVs.front());
    aniEVs.pop_front();
    if (run) run();
}

void AppealTimeAnimEvent::doCallBack() {
    // Cleared before it runs: the callback may set the next one.
    Callback run = std::exchange(afterDone, nullptr);
    if (run) run(&object());
}
