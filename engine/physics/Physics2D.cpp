#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/TriggerListener.h"

namespace eng {
namespace {

// Touching edges do not count as overlapping.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool takesPart(const Handle<BoxTrigger2D>& h) {
    const BoxTrigger2D* t = h.get();
    return t && t->isActiveAndEnabled();
}

}  // namespace

void Physics2D::add(BoxTrigger2D& trigger) {
    const Handle<BoxTrigger2D> h(&trigger);
    for (const auto& t : m_triggers) {
        if (t.sameTarget(h)) return;
    }
    m_triggers.push_back(h);
}

void Physics2D::beginFrame() {
    m_accumulated += m_engine.time().deltaTime;
    // The tolerance absorbs the rounding of summed frame times: five frames of
    // 0.004 s make one step.
    constexpr double kTolerance = 1e-9;
    int steps = 0;
    while (m_accumulated + kTolerance >= kFixedStep && steps < kMaxStepsPerFrame) {
        m_accumulated -= kFixedStep;
        ++steps;
        step();
    }
    if (m_accumulated + kTolerance >= kFixedStep) m_accumulated = std::fmod(m_accumulated, kFixedStep);
    if (m_accumulated < 0) m_accumulated = 0;
}

void Physics2D::step() {
    ++m_steps;
    std::erase_if(m_triggers, [](const Handle<BoxTrigger2D>& h) { return !h.get(); });

    // Contacts are worked out for the whole step first; what listeners change
    // while they are told takes effect at the next step.
    std::vector<Handle<BoxTrigger2D>> armed;
    std::vector<Rect> boxes;
    for (const auto& h : m_triggers) {
        if (!takesPart(h)) continue;
        armed.push_back(h);
        boxes.push_back(h->worldBox());
    }
    std::vector<Contact> now;
    for (size_t i = 0; i < armed.size(); ++i) {
        for (size_t j = i + 1; j < armed.size(); ++j) {
            if (&armed[i]->object() == &armed[j]->object()) continue;
            if (overlaps(boxes[i], boxes[j])) now.push_back({armed[i], armed[j]});
        }
    }

    struct Event {
        Contact contact;
        Phase phase;
    };
    std::vector<Event> events;
    for (const auto& old : m_contacts) {
        const bool still = std::any_of(now.begin(), now.end(), [&](const Contact& c) { return c.same(old); });
        if (!still) events.push_back({old, Phase::Exit});
    }
    for (const auto& c : now) {
        const bool before = std::any_of(m_contacts.begin(), m_contacts.end(), [&](const Contact& o) { return o.same(c); });
        events.push_back({c, before ? Phase::Stay : Phase::Enter});
    }
    m_contacts = std::move(now);

    for (const auto& e : events) {
        tell(e.contact.a, e.contact.b, e.phase);
        tell(e.contact.b, e.contact.a, e.phase);
    }
}

void Physics2D::tell(const Handle<BoxTrigger2D>& self, const Handle<BoxTrigger2D>& other, Phase phase) {
    BoxTrigger2D* me = self.get();
    BoxTrigger2D* them = other.get();
    // A destroyed side has no trigger left to name or to tell.
    if (!me || !them) return;
    for (TriggerListener* listener : me->object().getComponents<TriggerListener>()) {
        auto* component = dynamic_cast<Component*>(listener);
        if (!component || !component->isActiveAndEnabled()) continue;
        // An earlier listener may have destroyed the other side's object.
        if (!other.get()) return;
        switch (phase) {
            case Phase::Enter:
                listener->onTriggerEnter2D(*them);
                break;
            case Phase::Stay:
                listener->onTriggerStay2D(*them);
                break;
            case Phase::Exit:
                listener->onTriggerExit2D(*them);
                break;
        }
    }
}

}  // namespace eng
