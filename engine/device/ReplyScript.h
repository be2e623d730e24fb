#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/device/Reply.h"

namespace eng::device {

// The scripting shared by the device fakes. A test queues replies per call name
// (the interface method's name), may set a standing reply used whenever that
// name's queue is empty, and reads back every call the fake received, in order.
// The fake side schedules its deliveries here and runs them at frame start.
class ReplyScript {
public:
    explicit ReplyScript(const FrameTime& time) : m_time(time) {}
    ReplyScript(const ReplyScript&) = delete;
    ReplyScript& operator=(const ReplyScript&) = delete;

    // Test side.
    void queue(const std::string& callName, Reply reply) { m_queued[callName].push_back(std::move(reply)); }
    void setStanding(const std::string& callName, Reply reply) { m_standing[callName] = std::move(reply); }
    const std::vector<DeviceCall>& calls() const { return m_calls; }
    std::vector<DeviceCall> callsTo(std::string_view name) const;
    void clearCalls() { m_calls.clear(); }
    // Deliveries scheduled and not yet run.
    size_t pendingCount() const { return m_pending.size(); }

    // Fake side: records the call and takes its reply (queued, else standing, else never).
    Reply onCall(std::string name, std::vector<std::string> args = {});
    // Records a call that has no reply.
    void record(std::string name, std::vector<std::string> args = {});
    // Runs fn at the start of the frames-th frame from now (at least the next).
    // A tag lets the fake drop deliveries that no longer apply.
    void schedule(int frames, std::function<void()> fn, std::string tag = {});
    void cancel(std::string_view tag);
    // Runs every delivery that is due, earliest first, then in the order scheduled.
    void runDue();

private:
    struct Pending {
        uint64_t dueFrame;
        std::string tag;
        std::function<void()> fn;
    };

    const FrameTime& m_time;
    std::map<std::string, std::deque<Reply>, std::less<>> m_queued;
    std::map<std::string, Reply, std::less<>> m_standing;
    std::vector<DeviceCall> m_calls;
    std::vector<Pending> m_pending;
};

}  // namespace eng::device
