/*
 * Keeps a log of each sleep setting as the text "true" or "false". Nothing is scheduled here, so
 * no frame step is needed.
 */
#pragma once

#include "engine/device/KeepAwake.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// Records "setNeverSleep" calls.
class FakeKeepAwake final : public KeepAwake {
public:
    explicit FakeKeepAwake(const FrameTime& time) : m_script(time) {}

    void setNeverSleep(bool neverSleep) override { m_script.record("setNeverSleep", {neverSleep ? "true" : "false"}); }

    ReplyScript& script() { return m_script; }

private:
    ReplyScript m_script;
};

}  // namespace eng::device
