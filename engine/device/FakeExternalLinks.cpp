/*
 * The script's record keeps the full address; the log gets only what urlForLog returns.
 */
#include "engine/device/FakeExternalLinks.h"

#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

namespace eng::device {

void FakeExternalLinks::openUrl(const std::string& url) {
    m_script.record("openUrl", {url});
    log::info("open outside the application: ", urlForLog(url));
}

}  // namespace eng::device
