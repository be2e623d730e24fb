#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "scenario/modes/MemoFile.h"
#include "scenario/modes/MemoService.h"

namespace eng {
class Button;
class Object;
class RectTransform;
class ScrollRect;
}  // namespace eng
class note_itemController;

// The memo view: an accordion of one entry per character in a scrolled list
// 960 units high. A tap opens a closed entry to the height of its text and
// closes an open one; an entry that opens where it cannot be read whole is
// scrolled into view while a blocker holds other touches off.
class note_Controller final : public MemoView {
public:
    ENG_COMPONENT(note_Controller)

    // One entry of a memo file.
    using note_obj = MemoEntry;

    static constexpr const char* kTemplate = "note";
    static constexpr const char* kItemTemplate = "note_item";
    static constexpr const char* kNameAtlas = "noteName";
    static constexpr const char* kCloseControl = "backTOStoryBtn";
    static constexpr float kViewHeight = 960;
    // Entries taller than a collapsed one and shorter than this count as collapsed.
    static constexpr float kSmallLow = 75;
    static constexpr float kSmallHigh = 85;
    // The list moves by this share of the gap per second, and snaps within 5 units.
    static constexpr float kMoveRate = 10;
    static constexpr float kSnap = 5;

    // Set on the template.
    eng::Handle<eng::RectTransform> contentRoot;
    eng::Handle<eng::Object> moveBlock;
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::ScrollRect> scroll;

    std::vector<eng::Handle<note_itemController>> items;
    std::function<void()> closeCB;

    // Fills the entries from a memo file's JSON text; false (the view left as
    // it was) when the text is not a list of entries.
    [[nodiscard]] bool preset(const std::string& jsonText);
    void preset(const std::vector<note_obj>& entries);
    // An entry's tap with the height its text needs.
    void GetTouch(int index, float height);
    void SetCloseCB(std::function<void()> cb) { closeCB = std::move(cb); }
    // Runs the close callback of this showing, once, and hides the view.
    void closeNote() override;

    // Entries filled from the current file; the items past them are hidden.
    int shownCount() const { return m_shown; }
    bool isMoving() const { return m_moving; }
    float contentY() const;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void fill(note_itemController& item, const note_obj& entry, int index, bool last);
    void startMove(float target);
    void endMove();
    void setContentY(float y);

    int m_shown = 0;
    bool m_moving = false;
    float m_target = 0;
};
