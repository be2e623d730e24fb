#pragma once

#include "engine/device/ExternalLinks.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// Records the addresses it was asked to open ("openUrl" calls); opens nothing.
class FakeExternalLinks final : public ExternalLinks {
public:
    explicit FakeExternalLinks(const FrameTime& time) : m_script(time) {}

    void openUrl(const std::string& url) override;

    ReplyScript& script() { return m_script; }

private:
    ReplyScript m_script;
};

}  // namespace eng::device
