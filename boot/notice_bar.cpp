/*
 * Shows several texts in turn by moving the object that holds the lines and reordering its
 * children. setting() fills the lines and arms time_counter; update() then alternates between
 * counting it down and raising the holder. The holder's local y is the only record of how far a
 * roll has come, so setting() and clear() both put it back to 0.
 */
#include "boot/notice_bar.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "server/ServerResCache.h"

namespace {

eng::Text* lineText(eng::Object* line) {
    if (!line) return nullptr;
    if (auto* t = line->getComponent<eng::Text>()) return t;
    for (size_t i = 0; i < line->childCount(); ++i)
        if (auto* t = line->child(i)->getComponent<eng::Text>()) return t;
    return nullptr;
}

}  // namespace

// Keeps whichever line is at index 0 now, which after a wrap in update() may be an added one. It
// counts down because detaching a line shifts those behind it: of three children it removes 2,
// then 1.
void notice_bar::dropAddedLines() {
    eng::Object* holder = root.get();
    if (!holder) return;
    // Out of the stack at once: a destroyed object leaves only at the frame's end.
    for (size_t i = holder->childCount(); i-- > 1;) {
        eng::Object* line = holder->child(i);
        line->setParent(nullptr);
        line->destroy();
    }
}

void notice_bar::setting() {
    eng::Object* holder = root.get();
    if (!holder) {
        eng::log::error("notice bar: no line holder");
        return;
    }
    const ResEnterMyPageData* page = ServerResCache::MyPageData().get();
    std::vector<std::string> texts = page ? page->marqueeList : std::vector<std::string>{};
    dropAddedLines();
    const eng::Vec3 p = holder->localPosition();
    holder->setLocalPosition({p.x, 0, p.z});
    // Counts on dropAddedLines() having detached the extra lines already. Three texts then give
    // one reused line and two instantiated ones.
    if (holder->childCount() == 1 && !texts.empty()) {
        if (eng::Text* first = lineText(holder->child(0))) first->text = texts.front();
        texts.erase(texts.begin());
    }
    eng::Templates& templates = engine().service<eng::Templates>();
    for (const std::string& text : texts) {
        eng::Object* line = templates.instantiate(kLineTemplate, holder);
        if (eng::Text* t = lineText(line))
            t->text = text;
        else
            eng::log::error("notice bar: the line template ", kLineTemplate, " has no text");
    }
    time_counter = kShowSeconds;
    isActive = true;
}

void notice_bar::clear() {
    isActive = false;
    eng::Object* holder = root.get();
    if (!holder) return;
    if (holder->childCount() > 0)
        if (eng::Text* first = lineText(holder->child(0))) first->text.clear();
    dropAddedLines();
    const eng::Vec3 p = holder->localPosition();
    holder->setLocalPosition({p.x, 0, p.z});
}

void notice_bar::update() {
    eng::Object* holder = root.get();
    if (!isActive || !holder || holder->childCount() < 2) return;
    const float dt = float(engine().time().deltaTime);
    if (time_counter > 0) {
        time_counter -= dt;
        return;
    }
    const eng::Vec3 p = holder->localPosition();
    if (p.y < kWrapAt) {
        // Each frame covers a share of the distance left: at dt 0.02 the share is 0.1, so y goes
        // 0, 3.5, 6.65. Such steps only creep towards kRollTarget, hence the lower kWrapAt. The
        // cap of 1 keeps a frame longer than 0.2 s from overshooting.
        const float t = std::min(1.f, kRollRate * dt);
        holder->setLocalPosition({p.x, p.y + (kRollTarget - p.y) * t, p.z});
        if (holder->localPosition().y < kWrapAt) return;
    }
    // The reorder and the return to y 0 belong in the same frame, so that the next line takes over
    // the resting place.
    holder->child(0)->setAsLastSibling();
    holder->setLocalPosition({p.x, 0, p.z});
    time_counter = kShowSeconds;
}
