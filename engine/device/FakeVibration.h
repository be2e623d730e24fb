/*
 * Logs each buzz request under one name without arguments, so a test counts buzzes by the entries
 * in the script.
 */
#pragma once

#include "engine/device/ReplyScript.h"
#include "engine/device/Vibration.h"

namespace eng::device {

// Records "vibrate" calls.
class FakeVibration final : public Vibration {
public:
    explicit FakeVibration(const FrameTime& time) : m_script(time) {}

    void vibrate() override { m_script.record("vibrate"); }

    ReplyScript& script() { return m_script; }

private:
    ReplyScript m_script;
};

}  // namespace eng::device
