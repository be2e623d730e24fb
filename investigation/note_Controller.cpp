/*
 * Shows memo entries as a scrolling list and moves the list so that a touched entry can be read.
 * The presets fill existing items before creating new ones and give each item its index and this
 * controller. GetTouch uses that index to open or close an entry and may start a move, which
 * update carries out frame by frame while moveBlock is active. Positions in items, entry indices
 * and m_shown have to agree, so items are only dropped or added in preset.
 */
#include "investigation/note_Controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "investigation/note_itemController.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"

namespace {

// The name picture's sprite is named without its file extension.
std::string spriteName(std::string name) {
    // At most one extension is removed, and case matters: "a.jpg.png" becomes "a.jpg".
    for (const char* ext : {".png", ".jpg"}) {
        const std::string_view e(ext);
        if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
            name.resize(name.size() - e.size());
            break;
        }
    }
    return name;
}

// Puts breaks only between lines, so there is no trailing one, and an empty list gives an empty
// text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

bool note_Controller::preset(const std::string& jsonText) {
    std::optional<std::vector<note_obj>> entries = ReadMemoEntries(jsonText);
    // Text that cannot be read leaves the current list untouched.
    if (!entries) return false;
    preset(*entries);
    return true;
}

void note_Controller::preset(const std::vector<note_obj>& entries) {
    const int count = int(entries.size());
    // Items destroyed in the meantime are dropped first, which is why the loop below can
    // dereference each handle unchecked.
    std::erase_if(items, [](const eng::Handle<note_itemController>& item) { return !item; });
    for (size_t i = 0; i < items.size(); ++i) {
        note_itemController* item = items[i].get();
        if (int(i) < count) {
            fill(*item, entries[i], int(i), int(i) == count - 1);
            item->object().setActive(true);
        } else {
            // Surplus items are hidden rather than destroyed, ready for a longer list later.
            item->object().setActive(false);
        }
    }
    eng::Object* content = contentRoot ? &contentRoot->object() : nullptr;
    // The template is loaded only when items are lacking. With three items and five entries, the
    // loop below creates indices 3 and 4.
    const eng::TemplateAssetPtr itemTemplate = content && int(items.size()) < count ? FileManager::LoadPrefab(kItemTemplate) : nullptr;
    for (int i = int(items.size()); i < count && itemTemplate; ++i) {
        eng::Object* made = itemTemplate->instantiate(content);
        note_itemController* item = made ? made->getComponent<note_itemController>() : nullptr;
        if (!item) {
            eng::log::error("memo: the template ", kItemTemplate, " has no entry");
            if (made) eng::Object::destroy(made);
            // Every further copy would lack the component too, and skipping one would shift the
            // indices.
            break;
        }
        fill(*item, entries[size_t(i)], i, i == count - 1);
        made->setActive(true);
        items.emplace_back(item);
    }
    // Counts the entries really on show: hidden surplus items are not included, nor are entries
    // for which no item could be made.
    m_shown = std::min(count, int(items.size()));
}

void note_Controller::fill(note_itemController& item, const note_obj& entry, int index, bool last) {
    const eng::SpriteAtlasPtr atlas = FileManager::LoadSpriteAtlas(kNameAtlas);
    if (!atlas) eng::log::warn("memo: no sprite atlas ", kNameAtlas);
    const std::string name = spriteName(entry.note_nameImg);
    // Without an atlas or a name the item receives a null sprite but still gets its text.
    eng::SpritePtr sprite = atlas && !name.empty() ? FileManager::LoadAtlasSprite(atlas, name) : nullptr;
    item.preset(std::move(sprite), joinLines(entry.note_log),
                last ? note_itemController::kLastHeight : note_itemController::kSmallHeight, index, this);
}

float note_Controller::contentY() const { return contentRoot ? contentRoot->anchoredPosition().y : 0; }

void note_Controller::setContentY(float y) {
    if (eng::RectTransform* content = contentRoot.get()) content->setAnchoredPosition({content->anchoredPosition().x, y});
}

void note_Controller::GetTouch(int index, float height) {
    if (index < 0 || index >= m_shown) return;
    note_itemController* item = items[size_t(index)].get();
    if (!item) return;
    const bool last = index == m_shown - 1;
    // The last entry is never opened or closed by touch; it can only be scrolled into view.
    if (!last) {
        // Touching an open entry closes it, and the list stays where it is.
        if (!item->isSmall()) {
            item->endheight = note_itemController::kSmallHeight;
            return;
        }
        item->endheight = height;
    }
    const float a = contentY();
    const float b = item->getPosY();
    // An entry starting above the view is brought to its top. One reaching past the bottom is
    // centred if it fits, else aligned at its start. If kViewHeight were 600, an entry of height
    // 200 at 500 with the list at 0 would end at 700, so the target is 500 - 200 = 300.
    if (b - a < 0) {
        startMove(b);
    } else if (std::fabs(a - b) + height > kViewHeight) {
        startMove(height <= kViewHeight ? b - (kViewHeight - height) / 2 : b);
    }
}

void note_Controller::startMove(float target) {
    // Where the list can rest; a target past it would never be reached and
    // would leave the blocker up.
    const float contentHeight = contentRoot ? contentRoot->sizeDelta.y : 0;
    // Content shorter than the view gives an upper limit of 0, so the list then stays at the top.
    m_target = std::clamp(target, 0.0f, std::max(0.0f, contentHeight - kViewHeight));
    m_moving = true;
    // Leftover scroll momentum would otherwise pull against the move.
    if (eng::ScrollRect* s = scroll.get()) s->stopMovement();
    if (eng::Object* block = moveBlock.get()) block->setActive(true);
}

void note_Controller::endMove() {
    m_moving = false;
    if (eng::Object* block = moveBlock.get()) block->setActive(false);
}

void note_Controller::update() {
    if (!m_moving) return;
    const float y = contentY();
    // The share of the remaining way covered this frame. Capping it at 1 makes a long frame land
    // on the target instead of beyond it.
    const float k = std::min(1.0f, kMoveRate * float(engine().time().deltaTime));
    const float next = y + (m_target - y) * k;
    // Moving by shares only ever approaches the target, so the rest is closed in one step and the
    // blocker is released.
    if (std::fabs(m_target - next) <= kSnap) {
        setContentY(m_target);
        endMove();
    } else {
        setContentY(next);
    }
}

void note_Controller::closeNote() {
    // Once per showing: a second close must not give the caller's buttons back twice.
    if (std::function<void()> cb = std::exchange(closeCB, {})) cb();
    object().setActive(false);
}

// Each showing starts at the top with no move pending.
void note_Controller::onEnable() {
    setContentY(0);
    endMove();
    AndroidBackManager* back = AndroidBackManager::instance();
    if (!back) return;
    // The back key clicks the close button, so both take the same path. The handle is captured by
    // copy, and nothing happens if the button is gone.
    back->Push_withCall(&object(), [close = closeBtn] {
        if (eng::Button* b = close.get()) b->click();
    });
}

// A move cut short by hiding must not leave the blocker up.
void note_Controller::onDisable() { endMove(); }

void note_Controller::remapReferences(const eng::CloneMap& map) {
    map.remap(contentRoot);
    map.remap(moveBlock);
    map.remap(closeBtn);
    map.remap(scroll);
    for (auto& item : items) map.remap(item);
}
