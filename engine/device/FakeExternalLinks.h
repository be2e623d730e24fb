#pragma once

#include "engine/device/ExternalLinks.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// Records the addresses it was asked to open ("openUrl" calls); opens nothing.
// Claims a browser unless a test says there is none.
class FakeExternalLinks final : public ExternalLinks {
public:
    explicit FakeExternalLinks(const FrameTime& time) : m_script(time) {}

    void openUrl(const std::string& url) override;
    bool canOpenWebPages() const override { return m_canOpen; }
    void setCanOpenWebPages(bool can) { m_canOpen = can; }

    ReplyScript& script() { return m_script; }

private:
    ReplyScript m_script;
    bool m_canOpen = true;
};

}  // namespace eng::device
