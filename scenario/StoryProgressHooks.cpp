#include "scenario/StoryProgressHooks.h"

#include "engine/core/Log.h"
#include "engine/device/Devices.h"
#include "server/ServerAPIManager.h"

bool StoryProgressHooks::ChapterEnded(int chapterID, int endNumber) {
    const auto& handler = current().chapterEnded;
    if (!handler) {
        eng::log::warn("chapter ", chapterID, " ended with ", endNumber, "; nothing reports it yet");
        return false;
    }
    handler(chapterID, endNumber);
    return true;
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
