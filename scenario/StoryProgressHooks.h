#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

// The server calls with which a chapter reports its own way: its end, the
// check points of its decisions, and the one-time flags and SDK events of the
// first chapters. Each goes to the server operation (or SDK call) of the same
// name; a test that plays the server's part installs a handler instead. The
// handlers live in the running engine, so a test's fresh engine starts with none.
class StoryProgressHooks final : public eng::EngineService {
public:
    explicit StoryProgressHooks(eng::Engine&) {}

    static StoryProgressHooks& of(eng::Engine& engine) { return engine.service<StoryProgressHooks>(); }
    static StoryProgressHooks& current() { return of(eng::Engine::current()); }

    using Reply = std::function<void()>;
    // Null on success, else the server's refusal text.
    using TextReply = std::function<void(std::optional<std::string> errorlog)>;

    // The chapter ended with that ending number; reply gets the answer once
    // the server has stored the next step.
    std::function<void(int chapterID, int endNumber, TextReply reply)> finish;
    // A decision of the chapter; reply runs once the server has answered,
    // accepted or refused.
    std::function<void(int chapterID, const std::string& label, int penaltyScore, Reply reply)> checkPoint;
    // A server flag sent without callback.
    std::function<void(const std::string& flag)> setFlag;
    // An event of the publisher SDK's log, without parameters.
    std::function<void(const std::string& event)> logSdkEvent;

    // Without a handler: the server operation "StoryFinish".
    static void Finish(int chapterID, int endNumber, TextReply reply);
    // Without a handler: the server operation "StoryCheckPoint".
    static void CheckPoint(int chapterID, const std::string& label, int penaltyScore, Reply reply);
    // Without a handler: the server operation "SetFlag".
    static void SetFlag(const std::string& flag);
    // Without a handler: the SDK bridge's "logEvent".
    static void LogSdkEvent(const std::string& event);
};
