#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng

// The title scene's download page: items done out of items in all, a whole
// percentage and a filling bar, read once per frame from the downloader's
// counters while the download pass runs. It never changes the download.
class downLoad_Page final : public eng::Component {
public:
    ENG_COMPONENT(downLoad_Page)

    using Action = std::function<void(eng::Object*)>;

    static constexpr const char* kTemplate = "downLoad_Page";

    downLoad_Page() = default;
    // A copy keeps the template's parts, not the running state.
    downLoad_Page(const downLoad_Page& o)
        : eng::Component(o), bar(o.bar), now_total(o.now_total), percent(o.percent) {}

    // True while the page follows the downloader; the title scene sets it
    // false once the pass has ended.
    bool downLoading = false;
    // Runs once with the page's object when the page has shown the end. It
    // lives in the running engine, so a new engine starts without one.
    static Action& after_done();
    // Filled horizontally by the progress, 0..1.
    eng::Handle<eng::Image> bar;
    eng::Handle<eng::Text> now_total;
    eng::Handle<eng::Text> percent;

    // Shows the page and follows the downloader; the page hides at the end.
    void startDownload(Action after_done_);
    // The same; the page hides at the end only when doneClose is true.
    void startDownload(bool doneClose, Action after_done_);
    // Runs after_done with the page's object and forgets it.
    void AfterDone();

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine downloading(bool doneClose);
    void show(int done, int total, float progress);
};
