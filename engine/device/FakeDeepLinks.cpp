/*
 * Holds a launch link and delivers injected links through the script at a later frame, putting
 * both through the same check.
 */
#include "engine/device/FakeDeepLinks.h"

#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

namespace eng::device {

void FakeDeepLinks::setLaunchLink(std::string link) {
    // Empty text means there was no launch link, so it passes without a warning.
    if (!link.empty() && !isAcceptableLink(link)) {
        log::warn("launch link refused: ", urlForLog(link));
        link.clear();
    }
    m_launch = std::move(link);
}

void FakeDeepLinks::injectLink(std::string link, int afterFrames) {
    m_script.schedule(afterFrames, [this, link = std::move(link)] { arrive(link); });
}

void FakeDeepLinks::arrive(const std::string& link) {
    // Checked on arrival, so injectLink itself never reports a refusal.
    if (!isAcceptableLink(link)) {
        log::warn("deep link refused: ", urlForLog(link));
        return;
    }
    if (!m_listener) {
        log::warn("deep link dropped, nobody listens: ", urlForLog(link));
        return;
    }
    Listener listener = m_listener;
    listener(link);
}

}  // namespace eng::device
