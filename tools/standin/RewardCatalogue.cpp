/*
 * Reads the reward catalogue and two card tables from JSON and turns them into checked
 * definitions. fromFolder() loads the files and fromJson() walks them through one Reader, which
 * notes the first error and hands back a harmless value so that the walk can go on. The verdict
 * falls at the end: a catalogue comes out whole or not at all. The order of the sections matters
 * where a later one looks into an earlier one, as missions do with the cards.
 */
#include "tools/standin/RewardCatalogue.h"

#include <fstream>
#include <set>
#include <sstream>

namespace standin {
namespace {

using Json = nlohmann::json;

// Reads the catalogue's values, keeping the first thing wrong and where.
class Reader {
public:
    std::string error;

    bool ok() const { return error.empty(); }
    // Later errors often follow from the first and are dropped. A missing "loginBonus", for one,
    // reads as an empty list and would then also be reported as having no days.
    void fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = where + ": " + why;
    }
    // The fallback stands in for a missing key alone; a key that is there with another type fails
    // even so, and 5.0 is not an integer here. An entry that is no object has no keys to find, so
    // it ends as an error too, not as an exception.
    int integer(const Json& o, const char* key, const std::string& where, std::optional<int> fallback = std::nullopt) {
        const auto it = o.find(key);
        if (it == o.end() && fallback) return *fallback;
        if (it == o.end() || !it->is_number_integer()) {
            fail(where, std::string("\"") + key + "\" must be an integer");
            return 0;
        }
        return it->get<int>();
    }
    std::string text(const Json& o, const char* key, const std::string& where) {
        const auto it = o.find(key);
        if (it == o.end() || !it->is_string()) {
            fail(where, std::string("\"") + key + "\" must be a text");
            return {};
        }
        return it->get<std::string>();
    }
    // Gives a reference into o, so o must outlive it. The static empty list lets callers loop over
    // a failed read without a check of their own; object() does the same.
    const Json& list(const Json& o, const char* key, const std::string& where) {
        static const Json empty = Json::array();
        const auto it = o.find(key);
        if (it == o.end() || !it->is_array()) {
            fail(where, std::string("\"") + key + "\" must be a list");
            return empty;
        }
        return *it;
    }
    const Json& object(const Json& o, const char* key, const std::string& where) {
        static const Json empty = Json::object();
        const auto it = o.find(key);
        if (it == o.end() || !it->is_object()) {
            fail(where, std::string("\"") + key + "\" must be an object");
            return empty;
        }
        return *it;
    }
    void rewardType(const std::string& type, const std::string& where) {
        static const std::set<std::string> plain = {"coin", "ticket", "stamina", "motedo", "card"};
        if (plain.count(type)) return;
        // The prefix must be followed by digits alone: "item_12" passes, "item_" and "item_1a" do
        // not. The size is checked because the search for a non-digit also finds none in an empty
        // rest.
        if (type.rfind("item_", 0) == 0 && type.size() > 5 && type.find_first_not_of("0123456789", 5) == std::string::npos)
            return;
        fail(where, "unknown reward type \"" + type + "\"");
    }
    // The value is an amount for most types, but for "card" it is the card's number, which
    // fromJson() looks up in cardPoints. Zero or less is refused for both.
    Reward reward(const Json& o, const char* typeKey, const char* valueKey, const std::string& where) {
        Reward r{text(o, typeKey, where), integer(o, valueKey, where)};
        rewardType(r.type, where);
        if (r.value <= 0) fail(where, "a reward of nothing");
        return r;
    }
    std::vector<PresentDefinition> presents(const Json& list, const std::string& where) {
        std::vector<PresentDefinition> out;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Json& p = list[i];
            PresentDefinition d{text(p, "title", at), text(p, "message", at), text(p, "type", at),
                                integer(p, "quantity", at)};
            rewardType(d.type, at);
            // rewardType() lets these two through, since other rewards may use them, so the gift
            // box has to turn them away itself.
            if (d.type == "card" || d.type == "motedo") fail(at, "the gift box gives no " + d.type);
            if (d.quantity <= 0) fail(at, "a gift of nothing");
            out.push_back(std::move(d));
        }
        return out;
    }
};

// Parsing without exceptions gives a discarded value for bad JSON, which becomes an error with the
// file's path. An empty file ends there too.
std::optional<Json> readJsonFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json json = Json::parse(ss.str(), nullptr, false);
    if (json.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return std::nullopt;
    }
    return json;
}

// The ShopListData fields the client is sent; the rest is the stand-in's own.
constexpr const char* kShopRecordKeys[] = {"shopID",   "label",     "title",     "message", "iconAtlas",
                                           "iconName", "saleType",  "salePrice", "productID", "limit",
                                           "order"};

}  // namespace

// Stops at the first file that fails, so error speaks of that one and the later files are not
// opened.
std::optional<RewardCatalogue> RewardCatalogue::fromFolder(const std::filesystem::path& contentSource,
                                                            std::string& error) {
    const auto catalogue = readJsonFile(contentSource / "standin" / "catalogue.json", error);
    if (!catalogue) return std::nullopt;
    const auto cards = readJsonFile(contentSource / "clientData" / "card.json", error);
    if (!cards) return std::nullopt;
    const auto levels = readJsonFile(contentSource / "clientData" / "card_benefit.json", error);
    if (!levels) return std::nullopt;
    return fromJson(*catalogue, *cards, *levels, error);
}

std::optional<RewardCatalogue> RewardCatalogue::fromJson(const Json& c, const Json& cards, const Json& levels,
                                                         std::string& error) {
    Reader r;
    RewardCatalogue out;
    if (!c.is_object()) r.fail("catalogue", "not an object");
    if (!cards.is_array()) r.fail("card.json", "not a list");
    if (!levels.is_array()) r.fail("card_benefit.json", "not a list");
    // Unlike later errors, these end the read at once: levels is indexed by position below, which
    // throws on anything but a list.
    if (!r.ok()) {
        error = r.error;
        return std::nullopt;
    }

    out.freeCoinDays = r.integer(c, "freeCoinDays", "catalogue", 30);
    out.presentDays = r.integer(c, "presentDays", "catalogue", 30);

    const Json& bonus = r.list(c, "loginBonus", "catalogue");
    for (size_t i = 0; i < bonus.size(); ++i) {
        const std::string at = "loginBonus[" + std::to_string(i) + "]";
        const Reward reward = r.reward(bonus[i], "reward_type", "reward_quantity", at);
        // The day must match the place in the list: days 1, 2, 3 pass, while 1, 3 fails at the
        // second entry, where 2 is due.
        if (r.integer(bonus[i], "day", at) != int(i) + 1) r.fail(at, "the days must count from 1 in order");
        // Built afresh from the checked values, so other keys of the entry do not carry over.
        out.loginBonus.push_back({{"day", int(i) + 1}, {"reward_type", reward.type}, {"reward_quantity", reward.value}});
    }
    if (out.loginBonus.empty()) r.fail("loginBonus", "no days");

    const Json& ads = r.object(c, "adsLoginBonus", "catalogue");
    out.adsLoginBonus.days = r.integer(ads, "days", "adsLoginBonus");
    out.adsLoginBonus.reward = r.reward(ads, "reward_type", "reward_quantity", "adsLoginBonus");
    if (out.adsLoginBonus.days <= 0) r.fail("adsLoginBonus", "no days");

    out.welcomePresents = r.presents(r.list(c, "welcomePresents", "catalogue"), "welcomePresents");
    const Json& codes = r.list(c, "presentCodes", "catalogue");
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string at = "presentCodes[" + std::to_string(i) + "]";
        const std::string code = r.text(codes[i], "code", at);
        // The check must come before the line below, whose operator[] would add the code and make
        // it look repeated.
        if (code.empty() || out.presentCodes.count(code)) r.fail(at, "an empty or repeated code");
        out.presentCodes[code] = r.presents(r.list(codes[i], "presents", at), at);
    }

    // Done before the missions, which take a card's presence in this map as proof that it exists.
    // A card without "filePT" is therefore still entered, with 0 points.
    for (const Json& card : cards) {
        const int fileID = r.integer(card, "fileID", "card.json");
        out.cardPoints[fileID] = r.integer(card, "filePT", "card.json", 0);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string at = "card_benefit.json[" + std::to_string(i) + "]";
        Level level;
        level.point = r.integer(levels[i], "point", at);
        // Equal steps are allowed: 10, 10, 20 passes and 10, 5 fails. The level is compared before
        // it is added, while back() is still the one before it.
        if (i > 0 && level.point < out.levels.back().point) r.fail(at, "the levels must not need fewer points");
        // A type that is missing, zero or negative gives no reward at this level, so the list
        // holds positive values alone.
        for (const char* type : {"coin", "stamina", "item_1", "item_2", "item_3"})
            if (const int n = r.integer(levels[i], type, at, 0); n > 0) level.rewards.push_back({type, n});
        // Kept apart from the loop above because this number names a card and is not an amount.
        if (const int card = r.integer(levels[i], "card", at, 0); card > 0) level.rewards.push_back({"card", card});
        out.levels.push_back(std::move(level));
    }

    const Json& missions = r.list(c, "missions", "catalogue");
    for (size_t i = 0; i < missions.size(); ++i) {
        const std::string at = "missions[" + std::to_string(i) + "]";
        const Json& m = missions[i];
        MissionDefinition d;
        d.missionID = r.integer(m, "missionID", at);
        d.target = r.integer(m, "mission_value", at);
        d.counter = r.text(m, "counter", at);
        const Json& resources = r.list(m, "resources", at);
        for (const Json& res : resources) d.rewards.push_back(r.reward(res, "type", "value", at));
        for (const Reward& reward : d.rewards)
            if (reward.type == "card" && !out.cardPoints.count(reward.value)) r.fail(at, "a card that card.json lacks");
        // The record is the entry as written, with keys this code does not know, less the
        // counter's name, which stays in d.counter.
        d.record = m;
        d.record.erase("counter");
        // Looked up before the mission is added, or it would find itself.
        if (out.mission(d.missionID)) r.fail(at, "a repeated missionID");
        out.missions.push_back(std::move(d));
    }

    const Json& shop = r.list(c, "shop", "catalogue");
    for (size_t i = 0; i < shop.size(); ++i) {
        const std::string at = "shop[" + std::to_string(i) + "]";
        const Json& s = shop[i];
        ShopDefinition d;
        d.shopID = r.integer(s, "shopID", at);
        d.price = r.integer(s, "salePrice", at);
        d.limit = r.integer(s, "limit", at, 0);
        // The match is exact: another spelling, even "coin", counts as not priced in coins.
        d.coinPriced = r.text(s, "saleType", at) == "Coin";
        // Copies the listed keys that are there and fills in none, so a limit left out reads 0 in
        // d.limit but is absent from the record. "gives" is not listed and stays behind.
        for (const char* key : kShopRecordKeys)
            if (s.contains(key)) d.record[key] = s[key];
        const Json& gives = r.object(s, "gives", at);
        for (const auto& [type, amount] : gives.items()) {
            // An ending is an object, not an amount, and rewardType() would refuse its name, so it
            // is taken out here. An entry may give an ending and nothing else, which leaves
            // d.gives empty.
            if (type == "ending") {
                ShopDefinition::Ending e{r.integer(amount, "seriesID", at), r.integer(amount, "episodeID", at),
                                         r.text(amount, "kind", at)};
                if (e.kind != "true" && e.kind != "secret" && e.kind != "love" && e.kind != "dameo")
                    r.fail(at, "an ending kind other than true, secret, love or dameo");
                d.ending = e;
                continue;
            }
            // An amount that is no integer becomes 0 and is caught by the check for nothing given.
            Reward reward{type, amount.is_number_integer() ? amount.get<int>() : 0};
            r.rewardType(type, at);
            if (reward.value <= 0) r.fail(at, "gives nothing of " + type);
            d.gives.push_back(reward);
        }
        if (out.shopEntry(d.shopID)) r.fail(at, "a repeated shopID");
        out.shop.push_back(std::move(d));
    }

    out.staminaFullRecoverCoins = r.integer(r.object(c, "staminaFullRecover", "catalogue"), "coin", "staminaFullRecover");

    // None of these has a fallback, so a catalogue without one of them is refused.
    const Json& gacha = r.object(c, "ticketGacha", "catalogue");
    out.ticketGacha.winPercent = r.integer(gacha, "winPercent", "ticketGacha");
    out.ticketGacha.coolDownSeconds = r.integer(gacha, "coolDownSeconds", "ticketGacha");
    out.ticketGacha.dailyLimit = r.integer(gacha, "dailyLimit", "ticketGacha");
    out.ticketGacha.additionalDailyLimit = r.integer(gacha, "additionalDailyLimit", "ticketGacha");
    for (const Json& prize : r.list(gacha, "consolation", "ticketGacha"))
        out.ticketGacha.consolation.push_back(r.reward(prize, "type", "value", "ticketGacha"));
    // An empty list is refused here so that users of the catalogue can count on at least one
    // prize.
    if (out.ticketGacha.consolation.empty()) r.fail("ticketGacha", "no consolation prize");

    // When a nested object is missing, the reads below fail as well, but the error kept is the one
    // for the object itself.
    const Json& quiz = r.object(c, "appealTime", "catalogue");
    const Json& common = r.object(quiz, "common", "appealTime");
    const Json& special = r.object(quiz, "special", "appealTime");
    out.appealTime.commonCorrect = r.integer(common, "correct", "appealTime.common");
    out.appealTime.commonWrong = r.integer(common, "wrong", "appealTime.common");
    out.appealTime.specialCorrect = r.integer(special, "correct", "appealTime.special");
    out.appealTime.specialWrong = r.integer(special, "wrong", "appealTime.special");
    out.appealTime.feverMinutes = r.integer(quiz, "feverMinutes", "appealTime");
    out.appealTime.itemPercent = r.integer(quiz, "itemPercent", "appealTime");
    out.appealTime.adsBonusMotedo = r.integer(quiz, "adsBonusMotedo", "appealTime");
    out.appealTime.adsBonusDailyLimit = r.integer(quiz, "adsBonusDailyLimit", "appealTime");

    // These three lists are kept as raw JSON: that they are lists is checked, their entries are
    // not.
    out.rankingPlayers = r.list(c, "rankingPlayers", "catalogue");
    const Json& home = r.object(c, "home", "catalogue");
    out.banners = r.list(home, "banners", "home");
    out.marquee = r.list(home, "marquee", "home");

    // After an error, out may hold zeros and gaps from failed reads, so it must not leave this
    // function.
    if (!r.ok()) {
        error = r.error;
        return std::nullopt;
    }
    return out;
}

// The pointer leads into the catalogue's own list and lasts no longer than that entry; an unknown
// ID gives null. fromJson() also uses this to spot repeated IDs.
const ShopDefinition* RewardCatalogue::shopEntry(int shopID) const {
    for (const ShopDefinition& d : shop)
        if (d.shopID == shopID) return &d;
    return nullptr;
}

const MissionDefinition* RewardCatalogue::mission(int missionID) const {
    for (const MissionDefinition& d : missions)
        if (d.missionID == missionID) return &d;
    return nullptr;
}

}  // namespace standin
