/*
 * Passes the server client's requests on to the hooks kept in the running engine, and reports
 * whether a dialog took them.
 */
#include "server/ServerUiHooks.h"

#include "engine/core/Log.h"

ServerUiHooks& ServerUiHooks::instance() { return eng::Engine::current().service<ServerUiHooks>(); }

ServerUiHooks::Shown ServerUiHooks::ShowConnectionFailure(const std::string& text, std::function<void()> onOk) {
    ServerUiHooks& self = instance();
    if (!self.m_connectionFailure) {
        // onOk is not run on this path, so the caller has to act on NoHook itself.
        eng::log::error("server: no connection-failure dialog is installed; the failed call waits for a retry");
        return Shown::NoHook;
    }
    return self.m_connectionFailure(text, std::move(onOk)) ? Shown::Yes : Shown::Refused;
}

ServerUiHooks::Shown ServerUiHooks::ShowMaintenance(const std::string& text) {
    ServerUiHooks& self = instance();
    if (!self.m_maintenance) {
        eng::log::error("server: no maintenance dialog is installed");
        return Shown::NoHook;
    }
    self.m_maintenance(text);
    return Shown::Yes;
}

std::string ServerUiHooks::PushToken() {
    ServerUiHooks& self = instance();
    // A missing hook and a token that has not arrived look the same to the caller; calling an
    // empty std::function would throw.
    return self.m_pushToken ? self.m_pushToken() : std::string();
}
