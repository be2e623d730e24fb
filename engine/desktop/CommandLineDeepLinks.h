#pragma once

#include <string>

#include "engine/device/DeepLinks.h"

namespace eng::desktop {

// Deep links on the desktop: the one given on the command line
// ("murkle --deep-link URL") is the launch link, and it also arrives once, at
// the first frame start after a listener is set, as a link opened while the
// application runs would.
class CommandLineDeepLinks final : public device::DeepLinks {
public:
    // An unacceptable link is refused here (logged) and the application starts without one.
    explicit CommandLineDeepLinks(std::string launchLink);

    std::string launchLink() const override { return m_launch; }
    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void beginFrame() override;

private:
    std::string m_launch;
    Listener m_listener;
    bool m_delivered = false;
};

}  // namespace eng::desktop
