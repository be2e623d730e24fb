#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// What the server client needs of the layers above it (the dialogs it must
// show, the push token the first scene keeps), reached through hooks that they
// install at start-up, so this library never depends on them.
// The hooks live in the running engine; a new engine starts without any.
class ServerUiHooks final : public eng::EngineService {
public:
    explicit ServerUiHooks(eng::Engine&) {}

    static ServerUiHooks& instance();

    // Shows the top-most small OK-only connection-failure dialog with this
    // text, whose OK press runs onOk. Gives false when the dialog service
    // refuses it (a kept top-most dialog is open); an open dialog of this kind
    // takes the newer OK action. onOk is safe to call after the server's
    // objects are gone.
    using ConnectionFailureHook = std::function<bool(const std::string& text, std::function<void()> onOk)>;
    // Shows the kept top-most small OK-only maintenance dialog with this text;
    // its OK loads the title scene.
    using MaintenanceHook = std::function<void(const std::string& text)>;

    // The push registration token, sent at login; empty until it has arrived. A secret.
    using PushTokenHook = std::function<std::string()>;

    static void SetConnectionFailureHook(ConnectionFailureHook hook) { instance().m_connectionFailure = std::move(hook); }
    static void SetMaintenanceHook(MaintenanceHook hook) { instance().m_maintenance = std::move(hook); }
    static void SetPushTokenHook(PushTokenHook hook) { instance().m_pushToken = std::move(hook); }

    enum class Shown { Yes, Refused, NoHook };
    // Without a hook these log and give NoHook.
    [[nodiscard]] static Shown ShowConnectionFailure(const std::string& text, std::function<void()> onOk);
    [[nodiscard]] static Shown ShowMaintenance(const std::string& text);
    static std::string PushToken();

private:
    ConnectionFailureHook m_connectionFailure;
    MaintenanceHook m_maintenance;
    PushTokenHook m_pushToken;
};
