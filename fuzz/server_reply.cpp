// Feeds arbitrary bytes to every reader of a server answer: the reply
// envelope and its payload (for "CreateSession" and inside a session), the
// inner answer of each operation with its staged cache writes, and each
// record on its own. None may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/Json.h"
#include "server/ServerOperations.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"

namespace {

// Any Base64-alphabet key does; the seeds are made with this one.
constexpr std::string_view kSessionKey = "c2VydmVyX3JlcGx5X2Z1enpfa2V5MDE=";

template <class T>
void decodeRecord(std::string_view text) {
    T record;
    (void)eng::json::decodeText(text, record);
}

void readAnswers(std::string_view text) {
    namespace ops = server_op::ops;
    const ops::Spec* specs[] = {&ops::GetClientInfo(),     &ops::CustomerSupport(), &ops::Login(),
                                &ops::TransferAccount(),   &ops::GetUserData(),     &ops::TutorialComplete(),
                                &ops::ChangeUserName(),    &ops::SetFlag(),         &ops::WatchPevoAD(),
                                &ops::EnterMyPage(),       &ops::StoryCheckPoint(), &ops::ReceiveLoginBonus(),
                                &ops::StartAdsGachaForTicket()};
    for (const ops::Spec* spec : specs) {
        auto reading = server_op::ReadAnswer(**spec, text);
        for (const auto& write : reading.writes) write();
    }
    // The computed values read what the writes left.
    if (const auto& user = ServerResCache::UserData()) {
        (void)user->freeCoin();
        (void)user->freeCoinExpireTime();
    }
    if (const auto& items = ServerResCache::ItemData()) (void)items->GetItemCount(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::log::setEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    static eng::Engine& engine = [] () -> eng::Engine& {
        eng::EngineConfig config;
        config.wallClock = std::make_unique<eng::ManualWallClock>();
        return *new eng::Engine(std::move(config));
    }();
    // Each input starts from an empty cache.
    ServerResCache::instance() = ServerResCache(engine);

    const auto created = ServerUtil::ReadReply(ServerUtil::kCreateSession, text, {});
    if (created.kind == ServerUtil::ReplyReading::Kind::NewSession) {
        (void)eng::json::writeAscii(eng::json::encode(created.session));
    }
    const auto inSession = ServerUtil::ReadReply("GetUserData", text, kSessionKey);
    if (inSession.kind == ServerUtil::ReplyReading::Kind::Output) readAnswers(inSession.text);

    readAnswers(text);
    decodeRecord<ResGetClientInfo>(text);
    decodeRecord<ResGetUserData>(text);
    decodeRecord<ResEnterMyPageData>(text);
    decodeRecord<ResGetHuntData>(text);
    decodeRecord<ResGetCardRanking>(text);
    decodeRecord<MissionData>(text);
    decodeRecord<ShopListData>(text);
    decodeRecord<ResStoryStartData>(text);
    decodeRecord<EpisodeRecord>(text);
    decodeRecord<SeriesRecord>(text);
    decodeRecord<ResReceivePresentData>(text);
    return 0;
}
