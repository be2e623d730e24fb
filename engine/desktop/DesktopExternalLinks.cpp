/*
 * Starts the desktop's opener as a child process for addresses that pass isOpenable. The opener is
 * looked up once, at construction, and without one openUrl only logs. openUrl doesn't wait for the
 * child: it keeps the process id, and beginFrame collects the exit later, so beginFrame has to
 * keep running.
 */
#include "engine/desktop/DesktopExternalLinks.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

extern char** environ;

namespace eng::desktop {
namespace {

// The prefix must be in lower case, as only the text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

DesktopExternalLinks::DesktopExternalLinks() : m_opener(findOpener()) {}

std::optional<std::filesystem::path> DesktopExternalLinks::findOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // "/usr/bin:/bin" yields "/usr/bin" and leaves "/bin"; with no colon left the rest becomes
        // empty and the loop ends.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty PATH entry stands for the current directory, which is not searched.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / "xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool DesktopExternalLinks::isOpenable(const std::string& url) {
    if (!startsWithNoCase(url, "https://") && !startsWithNoCase(url, "http://") && !startsWithNoCase(url, "mailto:"))
        return false;
    for (char ch : url) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and count as control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return url.size() <= 8192;
}

void DesktopExternalLinks::openUrl(const std::string& url) {
    if (!isOpenable(url)) {
        log::warn("not opened outside the application: ", urlForLog(url));
        return;
    }
    if (!m_opener) {
        log::warn("no browser on this desktop to open ", urlForLog(url));
        return;
    }
    const std::string opener = m_opener->string();
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Zero means that the process was started, not that a page opened.
    if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::warn("the browser could not be started for ", urlForLog(url));
        return;
    }
    log::info("opened outside the application: ", urlForLog(url));
    m_children.push_back(pid);
}

void DesktopExternalLinks::beginFrame() {
    // xdg-open hands the address over and exits; its exit is collected here.
    for (size_t i = 0; i < m_children.size();) {
        int status = 0;
        // Zero means still running. The process id (exited) and -1 (nothing to wait for) both drop
        // the entry, and i stays because the next one moves into its place.
        if (::waitpid(m_children[i], &status, WNOHANG) != 0) {
            m_children.erase(m_children.begin() + long(i));
        } else {
            ++i;
        }
    }
}

}  // namespace eng::desktop
