#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "investigation/GameMurkleEvent.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng
class GameInterpreter;
class GameMessageMini;

// The base of the modes that play scripted events (the chat and the
// timeline). It runs one event list from the front: a note banner, an inner
// monologue over a darkened screen, an evidence capture behind the mode's
// capture button; after each, the end-of-event step goes on with the next
// one, keeping the monologue screen up between two monologues.
//
// The banner and monologue routines run on the routine host, so they hold the
// mode by handle with the session they were started in: once the mode is
// hidden, reopened or gone they stop at their next step.
//
// The modes are components of the scenario engine's role interfaces, so the
// base is the second base of such a component, which names itself in
// eventOwner; its other routines run on that component.
class ModeMurkleBase {
public:

    // Alpha steps of the monologue mask per frame, and where its fade-in stops.
    static constexpr float kMaskStep = 0.1f;
    static constexpr float kMaskShown = 0.8f;
    // How long a banner holds its event before the next one starts.
    static constexpr double kNoteSeconds = 0.5;

    // The parts the events show, set on the mode's template.
    eng::Handle<GameInterpreter> interpreter;
    eng::Handle<eng::Object> noteRoot;    // banners are made here
    eng::Handle<eng::Object> notePrefab;  // the banner: a text and a frame animation
    eng::Handle<eng::Object> osScreen;    // the monologue screen
    eng::Handle<eng::Image> osMask;       // its full-screen mask; a tap is TouchOSMask
    eng::Handle<eng::Text> osText;        // the monologue's text
    eng::Handle<GameMessageMini> osMessage;

    ModeMurkleBase() = default;
    // A copy keeps the parts, not the running list or its session.
    ModeMurkleBase(const ModeMurkleBase& o);
    ModeMurkleBase& operator=(const ModeMurkleBase&) = delete;
    virtual ~ModeMurkleBase() = default;

    // The mode's component.
    virtual eng::Component& eventOwner() = 0;
    const eng::Component& eventOwner() const { return const_cast<ModeMurkleBase*>(this)->eventOwner(); }

    // The event bodies. The base ones wait a frame and do nothing; the chat
    // and the timeline return NoteBanner and Monologue.
    virtual eng::Routine StartNote(std::string note);
    virtual eng::Routine StartOS(std::string os);
    // Remembers the picture; the mode shows its capture button, whose press is CaptureItem.
    virtual void StartWaitGetItem(std::string itemImgName);

    // Makes `events` the running list and plays its first event (or the
    // mode's continuation when it is empty).
    void RunEvents(MurkleEventSet events);
    // Plays the front event of the running list; OnEventsEnd when it is empty.
    void PlayNextEvent();
    const MurkleEventSet& runningEvents() const { return m_events; }
    // The event last taken from the list; it lives until the next one is taken.
    const GameMurkleEvent* currentEvent() const { return m_current.get(); }
    bool isOSActive() const { return m_osActive; }
    const std::string& waitingItem() const { return m_waitItem; }

    // The monologue mask's tap: ends a monologue that is typed out.
    void TouchOSMask();
    // The capture button's press: the item-get display, then the next event.
    void CaptureItem();

    // A monologue as the typewriter box is given it: a backslash followed by
    // n becomes a line break, unless the n begins a longer escape name; the
    // box converts the rest of the markup and puts the player's names in.
    static std::string MonologueText(std::string_view os);

    // The current session, and whether a routine of `session` may go on.
    uint64_t session() const { return m_session; }
    bool IsLive(uint64_t session) const;

protected:
    // The mode's remapReferences calls this for the parts above.
    void remapEventParts(const eng::CloneMap& map);
    // One frame of the monologue's typewriter; the mode's CustomUpdate calls it.
    void UpdateEvents();
    // A new opening: the old list is dropped, routines of the last session
    // stop, the monologue screen is hidden.
    void BeginSession();
    eng::Routine NoteBanner(std::string note);
    eng::Routine Monologue(std::string os);
    // After an event: a routine on the mode that goes on with the list.
    void EndOfEvent();
    // What the mode does once the running list is empty.
    virtual void OnEventsEnd() {}
    // Plays an event taken from the list; a mode may make it wait first.
    virtual void BeginEvent(GameMurkleEvent& event) { event.Play(*this); }
    // After a capture's item-get display, before the end-of-event step.
    virtual void OnItemGetEnd() {}

private:
    // The mode as the host's routines hold it: alive while its component is.
    struct Held {
        eng::Handle<eng::Component> owner;
        ModeMurkleBase* mode = nullptr;
        uint64_t session = 0;
        // The mode, when it is still open in that session.
        ModeMurkleBase* get() const;
    };
    Held held();
    static eng::Routine noteBanner(Held mode, std::string note);
    static eng::Routine monologue(Held mode, std::string os);
    eng::Routine endOfEventStep();
    void beginTyping(const std::string& os);

    MurkleEventSet m_events;
    std::unique_ptr<GameMurkleEvent> m_current;
    uint64_t m_session = 0;
    bool m_osActive = false;
    std::string m_waitItem;
};
