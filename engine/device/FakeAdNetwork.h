#pragma once

#include <map>

#include "engine/device/AdNetwork.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// An advertising network on a machine without one. Replies are scripted per
// method: "initialize" (an answer reports Initialized), "load" (an answer
// reports Loaded, a failure Failed with its error) and "show" (an answer is the
// ad watched to its end: Rewarded for the rewarded kind, then Closed; a failure
// is ShowFailed). A shown ad that is never answered stays on screen until the
// test closes it. Nothing scripted means no answer. Showing an ad that is not
// loaded reports ShowFailed at the next frame and uses up no scripted reply.
// A unit may have a load reply of its own, used for each of its loads.
class FakeAdNetwork final : public AdNetwork {
public:
    explicit FakeAdNetwork(const FrameTime& time) : m_script(time) {}

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void initialize() override;
    void load(const std::string& unitId, AdKind kind) override;
    void show(const std::string& unitId) override;
    void dispose(const std::string& unitId) override;
    bool isLoaded(const std::string& unitId) const override;
    void beginFrame() override { m_script.runDue(); }

    ReplyScript& script() { return m_script; }
    // Every load of that unit takes this reply instead of the script's.
    void setLoadReply(const std::string& unitId, Reply reply) { m_unitLoads[unitId] = std::move(reply); }
    // The player closes the ad on screen before it has earned its reward.
    void closeEarly(const std::string& unitId, int afterFrames = 1);
    bool isShowing(const std::string& unitId) const;

private:
    enum class State { Loading, Loaded, Showing };
    struct Unit {
        AdKind kind;
        State state;
    };

    void emit(AdEvent event);
    void close(const std::string& unitId, bool rewarded);

    ReplyScript m_script;
    Listener m_listener;
    std::map<std::string, Unit> m_units;
    std::map<std::string, Reply> m_unitLoads;
};

}  // namespace eng::device
