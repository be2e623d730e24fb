/*
 * Sends a chapter's progress reports to an installed handler if there is one, and otherwise to the
 * server manager or the publisher SDK bridge. The handler is looked up in the running engine at
 * every call, so installing or clearing one takes effect from the next report.
 */
#include "scenario/StoryProgressHooks.h"

#include "engine/core/Log.h"
#include "engine/device/Devices.h"
#include "server/ServerAPIManager.h"

void StoryProgressHooks::Finish(int chapterID, int endNumber, TextReply reply) {
    if (const auto& handler = current().finish) {
        handler(chapterID, endNumber, std::move(reply));
        return;
    }
    // reply is still intact here, because the branch that moves it away returns.
    ServerAPIManager::GetInstance()->StoryFinish(chapterID, endNumber, std::move(reply));
}

void StoryProgressHooks::CheckPoint(int chapterID, const std::string& label, int penaltyScore, Reply reply) {
    if (const auto& handler = current().checkPoint) {
        handler(chapterID, label, penaltyScore, std::move(reply));
        return;
    }
    ServerAPIManager::GetInstance()->StoryCheckPoint(chapterID, label, penaltyScore, std::move(reply));
}

void StoryProgressHooks::SetFlag(const std::string& flag) {
    if (const auto& handler = current().setFlag) {
        handler(flag);
        return;
    }
    ServerAPIManager::GetInstance()->SetFlag(flag);
}

void StoryProgressHooks::LogSdkEvent(const std::string& event) {
    if (const auto& handler = current().logSdkEvent) {
        handler(event);
        return;
    }
    eng::Engine::current().service<eng::device::Devices>().publisherSdk().call("logEvent", {event});
}
