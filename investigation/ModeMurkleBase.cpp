/*
 * Plays a list of scripted events one at a time. Once a banner's wait, a monologue's tap or a
 * capture is over, EndOfEvent waits a frame, fades the monologue screen unless another monologue
 * follows, and takes the next event. A session number ties routines to one opening: BeginSession
 * raises it, and a banner or monologue holding an older number stops at its next check.
 */
#include "investigation/ModeMurkleBase.h"

#include <algorithm>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"

// The current event is a unique_ptr, so a default copy would not compile. Members not listed here
// start from their in-class defaults.
ModeMurkleBase::ModeMurkleBase(const ModeMurkleBase& o)
    : interpreter(o.interpreter),
      noteRoot(o.noteRoot),
      notePrefab(o.notePrefab),
      osScreen(o.osScreen),
      osMask(o.osMask),
      osText(o.osText),
      osMessage(o.osMessage) {}

namespace {

eng::Routine oneFrame() { co_await eng::nextFrame(); }

void setMaskAlpha(eng::Image* mask, float alpha) {
    if (mask) mask->color = mask->color.withAlpha(alpha);
}

}  // namespace

eng::Routine ModeMurkleBase::StartNote(std::string) { return oneFrame(); }

eng::Routine ModeMurkleBase::StartOS(std::string) { return oneFrame(); }

void ModeMurkleBase::StartWaitGetItem(std::string itemImgName) { m_waitItem = std::move(itemImgName); }

bool ModeMurkleBase::IsLive(uint64_t s) const {
    const eng::Component& owner = eventOwner();
    return s == m_session && !owner.isBeingDestroyed() && owner.object().activeInHierarchy();
}

ModeMurkleBase::Held ModeMurkleBase::held() { return {eng::Handle<eng::Component>(&eventOwner()), this, m_session}; }

// The owner handle is tested first because `mode` is a raw pointer into that component and may
// dangle once it is gone.
ModeMurkleBase* ModeMurkleBase::Held::get() const { return owner.get() && mode->IsLive(session) ? mode : nullptr; }

// Stopping the component's routines ends a pending endOfEventStep; banners and monologues, which
// run elsewhere, end through the raised number.
void ModeMurkleBase::BeginSession() {
    ++m_session;
    eventOwner().stopAllRoutines();
    m_events.clear();
    m_current.reset();
    m_osActive = false;
    m_waitItem.clear();
    if (eng::Object* screen = osScreen.get()) screen->setActive(false);
    if (eng::Text* text = osText.get()) text->text.clear();
}

void ModeMurkleBase::RunEvents(MurkleEventSet events) {
    m_events = std::move(events);
    PlayNextEvent();
}

void ModeMurkleBase::PlayNextEvent() {
    if (m_events.empty()) {
        OnEventsEnd();
        return;
    }
    // The event moves into m_current before it plays, so it outlives its place in the list while
    // its body runs.
    m_current = std::move(m_events.front());
    m_events.pop_front();
    BeginEvent(*m_current);
}

void ModeMurkleBase::UpdateEvents() {
    if (GameMessageMini* box = osMessage.get(); box && m_osActive) box->CustomUpdate();
}

eng::Routine ModeMurkleBase::NoteBanner(std::string note) {
    // The session is read at the call, not inside the coroutine, so a routine resumed after a
    // reopening finds itself out of date.
    return noteBanner(held(), std::move(note));
}

eng::Routine ModeMurkleBase::noteBanner(Held mode, std::string note) {
    ModeMurkleBase* m = mode.get();
    if (!m) co_return;
    eng::Object* root = m->noteRoot.get();
    const eng::Object* prefab = m->notePrefab.get();
    if (root && prefab) {
        eng::Object* banner = prefab->clone(root);
        banner->setLocalPosition({0, 0, 0});
        banner->setLocalScale({1, 1, 1});
        banner->setActive(true);
        if (eng::Text* text = banner->getComponentInChildren<eng::Text>(true)) text->text = note;
        // A banner without its clip has logged it and shows standing still; the wait below goes on.
        if (auto* animation = banner->getComponent<eng::FrameAnimation>()) (void)animation->play(animation->defaultClip);
    } else {
        eng::log::error("the mode has no banner template; the note \"", note, "\" is not shown");
    }
    co_await eng::waitSeconds(kNoteSeconds);
    // Looked up again, since the mode may have closed, reopened or been destroyed during the wait.
    if ((m = mode.get())) m->EndOfEvent();
}

eng::Routine ModeMurkleBase::Monologue(std::string os) {
    return monologue(held(), std::move(os));
}

eng::Routine ModeMurkleBase::monologue(Held mode, std::string os) {
    ModeMurkleBase* m = mode.get();
    if (!m) co_return;
    eng::Object* screen = m->osScreen.get();
    // A screen left up by the previous monologue skips the fade-in and goes straight to typing.
    if (screen && !screen->activeSelf()) {
        screen->setActive(true);
        if (eng::Image* mask = m->osMask.get()) {
            mask->color = eng::Color{0, 0, 0, 0};
            while (true) {
                // Mode and mask are fetched anew each frame, as either may vanish between frames.
                // From 0 in steps of 0.1, the mask reaches 0.8 after about eight frames.
                if (!(m = mode.get())) co_return;
                mask = m->osMask.get();
                if (!mask || mask->color.a >= kMaskShown) break;
                setMaskAlpha(mask, mask->color.a + kMaskStep);
                co_await eng::nextFrame();
            }
        }
    }
    if ((m = mode.get())) m->beginTyping(os);
}

std::string ModeMurkleBase::MonologueText(std::string_view os) {
    std::string out;
    out.reserve(os.size());
    for (size_t i = 0; i < os.size(); ++i) {
        const char after = i + 2 < os.size() ? os[i + 2] : '\0';
        // A backslash, n and then "1" gives a line break and "1", while "\name" passes through
        // unchanged. At the end of the text `after` is '\0', so a final pair still breaks the
        // line.
        const bool longerName = (after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z');
        const bool lineBreak = os[i] == '\\' && i + 1 < os.size() && os[i + 1] == 'n' && !longerName;
        if (lineBreak) {
            out += '\n';
            ++i;
        } else {
            out += os[i];
        }
    }
    return out;
}

void ModeMurkleBase::beginTyping(const std::string& os) {
    GameMessageMini* box = osMessage.get();
    if (!box) {
        eng::log::error("the mode has no monologue box");
        // Ending the event here keeps the list moving when nothing can be typed.
        EndOfEvent();
        return;
    }
    box->windowMsg = osText;
    box->initMsg(MonologueText(os), {});
    m_osActive = true;
}

void ModeMurkleBase::TouchOSMask() {
    const GameMessageMini* box = osMessage.get();
    if (!m_osActive || (box && box->isBusy())) return;
    if (eng::Text* text = osText.get()) text->text.clear();
    // Cleared before EndOfEvent, so a second tap cannot advance the list twice.
    m_osActive = false;
    EndOfEvent();
}

void ModeMurkleBase::CaptureItem() {
    if (m_waitItem.empty()) return;
    // Taking the name out empties m_waitItem, so a repeated press returns above.
    const std::string name = std::exchange(m_waitItem, std::string());
    auto done = [self = held()] {
        ModeMurkleBase* m = self.get();
        if (!m) return;
        if (GameInterpreter* in = m->interpreter.get()) in->EndItemGet();
        m->OnItemGetEnd();
        m->EndOfEvent();
    };
    GameInterpreter* in = interpreter.get();
    GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    // Without a stage the capture counts as finished at once, so the list does not stall.
    if (stage)
        stage->StartItemGet(name, done);
    else
        done();
}

// Runs on the mode's component, which is why the step may use `this` and why BeginSession can
// cancel it.
void ModeMurkleBase::EndOfEvent() { eventOwner().startRoutine(endOfEventStep()); }

eng::Routine ModeMurkleBase::endOfEventStep() {
    co_await eng::nextFrame();
    if (!m_events.empty() && m_events.front()->type == GameMurkleEvent::kOS) {
        PlayNextEvent();
        co_return;
    }
    while (eng::Image* mask = osMask.get()) {
        if (!osScreen.get() || !osScreen->activeSelf() || mask->color.a <= 0) break;
        // Clamping at 0 lets the alpha test above end the fade.
        setMaskAlpha(mask, std::max(mask->color.a - kMaskStep, 0.0f));
        co_await eng::nextFrame();
    }
    if (eng::Object* screen = osScreen.get()) screen->setActive(false);
    PlayNextEvent();
}

void ModeMurkleBase::remapEventParts(const eng::CloneMap& map) {
    map.remap(interpreter);
    map.remap(noteRoot);
    map.remap(notePrefab);
    map.remap(osScreen);
    map.remap(osMask);
    map.remap(osText);
    map.remap(osMessage);
}
