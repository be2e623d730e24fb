/*
 * Drives two callback chains and one direct call against the server and logs the outcome. In the
 * chains a step starts the next one from its own answer callback, so the steps run one after
 * another and read what the answers left in ServerResCache. The direct call goes through
 * ServerUtil without ServerAPIManager, so it has to test the failure flag and the error code
 * itself.
 */
#include "server/RestTest.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/util/Json.h"
#include "server/ServerAPIManager.h"
#include "server/ServerParams.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"

void RestTest::Go() {
    // The answer may come after this component is gone, so the callback holds a handle and goes on
    // only when get() still gives an object.
    const eng::Handle<RestTest> self(this);
    ServerAPIManager::GetInstance()->GetClientInfo([self] {
        if (RestTest* t = self.get()) t->GO2();
    });
}

void RestTest::GO2() {
    const eng::Handle<RestTest> self(this);
    ServerAPIManager::GetInstance()->Login("guest", kTestToken, [self](std::optional<std::string>) {
        if (RestTest* t = self.get()) t->GO3();
    });
}

void RestTest::GO3() {
    const eng::Handle<RestTest> self(this);
    ServerAPIManager::GetInstance()->GetCardRanking(0, [self] {
        if (RestTest* t = self.get()) t->GO4();
    });
}

void RestTest::GO4() {
    const ResGetCardRanking* ranking = ServerResCache::CardRankingData().get();
    if (!ranking) {
        eng::log::warn("RestTest: no card ranking");
        return;
    }
    eng::log::info("RestTest: card points ", ranking->cardTotalPT, ", rank ", ranking->rank, ", high ",
                   ranking->HighList.size(), ", low ", ranking->LowList.size());
    // The first row is read only when there is one.
    if (!ranking->HighList.empty())
        eng::log::info("RestTest: first ", ranking->HighList.front().firstName, " ", ranking->HighList.front().lastName);
}

eng::Routine RestTest::GO() {
    auto param = std::make_shared<ServerParams>();
    param->add("UID", "U000000001");
    auto output = std::make_shared<ServerResponseObject>();
    co_await ServerUtil::RESTCall("Maintenance", param, output);
    if (output->IsFailed) {
        eng::log::warn("RESTCall FAILED");
        co_return;
    }
    eng::log::info("RestTest: ", output->Result);
    // With exceptions turned off a malformed text parses to a discarded value, for which
    // is_object() is false, so the error check below is skipped.
    const auto answer = nlohmann::json::parse(output->Result, nullptr, false);
    if (answer.is_object() && answer.value("errorCode", 0) != 0)
        eng::log::warn("RESTCall ERROR ", answer.value("result", std::string()));
}

eng::Routine RestTest::GOGO() {
    co_await eng::waitSeconds(3);
    const eng::Handle<RestTest> self(this);
    ServerAPIManager::GetInstance()->StoryFinish(kTestChapter, 1, [self](std::optional<std::string>) {
        if (RestTest* t = self.get()) t->GO6();
    });
    // StoryFinish is not awaited, so these six seconds pass whether or not its answer has come.
    co_await eng::waitSeconds(3);
    co_await eng::waitSeconds(3);
}

void RestTest::GO6() {
    if (const auto& start = ServerResCache::StoryStartData())
        eng::log::info("RestTest: next ", start->command, " chapter ", start->chapterID);
    else
        eng::log::info("RestTest: no story start data");
}

void RestTest::GO4(std::optional<std::string> text) {
    // nullopt logs the placeholder; an empty text logs as nothing after the prefix.
    eng::log::info("RestTest: ", text.value_or("(no text)"));
    GO6();
}

void RestTest::GO5() {
    const auto& flags = ServerResCache::FlagData();
    bool found = false;
    for (const std::string& f : flags) found = found || f == "ZibIsGood4";
    eng::log::info("RestTest: flag ZibIsGood4 ", found ? "set" : "not set", ", flags ", flags.size());
}
