#pragma once

// The end-info pop-up of an episode, as the result window's end-info button
// opens it (with no button action). The home layer implements it and the app
// installs it (eng::installRole); without one the button logs and does nothing.
class EpisodeEndInfoPopup {
public:
    virtual ~EpisodeEndInfoPopup() = default;
    virtual void showEndInfoPopup(int episode) = 0;
};
