/*
 * Checks the records that server answers decode into, the lookups and sums on them, and the write
 * modes that move decoded blocks into ServerResCache. The record tests work on plain objects,
 * while tests that touch the cache or the clock first make a Harness, since both depend on a
 * running engine. The write modes are tested without a server: an answer goes to ReadAnswer as
 * text, the writes it returns are run by hand, and the cache is inspected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "server/ServerOperation.h"
#include "server/ServerOperations.h"
#include "server/ServerResCache.h"
#include "tests/support/Harness.h"

using Json = nlohmann::json;
using testing_support::Harness;

namespace {

// Local calendar fields, with the month counted from 1; seconds keep their default.
eng::LocalTime at(int y, int mo, int d, int h = 0, int mi = 0) { return eng::LocalTime::fromFields({y, mo, d, h, mi}); }

// The episode number doubles as a marker that tells records with the same seriesID apart.
SeriesRecord series(int id, int episode) {
    SeriesRecord r;
    r.seriesID = id;
    r.currentEpisodeID = episode;
    return r;
}

// Reduces the decode result to success or failure. On failure the target keeps its earlier
// contents, which the first test below checks.
template <class T>
bool decodes(const Json& j, T& out) {
    return bool(eng::json::decode(j, out));
}

}  // namespace

TEST(Records, AWrongTypeFailsTheWholeDecodeAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        Json json;
    };
    // Most rows put a valid UID next to the bad field, so a decoder that filled the record key by
    // key would have changed "kept" to "u" before it failed. In the last row, 1 << 40 does not fit
    // an int and must be rejected rather than cut to 0.
    const Case cases[] = {
        {"text for an int", {{"UID", "u"}, {"tutorialProgress", "1"}}},
        {"int for a text", {{"UID", 5}}},
        {"number for a bool", {{"UID", "u"}, {"freeTicket", true}}},
        {"a date that is no date", {{"UID", "u"}, {"loginBonusTime", "yesterday"}}},
        {"a date given as a number", {{"UID", "u"}, {"loginBonusTime", 0}}},
        {"an int beyond 32 bits", {{"UID", "u"}, {"cardTotalPT", int64_t(1) << 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResGetUserData user;
        user.UID = "kept";
        EXPECT_FALSE(decodes(c.json, user));
        EXPECT_EQ(user.UID, "kept");
    }
}

TEST(Records, MissingOrNullKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    ResGetUserData user;
    // A null is treated like a missing key, so firstName ends up as its default, the empty text.
    // Ignoring unknown keys lets the server add fields without breaking this client.
    ASSERT_TRUE(decodes(Json{{"UID", "u1"}, {"firstName", nullptr}, {"somethingNew", 3}}, user));
    EXPECT_EQ(user.UID, "u1");
    EXPECT_EQ(user.firstName, "");
    EXPECT_EQ(user.tutorialProgress, 0);
    EXPECT_EQ(user.freeTicketLastUpdateTime, eng::LocalTime{});

    SeriesRecord record;
    ASSERT_TRUE(decodes(Json{{"seriesID", 100}, {"currentQuicklyFinishTime", "2026-03-04 05:06:07"}}, record));
    // The text is read as local calendar time in the order year, month, day, hour, minute, second,
    // with no shift between zones.
    EXPECT_EQ(record.currentQuicklyFinishTime, eng::LocalTime::fromFields({2026, 3, 4, 5, 6, 7}));
    EXPECT_THAT(record.openEpisode, testing::IsEmpty());
}

TEST(Records, TheKeysAreTheProtocolsOwnSpellings) {
    ResStoryResultData result;
    // Keys are matched letter by letter. Respelling one on the client would not fail the decode,
    // because the server's key would then be unknown and skipped, and the field would quietly keep
    // its default.
    ASSERT_TRUE(decodes(Json{{"penalyScore", 3}, {"mirumeMurkle", 4}}, result));
    EXPECT_EQ(result.penalyScore, 3);
    EXPECT_EQ(result.mirumeMurkle, 4);
    EpisodeRecord episode;
    ASSERT_TRUE(decodes(Json{{"clearMirumeMurkle", 7}, {"dameo_end_unlocked", true}}, episode));
    EXPECT_EQ(episode.clearMirumeMurkle, 7);
    EXPECT_TRUE(episode.dameo_end_unlocked);
    ResGetClientInfo info;
    ASSERT_TRUE(decodes(Json{{"interstitial_ad_fb_android_ticket_gacha", "x"}, {"timeTicks", int64_t(1) << 40}}, info));
    EXPECT_EQ(info.interstitial_ad_fb_android_ticket_gacha, "x");
    // 1 << 40 survives here, so this field has 64 bits, whereas the same value is refused for
    // cardTotalPT.
    EXPECT_EQ(info.timeTicks, int64_t(1) << 40);
    // The offset is worked out on the client and is not part of the protocol, so it must not
    // appear among the encoded keys.
    EXPECT_FALSE(eng::json::encode(info).contains("diffTimeWithServer"));
}

// Blocks that travel as a string holding the record's JSON are decoded twice.
TEST(Records, RecordTextBlocksMustBeAStringHoldingTheRecord) {
    // The writes below go into the cache, so each table run needs an engine to hold it.
    Harness h;
    struct Case {
        const char* name;
        Json episode;
        bool valid;
    };
    // The rows stop at different stages: the block must be a string, the string must parse as
    // JSON, and the result must be an object with fields of the right types. "[1]" parses but is
    // no record, and a plain object fails at the first stage.
    const Case cases[] = {
        {"a string holding the record", Json{{"seriesID", 100}, {"episodeID", 2}, {"cleared", true}}.dump(), true},
        {"the record as an object", Json{{"seriesID", 100}, {"episodeID", 2}}, false},
        {"a string that is no JSON", "{\"seriesID\":", false},
        {"a string holding a record of wrong types", Json{{"seriesID", "100"}}.dump(), false},
        {"a string holding an array", "[1]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An operation made up for the test with this single required block, so nothing else can
        // decide the outcome.
        const server_op::OperationSpec spec{"Test", "Test", server_op::Group::Plain,
                                            {server_op::mergeEpisodeRecord("EpisodeRecord", server_op::Need::Required)},
                                            {},
                                            {},
                                            true};
        const Json answer = {{"errorCode", 0}, {"EpisodeRecord", c.episode}};
        auto reading = server_op::ReadAnswer(spec, answer.dump());
        EXPECT_EQ(reading.outcome == server_op::AnswerReading::Outcome::Success, c.valid);
        // ReadAnswer only collects the writes; the cache changes when they are run. The real
        // operations rely on this split to write all blocks or none.
        for (auto& write : reading.writes) write();
        if (c.valid) {
            ASSERT_TRUE(ServerResCache::StoryEpisodeRecords());
            EXPECT_TRUE(ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 2)->cleared);
        }
    }
}

TEST(Records, SettingASeriesRecordReplacesTheFirstInPlaceOrAppends) {
    ResSeriesRecords records;
    // Two records share the id 100. Setting episode 5 turns the episodes 1, 1, 9 into 5, 1, 9,
    // with the length and order unchanged.
    records.seriesRecords = {series(100, 1), series(200, 1), series(100, 9)};
    records.SetSeriesRecord(series(100, 5));
    ASSERT_EQ(records.seriesRecords.size(), 3u);
    EXPECT_EQ(records.seriesRecords[0].currentEpisodeID, 5);
    EXPECT_EQ(records.seriesRecords[2].currentEpisodeID, 9) << "only the first of two duplicates";
    EXPECT_EQ(records.GetSeriesRecord(100)->currentEpisodeID, 5);

    records.SetSeriesRecord(series(300, 0));
    // An absent record is ignored, so the size ends at 4: the three from the start plus series
    // 300.
    records.SetSeriesRecord(std::nullopt);
    ASSERT_EQ(records.seriesRecords.size(), 4u);
    EXPECT_EQ(records.seriesRecords.back().seriesID, 300);
    // An unknown id gives null, so callers must check before they read a field.
    EXPECT_EQ(records.GetSeriesRecord(400), nullptr);
}

TEST(Records, EpisodeRecordsAreKeyedBySeriesAndEpisodeTogether) {
    ResEpisodeRecords records;
    EpisodeRecord a;
    a.seriesID = 100;
    a.episodeID = 1;
    // Same series, different episode. If the series alone were the key, setting b would overwrite
    // a and the list would hold one record.
    EpisodeRecord b = a;
    b.episodeID = 2;
    records.SetEpisodeRecord(a);
    records.SetEpisodeRecord(b);
    b.cleared = true;
    // The second set of b finds its pair 100 and 2 and replaces that entry, so the size stays 2
    // and episode 1 stays uncleared.
    records.SetEpisodeRecord(b);
    ASSERT_EQ(records.episodeRecords.size(), 2u);
    EXPECT_FALSE(records.GetEpisodeRecord(100, 1)->cleared);
    EXPECT_TRUE(records.GetEpisodeRecord(100, 2)->cleared);
    EXPECT_EQ(records.GetEpisodeRecord(200, 1), nullptr);
}

TEST(Records, ItemCountsReadZeroForAMissingItemAndAppendWhenSet) {
    ResGetItemData items;
    // The list itself is optional, and a missing list reads the same as a missing item.
    EXPECT_EQ(items.GetItemCount(3), 0) << "no list at all";
    items.itemData = std::vector<ItemData>{{1, 4}, {2, 1}};
    EXPECT_EQ(items.GetItemCount(3), 0);
    items.SetItemCount(3, 2);
    // Setting a count to 0 keeps the entry. The size is therefore 3: items 1 and 2 from the start
    // and item 3 appended.
    items.SetItemCount(1, 0);
    ASSERT_EQ(items.itemData->size(), 3u);
    EXPECT_EQ(items.GetItemCount(3), 2);
    EXPECT_EQ(items.GetItemCount(1), 0);
    EXPECT_EQ(items.GetItemCount(2), 1);

    ResGetItemData empty;
    // Setting a count creates the list when there is none, so callers need not prepare the
    // container.
    empty.SetItemCount(2, 5);
    EXPECT_EQ(empty.GetItemCount(2), 5);
}

TEST(Records, FreeCoinValuesComeFromTheFirstLiveBatch) {
    Harness h;
    const eng::LocalTime now = h.wallClock().now();
    ResGetUserData user;
    // With no batches the getters fall back to 0 coins and the first day of 1970 instead of
    // failing.
    EXPECT_EQ(user.freeCoin(), 0);
    EXPECT_EQ(user.freeCoinExpireTime(), at(1970, 1, 1));
    EXPECT_EQ(user.freeCoinExpireCoin(), 0);

    // Each batch is total, remaining coins and end time. The first still runs but has nothing
    // left, the second has coins but ended a day ago, so the third is the first live one and gives
    // the expiry date and its 3 coins. The sum ignores dates: 0 + 5 + 3 = 8.
    ServerResCache::FreeCoinData() = {
        {10, 0, now.plusSeconds(86400)},
        {10, 5, now.plusSeconds(-86400)},
        {10, 3, now.plusSeconds(7 * 86400)},
    };
    EXPECT_EQ(user.freeCoin(), 8) << "expired batches count too";
    EXPECT_EQ(user.freeCoinExpireTime(), now.plusSeconds(7 * 86400));
    EXPECT_EQ(user.freeCoinExpireCoin(), 3);
    user.chargeCoin_Android = 40;
    user.chargeCoin_iOS = 7;
    // The two stores' charged coins are kept apart, and this build reads the Android field: 40,
    // not 47.
    EXPECT_EQ(user.chargeCoin(), 40);
}

TEST(Records, ServerTimeIsTheLocalClockLessTheOffset) {
    Harness h;
    ResGetClientInfo info;
    // A device clock 10 minutes ahead of the server's.
    info.diffTimeWithServer = std::chrono::minutes(10);
    // 10 minutes are 600 seconds, and they are subtracted because a positive offset means the
    // device runs ahead.
    EXPECT_EQ(info.GetServerTime(), h.wallClock().now().plusSeconds(-600));
    info.game_version_android = "1.2.3";
    info.game_version_ios = "9.9.9";
    EXPECT_EQ(info.game_version(), "1.2.3");
}

TEST(ServerCache, AFreshEngineStartsWithEveryRecordAbsentAndEveryListEmpty) {
    {
        // The inner scope ends this engine before the next one starts. The cache belongs to the
        // engine, so records from one session, or one test, must not show up in the next.
        Harness first;
        ServerResCache::UserData() = std::make_shared<ResGetUserData>();
        ServerResCache::FlagData().push_back("seen");
        ServerResCache::HuntData() = std::make_shared<ResGetHuntData>();
    }
    Harness h;
    // Single records are pointers and start as null, while lists are held by value and can only be
    // empty. Code may loop over a list slot without a check but must test a record slot first.
    EXPECT_FALSE(ServerResCache::ClientInfo());
    EXPECT_FALSE(ServerResCache::UserData());
    EXPECT_FALSE(ServerResCache::MotedoData());
    EXPECT_FALSE(ServerResCache::ItemData());
    EXPECT_FALSE(ServerResCache::MyPageData());
    EXPECT_FALSE(ServerResCache::ReceivePresentData());
    EXPECT_FALSE(ServerResCache::StorySeriesRecords());
    EXPECT_FALSE(ServerResCache::StoryEpisodeRecords());
    EXPECT_FALSE(ServerResCache::StartAppealTime());
    EXPECT_FALSE(ServerResCache::StoryStartData());
    EXPECT_FALSE(ServerResCache::StoryResultData());
    EXPECT_FALSE(ServerResCache::CardRankingData());
    EXPECT_FALSE(ServerResCache::HuntData());
    EXPECT_THAT(ServerResCache::FreeCoinData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::PresentListData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::MissionListData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::CardListData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::ShopListData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::LoginBonusData(), testing::IsEmpty());
    EXPECT_THAT(ServerResCache::FlagData(), testing::IsEmpty());
}

// The write modes, fed answers directly.
TEST(ServerCache, WriteModesTreatNullAndMissingBlocksAsTheirModeSays) {
    using server_op::Need;
    struct Case {
        const char* name;
        // The mode under test. Its key decides where the member is placed in the answer.
        server_op::Block block;
        Json member;  // discarded: the block is missing
        // Sets up the cache before the answer is read, so a row can show what a mode does with an
        // existing value.
        std::function<void()> prepare;
        std::function<bool()> check;
    };
    auto hunt = [] { return ServerResCache::HuntData(); };
    // For the modes shown here a null satisfies even a Required block; what it does depends on the
    // mode, such as keeping the old record, emptying the list or making an empty container. The
    // rows with an empty prepare start from a null slot, so they also show which modes create
    // their container on demand.
    const Case cases[] = {
        {"replace-or-clear without the block clears", server_op::replaceOrClear<ResGetHuntData>(
                                                          "HuntData", server_op::Kind::Object, &ServerResCache::HuntData),
         Json(Json::value_t::discarded), [] { ServerResCache::HuntData() = std::make_shared<ResGetHuntData>(); },
         [&] { return !hunt(); }},
        {"replace-when-decoded keeps on null",
         server_op::replaceWhenDecoded<ResGetCardRanking>("CardRankingData", server_op::Kind::Object, Need::Required,
                                                          &ServerResCache::CardRankingData),
         nullptr, [] { ServerResCache::CardRankingData() = std::make_shared<ResGetCardRanking>(); },
         [] { return bool(ServerResCache::CardRankingData()); }},
        {"a replaced list slot never becomes absent",
         server_op::replaceList<LoginBonusData>("LoginBonusList", Need::Required, &ServerResCache::LoginBonusData),
         nullptr, [] { ServerResCache::LoginBonusData() = {LoginBonusData{}}; },
         [] { return ServerResCache::LoginBonusData().empty(); }},
        {"a new item container from null has no list", server_op::newItemContainer("ItemData", Need::Required),
         nullptr, [] {}, [] { return ServerResCache::ItemData() && !ServerResCache::ItemData()->itemData; }},
        {"a new series container from null is empty", server_op::newSeriesContainer("SeriesRecords", Need::Required),
         nullptr, [] {},
         [] { return ServerResCache::StorySeriesRecords() && ServerResCache::StorySeriesRecords()->seriesRecords.empty(); }},
        {"item counts make the container they need", server_op::itemCounts("ItemData", Need::Optional),
         Json::array({{{"itemID", 3}, {"count", 2}}}), [] {},
         [] { return ServerResCache::ItemData()->GetItemCount(3) == 2; }},
        {"item counts replace, not add", server_op::itemCounts("ItemData", Need::Optional),
         Json::array({{{"itemID", 3}, {"count", 2}}}),
         [] {
             ServerResCache::ItemData() = std::make_shared<ResGetItemData>();
             // Item 3 goes from 9 to 2 and not to 11, and item 1, which the answer does not name,
             // keeps its 7.
             ServerResCache::ItemData()->itemData = std::vector<ItemData>{{1, 7}, {3, 9}};
         },
         [] { return ServerResCache::ItemData()->GetItemCount(3) == 2 && ServerResCache::ItemData()->GetItemCount(1) == 7; }},
        {"a text already in the list is not appended again",
         server_op::appendTextWhenAbsent("flagSaved", Need::Required, &ServerResCache::FlagData), "f",
         [] { ServerResCache::FlagData() = {"f"}; }, [] { return ServerResCache::FlagData().size() == 1; }},
        {"a merge into no container makes one",
         server_op::mergeSeriesRecord("SeriesRecord", Need::Optional), Json{{"seriesID", 100}}.dump(), [] {},
         [] { return ServerResCache::StorySeriesRecords()->seriesRecords.size() == 1; }},
        {"a field of an uncached record is skipped",
         server_op::intField("presentBoxCount", Need::Optional,
                             [](int n) {
                                 // The slot is tested through a reference, so an absent record is
                                 // neither created nor read; the number from the answer is simply
                                 // dropped.
                                 if (auto& p = ServerResCache::MyPageData()) p->presentBoxCount = n;
                             }),
         5, [] {}, [] { return !ServerResCache::MyPageData(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before prepare, which writes into this engine's cache; a new one per row keeps the
        // rows independent.
        Harness h;
        c.prepare();
        Json answer = {{"errorCode", 0}};
        // A discarded value marks a key to be left out, which must differ from null because some
        // modes treat the two differently.
        if (!c.member.is_discarded()) answer[c.block.key] = c.member;
        const server_op::OperationSpec spec{"Test", "Test", server_op::Group::Plain, {c.block}, {}, {}, true};
        auto reading = server_op::ReadAnswer(spec, answer.dump());
        // Stops the row if the answer was not accepted; otherwise a check that expects an
        // untouched cache could pass with no write having been tried.
        ASSERT_EQ(reading.outcome, server_op::AnswerReading::Outcome::Success) << reading.why;
        for (auto& write : reading.writes) write();
        // Runs after the collected writes, so it sees the state that the next user of the cache
        // would find.
        EXPECT_TRUE(c.check());
    }
}
