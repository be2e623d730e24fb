/*
 * Checks the launch link at construction and delivers it to a listener at most once, from
 * beginFrame.
 */
#include "engine/desktop/CommandLineDeepLinks.h"

#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

namespace eng::desktop {

CommandLineDeepLinks::CommandLineDeepLinks(std::string launchLink) {
    if (!launchLink.empty() && !isAcceptableLink(launchLink)) {
        log::warn("launch link refused: ", urlForLog(launchLink));
        launchLink.clear();
    }
    m_launch = std::move(launchLink);
    m_delivered = m_launch.empty();
}

void CommandLineDeepLinks::beginFrame() {
    if (m_delivered || !m_listener) return;
    // Marked before the call, so a listener that re-enters beginFrame doesn't get the link twice.
    m_delivered = true;
    Listener listener = m_listener;
    listener(m_launch);
}

}  // namespace eng::desktop
