#pragma once

#include <functional>

#include "engine/core/Component.h"

// The host of the episode result window and the ending choice. The
// investigation layer implements it; the app installs the maker that makes it
// from its UI template. The ending chosen there is answered into the
// interpreter's ServerAfterEndEvent, after which the host destroys itself.
class EpisodeResultHost : public eng::Component {
public:
    using Maker = std::function<EpisodeResultHost*()>;

    static void SetMaker(Maker maker);
    // The host, made by the maker on first use; nullptr (logged) without a maker.
    static EpisodeResultHost* GetInstance();

    // Shows the result window and hides the ending-select window.
    virtual void SetupResult() = 0;
    // Shows the ending-select window straight away, for an episode whose
    // result was shown before.
    virtual void SetupSelect() = 0;
};
