/*
 * Plays an advertising network from scripted replies, keeping one state per unit: Loading, Loaded
 * or Showing. Each request picks a reply and schedules its outcome some frames ahead, and
 * beginFrame runs what is due, which changes the state and tells the listener. Scheduled outcomes
 * carry the unit id as a tag, so a new load, a closing or a disposal can cancel those still
 * pending.
 */
#include "engine/device/FakeAdNetwork.h"

#include "engine/core/Log.h"

namespace eng::device {
namespace {
const char* kindName(AdKind k) { return k == AdKind::Rewarded ? "rewarded" : "interstitial"; }
std::string refusalTag(const std::string& unitId) { return "refused:" + unitId; }
}  // namespace

void FakeAdNetwork::emit(AdEvent event) {
    if (!m_listener) return;
    // The call goes through a copy because the listener may call setListener, which would
    // otherwise destroy the function while it runs.
    Listener listener = m_listener;
    listener(event);
}

void FakeAdNetwork::initialize() {
    Reply reply = m_script.onCall("initialize");
    if (reply.kind == Reply::Kind::Answer) {
        m_script.schedule(reply.frames, [this] { emit({AdEvent::Type::Initialized, {}, AdKind::Rewarded, {}}); });
    } else if (reply.kind == Reply::Kind::Failure) {
        m_script.schedule(reply.frames, [error = reply.error] { log::warn("ad network did not start: ", error); });
    }
}

void FakeAdNetwork::load(const std::string& unitId, AdKind kind) {
    Reply reply;
    // A unit's own reply is not used up, and the script's queued load replies stay for other
    // units; the call is still recorded.
    if (auto own = m_unitLoads.find(unitId); own != m_unitLoads.end()) {
        m_script.record("load", {unitId, kindName(kind)});
        reply = own->second;
    } else {
        reply = m_script.onCall("load", {unitId, kindName(kind)});
    }
    // A new load replaces whatever the unit held, answers still on their way included.
    m_script.cancel(unitId);
    m_units[unitId] = {kind, State::Loading};
    if (reply.kind == Reply::Kind::Never) return;
    m_script.schedule(reply.frames, [this, unitId, kind, reply] {
        // The unit is looked up again when the reply falls due, as an iterator kept since the
        // request could be stale by then.
        auto it = m_units.find(unitId);
        if (it == m_units.end()) return;
        if (reply.kind == Reply::Kind::Answer) {
            // The state changes before the event goes out, so a listener can call show from within
            // Loaded.
            it->second.state = State::Loaded;
            emit({AdEvent::Type::Loaded, unitId, kind, {}});
        } else {
            // Erased before the event, so that a load started by the listener on Failed is not
            // wiped out afterwards.
            m_units.erase(it);
            emit({AdEvent::Type::Failed, unitId, kind, reply.error});
        }
    }, unitId);
}

void FakeAdNetwork::show(const std::string& unitId) {
    auto it = m_units.find(unitId);
    if (it == m_units.end() || it->second.state != State::Loaded) {
        // Refused by the network itself: the scripted replies stay for a real showing.
        m_script.record("show", {unitId});
        // A unit that is not held has no kind to report, so the event says Rewarded.
        const AdKind kind = it == m_units.end() ? AdKind::Rewarded : it->second.kind;
        // Its own tag: a load that follows at once must not swallow the notice.
        m_script.schedule(1, [this, unitId, kind] { emit({AdEvent::Type::ShowFailed, unitId, kind, "not loaded"}); },
                          refusalTag(unitId));
        return;
    }
    Reply reply = m_script.onCall("show", {unitId});
    // Set at once, not when the reply falls due: a second show in the meantime is refused as not
    // loaded.
    it->second.state = State::Showing;
    if (reply.kind == Reply::Kind::Never) return;
    m_script.schedule(reply.frames, [this, unitId, reply] {
        auto u = m_units.find(unitId);
        if (u == m_units.end()) return;
        if (reply.kind == Reply::Kind::Answer) {
            close(unitId, true);
        } else {
            // A failed showing does not use up the ad; the unit can be shown again without a load.
            u->second.state = State::Loaded;
            emit({AdEvent::Type::ShowFailed, unitId, u->second.kind, reply.error});
        }
    }, unitId);
}

void FakeAdNetwork::closeEarly(const std::string& unitId, int afterFrames) {
    m_script.schedule(afterFrames, [this, unitId] {
        // The ad may have ended first. With a show answer due in 5 frames and an early close in 2,
        // the close wins: it cancels the answer, and Closed arrives without Rewarded.
        auto u = m_units.find(unitId);
        if (u != m_units.end() && u->second.state == State::Showing) close(unitId, false);
    }, unitId);
}

// The unit must exist; both callers check this first. Erasing and cancelling come before the
// events, so a listener may load the same unit again from either event without losing that load.
void FakeAdNetwork::close(const std::string& unitId, bool rewarded) {
    auto u = m_units.find(unitId);
    const AdKind kind = u->second.kind;
    m_units.erase(u);
    // The answer to a watched ad is one delivery; drop anything else scripted for it.
    m_script.cancel(unitId);
    if (rewarded && kind == AdKind::Rewarded) emit({AdEvent::Type::Rewarded, unitId, kind, {}});
    emit({AdEvent::Type::Closed, unitId, kind, {}});
}

void FakeAdNetwork::dispose(const std::string& unitId) {
    m_script.record("dispose", {unitId});
    m_units.erase(unitId);
    m_script.cancel(unitId);
    // The refusal notice has its own tag, so cancelling the unit id alone would still let
    // ShowFailed through. A reply set with setLoadReply survives disposal.
    m_script.cancel(refusalTag(unitId));
}

bool FakeAdNetwork::isLoaded(const std::string& unitId) const {
    auto it = m_units.find(unitId);
    return it != m_units.end() && it->second.state == State::Loaded;
}

bool FakeAdNetwork::isShowing(const std::string& unitId) const {
    auto it = m_units.find(unitId);
    return it != m_units.end() && it->second.state == State::Showing;
}

}  // namespace eng::device
