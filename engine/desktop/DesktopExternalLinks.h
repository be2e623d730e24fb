#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/ExternalLinks.h"

namespace eng::desktop {

// Opens web and mail addresses with the desktop's own opener (xdg-open), run
// directly with the address as its one argument, never through a shell.
// Other schemes (file, javascript, store links) are refused with a log line:
// an address may come from a server or a page.
class DesktopExternalLinks final : public device::ExternalLinks {
public:
    // The opener found on PATH, if any.
    DesktopExternalLinks();
    explicit DesktopExternalLinks(std::optional<std::filesystem::path> opener) : m_opener(std::move(opener)) {}

    void openUrl(const std::string& url) override;
    bool canOpenWebPages() const override { return m_opener.has_value(); }
    void beginFrame() override;

    // An address the opener is given: http, https or mailto, without control characters or spaces.
    static bool isOpenable(const std::string& url);
    static std::optional<std::filesystem::path> findOpener();

private:
    std::optional<std::filesystem::path> m_opener;
    std::vector<int> m_children;
};

}  // namespace eng::desktop
