/*
 * Creates players, finds them by UID, public ID or login, and keeps them in one JSON file. Data
 * leaves through toJson() and comes back through fromJson(), both walking Player::fields() so that
 * the two sides agree on the names. keepIn() picks the file; until then save() has nothing to do.
 * m_savedText mirrors the file's text and lets save() skip a write. A login holds a UID, not a
 * player, so a login lookup ends in find().
 */
#include "tools/standin/PlayerStore.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/util/Files.h"

namespace standin {
namespace {

// Relies on range() leaving out its upper bound: the first digit is then 1 to 9 and the rest 0 to
// 9, so the text has n characters and no leading zero.
std::string digits(eng::Random& random, int n) {
    std::string s;
    s += char('1' + random.range(0, 9));
    for (int i = 1; i < n; ++i) s += char('0' + random.range(0, 10));
    return s;
}

constexpr int kFirstSeason = 1;
constexpr int kFullFreeTickets = 5;
constexpr int kFullFreeStamina = 5;
constexpr int kWelcomeCoins = 100;
constexpr double kWelcomeCoinDays = 30;
// fromJson() takes this number and no other, so raising it makes keepIn() set existing stores
// aside. A new field needs no raise, since a missing one keeps its default.
constexpr int kFileVersion = 1;

struct FieldWriter {
    nlohmann::json& out;
    template <class T>
    void operator()(const char* name, const T& value) {
        out[name] = value;
    }
};

// A field missing from the file keeps its default, so a store written before
// the field existed still reads; a field of the wrong type fails the read.
struct FieldReader {
    const nlohmann::json& in;
    std::string error;
    template <class T>
    void operator()(const char* name, T& value) {
        const auto it = in.find(name);
        // Once a field has failed, the later ones are skipped, so error names the first bad one.
        if (it == in.end() || !error.empty()) return;
        try {
            // A field declared as nlohmann::json takes whatever value is there, so it is the typed
            // ones, uid and flags, that can throw here. fromJson() checks userData for itself.
            value = it->template get<T>();
        } catch (const nlohmann::json::exception&) {
            error = std::string("the field ") + name + " has the wrong type";
        }
    }
};

}  // namespace

Player& PlayerStore::create(StandinClock& clock, eng::Random& random) {
    std::string uid;
    // Drawn again until unused: the UID is the map's key, and emplace() at the end would keep the
    // older player under it and drop the new one.
    do {
        uid = "U" + digits(random, 10);
    } while (m_players.count(uid));
    std::string publicId;
    do {
        publicId = digits(random, 9);
    } while (findByPublicId(publicId));

    const eng::LocalTime now = clock.localNow();
    const std::string nowText = dateText(now);
    Player p;
    p.uid = uid;
    p.userData = {
        {"UID", uid},
        {"publicID", publicId},
        {"tutorialProgress", 0},
        {"firstName", ""},
        {"lastName", ""},
        {"chargeCoin_Android", 0},
        {"chargeCoin_iOS", 0},
        {"commonTicket", 0},
        {"freeTicket", kFullFreeTickets},
        {"freeTicketLastUpdateTime", nowText},
        {"commonStamina", 0},
        {"freeStamina", kFullFreeStamina},
        {"freeStaminaLastUpdateTime", nowText},
        {"currentSeason", kFirstSeason},
        {"loginBonusTime", kNever},
        {"loginBonusCount", 0},
        {"adsLoginBonusTime", kNever},
        {"adsLoginBonusCount", 0},
        {"adsGachaForTicketTime", kNever},
        {"adsGachaForTicketCount", 0},
        {"adsGachaForAdditionalTicketTime", kNever},
        {"adsGachaForAdditionalTicketCount", 0},
        {"cardTotalPT", 0},
        {"cardBenefitLevel", 0},
        {"cardMyFile", 0},
    };
    p.motedoData = {
        {"motedo", 0},
        {"appealTimeFeverEndTime", kNever},
        {"appealTimeAdsBonusEndTime", kNever},
        {"appealTimeAdsBonusTime", kNever},
        {"appealTimeAdsBonusCount", 0},
    };
    // The three items: time stop, choice removal, mini-game fever.
    for (int itemID = 1; itemID <= 3; ++itemID) p.itemData.push_back({{"itemID", itemID}, {"count", 0}});
    // The first season's base story, prologue open and nothing played yet.
    p.seriesRecords.push_back({
        {"seriesID", kFirstSeason * 100},
        {"currentEpisodeID", 0},
        {"currentChapterID", 0},
        {"currentLabelID", ""},
        {"currentQuicklyFinishTime", kNever},
        {"currentMotedoPass", false},
        {"currentChapterDone", nlohmann::json::array()},
        {"openEpisode", nlohmann::json::array({0})},
    });
    // The batch runs out 30 * 86400 = 2592000 seconds after the player is made, counted from the
    // same now as the other stamps.
    p.freeCoin.push_back({
        {"total", kWelcomeCoins},
        {"remain", kWelcomeCoins},
        {"endTime", dateText(now.plusSeconds(kWelcomeCoinDays * 86400))},
    });
    // A std::map leaves its nodes in place, so this reference outlives later create() calls, but
    // not a keepIn() that replaces or clears the players.
    return m_players.emplace(uid, std::move(p)).first->second;
}

// With max 5 and 2 hours for one, a count of 2 stamped 10:00 and read at 15:00 has 2.5 periods
// behind it: two are added, giving 4, and the stamp moves to 14:00, so the hour already waited
// still counts. From a count of 4 the same wait stops at 5 and stamps 15:00. hoursPerOne must be
// above zero, as it divides.
int PlayerStore::freeCountNow(nlohmann::json& user, const char* countKey, const char* timeKey, int max,
                              double hoursPerOne, eng::LocalTime now) {
    const auto count = user.find(countKey);
    int free = count != user.end() && count->is_number_integer() ? count->get<int>() : 0;
    eng::LocalTime last = now;
    if (const auto it = user.find(timeKey); it != user.end() && it->is_string())
        last = eng::LocalTime::parse(it->get<std::string>()).value_or(now);
    if (free < max) {
        const double period = hoursPerOne * 3600;
        // A stamp later than now counts as no time passed, so a clock set back never takes
        // anything away.
        const int back = int(std::floor(std::max(0.0, now.secondsSince(last)) / period));
        free = std::min(max, free + back);
        last = free >= max ? now : last.plusSeconds(back * period);
    } else {
        // A count already above max is left as it is; max bounds what waiting adds, not what a
        // player may hold.
        last = now;
    }
    user[countKey] = free;
    user[timeKey] = dateText(last);
    return free;
}

Player* PlayerStore::find(const std::string& uid) {
    auto it = m_players.find(uid);
    return it == m_players.end() ? nullptr : &it->second;
}

Player* PlayerStore::findByPublicId(const std::string& publicId) {
    // Public IDs have no index, so this walks the players; create() relies on it to keep them
    // unique.
    for (auto& [uid, p] : m_players) {
        const auto it = p.userData.find("publicID");
        if (it != p.userData.end() && it->is_string() && it->get<std::string>() == publicId) return &p;
    }
    return nullptr;
}

Player* PlayerStore::findByLogin(const std::string& loginType, const std::string& loginToken) {
    auto it = m_logins.find({loginType, loginToken});
    return it == m_logins.end() ? nullptr : find(it->second);
}

// Binding a type and token again moves that login to the new UID, while one player may have
// several logins. The UID must belong to a player in the store, because fromJson() refuses a whole
// file in which a login leads nowhere.
void PlayerStore::bindLogin(const std::string& loginType, const std::string& loginToken, const std::string& uid) {
    m_logins[{loginType, loginToken}] = uid;
}

bool PlayerStore::holdsLoginToken(const std::string& uid, const std::string& loginToken) const {
    return std::any_of(m_logins.begin(), m_logins.end(),
                       [&](const auto& l) { return l.first.second == loginToken && l.second == uid; });
}


nlohmann::json PlayerStore::toJson() const {
    nlohmann::json players = nlohmann::json::array();
    for (const auto& [uid, p] : m_players) {
        nlohmann::json j = nlohmann::json::object();
        FieldWriter writer{j};
        // fields() is not const because FieldReader fills the player through it. FieldWriter takes
        // its values by const reference, so the cast changes nothing in p.
        const_cast<Player&>(p).fields(writer);
        players.push_back(std::move(j));
    }
    nlohmann::json logins = nlohmann::json::array();
    for (const auto& [login, uid] : m_logins) logins.push_back({login.first, login.second, uid});
    return {{"version", kFileVersion}, {"players", std::move(players)}, {"logins", std::move(logins)}};
}

// Reads into local maps and moves them over the members at the very end, so a refusal halfway
// leaves the players and logins in memory as they were.
bool PlayerStore::fromJson(const nlohmann::json& j, std::string& reason) {
    const auto version = j.is_object() ? j.find("version") : j.end();
    if (!j.is_object() || version == j.end() || *version != kFileVersion) {
        reason = "not a player store of this version";
        return false;
    }
    const auto players = j.find("players");
    const auto logins = j.find("logins");
    if (players == j.end() || !players->is_array() || logins == j.end() || !logins->is_array()) {
        reason = "no list of players or logins";
        return false;
    }
    std::map<std::string, Player> readPlayers;
    for (const auto& entry : *players) {
        if (!entry.is_object()) {
            reason = "a player is not an object";
            return false;
        }
        Player p;
        FieldReader reader{entry, {}};
        p.fields(reader);
        if (!reader.error.empty() || p.uid.empty() || !p.userData.is_object()) {
            reason = reader.error.empty() ? "a player has no UID or user record" : reader.error;
            return false;
        }
        const std::string uid = p.uid;
        if (!readPlayers.emplace(uid, std::move(p)).second) {
            reason = "a UID appears twice";
            return false;
        }
    }
    std::map<std::pair<std::string, std::string>, std::string> readLogins;
    for (const auto& entry : *logins) {
        // Checked against the players just read, not those in memory, which is why the players
        // come first.
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string() ||
            !entry[2].is_string() || !readPlayers.count(entry[2].get<std::string>())) {
            reason = "a login does not name a player";
            return false;
        }
        readLogins[{entry[0].get<std::string>(), entry[1].get<std::string>()}] = entry[2].get<std::string>();
    }
    m_players = std::move(readPlayers);
    m_logins = std::move(readLogins);
    return true;
}

bool PlayerStore::keepIn(const std::filesystem::path& file, std::string& reason) {
    m_file = file;
    // Cleared so that a text left from an earlier file cannot make save() take the new one as
    // already written.
    m_savedText.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    const auto text = eng::files::readFile(file, reason);
    if (!text) return false;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    std::string why = "not JSON";
    if (!j.is_discarded() && fromJson(j, why)) {
        m_savedText = *text;
        return true;
    }
    // Keep the damaged store for whoever looks into it, and start again empty.
    const std::filesystem::path aside = file.string() + kDamagedSuffix;
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        reason = "the player store " + file.string() + " cannot be read (" + why + ") nor moved aside (" +
                 std::strerror(errno) + ")";
        // Without a file save() writes nothing, so the store that could not be moved is not
        // overwritten.
        m_file.reset();
        return false;
    }
    reason = "the player store " + file.string() + " cannot be read (" + why + "); kept aside as " +
             aside.filename().string();
    // The refused read left the earlier players in memory, and they must not be written under the
    // new name.
    m_players.clear();
    m_logins.clear();
    return true;
}

bool PlayerStore::save(std::string& reason) {
    if (!m_file) return true;
    // Both maps and the JSON objects are sorted by key, so equal contents give equal text and the
    // comparison below can stand for "changed".
    std::string text = toJson().dump(1);
    if (text == m_savedText) return true;
    std::error_code ec;
    std::filesystem::create_directories(m_file->parent_path(), ec);
    if (!eng::files::replaceFileAtomically(*m_file, text, reason)) return false;
    // Set after the write has gone through, so a failed one is tried again at the next save().
    m_savedText = std::move(text);
    return true;
}

}  // namespace standin
