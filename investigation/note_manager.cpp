/*
 * Shows a memo file in a single reused view, as a routine that spans two frames. The first part
 * finds or makes the view, refills it if another file is wanted and hands it the close callback;
 * the second, a frame later, puts it on the canvas and may start the tutorial help. The callback
 * moves from the routine to the view on the way, and whoever holds it is the one to run it.
 */
#include "investigation/note_manager.h"

#include <utility>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "investigation/note_Controller.h"
#include "scenario/ADVManager.h"
#include "scenario/DataFile.h"
#include "scenario/GameEvent.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"

// Gives nullptr when the installed memo service is not a note_manager, so callers have to check.
note_manager* note_manager::GetInstance() { return dynamic_cast<note_manager*>(MemoService::GetInstance()); }

note_manager* note_manager::Make() {
    eng::Object* o = eng::Object::create(kObjectName);
    o->dontDestroyOnLoad();
    return o->addComponent<note_manager>();
}

MemoView* note_manager::note() const { return m_note.get(); }

void note_manager::showNote(std::string fileName, eng::Handle<eng::Object> canvas_root, std::function<void()> closeCB) {
    // A newer request replaces an earlier showing; that caller gets its
    // buttons back through its own callback first.
    stopRoutine(m_showing);
    // The callback is taken out of the view before it runs, so a callback that closes the memo
    // itself cannot run a second time.
    if (note_Controller* view = m_note.get())
        if (std::function<void()> earlier = std::exchange(view->closeCB, {})) earlier();
    m_showing = startRoutine(showing(std::move(fileName), std::move(canvas_root), std::move(closeCB)));
}

note_Controller* note_manager::makeView(eng::Object& canvasRoot) {
    const eng::TemplateAssetPtr view = FileManager::LoadPrefab(note_Controller::kTemplate);
    eng::Object* made = view ? view->instantiate(&canvasRoot) : nullptr;
    note_Controller* controller = made ? made->getComponent<note_Controller>() : nullptr;
    if (!controller) {
        eng::log::error("memo: the template ", note_Controller::kTemplate, " has no memo view");
        if (made) eng::Object::destroy(made);
        return nullptr;
    }
    made->setActive(false);
    return controller;
}

eng::Routine note_manager::showing(std::string fileName, eng::Handle<eng::Object> canvasRoot,
                                   std::function<void()> closeCB) {
    LoadingGuard loading;
    // Every way out but a shown memo gives the caller its buttons back.
    auto giveUp = [&](const std::string& why) {
        eng::log::error("memo \"", fileName, "\": ", why);
        loading.done();
        if (std::function<void()> cb = std::exchange(closeCB, {})) cb();
    };
    eng::Object* canvas = canvasRoot.get();
    if (!canvas) {
        giveUp("there is no canvas to show it on");
        co_return;
    }
    if (!m_note) {
        // The view went with its canvas (a scene reload): a new one is empty.
        now_fileName.clear();
        m_note = makeView(*canvas);
    }
    note_Controller* view = m_note.get();
    if (!view) {
        giveUp("there is no memo view");
        co_return;
    }
    view->object().setActive(false);
    // now_fileName changes only after preset succeeds. If "a" is in the view and "b" fails, the
    // entries are still those of "a", and asking for "a" again needs no read.
    if (fileName != now_fileName) {
        const DataFileRead read = DataFile::Read(fileName);
        if (!read) {
            giveUp(std::string("the file is ") + DataFileErrorName(read.error) + ": " + read.message);
            co_return;
        }
        if (!view->preset(std::string(read.value.view()))) {
            giveUp("the file is not a list of memo entries");
            co_return;
        }
        now_fileName = fileName;
    }
    // From here closeCB is empty and giveUp would call nobody, which is why the exit after the
    // wait takes the callback from the view.
    view->SetCloseCB(std::exchange(closeCB, {}));
    co_await eng::nextFrame();

    // Objects can be destroyed during the wait, so both raw pointers are fetched again from their
    // handles.
    view = m_note.get();
    canvas = canvasRoot.get();
    if (!view || !canvas) {
        // The canvas went in that frame: nothing to show on, so give the caller back its buttons.
        std::function<void()> cb = view ? std::exchange(view->closeCB, {}) : std::function<void()>{};
        loading.done();
        eng::log::error("memo \"", fileName, "\": the canvas went before the memo could show");
        if (cb) cb();
        co_return;
    }
    // The view outlives a single showing and the next caller may pass another canvas, so it is
    // attached anew each time.
    view->object().setParent(canvas);
    view->object().setAsLastSibling();
    view->object().setActive(true);
    loading.done();
    showTutorial();
}

void note_manager::showTutorial() {
    int& step = TutorialStates::current().memo1;
    ADVManager* page = ADVManager::existing();
    const GameEvent* stage = page ? page->gameEvent.get() : nullptr;
    if (!stage || !page->object().activeInHierarchy() || stage->chID != kTutorialChapter || step != kTutorialStep) return;
    TutorialManager* coach = TutorialManager::instance();
    if (!coach) return;
    // step refers to the stored tutorial state, so raising it from 4 to 5 keeps this help from
    // starting again. It is raised only once a coach is found; without one the help stays due for
    // a later showing.
    ++step;
    coach->ShowHelpCommon(kHelpFirst, 0, [] {
        if (TutorialManager* t = TutorialManager::existing()) t->ShowHelpCommon(kHelpSecond, 0, {}, 0, 0, kTutorialSeason);
    }, 0, 0, kTutorialSeason);
}
