#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace eng {
class Object;
}

// What the dialogs need of layers above the shell: the web view, the
// publisher SDK's session and event log, the story-change debug content and
// the gift tutorial. Those layers install the hooks at start-up; until then each use
// logs once per call and does nothing, so a dialog still opens and closes.
// They live in the running engine, so a test's fresh engine starts with none.
class DialogHooks final : public eng::EngineService {
public:
    explicit DialogHooks(eng::Engine&) {}

    static DialogHooks& of(eng::Engine& engine) { return engine.service<DialogHooks>(); }
    static DialogHooks& current() { return of(eng::Engine::current()); }

    // Opens the address in the web view over the container's rectangle. The
    // address may carry a session value: the hook must not log it.
    std::function<void(const std::string& url, eng::Object* container)> openWebView;
    // Shows or hides the web view.
    std::function<void(bool visible)> setWebViewVisibility;
    // The publisher SDK's current session string (a secret); empty before login.
    std::function<std::string()> publisherSession;
    // Records an event in the publisher SDK's log (the name entry's "pevo_create").
    std::function<void(const std::string& event, const std::map<std::string, std::string>& params)> logPublisherEvent;
    // Hands the story-change debug dialog its callback (chapter id, label).
    std::function<void(eng::Object& dialog, std::function<void(int, std::string)> callBack)> setChangeStoryCallback;
    // The gift summary was closed: the gift tutorial may take its next step.
    std::function<void()> giftInfoClosed;
};
