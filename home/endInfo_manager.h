#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "investigation/roles/EpisodeEndInfoPopup.h"

namespace eng {
class Object;
}

// The end-info page (rank thresholds, deadline and best score before an
// episode) and its pop-up.
class endInfo_manager final : public eng::Component, public EpisodeEndInfoPopup {
public:
    ENG_COMPONENT(endInfo_manager)

    // Where the page is opened from; `game` is the scenario footer.
    enum class info_type { game = 0, other_need_footer = 1 };
    // The episode argument that means the player's current episode.
    static constexpr int kCurrentEpisode = -99;

    // Made on first use as a persistent object "endInfo_manager".
    static endInfo_manager* GetInstance();
    static endInfo_manager* instance();

    // The page and its pop-up, once made.
    eng::Handle<eng::Object> endInfo;
    eng::Handle<eng::Object> endInfo_popUP;

    // Hides the page when it exists.
    void closeEndInfo();
    // Closes the pop-up when it exists, as a stock dialog closed without sound.
    void closeEndInfo_popUP();
    // The page (the season's story table and the player's records) is not
    // built yet: this logs and runs button_function at once, as if the page
    // had been dismissed, so a caller waiting on it goes on.
    void showEndInfo(eng::Object* root, std::function<void()> button_function, info_type type, int episode);
    // The pop-up of an episode's end information is not built yet either:
    // this logs and runs button_function at once.
    void showEndInfo_popUP(int episode, std::function<void()> button_function);
    void showEndInfoPopup(int episode) override { showEndInfo_popUP(episode, {}); }
};
