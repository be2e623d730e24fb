/*
 * Answers player-status queries straight from the records in ServerResCache and runs the two
 * clocks that turn a last-update time into a count of free tickets or stamina. Enabling the placed
 * component asks the engine for PlayerClocks, whose endFrame calls setTicket and setHeart. Those
 * two write the public counts and the private end times, which getNextRecoverTime, RecoverHeart
 * and RecoverTicket then use. The static readers fetch their record on the call and return a
 * fallback when it is absent, so they do not depend on the clocks having run.
 */
#include "server/fake_player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Roles.h"
#include "engine/core/Object.h"
#include "server/ServerResCache.h"
#include "server/StoryCaption.h"
#include "server/roles/EpisodeCaptionTables.h"
#include "server/StepClock.h"

namespace {

constexpr int64_t kMsPerHour = int64_t(3600) * 1000;
constexpr double kMinutesPerFreeTicket = 60.0 * fake_player::kHoursPerFreeTicket;

// Clamps before narrowing, so a sum beyond the int range stops at its nearest limit instead of
// wrapping.
int saturate(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The count a clock shows: `max` less one for every started `unitHours` left
// until the end time. A device clock far behind the server's would give a
// negative count, so the result is kept within 0 and max.
int countBeforeFull(int max, double hoursLeft, int unitHours) {
    // Rounding up counts a unit that is still running as missing: with max 5, 9.5 hours left and
    // 4-hour units, ceil(2.375) is 3, so 2 are shown. The clamp is done in double, before the
    // cast, because converting an out-of-range double to int is undefined.
    const double missing = std::ceil(hoursLeft / unitHours);
    return int(std::clamp(double(max) - missing, 0.0, double(max)));
}

// Recomputes the free-ticket and free-stamina clocks after everything else
// of the frame has run, so every screen sees the same values within a frame.
class PlayerClocks final : public eng::EngineService {
public:
    explicit PlayerClocks(eng::Engine& engine) : m_engine(engine) {}

    void endFrame() override {
        // The player is looked up afresh each frame rather than held, so the service keeps no
        // pointer to a component that may have gone.
        fake_player* player = m_engine.manager<fake_player>();
        if (!player || !ServerResCache::UserData()) return;
        player->setTicket();
        player->setHeart();
    }

private:
    eng::Engine& m_engine;
};

}  // namespace

fake_player* fake_player::instanse() { return eng::existingSingleton<fake_player>(); }

void fake_player::onEnable() {
    // An instance that fails to claim the placement stops here and does not ask for the services
    // below.
    if (!m_placement.claim(*this)) return;
    engine().service<PlayerClocks>();
    StepClock::of(engine());
}

void fake_player::start() {
    m_placement.settle(*this);
}

int fake_player::coin() {
    const auto& user = ServerResCache::UserData();
    if (!user) return 0;
    // Widening before the addition matters: 2,000,000,000 free and 500,000,000 bought coins would
    // overflow an int, while here the result stops at 2,147,483,647.
    return saturate(int64_t(user->freeCoin()) + user->chargeCoin_Android);
}

int fake_player::heart_extra() {
    const auto& user = ServerResCache::UserData();
    return user ? user->commonStamina : 0;
}

void fake_player::set_heart_extra(int value) {
    const auto& user = ServerResCache::UserData();
    if (!user) {
        eng::log::warn("fake_player: no player record to set the bought stamina in");
        return;
    }
    user->commonStamina = value;
}

int fake_player::ticket_extra() {
    const auto& user = ServerResCache::UserData();
    return user ? user->commonTicket : 0;
}

std::string fake_player::firstname() {
    const auto& user = ServerResCache::UserData();
    return user ? user->firstName : std::string();
}

std::string fake_player::lastname() {
    const auto& user = ServerResCache::UserData();
    return user ? user->lastName : std::string();
}

void fake_player::set_firstname(const std::string& value) {
    if (const auto& user = ServerResCache::UserData()) user->firstName = value;
}

void fake_player::set_lastname(const std::string& value) {
    if (const auto& user = ServerResCache::UserData()) user->lastName = value;
}

int fake_player::motedo() {
    const auto& motedo = ServerResCache::MotedoData();
    return motedo ? motedo->motedo : 0;
}

int fake_player::time_item() {
    const auto& items = ServerResCache::ItemData();
    return items ? items->GetItemCount(1) : 0;
}

int fake_player::choice_item() {
    const auto& items = ServerResCache::ItemData();
    return items ? items->GetItemCount(2) : 0;
}

int fake_player::fever_item() {
    const auto& items = ServerResCache::ItemData();
    return items ? items->GetItemCount(3) : 0;
}

int fake_player::nowPlay() {
    const auto& user = ServerResCache::UserData();
    const auto& series = ServerResCache::StorySeriesRecords();
    if (!user || !series) return -1;
    // A season's base series has the id season * 100, so season 2 looks up series 200. The product
    // is formed in 64 bits and range-checked before it is narrowed for the lookup.
    const int64_t baseSeries = int64_t(user->currentSeason) * 100;
    if (baseSeries < INT_MIN || baseSeries > INT_MAX) return -1;
    const SeriesRecord* record = std::as_const(*series).GetSeriesRecord(int(baseSeries));
    return record ? record->currentEpisodeID : -1;
}

std::string fake_player::getChapter() {
    EpisodeCaptionTables* tables = eng::role<EpisodeCaptionTables>();
    // The love-story case is tested before the season, so its episode name is returned in later
    // seasons too. The started episodeID serves as the index into the table's episodes.
    if (const auto& start = ServerResCache::StoryStartData(); start && tables && tables->isLoveStory(start->seriesID))
        return story_caption::episodeName(tables->seriesStoryData(start->seriesID), start->seriesID,
                                          start->episodeID);
    const auto& user = ServerResCache::UserData();
    // Without a player record this test is passed over; nowPlay then gives -1, which
    // episodeOrdinal captions as the prologue.
    if (user && user->currentSeason > 1) return {};
    return story_caption::episodeOrdinal(nowPlay());
}

std::vector<int> fake_player::getAppealTime_ItemData() { return {time_item(), choice_item(), fever_item()}; }

double fake_player::getNextRecoverTime() const {
    const eng::LocalTime now = engine().wallClock().now();
    if (now >= EndrevcoverTime) return 0;
    const double minutes = double(EndrevcoverTime.ms - now.ms) / 60000.0;
    // With 9.5 hours until full, 570 minutes modulo 240 leaves 90 minutes to the next ticket.
    return std::fmod(minutes, kMinutesPerFreeTicket);
}

double fake_player::getFeverOverTime() {
    const auto& motedo = ServerResCache::MotedoData();
    eng::Engine* engine = eng::Engine::currentOrNull();
    if (!motedo || !engine) return 0;
    return std::max(0.0, motedo->appealTimeFeverEndTime.secondsSince(engine->wallClock().now()));
}

void fake_player::RecoverHeart() {
    // Adds the current free count to the bought one but leaves heart and the record's freeStamina
    // as they are, so each further call adds it again.
    if (const auto& user = ServerResCache::UserData()) user->commonStamina = saturate(int64_t(user->commonStamina) + heart);
}

void fake_player::RecoverTicket() {
    if (const auto& user = ServerResCache::UserData()) user->commonTicket = saturate(int64_t(user->commonTicket) + ticket);
}

void fake_player::setTicket() {
    const auto& user = ServerResCache::UserData();
    if (!user) return;
    const eng::LocalTime now = engine().wallClock().now();
    const int64_t held = user->freeTicket;
    if (held >= kMaxFreeTicket) {
        // An end time of now makes getNextRecoverTime return 0. A stored count above the maximum
        // is also shown as the maximum.
        EndrevcoverTime = now;
        ticket = kMaxFreeTicket;
        return;
    }
    // 64 bits: a hostile count cannot overflow the hours.
    const int64_t hoursToFull = (kMaxFreeTicket - held) * kHoursPerFreeTicket;
    // With 2 tickets held and a last update at 10:00, 3 * 4 hours puts the full time at 22:00. At
    // 15:00 there are 7 hours left, ceil(7 / 4) is 2, and 3 tickets are shown.
    EndrevcoverTime = {user->freeTicketLastUpdateTime.ms + hoursToFull * kMsPerHour};
    if (now < EndrevcoverTime) {
        const double hoursLeft = double(EndrevcoverTime.ms - now.ms) / double(kMsPerHour);
        ticket = countBeforeFull(kMaxFreeTicket, hoursLeft, kHoursPerFreeTicket);
    } else {
        ticket = kMaxFreeTicket;
    }
}

void fake_player::setHeart() {
    const auto& user = ServerResCache::UserData();
    if (!user) return;
    const eng::LocalTime now = engine().wallClock().now();
    const int64_t held = user->freeStamina;
    if (held >= kMaxFreeStamina) {
        EndHeartRevcoverTime = now;
        heart = kMaxFreeStamina;
        return;
    }
    const int64_t hoursToFull = (kMaxFreeStamina - held) * kHoursPerFreeStamina;
    // Same reckoning with one-hour units: 1 held at 10:00 is full at 14:00, and at 11:30 the 2.5
    // hours left count as 3 missing, which gives 2.
    EndHeartRevcoverTime = {user->freeStaminaLastUpdateTime.ms + hoursToFull * kMsPerHour};
    if (now < EndHeartRevcoverTime) {
        const double hoursLeft = double(EndHeartRevcoverTime.ms - now.ms) / double(kMsPerHour);
        heart = countBeforeFull(kMaxFreeStamina, hoursLeft, kHoursPerFreeStamina);
    } else {
        heart = kMaxFreeStamina;
    }
}
