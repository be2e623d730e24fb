#pragma once

#include "engine/device/DeepLinks.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// Deep links on a machine that cannot receive them: tests set the launch link
// and inject links that arrive later.
class FakeDeepLinks final : public DeepLinks {
public:
    explicit FakeDeepLinks(const FrameTime& time) : m_script(time) {}

    std::string launchLink() const override { return m_launch; }
    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void beginFrame() override { m_script.runDue(); }

    ReplyScript& script() { return m_script; }
    // Refused (with a log line) like any unacceptable link from outside.
    void setLaunchLink(std::string link);
    // A link opened while the application runs.
    void injectLink(std::string link, int afterFrames = 1);

private:
    void arrive(const std::string& link);

    ReplyScript m_script;
    Listener m_listener;
    std::string m_launch;
};

}  // namespace eng::device
