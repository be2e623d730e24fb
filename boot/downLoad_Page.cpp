/*
 * Shows how far a download pass has come and runs a stored callback when it ends. startDownload()
 * stores the callback, then starts a routine that copies the downloader's counters to the page
 * once per frame until downLoading is cleared from outside. The callback is kept per engine, not
 * per page, so a later start replaces one that has not run.
 */
#include "boot/downLoad_Page.h"

#include <algorithm>
#include <string>

#include "boot/DownLoad_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

class DownloadPageCallbackSlot final : public eng::EngineService {
public:
    explicit DownloadPageCallbackSlot(eng::Engine&) {}
    downLoad_Page::Action callback;
};

}  // namespace

downLoad_Page::Action& downLoad_Page::after_done() {
    return eng::Engine::current().service<DownloadPageCallbackSlot>().callback;
}

void downLoad_Page::startDownload(Action after_done_) { startDownload(true, std::move(after_done_)); }

void downLoad_Page::startDownload(bool doneClose, Action after_done_) {
    downLoading = true;
    object().setActive(true);
    after_done() = std::move(after_done_);
    startRoutine(downloading(doneClose));
}

// The slot is emptied before the call, so a callback that starts another download can store its
// own without having it wiped here.
void downLoad_Page::AfterDone() {
    Action action = std::move(after_done());
    after_done() = nullptr;
    if (action) action(&object());
}

void downLoad_Page::show(int done, int total, float progress) {
    if (eng::Text* t = now_total.get()) t->text = std::to_string(done) + "/" + std::to_string(total);
    // Cut, not rounded: 0.756 shows 75%, and 0.999 still shows 99%.
    if (eng::Text* t = percent.get()) t->text = std::to_string(int(progress * 100.f)) + "%";
    if (eng::Image* b = bar.get()) b->fillAmount = progress;
}

eng::Routine downLoad_Page::downloading(bool doneClose) {
    const DownLoad_manager* d = DownLoad_manager::instance();
    const int total = d ? d->needDownLoad_count + d->needLoadBundle_count : 0;
    const auto doneNow = [] {
        const DownLoad_manager* m = DownLoad_manager::instance();
        return m ? m->nowDownLoad_count + m->nowLoadBundle_count : 0;
    };
    show(doneNow(), total, 0);
    while (downLoading) {
        const DownLoad_manager* m = DownLoad_manager::instance();
        const float p = total != 0 && m ? m->total_percent : 0.f;
        // A fetched package counts twice in the downloader's sum, so its share can pass 1.
        show(doneNow(), total, std::clamp(p, 0.f, 1.f));
        co_await eng::nextFrame();
    }
    // The end is shown as total/total whatever the counters say, and a frame passes before the
    // callback runs.
    show(total, total, 1);
    co_await eng::nextFrame();
    AfterDone();
    if (doneClose) object().setActive(false);
}

void downLoad_Page::remapReferences(const eng::CloneMap& map) {
    map.remap(bar);
    map.remap(now_total);
    map.remap(percent);
}
