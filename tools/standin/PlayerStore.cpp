#include "tools/standin/PlayerStore.h"

namespace standin {
namespace {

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

}  // namespace

Player& PlayerStore::create(StandinClock& clock, eng::Random& random) {
    std::string uid;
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
    p.freeCoin.push_back({
        {"total", kWelcomeCoins},
        {"remain", kWelcomeCoins},
        {"endTime", dateText(now.plusSeconds(kWelcomeCoinDays * 86400))},
    });
    return m_players.emplace(uid, std::move(p)).first->second;
}

Player* PlayerStore::find(const std::string& uid) {
    auto it = m_players.find(uid);
    return it == m_players.end() ? nullptr : &it->second;
}

Player* PlayerStore::findByPublicId(const std::string& publicId) {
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

void PlayerStore::bindLogin(const std::string& loginType, const std::string& loginToken, const std::string& uid) {
    m_logins[{loginType, loginToken}] = uid;
}

}  // namespace standin
