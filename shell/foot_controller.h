#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

// The footer menu of the home scene's pages: five buttons (home page, story
// map, mini-game, card collection, help). A page may point any of them at an
// action of its own; that lasts until the footer is next enabled, so a page
// that wants its actions sets them each time it shows. Each page template
// carries its own copy.
class foot_controller final : public eng::Component {
public:
    ENG_COMPONENT(foot_controller)

    // Button indexes.
    static constexpr int kMyPage = 0;
    static constexpr int kStoryMap = 1;
    static constexpr int kAppealTime = 2;
    static constexpr int kZukan = 3;
    static constexpr int kHelp = 4;
    static constexpr int kButtonCount = 5;

    foot_controller() = default;
    // A copy keeps the template's references, not the actions a page set.
    foot_controller(const foot_controller& o)
        : eng::Component(o), appealtime_btn(o.appealtime_btn), bg(o.bg), btnsImage(o.btnsImage) {}

    // Set on the template.
    eng::Handle<eng::Object> appealtime_btn;
    eng::Handle<eng::Image> bg;
    std::vector<eng::Handle<eng::Image>> btnsImage;
    // One optional action per button, all absent after construction and
    // after every enable.
    std::array<std::function<void()>, kButtonCount> btnsCall;

    // The button handlers: the action a page set, else the button's default.
    void GoMyPage();
    void GoStoryMap();
    void GoAppealTime();
    void GoZukan();
    void GoHelp();
    // The event footer's buttons do nothing.
    void GoEventMyPage() {}
    void GoEventStorymap() {}
    void GoEventAppealtime() {}
    void GoEventRanking() {}

    // An index outside 0 to 4 is refused with a log line.
    void SetCall(int index, std::function<void()> call);
    bool HaveCall(int index) const;
    void InvokeCall(int index);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    // The mini-game button is pressable only with charm points (when they
    // are known); every page action is dropped.
    void onEnable() override;

private:
    static bool validIndex(int index);
    // Runs the page's action for the button, or its default.
    void press(int index, const std::function<void()>& byDefault);
};
