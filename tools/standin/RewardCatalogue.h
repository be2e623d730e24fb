#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// What a bonus, gift, mission or purchase gives: a reward type and an
// amount. Types: "coin" (free coins), "ticket", "stamina", "motedo" (charm
// points), "item_<id>" and "card" (the amount is the card's fileID).
struct Reward {
    std::string type;
    int value = 0;
};

// A gift as the catalogue describes it; the box gives it a uuid and dates.
struct PresentDefinition {
    std::string title;
    std::string message;
    std::string type;
    int quantity = 0;
};

struct MissionDefinition {
    nlohmann::json record;  // the MissionData fields the client is sent, without progress
    std::string counter;    // the player's counter that makes the progress
    int missionID = 0;
    int target = 0;
    std::vector<Reward> rewards;
};

struct ShopDefinition {
    nlohmann::json record;  // the ShopListData fields the client is sent
    int shopID = 0;
    bool coinPriced = false;
    int price = 0;
    int limit = 0;  // purchases per player; 0 for no limit
    std::vector<Reward> gives;
    // A story ending the purchase unlocks: its series, episode and kind ("true", "secret", "love", "dameo").
    struct Ending {
        int seriesID = 0;
        int episodeID = 0;
        std::string kind;
    };
    std::optional<Ending> ending;
};

// The stand-in's catalogue of rewards and spending: the login-bonus
// calendars, gifts and gift codes, missions, the shop, the ticket draws, the
// mini-game's gains, other players for the card ranking, the home page's
// banners and ticker, and the cards with the collection levels. Read once
// at start; read-only after.
class RewardCatalogue {
public:
    // The sample layout: "standin/catalogue.json" beside "clientData/card.json"
    // and "clientData/card_benefit.json" (the cards and levels the client shows).
    static std::optional<RewardCatalogue> fromFolder(const std::filesystem::path& contentSource, std::string& error);
    // The same from JSON already parsed.
    static std::optional<RewardCatalogue> fromJson(const nlohmann::json& catalogue, const nlohmann::json& cards,
                                                   const nlohmann::json& levels, std::string& error);

    int freeCoinDays = 30;
    int presentDays = 30;
    nlohmann::json loginBonus = nlohmann::json::array();  // LoginBonusData entries, day 1 first
    struct AdsLoginBonus {
        int days = 7;
        Reward reward;
    } adsLoginBonus;
    std::vector<PresentDefinition> welcomePresents;
    std::map<std::string, std::vector<PresentDefinition>> presentCodes;
    std::vector<MissionDefinition> missions;
    std::vector<ShopDefinition> shop;
    int staminaFullRecoverCoins = 100;
    struct TicketGacha {
        int winPercent = 0;
        int coolDownSeconds = 0;
        int dailyLimit = 5;
        int additionalDailyLimit = 15;
        std::vector<Reward> consolation;
    } ticketGacha;
    struct AppealTime {
        int commonCorrect = 0, commonWrong = 0, specialCorrect = 0, specialWrong = 0;
        int feverMinutes = 0;
        int itemPercent = 0;
        int adsBonusMotedo = 0;
        int adsBonusDailyLimit = 0;
    } appealTime;
    nlohmann::json rankingPlayers = nlohmann::json::array();  // CardRankingData rows without rank
    nlohmann::json banners = nlohmann::json::array();         // MyPageBannerData entries
    nlohmann::json marquee = nlohmann::json::array();          // texts
    std::map<int, int> cardPoints;                              // fileID → points
    struct Level {
        int point = 0;
        std::vector<Reward> rewards;
    };
    std::vector<Level> levels;  // from level 0 (the server's count)

    const ShopDefinition* shopEntry(int shopID) const;
    const MissionDefinition* mission(int missionID) const;
};

}  // namespace standin
