#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "scenario/modes/MemoService.h"

namespace eng {
class Object;
}
class note_Controller;

// The memo host: one persistent instance that shows a memo file of the
// package "eventlist" in its view. The view is made once under the canvas it
// is first shown on and kept; a file is read again only when another one is
// asked for, so showing the same file keeps its entries open or closed.
class note_manager final : public MemoService {
public:
    ENG_COMPONENT(note_manager)

    static constexpr const char* kObjectName = "note_manager";
    // The memo help of the prologue's memo tutorial.
    static constexpr int kTutorialChapter = 10000904;
    static constexpr int kTutorialStep = 4;
    static constexpr int kTutorialSeason = 100;
    static constexpr const char* kHelpFirst = "tutorial_memo3";
    static constexpr const char* kHelpSecond = "tutorial_memo4";

    // The file the view was last built from; empty until a build succeeded.
    std::string now_fileName;

    // The host, made on first use.
    static note_manager* GetInstance();
    // The maker the app installs: a persistent object "note_manager".
    static note_manager* Make();

    // A routine on the host: the view is ready behind the loading overlay and
    // shown in the next frame. A file that is missing or not a memo ends the
    // overlay, shows nothing and runs closeCB, so the caller gets its
    // buttons back.
    void showNote(std::string fileName, eng::Handle<eng::Object> canvas_root, std::function<void()> closeCB) override;
    MemoView* note() const override;
    // The view; nullptr until first shown and after its canvas went away.
    note_Controller* noteView() const { return m_note.get(); }

private:
    eng::Routine showing(std::string fileName, eng::Handle<eng::Object> canvasRoot, std::function<void()> closeCB);
    note_Controller* makeView(eng::Object& canvasRoot);
    static void showTutorial();

    eng::Handle<note_Controller> m_note;
    eng::RoutineHandle m_showing;
};
