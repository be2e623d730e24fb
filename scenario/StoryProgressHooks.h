#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// What the interpreter tells the outside world about a chapter's progress:
// its end, the check points of its decisions, and the one-time flags of the
// first chapters. The server routing that answers a chapter end is built
// above the interpreter and installs itself here; until then each operation
// falls back to what needs no routing (see the operations). The hooks live
// in the running engine, so a test's fresh engine starts with none.
class StoryProgressHooks final : public eng::EngineService {
public:
    explicit StoryProgressHooks(eng::Engine&) {}

    static StoryProgressHooks& of(eng::Engine& engine) { return engine.service<StoryProgressHooks>(); }
    static StoryProgressHooks& current() { return of(eng::Engine::current()); }

    using Reply = std::function<void()>;

    // The chapter ended with that ending number; the story page has been
    // reset and the loading overlay is shown. The handler reports the end to
    // the server and carries out its answer.
    std::function<void(int chapterID, int endNumber)> chapterEnded;
    // A decision of the chapter: the handler records it and runs reply once
    // the server has answered, accepted or refused.
    std::function<void(int chapterID, const std::string& label, int penaltyScore, Reply reply)> checkPoint;
    // A server flag sent without callback.
    std::function<void(const std::string& flag)> setFlag;
    // An event of the publisher SDK's log, without parameters.
    std::function<void(const std::string& event)> logSdkEvent;

    // False when no handler is installed; the caller then takes the player
    // home, so the loading overlay cannot stay up.
    [[nodiscard]] static bool ChapterEnded(int chapterID, int endNumber);
    // Without a handler: the server operation "StoryCheckPoint".
    static void CheckPoint(int chapterID, const std::string& label, int penaltyScore, Reply reply);
    // Without a handler: the server operation "SetFlag".
    static void SetFlag(const std::string& flag);
    // Without a handler: the SDK bridge's "logEvent".
    static void LogSdkEvent(const std::string& event);
};
