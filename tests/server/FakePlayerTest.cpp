/*
 * Checks the player status along two routes: the free ticket and stamina counts that a placed
 * fake_player works out from the cached user record and the device clock as frames run, and the
 * static readers that look in the server cache at the moment of the call. Tests fill the cache
 * slots first, then run a frame or call a reader. A new Harness starts with empty slots and no
 * instance, which the cases on absent data rely on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "server/ServerResCache.h"
#include "engine/core/Roles.h"
#include "server/roles/EpisodeCaptionTables.h"
#include "server/fake_player.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

constexpr double kHour = 3600;

// A placed player status and a player record whose clock fields the cases set.
struct PlayerStatus : ::testing::Test {
    Harness h;
    fake_player* player = nullptr;

    PlayerStatus() { player = eng::Object::create("fake_player")->addComponent<fake_player>(); }

    eng::LocalTime now() { return h.wallClock().now(); }
    // Makes the record on first use, so a test that wants no record must not call it.
    ResGetUserData& user() {
        auto& slot = ServerResCache::UserData();
        if (!slot) slot = std::make_shared<ResGetUserData>();
        return *slot;
    }
    // One frame in which the device's clock does not move.
    void frame() { h.step(1, 0.0); }
};

}  // namespace

// The expected values fit counting back from the time the fifth ticket is due. Two held 8.5 hours
// ago are full after 12 hours, so 3.5 hours remain: one is missing, which gives 4, and the next is
// due in 210 minutes. With the clock ten hours behind, 22 hours remain: six missing is floored to
// 0 tickets, and 22 modulo 4 gives 120 minutes.
TEST_F(PlayerStatus, FreeTicketsComeBackOneEveryFourHoursUpToFive) {
    struct Case {
        const char* name;
        int freeTicket;
        double lastUpdateHoursAgo;
        int ticket;
        // Zero does not by itself mean full: on the boundary the count is 3 and the wait is 0 as
        // well.
        double nextMinutes;
    };
    const Case cases[] = {
        {"full stays full", 5, 100, 5, 0},
        {"more than full shows five", 7, 0, 5, 0},
        {"none, updated three hours ago", 0, 3, 0, 60},
        {"two at 10:00, now 11:30", 2, 1.5, 2, 150},
        {"two at 10:00, now 14:00: on the boundary", 2, 4, 3, 0},
        {"two at 10:00, now 18:30", 2, 8.5, 4, 210},
        {"two at 10:00, now 22:00: full", 2, 12, 5, 0},
        {"four, one minute before the fifth", 4, 4 - 1.0 / 60, 4, 1},
        {"long after the end time", 0, 100, 5, 0},
        {"device clock ten hours behind the server", 2, -10, 0, 120},
        {"device clock one hour behind, none held", 0, -1, 0, 60},
        {"a negative count from the server", -3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().freeTicket = c.freeTicket;
        user().freeTicketLastUpdateTime = now().plusSeconds(-c.lastUpdateHoursAgo * kHour);
        frame();
        EXPECT_EQ(player->ticket, c.ticket);
        EXPECT_NEAR(player->getNextRecoverTime(), c.nextMinutes, 1e-6);
    }
}

// The ticket rule with a period of one hour. None held 270 minutes ago would be full after 300, so
// 30 minutes remain, one is missing and 4 show. With one held and the update 180 minutes ahead of
// the clock, 240 + 180 = 420 minutes remain, seven are missing and the floor gives 0.
TEST_F(PlayerStatus, FreeStaminaComesBackOneEveryHourUpToFive) {
    struct Case {
        const char* name;
        int freeStamina;
        double lastUpdateMinutesAgo;
        int heart;
    };
    const Case cases[] = {
        {"full", 5, 0, 5},
        {"four, thirty minutes ago", 4, 30, 4},
        {"four, sixty-one minutes ago", 4, 61, 5},
        {"four, exactly an hour ago", 4, 60, 5},
        {"none, just updated", 0, 0, 0},
        {"none, four and a half hours ago", 0, 270, 4},
        {"device clock three hours behind the server", 1, -180, 0},
        {"a negative count from the server", -20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().freeStamina = c.freeStamina;
        user().freeStaminaLastUpdateTime = now().plusSeconds(-c.lastUpdateMinutesAgo * 60);
        frame();
        EXPECT_EQ(player->heart, c.heart);
    }
}

TEST_F(PlayerStatus, TheClocksFollowTheDeviceClockFrameByFrameWithoutChangingTheRecord) {
    user().freeTicket = 0;
    user().freeTicketLastUpdateTime = now();
    user().freeStamina = 3;
    user().freeStaminaLastUpdateTime = now();
    std::vector<int> tickets, hearts;
    for (int i = 0; i < 6; ++i) {
        frame();
        tickets.push_back(player->ticket);
        hearts.push_back(player->heart);
        // The clock moves after the reading, so reading i is taken 4 * i hours after the update.
        // Tickets gain one per pass, while stamina would gain four on the first and stops at 5
        // instead of 7.
        h.wallClock().advanceSeconds(4 * kHour);
    }
    EXPECT_EQ(tickets, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(hearts, (std::vector<int>{3, 5, 5, 5, 5, 5}));
    // The counts are derived afresh from the stored count and time; writing them back to the
    // record without moving its time would count the same hours twice.
    EXPECT_EQ(user().freeTicket, 0);
    EXPECT_EQ(user().freeStamina, 3);

    // Setting the device clock back shows fewer again, never below zero.
    h.wallClock().set(user().freeTicketLastUpdateTime.plusSeconds(-48 * kHour));
    frame();
    EXPECT_EQ(player->ticket, 0);
    EXPECT_EQ(player->heart, 0);
}

TEST_F(PlayerStatus, BeforeThePlayerRecordTheClocksShowNothing) {
    // No call to user() comes first, since that would create the record.
    frame();
    EXPECT_EQ(player->ticket, 0);
    EXPECT_EQ(player->heart, 0);
    EXPECT_EQ(player->getNextRecoverTime(), 0);
}

namespace {

// A screen that spends a stamina point in its update, as the mini-game does,
// and records what every later reader of the frame sees.
class StaminaSpender final : public eng::Component {
public:
    ENG_COMPONENT(StaminaSpender)
    std::vector<int> seenAfterSpending;

protected:
    // Subtracts from whatever the frame began with, so a count not restored after the first frame
    // would show as 3 in the second instead of 4.
    void update() override {
        if (fake_player* p = fake_player::instanse()) p->heart -= 1;
    }
    void lateUpdate() override {
        if (fake_player* p = fake_player::instanse()) seenAfterSpending.push_back(p->heart);
    }
};

}  // namespace

TEST_F(PlayerStatus, AValueAScreenWritesLastsUntilTheEndOfItsFrame) {
    user().freeStamina = 5;
    frame();
    ASSERT_EQ(player->heart, 5);
    auto* spender = eng::Object::create("minigame")->addComponent<StaminaSpender>();
    frame();
    frame();
    EXPECT_EQ(spender->seenAfterSpending, (std::vector<int>{4, 4}));
    EXPECT_EQ(player->heart, 5) << "the clock puts its value back at the end of the frame";
}

TEST(PlayerStatusReaders, AbsentCacheSlotsReadAsNothingInsteadOfFailing) {
    Harness h;
    EXPECT_EQ(fake_player::instanse(), nullptr);
    EXPECT_EQ(fake_player::coin(), 0);
    EXPECT_EQ(fake_player::heart_extra(), 0);
    EXPECT_EQ(fake_player::ticket_extra(), 0);
    EXPECT_EQ(fake_player::firstname(), "");
    EXPECT_EQ(fake_player::lastname(), "");
    EXPECT_EQ(fake_player::motedo(), 0);
    EXPECT_EQ(fake_player::time_item(), 0);
    EXPECT_EQ(fake_player::choice_item(), 0);
    EXPECT_EQ(fake_player::fever_item(), 0);
    // -1 stands for no episode, because 0 is the prologue.
    EXPECT_EQ(fake_player::nowPlay(), -1);
    EXPECT_EQ(fake_player::getAppealTime_ItemData(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(fake_player::getFeverOverTime(), 0);
    fake_player::set_heart_extra(3);
    fake_player::set_firstname("A");
    EXPECT_FALSE(ServerResCache::UserData()) << "a write without a record makes none";

    // With a player placed but still no record, the recover calls and the frame must leave heart
    // as set: a clock that ran here would overwrite the 2.
    auto* player = eng::Object::create("fake_player")->addComponent<fake_player>();
    player->heart = 2;
    player->RecoverHeart();
    player->RecoverTicket();
    h.step(1);
    EXPECT_EQ(player->heart, 2);
}

TEST(PlayerStatusReaders, ValuesComeFromTheCacheAtTheMomentOfTheCall) {
    Harness h;
    auto user = std::make_shared<ResGetUserData>();
    user->chargeCoin_Android = 30;
    user->chargeCoin_iOS = 1000;
    user->commonTicket = 2;
    user->commonStamina = 7;
    user->firstName = "小";
    user->lastName = "林";
    ServerResCache::UserData() = user;
    ServerResCache::FreeCoinData() = {{10, 4, h.wallClock().now().plusSeconds(60)},
                                      {10, 6, h.wallClock().now().plusSeconds(-60)}};
    auto motedo = std::make_shared<ResGetMotedoData>();
    motedo->motedo = 120;
    motedo->appealTimeFeverEndTime = h.wallClock().now().plusSeconds(90);
    ServerResCache::MotedoData() = motedo;
    auto items = std::make_shared<ResGetItemData>();
    items->SetItemCount(3, 9);
    items->SetItemCount(1, 4);
    ServerResCache::ItemData() = items;

    // The sum is 30 + 4 + 6; the 1000 iOS coins stay out.
    EXPECT_EQ(fake_player::coin(), 40) << "free batches (expired ones included) plus the Android coins";
    EXPECT_EQ(fake_player::ticket_extra(), 2);
    EXPECT_EQ(fake_player::heart_extra(), 7);
    EXPECT_EQ(fake_player::firstname(), "小");
    EXPECT_EQ(fake_player::lastname(), "林");
    EXPECT_EQ(fake_player::motedo(), 120);
    // The entries stand for item ids 1, 2 and 3 in that order; id 2 was not set, so it reads as 0.
    EXPECT_EQ(fake_player::getAppealTime_ItemData(), (std::vector<int>{4, 0, 9}));
    EXPECT_DOUBLE_EQ(fake_player::getFeverOverTime(), 90);
    h.wallClock().advanceSeconds(120);
    // After 120 seconds the end time is 30 seconds past, and the result stops at 0 instead of -30.
    EXPECT_EQ(fake_player::getFeverOverTime(), 0);

    fake_player::set_heart_extra(1);
    EXPECT_EQ(user->commonStamina, 1);
    auto* player = eng::Object::create("fake_player")->addComponent<fake_player>();
    user->freeStamina = 5;
    user->freeTicket = 5;
    h.step(1);
    player->RecoverHeart();
    player->RecoverTicket();
    // With both free counts full, the calls add five to the common ones: 1 + 5 and 2 + 5.
    EXPECT_EQ(user->commonStamina, 6);
    EXPECT_EQ(user->commonTicket, 7);

    // A record replaced by the server is what the next call reads.
    auto newer = std::make_shared<ResGetUserData>();
    newer->chargeCoin_Android = 1;
    ServerResCache::UserData() = newer;
    ServerResCache::FreeCoinData().clear();
    EXPECT_EQ(fake_player::coin(), 1);
}

TEST(PlayerStatusReaders, CoinsSaturateInsteadOfOverflowing) {
    Harness h;
    auto user = std::make_shared<ResGetUserData>();
    user->chargeCoin_Android = 2147483000;
    ServerResCache::UserData() = user;
    ServerResCache::FreeCoinData() = {{0, 5000, h.wallClock().now()}};
    // 2147483000 + 5000 is 4353 past the largest 32-bit int, so a plain int sum would overflow
    // before it could be capped.
    EXPECT_EQ(fake_player::coin(), 2147483647);
}

// The series looked up is the season times 100, whatever the order of the records. Season
// 2147483647 would overflow an int when multiplied, so that case expects -1 rather than a match
// from a wrapped id.
TEST(PlayerStatusReaders, NowPlayIsTheEpisodeOfTheSeasonsBaseStory) {
    struct Case {
        const char* name;
        bool user;
        int season;
        std::vector<SeriesRecord> records;
        bool recordsSlot;
        int nowPlay;
    };
    SeriesRecord s100;
    s100.seriesID = 100;
    s100.currentEpisodeID = 3;
    SeriesRecord s200;
    s200.seriesID = 200;
    s200.currentEpisodeID = 0;
    const Case cases[] = {
        {"season 1 reads series 100", true, 1, {s200, s100}, true, 3},
        {"season 2 reads series 200, the prologue", true, 2, {s100, s200}, true, 0},
        {"no record of the season's series", true, 3, {s100, s200}, true, -1},
        {"no series records", true, 1, {}, false, -1},
        {"no player record", false, 1, {s100}, true, -1},
        {"a season beyond the id range", true, 2147483647, {s100}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs empty slots: records left from the third case would give the fourth an
        // episode of 3 instead of -1.
        Harness h;
        if (c.user) {
            ServerResCache::UserData() = std::make_shared<ResGetUserData>();
            ServerResCache::UserData()->currentSeason = c.season;
        }
        if (c.recordsSlot) {
            ServerResCache::StorySeriesRecords() = std::make_shared<ResSeriesRecords>();
            ServerResCache::StorySeriesRecords()->seriesRecords = c.records;
        }
        EXPECT_EQ(fake_player::nowPlay(), c.nowPlay);
    }
}

TEST(PlayerStatusInstance, ThePlacedInstanceOutlivesSceneChangesAndEachEngineHasItsOwn) {
    {
        // The inner block destroys this engine before fresh is built, so the final null shows that
        // the instance does not carry over from one engine to the next.
        Harness h;
        h.engine().registerScene("next", [](eng::Engine&) {});
        EXPECT_EQ(fake_player::instanse(), nullptr);
        auto* player = eng::Object::create("fake_player")->addComponent<fake_player>();
        EXPECT_EQ(fake_player::instanse(), player);
        EXPECT_EQ(fake_player::getInstance(), player);
        auto* second = eng::Object::create("fake_player 2")->addComponent<fake_player>();
        EXPECT_EQ(fake_player::instanse(), player) << "the first placed one stays the instance";
        (void)second;
        h.engine().loadScene("next");
        h.step(2);
        EXPECT_EQ(fake_player::instanse(), player);
    }
    Harness fresh;
    EXPECT_EQ(fake_player::instanse(), nullptr);
}

namespace {

// Series 101 is the love story; every series has the same two episodes.
class ScriptedStoryTables final : public EpisodeCaptionTables {
public:
    bool isLoveStory(int seriesID) override { return seriesID == 101; }
    // Ignores the series id. An episode number is the index into episodes: 0 is the prologue, 1
    // the second entry, and 9 lies past the end.
    StoryTable seriesStoryData(int) override {
        return std::make_shared<const nlohmann::json>(
            nlohmann::json{{"episodes", {{{"name", "序幕"}}, {{"name", "第一話 雨夜"}}}}});
    }
};

}  // namespace

// A started series that the tables call a love story wins over the base story and takes its
// caption from the table, or an empty string when the episode is off it. Otherwise season 1 turns
// the current episode into an ordinal, with 0 as the prologue and 11 as 11th, not 11st; season 2
// gives an empty caption.
TEST(PlayerStatusReaders, GetChapterCaptionsTheEpisodeBeingPlayed) {
    struct Case {
        const char* name;
        // False leaves the role uninstalled, so series 101 can't be recognised as a love story and
        // the caption falls back to episode 2 of the base series.
        bool tables;
        bool user;
        int season;
        int episode;  // of the season's base series
        int startedSeries;  // 0: no story start record
        int startedEpisode;
        std::string caption;
    };
    const Case cases[] = {
        {"a love-story chapter names its episode", true, true, 1, 2, 101, 1, "第一話 雨夜"},
        {"a love-story episode off the table", true, true, 1, 2, 101, 9, ""},
        {"a base-story chapter counts the episode", true, true, 1, 2, 100, 2, "2nd Murkle"},
        {"without a story start", true, true, 1, 3, 0, 0, "3rd Murkle"},
        {"the eleventh episode", true, true, 1, 11, 0, 0, "11th Murkle"},
        {"the first episode", true, true, 1, 1, 0, 0, "1st Murkle"},
        {"the prologue", true, true, 1, 0, 0, 0, "Murkle Prologue"},
        {"a later season has no caption", true, true, 2, 4, 100, 4, ""},
        {"before any login", true, false, 0, 0, 0, 0, "Murkle Prologue"},
        {"no story tables to ask", false, true, 1, 2, 101, 1, "2nd Murkle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.tables) eng::installRole<EpisodeCaptionTables>(h.engine(), std::make_shared<ScriptedStoryTables>());
        if (c.user) {
            ServerResCache::UserData() = std::make_shared<ResGetUserData>();
            ServerResCache::UserData()->currentSeason = c.season;
            SeriesRecord base;
            base.seriesID = c.season * 100;
            base.currentEpisodeID = c.episode;
            ServerResCache::StorySeriesRecords() = std::make_shared<ResSeriesRecords>();
            ServerResCache::StorySeriesRecords()->seriesRecords = {base};
        }
        if (c.startedSeries) {
            ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>();
            ServerResCache::StoryStartData()->seriesID = c.startedSeries;
            ServerResCache::StoryStartData()->episodeID = c.startedEpisode;
        }
        EXPECT_EQ(fake_player::getChapter(), c.caption);
    }
}
