/*
 * Answers a game client's reward and spending requests by reading and changing the player's JSON
 * record against a read-only catalogue. addRewardOperations puts the handlers into the table;
 * withPlayer finds the player, builds a RewardCall for that one request and passes it to the
 * handler. Handlers check the request first, change balances through RewardCall, and build their
 * answer last, because UserData is sent as a text snapshot. Rewards take one of two paths: give
 * changes a balance at once, while bestow leaves most types in the gift box until
 * receivePresentBox collects them. The home page handler is different: it wraps one already in the
 * table.
 */
#include "tools/standin/RewardOperations.h"

#include <algorithm>
#include <utility>

#include "tools/standin/PlayerStore.h"

namespace standin {
namespace {

using Json = nlohmann::json;

// The cap applies to free stamina alone; bought stamina is kept in commonStamina, which has no
// upper limit here.
constexpr int kMaxFreeStamina = 5;
constexpr double kHoursPerFreeStamina = 1;
constexpr int kAroundPlayer = 5;
constexpr size_t kFromTheTop = 20;
// The titles of the gifts that bonuses, missions and levels put into the box.
constexpr const char* kLoginBonusGift = "登入獎勵";
constexpr const char* kAdsLoginBonusGift = "廣告登入獎勵";
constexpr const char* kMissionGift = "任務獎勵";
constexpr const char* kLevelGift = "收集等級獎勵";

// Reads a missing key or a value that isn't an integer as 0, so new players need no prepared
// fields. A number stored as 3.0 also reads as 0, because only integer JSON numbers count.
int intOf(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
// The daily limits and bonuses all reset on this test.
bool sameDay(eng::LocalTime a, eng::LocalTime b) {
    const auto fa = a.fields();
    const auto fb = b.fields();
    return fa.year == fb.year && fa.month == fb.month && fa.day == fb.day;
}

// A missing, non-text or unparsable time becomes a default LocalTime, so callers can compare it
// without a separate check for "never happened".
eng::LocalTime timeOf(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return {};
    return eng::LocalTime::parse(it->get<std::string>()).value_or(eng::LocalTime{});
}

// An empty result means the parameter is missing or not a JSON boolean, which handlers refuse; a
// sent false stays distinct from that. Text such as "true" is not accepted.
std::optional<bool> boolParam(const OperationCall& call, const char* key) {
    const auto it = call.params.find(key);
    if (it == call.params.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// A refusal that carries the fresh state the client takes before its callback.
Json refusalWith(const char* marker, Json blocks) {
    // The blocks land at the top level beside the refusal's own fields, so a block with the same
    // name as one of those would replace it.
    Json out = answer::refusal(marker);
    for (auto& [key, value] : blocks.items()) out[key] = std::move(value);
    return out;
}

// What a gift collection granted, as "ReceivePresentData" tells it.
struct Grant {
    // Sums over all gifts of one collection: coin gifts of 100 and 50 are reported as freeCoin
    // 150. Charm points and cards have no field here, so give adds nothing to the record for them.
    int freeCoin = 0;
    int commonTicket = 0;
    int commonStamina = 0;
    std::map<int, int> items;

    // Items come out in ascending itemID, the order of the map, with one entry per item however
    // many gifts held it.
    Json record() const {
        Json list = Json::array();
        for (const auto& [id, n] : items) list.push_back({{"itemID", id}, {"itemQuantity", n}});
        return {{"freeCoin", freeCoin}, {"commonTicket", commonTicket}, {"commonStamina", commonStamina},
                {"item", std::move(list)}};
    }
};

// One operation's view of a player's rewards and balances.
class RewardCall {
public:
    // The clock is read once, here, so every expiry and same-day test in the request uses the same
    // moment even if midnight passes while it runs.
    RewardCall(OperationCall& call, Player& p, const RewardCatalogue& catalogue)
        : m_call(call), m_p(p), m_catalogue(catalogue), m_now(call.clock.localNow()) {
        Json& r = m_p.rewards;
        // Later code pushes to these lists and indexes these objects without checking, so their
        // shape is settled first. This also turns a null rewards value into an object, which the
        // value() call below needs: it throws on anything else.
        for (const char* list : {"presents", "cards", "missionsClaimed", "codes"})
            if (!r.contains(list) || !r[list].is_array()) r[list] = Json::array();
        for (const char* object : {"counters", "bought"})
            if (!r.contains(object) || !r[object].is_object()) r[object] = Json::object();
        // Welcome gifts are added by whichever reward request comes first for the player, even one
        // that is then refused. The flag is stored with the player's rewards, so later requests
        // skip this.
        if (!r.value("welcomed", false)) {
            r["welcomed"] = true;
            for (const PresentDefinition& gift : m_catalogue.welcomePresents) addPresent(gift);
        }
    }

    Player& player() { return m_p; }
    const RewardCatalogue& catalogue() const { return m_catalogue; }
    eng::LocalTime now() const { return m_now; }
    Json& user() { return m_p.userData; }
    Json& rewards() { return m_p.rewards; }
    eng::Random& random() { return m_call.random; }

    // Counters that missions count.
    int counter(const std::string& name) { return intOf(rewards()["counters"], name.c_str()); }
    // A counter that does not exist yet starts from 0. The name must match the counter named in a
    // MissionDefinition for a mission to move.
    void count(const char* name, int n = 1) { rewards()["counters"][name] = counter(name) + n; }

    // Coins.
    Json& freeCoinBatches() {
        // Rewrites the stored list with only the batches that still hold coins and end after now;
        // a batch ending exactly now is gone. Each call replaces the array, so pointers or
        // references to single batches do not survive it.
        Json live = Json::array();
        for (const Json& batch : m_p.freeCoin)
            if (intOf(batch, "remain") > 0 && timeOf(batch, "endTime") > m_now) live.push_back(batch);
        m_p.freeCoin = std::move(live);
        return m_p.freeCoin;
    }
    // Spendable total: bought coins, which have no expiry here, plus what remains in the live free
    // batches.
    int coins() {
        int sum = intOf(user(), "chargeCoin_Android");
        for (const Json& batch : freeCoinBatches()) sum += intOf(batch, "remain");
        return sum;
    }
    // Spends from the batches that expire first, then from the bought coins; false when short.
    bool spendCoins(int amount) {
        // The whole price is checked before anything is taken, so a refusal leaves all usable
        // coins in place.
        if (coins() < amount) return false;
        Json& batches = freeCoinBatches();
        // The order matters to the player: taking from the batch with the nearest end first loses
        // the fewest coins to expiry.
        std::stable_sort(batches.begin(), batches.end(),
                         [](const Json& a, const Json& b) { return timeOf(a, "endTime") < timeOf(b, "endTime"); });
        // With batches of 50 and 30 and an amount of 120, the loop takes 50 and 30 and leaves 40
        // for the bought coins. Once the amount reaches 0, the remaining batches give 0 and stay
        // as they are.
        for (Json& batch : batches) {
            const int take = std::min(amount, intOf(batch, "remain"));
            batch["remain"] = intOf(batch, "remain") - take;
            amount -= take;
        }
        user()["chargeCoin_Android"] = intOf(user(), "chargeCoin_Android") - amount;
        // Removes the batches just emptied, so the stored list holds no zero entries.
        freeCoinBatches();
        return true;
    }

    // Stamina: free first, then bought.
    int freeStamina() {
        return PlayerStore::freeCountNow(user(), "freeStamina", "freeStaminaLastUpdateTime", kMaxFreeStamina,
                                         kHoursPerFreeStamina, m_now);
    }
    // Takes all or nothing. With 3 free, 4 bought and an amount of 5, fromFree is 3, so free drops
    // to 0 and bought to 2.
    bool spendStamina(int amount) {
        const int free = freeStamina();
        const int bought = intOf(user(), "commonStamina");
        if (free + bought < amount) return false;
        const int fromFree = std::min(free, amount);
        user()["freeStamina"] = free - fromFree;
        user()["commonStamina"] = bought - (amount - fromFree);
        return true;
    }

    // Items.
    Json* item(int itemID) {
        // The pointer leads into the player's item array and may dangle once an entry is added to
        // it, so use it at once. Null means the player has never had the item.
        for (Json& entry : m_p.itemData)
            if (intOf(entry, "itemID") == itemID) return &entry;
        return nullptr;
    }
    int itemCount(int itemID) {
        const Json* entry = item(itemID);
        return entry ? intOf(*entry, "count") : 0;
    }
    // A negative n uses items up. There is no floor at 0, so the caller must check itemCount
    // first, as startAppealTime does.
    void addItems(int itemID, int n) {
        if (Json* entry = item(itemID)) {
            (*entry)["count"] = intOf(*entry, "count") + n;
        } else {
            m_p.itemData.push_back({{"itemID", itemID}, {"count", n}});
        }
    }

    // Changes the balance immediately and, when a Grant is passed, adds the amount to it for the
    // answer. A type that matches no branch is ignored without an error.
    void give(const Reward& reward, Grant* grant = nullptr) {
        const std::string& t = reward.type;
        if (t == "coin") {
            // Each coin reward becomes its own batch, with freeCoinDays counted from now. For a
            // boxed gift that means from the day it is collected, not the day it arrived.
            m_p.freeCoin.push_back({{"total", reward.value},
                                    {"remain", reward.value},
                                    {"endTime", PlayerStore::dateText(m_now.plusSeconds(m_catalogue.freeCoinDays * 86400.0))}});
            if (grant) grant->freeCoin += reward.value;
        } else if (t == "ticket") {
            user()["commonTicket"] = intOf(user(), "commonTicket") + reward.value;
            if (grant) grant->commonTicket += reward.value;
        } else if (t == "stamina") {
            user()["commonStamina"] = intOf(user(), "commonStamina") + reward.value;
            if (grant) grant->commonStamina += reward.value;
        } else if (t == "motedo") {
            m_p.motedoData["motedo"] = intOf(m_p.motedoData, "motedo") + reward.value;
        } else if (t == "card") {
            addCard(reward.value);
        } else if (t.rfind("item_", 0) == 0) {
            // For "item_3" the text after the five-character prefix gives itemID 3. std::stoi
            // throws if no number follows the prefix, so the catalogue's types must be well
            // formed.
            const int itemID = std::stoi(t.substr(5));
            addItems(itemID, reward.value);
            if (grant) grant->items[itemID] += reward.value;
        }
    }

    // A reward of a bonus, mission or level goes into the gift box, whose
    // count those answers carry; cards and charm points, which the box does
    // not hold, are given at once.
    void bestow(const Reward& reward, const std::string& title) {
        if (reward.type == "card" || reward.type == "motedo")
            give(reward);
        else
            addPresent({title, "", reward.type, reward.value});
    }

    // The gift box.
    void addPresent(const PresentDefinition& gift) {
        // Numbers come from a stored counter and not from the list's length, so a uuid is not
        // reused after gifts are collected or expire. The first gift gets 1.
        const int uuid = intOf(rewards(), "nextPresent") + 1;
        rewards()["nextPresent"] = uuid;
        rewards()["presents"].push_back({{"uuid", uuid},
                                         {"title", gift.title},
                                         {"message", gift.message},
                                         {"type", gift.type},
                                         {"quantity", gift.quantity},
                                         {"createdAt", PlayerStore::dateText(m_now)},
                                         {"endTime", PlayerStore::dateText(m_now.plusSeconds(m_catalogue.presentDays * 86400.0))}});
    }
    // The gifts still waiting; the expired ones are dropped.
    Json& presents() {
        // Like freeCoinBatches, this replaces the stored array, so earlier references to single
        // gifts are invalid afterwards. Handlers go through it so that an expired gift is neither
        // shown, counted nor granted.
        Json live = Json::array();
        for (const Json& gift : rewards()["presents"])
            if (timeOf(gift, "endTime") > m_now) live.push_back(gift);
        rewards()["presents"] = std::move(live);
        return rewards()["presents"];
    }
    int presentBoxCount() { return int(presents().size()); }

    // Cards, points and the collection level.
    bool ownsCard(int fileID) {
        for (const Json& card : rewards()["cards"])
            if (intOf(card, "fileID") == fileID) return true;
        return false;
    }
    // Does nothing for a card the player already owns, so a duplicate brings no points, and
    // nothing for a fileID without an entry in cardPoints. The second check is also what keeps the
    // at() lookup below from throwing.
    void addCard(int fileID) {
        if (ownsCard(fileID) || !m_catalogue.cardPoints.count(fileID)) return;
        const int uuid = intOf(rewards(), "nextCard") + 1;
        rewards()["nextCard"] = uuid;
        rewards()["cards"].push_back({{"uuid", uuid}, {"fileID", fileID}, {"createdAt", PlayerStore::dateText(m_now)}});
        const int points = intOf(user(), "cardTotalPT") + m_catalogue.cardPoints.at(fileID);
        user()["cardTotalPT"] = points;
        int level = intOf(user(), "cardBenefitLevel");
        while (level + 1 < int(m_catalogue.levels.size()) && m_catalogue.levels[size_t(level + 1)].point <= points) {
            ++level;
            user()["cardBenefitLevel"] = level;
            // A level's card may raise the level again; the loop sees the new points.
            for (const Reward& r : m_catalogue.levels[size_t(level)].rewards) bestow(r, kLevelGift);
        }
    }

    // Missions.
    bool claimed(int missionID) {
        const Json& list = rewards()["missionsClaimed"];
        return std::find(list.begin(), list.end(), Json(missionID)) != list.end();
    }
    // Capped at the target, so the client never sees 7 of 5; a mission is complete when this
    // equals its target.
    int progress(const MissionDefinition& m) { return std::min(counter(m.counter), m.target); }
    // Counts missions that are complete but not yet claimed, the same two conditions
    // receiveMissionReward checks.
    int claimableMissions() {
        int n = 0;
        for (const MissionDefinition& m : m_catalogue.missions)
            if (!claimed(m.missionID) && progress(m) >= m.target) ++n;
        return n;
    }

    // Blocks of the answers.
    std::string userBlock() { return m_p.userData.dump(); }
    Json& freeCoinBlock() { return freeCoinBatches(); }

private:
    // These are references, so a RewardCall must not outlive the request, the player or the
    // catalogue it was built from.
    OperationCall& m_call;
    Player& m_p;
    const RewardCatalogue& m_catalogue;
    const eng::LocalTime m_now;
};

// Login bonuses.

Json receiveLoginBonus(OperationCall& call, RewardCall& r) {
    // isDouble is required even when false. An empty calendar is refused here too, since the
    // lookup below needs at least one entry.
    const auto isDouble = boolParam(call, "isDouble");
    if (!isDouble || r.catalogue().loginBonus.empty()) return answer::refusal(answer::kInvalidParam);
    Json& user = r.user();
    if (sameDay(timeOf(user, "loginBonusTime"), r.now()))
        return refusalWith(kLoginBonusAlreadyReceived,
                           {{"UserData", r.userBlock()}, {"LoginBonusList", r.catalogue().loginBonus}});
    const int days = int(r.catalogue().loginBonus.size());
    const int previous = intOf(user, "loginBonusCount");
    // The next day follows the last one claimed, so a missed date does not restart the calendar.
    // With 7 entries, a count of 3 gives day 4 and a count of 7 wraps to day 1; a negative or too
    // large stored count also restarts at 1.
    const int day = previous >= days || previous < 0 ? 1 : previous + 1;
    // Days count from 1 and the array from 0.
    const Json& entry = r.catalogue().loginBonus[size_t(day - 1)];
    const int quantity = intOf(entry, "reward_quantity") * (*isDouble ? 2 : 1);
    r.bestow({entry["reward_type"].get<std::string>(), quantity}, kLoginBonusGift);
    user["loginBonusCount"] = day;
    // This stamp is what makes a second claim on the same date a refusal. It must be written
    // before userBlock is called, or the client would receive the old time.
    user["loginBonusTime"] = PlayerStore::dateText(r.now());
    r.count("loginBonus");
    return answer::success({{"UserData", r.userBlock()},
                            {"LoginBonusList", r.catalogue().loginBonus},
                            {"presentBoxCount", r.presentBoxCount()}});
}

// Pays the same reward each time; the stored count only tracks the position in a cycle of
// bonus.days and returns to 1 after the last. As with the login bonus, one claim per calendar day
// is allowed.
Json receiveAdsLoginBonus(OperationCall&, RewardCall& r) {
    Json& user = r.user();
    if (sameDay(timeOf(user, "adsLoginBonusTime"), r.now()))
        return refusalWith(kAdsLoginBonusAlreadyReceived, {{"UserData", r.userBlock()}});
    const auto& bonus = r.catalogue().adsLoginBonus;
    const int previous = intOf(user, "adsLoginBonusCount");
    user["adsLoginBonusCount"] = previous >= bonus.days || previous < 0 ? 1 : previous + 1;
    user["adsLoginBonusTime"] = PlayerStore::dateText(r.now());
    r.bestow(bonus.reward, kAdsLoginBonusGift);
    return answer::success({{"UserData", r.userBlock()}, {"presentBoxCount", r.presentBoxCount()}});
}

// The mini-game.

Json startAppealTime(OperationCall& call, RewardCall& r) {
    const auto ratio = call.integer("staminaRatio");
    const auto quizType = call.text("quizType");
    const auto correct = boolParam(call, "answerCorrect");
    const std::optional<bool> used[3] = {boolParam(call, "item1Used"), boolParam(call, "item2Used"),
                                         boolParam(call, "item3Used")};
    // Everything is validated before anything is spent, so a malformed request costs the player
    // nothing. The stamina price is the ratio itself, 1 or 5.
    if (!ratio || (*ratio != 1 && *ratio != 5) || !quizType || (*quizType != "common" && *quizType != "special") ||
        !correct || !used[0] || !used[1] || !used[2])
        return answer::refusal(answer::kInvalidParam);
    // The three flags stand for itemIDs 1 to 3. Stock is checked for all of them before stamina is
    // spent, and the items are taken only after that succeeds, so a refusal never leaves a
    // half-paid round.
    for (int i = 0; i < 3; ++i)
        if (*used[i] && r.itemCount(i + 1) <= 0) return answer::refusal(kNoEnoughItem);
    if (!r.spendStamina(int(*ratio))) return answer::refusal(kNoEnoughStamina);
    for (int i = 0; i < 3; ++i)
        if (*used[i]) r.addItems(i + 1, -1);

    const auto& quiz = r.catalogue().appealTime;
    Json& motedo = r.player().motedoData;
    const bool feverGain = *used[2];
    // Written before inFever is worked out, so the round that uses item 3 already earns double.
    // Using it during a fever restarts the period from now; the remaining time is not added.
    if (feverGain)
        motedo["appealTimeFeverEndTime"] = PlayerStore::dateText(r.now().plusSeconds(quiz.feverMinutes * 60.0));
    // A fever started in an earlier round also counts here, while the feverGain sent to the client
    // is true only when this round started one.
    const bool inFever = timeOf(motedo, "appealTimeFeverEndTime") > r.now();
    const bool special = *quizType == "special";
    const int base = *correct ? (special ? quiz.specialCorrect : quiz.commonCorrect)
                              : (special ? quiz.specialWrong : quiz.commonWrong);
    // A base of 10 with ratio 5 during a fever gives 10 * 5 * 2 = 100.
    const int gain = base * int(*ratio) * (inFever ? 2 : 1);
    motedo["motedo"] = intOf(motedo, "motedo") + gain;
    int gainItemID = 0;
    // The upper bound of range is exclusive, so an itemPercent of 30 wins on 0 to 29, 0 never wins
    // and 100 always does. The item drawn is 1, 2 or 3; gainItemID stays 0 when there is none.
    if (r.random().range(0, 100) < quiz.itemPercent) {
        gainItemID = r.random().range(1, 4);
        r.addItems(gainItemID, 1);
    }
    r.count("appealTime");
    return answer::success({{"UserData", r.userBlock()},
                            {"MotedoData", motedo},
                            {"ItemData", r.player().itemData},
                            {"StartAppealTime", {{"motedoGain", gain}, {"feverGain", feverGain}, {"gainItemID", gainItemID}}}});
}

// The stored count is believed only if its time falls on today's date, so the daily limit resets
// without any scheduled job. A limit of 0 refuses every request.
Json appealTimeAdsBonus(OperationCall&, RewardCall& r) {
    Json& motedo = r.player().motedoData;
    const auto& quiz = r.catalogue().appealTime;
    const bool today = sameDay(timeOf(motedo, "appealTimeAdsBonusTime"), r.now());
    const int count = today ? intOf(motedo, "appealTimeAdsBonusCount") : 0;
    if (count >= quiz.adsBonusDailyLimit) return answer::refusal(kAdsBonusReachLimit);
    motedo["appealTimeAdsBonusCount"] = count + 1;
    motedo["appealTimeAdsBonusTime"] = PlayerStore::dateText(r.now());
    motedo["appealTimeAdsBonusEndTime"] = PlayerStore::dateText(r.now());
    motedo["motedo"] = intOf(motedo, "motedo") + quiz.adsBonusMotedo;
    return answer::success({{"MotedoData", motedo}});
}

// The gift box and gift codes.

Json getPresentBox(OperationCall&, RewardCall& r) { return answer::success({{"PresentList", r.presents()}}); }

// Collects the whole box at once; there is no way to take a single gift. An empty box is still a
// success, with a record of zeros.
Json receivePresentBox(OperationCall&, RewardCall& r) {
    Grant grant;
    // A copy, so the loop does not depend on the stored array, which is replaced below.
    const Json gifts = r.presents();
    for (const Json& gift : gifts) r.give({gift["type"].get<std::string>(), intOf(gift, "quantity")}, &grant);
    r.rewards()["presents"] = Json::array();
    // Counts gifts, not collections: emptying a box of four moves the counter by 4.
    r.count("presentsReceived", int(gifts.size()));
    return answer::success({{"UserData", r.userBlock()},
                            {"FreeCoin", r.freeCoinBlock()},
                            {"ItemData", r.player().itemData},
                            {"presentBoxCount", 0},
                            {"ReceivePresentData", grant.record()}});
}

// The code must match a catalogue key exactly, including case. Unknown codes are refused before
// the player's list is touched, so only real codes are stored there.
Json redeemPresentCode(OperationCall& call, RewardCall& r) {
    const auto code = call.text("presentCode");
    if (!code) return answer::refusal(answer::kInvalidParam);
    const auto it = r.catalogue().presentCodes.find(*code);
    if (it == r.catalogue().presentCodes.end()) return answer::refusal(kWrongPresentCode);
    Json& redeemed = r.rewards()["codes"];
    if (std::find(redeemed.begin(), redeemed.end(), Json(*code)) != redeemed.end())
        return answer::refusal(kCodeIsAlreadyRedeemed);
    // Redemption is recorded per player, so the same code still works for others.
    redeemed.push_back(*code);
    // Gifts go in through addPresent and not bestow, which keeps the title and message written in
    // the catalogue.
    for (const PresentDefinition& gift : it->second) r.addPresent(gift);
    return answer::success({{"presentBoxCount", r.presentBoxCount()}});
}

// Cards.

Json getCardList(OperationCall&, RewardCall& r) { return answer::success({{"CardList", r.rewards()["cards"]}}); }

// fileID 0 is accepted without owning a card; any other value must be one the player holds.
Json setMyFile(OperationCall& call, RewardCall& r) {
    const auto fileID = call.integer("fileID");
    if (!fileID) return answer::refusal(answer::kInvalidParam);
    if (*fileID != 0 && !r.ownsCard(int(*fileID))) return answer::refusal(kCardNotOwned);
    r.user()["cardMyFile"] = *fileID;
    return answer::success({{"UserData", r.userBlock()}});
}

// targetFirstRank 1 asks for the top of the table, 0 for the rows around the player. Ranks are
// computed over everyone before the list is cut, so they are right in both views.
Json getCardRanking(OperationCall& call, RewardCall& r) {
    const auto fromTheTop = call.integer("targetFirstRank");
    if (!fromTheTop || (*fromTheTop != 0 && *fromTheTop != 1)) return answer::refusal(answer::kInvalidParam);
    const std::string self = r.player().uid;
    struct Row {
        Json record;
        bool isPlayer = false;
    };
    std::vector<Row> rows;
    // This walk includes the requesting player, whose row is marked with isPlayer so it can be
    // found again after sorting.
    call.players.forEach([&](const Player& p) {
        // The UID identifies a player to the server, so others are named by their public id.
        const bool isPlayer = p.uid == self;
        const Json& u = p.userData;
        rows.push_back({{{"UID", isPlayer ? p.uid : u.value("publicID", std::string())},
                         {"cardTotalPT", intOf(u, "cardTotalPT")},
                         {"cardMyFile", intOf(u, "cardMyFile")},
                         {"lastName", u.value("lastName", std::string())},
                         {"firstName", u.value("firstName", std::string())}},
                        isPlayer});
    });
    for (const Json& other : r.catalogue().rankingPlayers) rows.push_back({other, false});
    // Highest points first. The stable sort keeps equal rows in the order they were gathered,
    // stored players before the catalogue's.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return intOf(a.record, "cardTotalPT") > intOf(b.record, "cardTotalPT");
    });
    size_t mine = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Equal points share the rank of the first of them.
        const bool tie = i > 0 && intOf(rows[i].record, "cardTotalPT") == intOf(rows[i - 1].record, "cardTotalPT");
        // Points of 50, 40, 40 and 30 get ranks 1, 2, 2 and 4: a tie copies the rank above, and
        // the next lower row goes back to its position.
        rows[i].record["rank"] = tie ? intOf(rows[i - 1].record, "rank") : int(i) + 1;
        if (rows[i].isPlayer) mine = i;
    }
    Json high = Json::array();
    Json low = Json::array();
    // The comparison guards the unsigned subtraction, which would wrap for a player near the top.
    // At index 12 the rows are 7 to 17, five on each side; at index 3 they start from 0.
    const size_t first = *fromTheTop == 1 ? 0 : (mine > size_t(kAroundPlayer) ? mine - kAroundPlayer : 0);
    // One row more than kFromTheTop is taken because the player's own row, when it lies in this
    // range, is left out below.
    const size_t last = *fromTheTop == 1 ? std::min(rows.size(), kFromTheTop + 1)
                                         : std::min(rows.size(), mine + kAroundPlayer + 1);
    for (size_t i = first; i < last; ++i) {
        // The player's own rank and points are sent outside the two lists. Rows are split by
        // position, so one tied with the player may land in either list.
        if (i == mine) continue;
        (i < mine ? high : low).push_back(rows[i].record);
    }
    return answer::success({{"CardRankingData",
                             {{"cardTotalPT", intOf(r.user(), "cardTotalPT")},
                              {"rank", intOf(rows[mine].record, "rank")},
                              {"HighList", std::move(high)},
                              {"LowList", std::move(low)}}}});
}

// Missions.

Json getMissionList(OperationCall&, RewardCall& r) {
    Json list = Json::array();
    for (const MissionDefinition& m : r.catalogue().missions) {
        // Claimed missions vanish from the list; complete but unclaimed ones stay, with
        // currentValue equal to the target.
        if (r.claimed(m.missionID)) continue;
        // A copy, because the catalogue is shared by all players and must not pick up one player's
        // progress.
        Json record = m.record;
        record["currentValue"] = r.progress(m);
        list.push_back(std::move(record));
    }
    return answer::success({{"MissionList", std::move(list)}});
}

Json receiveMissionReward(OperationCall& call, RewardCall& r) {
    const auto missionID = call.integer("missionID");
    if (!missionID) return answer::refusal(answer::kInvalidParam);
    const MissionDefinition* m = r.catalogue().mission(int(*missionID));
    // An unknown mission and one already claimed get the same answer.
    if (!m || r.claimed(m->missionID)) return answer::refusal(kNoMission);
    if (r.progress(*m) < m->target) return answer::refusal(kMissionIsntCleared);
    // Nothing in these handlers removes an id from this list, so a mission pays once per player.
    r.rewards()["missionsClaimed"].push_back(m->missionID);
    for (const Reward& reward : m->rewards) r.bestow(reward, kMissionGift);
    return answer::success({{"UserData", r.userBlock()}, {"presentBoxCount", r.presentBoxCount()}});
}

// Spending coins.

Json buyFreeStaminaFullRecover(OperationCall&, RewardCall& r) {
    // Checked before the coins, so a player with full stamina is not charged for nothing.
    if (r.freeStamina() >= kMaxFreeStamina) return answer::refusal(kStaminaIsFull);
    if (!r.spendCoins(r.catalogue().staminaFullRecoverCoins)) return answer::refusal(kNoEnoughCoin);
    r.user()["freeStamina"] = kMaxFreeStamina;
    // The update time moves together with the count, since freeStamina() works from both fields;
    // leaving the old time would pair the full count with a stale start.
    r.user()["freeStaminaLastUpdateTime"] = PlayerStore::dateText(r.now());
    return answer::success({{"UserData", r.userBlock()}, {"FreeCoin", r.freeCoinBlock()}});
}

// Every entry is listed, including those that buyShopItem would refuse because the limit is
// reached or the price is not in coins.
Json getShopList(OperationCall&, RewardCall& r) {
    Json list = Json::array();
    for (const ShopDefinition& entry : r.catalogue().shop) list.push_back(entry.record);
    return answer::success({{"ShopList", std::move(list)}});
}

// Points into the player's record list, so it holds only while no record is added or removed. Null
// means there is no record of that episode.
Json* episodeRecordOf(Player& p, int seriesID, int episodeID) {
    for (Json& record : p.episodeRecords)
        if (intOf(record, "seriesID") == seriesID && intOf(record, "episodeID") == episodeID) return &record;
    return nullptr;
}

// spendCoins is both the last check and the first change: every other reason to refuse comes
// before it, so coins are never taken for a purchase that then fails a check.
Json buyShopItem(OperationCall& call, RewardCall& r) {
    const auto shopID = call.integer("shopID");
    if (!shopID) return answer::refusal(answer::kInvalidParam);
    const ShopDefinition* entry = r.catalogue().shopEntry(int(*shopID));
    if (!entry) return answer::refusal(kNoShopItem);
    // Real-money entries are bought through the publisher's store, not with coins.
    if (!entry->coinPriced) return answer::refusal(kNotForCoins);
    // JSON object keys are text, so shop 12 is counted under "12".
    const std::string key = std::to_string(entry->shopID);
    const int bought = intOf(r.rewards()["bought"], key.c_str());
    if (entry->limit > 0 && bought >= entry->limit) return answer::refusal(kReachBuyLimit);
    Json* episode = nullptr;
    if (entry->ending) {
        // An ending can be unlocked only on a record that exists. The pointer stays valid through
        // the purchase because give does not touch episodeRecords.
        episode = episodeRecordOf(r.player(), entry->ending->seriesID, entry->ending->episodeID);
        if (!episode) return answer::refusal(kEpisodeNotPlayed);
    }
    if (!r.spendCoins(entry->price)) return answer::refusal(kNoEnoughCoin);
    r.rewards()["bought"][key] = bought + 1;
    r.count("shopBought");
    // Purchases skip the gift box unless a new card raises the collection level; the balances in
    // the answer already include what was bought.
    for (const Reward& reward : entry->gives) r.give(reward);
    Json blocks = {{"UserData", r.userBlock()},
                   {"MotedoData", r.player().motedoData},
                   {"FreeCoin", r.freeCoinBlock()},
                   {"ItemData", r.player().itemData}};
    if (episode) {
        (*episode)[entry->ending->kind + "_end_unlocked"] = true;
        Json info = {{"seriesID", entry->ending->seriesID}, {"episodeID", entry->ending->episodeID}};
        // All four flags are sent, not just the one bought; a flag missing from the record counts
        // as false. A kind of "true" gives the field "true_end_unlocked".
        for (const char* kind : {"true", "secret", "love", "dameo"}) {
            const std::string field = std::string(kind) + "_end_unlocked";
            info[field] = episode->value(field, false);
        }
        blocks["BuyEndInfo"] = std::move(info);
        // Sent as JSON text, as UserData is, and taken after the flag is set so that it shows the
        // unlocked ending.
        blocks["EpisodeRecord"] = episode->dump();
    }
    return answer::success(std::move(blocks));
}

// Ticket draws.

Json ticketGacha(RewardCall& r, const char* timeKey, const char* countKey, int dailyLimit, const char* limitMarker) {
    Json& user = r.user();
    // Both draws share this code but pass their own time and count fields, so neither uses up the
    // other's limit or waiting time.
    const eng::LocalTime last = timeOf(user, timeKey);
    const bool today = sameDay(last, r.now());
    const int count = today ? intOf(user, countKey) : 0;
    // The daily limit is tested before the waiting time, so a player who has used all draws is
    // told that and not asked to wait.
    if (count >= dailyLimit) return answer::refusal(limitMarker);
    const auto& gacha = r.catalogue().ticketGacha;
    // The wait applies only within one date: a draw at 23:59 does not block one at 00:01. This
    // refusal carries UserData, which holds the time of the last draw.
    if (today && r.now().secondsSince(last) < gacha.coolDownSeconds)
        return refusalWith(kGachaCoolDown, {{"UserData", r.userBlock()}});
    user[countKey] = count + 1;
    user[timeKey] = PlayerStore::dateText(r.now());
    r.count("ticketGacha");
    std::string result = "YES";
    if (r.random().range(0, 100) < gacha.winPercent) {
        r.give({"ticket", 1});
    } else {
        // The exclusive upper bound makes this a valid index: three prizes give 0 to 2, each
        // picked from the same range.
        const Reward& prize = gacha.consolation[size_t(r.random().range(0, int(gacha.consolation.size())))];
        r.give(prize);
        // A prize of 50 coins is reported as "lose;coin;50"; a win is the plain "YES" set above.
        result = "lose;" + prize.type + ";" + std::to_string(prize.value);
    }
    return answer::success({{"UserData", r.userBlock()}}, result);
}

// The home page's data, as far as rewards go.
Json extendHomePage(Json answered, OperationCall& call, RewardCall& r) {
    // An answer that already failed, or has no page object, is passed on without rewards.
    if (!answered.is_object() || intOf(answered, "errorCode") != 0) return answered;
    Json& page = answered["MyPageData"];
    if (!page.is_object()) return answered;
    page["presentBoxCount"] = r.presentBoxCount();
    page["missionCount"] = r.claimableMissions();
    const std::string cdn = call.clientInfo.value("cdn_url", std::string());
    // The catalogue names pictures and pages on the content server by their path there.
    auto onContentServer = [&cdn](const std::string& list) {
        // Handles a comma-separated list part by part. "a.png,,b.png" becomes the first and last
        // with the server's address in front and the empty middle kept, so positions do not shift.
        // Parts containing "://" are complete addresses and stay unchanged.
        std::string out;
        size_t start = 0;
        // The <= lets an empty part after a trailing comma through, so that comma is kept; an
        // empty list runs once and returns empty text.
        while (start <= list.size()) {
            const size_t comma = std::min(list.find(',', start), list.size());
            const std::string part = list.substr(start, comma - start);
            if (!out.empty() || start > 0) out += ',';
            out += part.empty() || part.find("://") != std::string::npos ? part : cdn + "/" + part;
            start = comma + 1;
        }
        return out;
    };
    Json banners = Json::array();
    for (Json banner : r.catalogue().banners) {
        // banner is a copy made by the loop, so the catalogue keeps its plain paths.
        banner["imageURL"] = onContentServer(banner.value("imageURL", std::string()));
        const std::string command = banner.value("command", std::string());
        // Only these commands carry a path in commandParam. For others the parameter is left
        // alone, as a prefix would corrupt it.
        if (command == "OpenURL" || command == "ShowPOPUPImg")
            banner["commandParam"] = onContentServer(banner.value("commandParam", std::string()));
        if (command == "ShowPOPUPImg")
            banner["commandParam2"] = onContentServer(banner.value("commandParam2", std::string()));
        banners.push_back(std::move(banner));
    }
    page["bannerList"] = std::move(banners);
    page["marqueeList"] = r.catalogue().marquee;
    // The player's own pop-ups come first, then the login bonuses still to claim.
    Json notices = r.player().homeNotices.is_array() ? r.player().homeNotices : Json::array();
    // Appends to a copy of the player's notices, so these reminders are worked out afresh on each
    // visit and are not stored.
    auto notice = [&](const char* command) {
        notices.push_back({{"bannerID", 0}, {"command", command}, {"commandParam", ""}, {"commandParam2", ""},
                           {"imageURL", ""}});
    };
    // Uses the same date test as receiveLoginBonus, and skips an empty calendar because that
    // handler would refuse the claim.
    if (!r.catalogue().loginBonus.empty() && !sameDay(timeOf(r.user(), "loginBonusTime"), r.now()))
        notice("ShowLoginBonus");
    if (!sameDay(timeOf(r.user(), "adsLoginBonusTime"), r.now())) notice("ShowAdsLoginBonus");
    page["notifyQueue"] = std::move(notices);
    return answered;
}

using RewardHandler = std::function<Json(OperationCall&, RewardCall&)>;

// Every reward handler needs the player named by "UID".
Handler withPlayer(std::shared_ptr<const RewardCatalogue> catalogue, RewardHandler handler) {
    // The handler keeps its own share of the catalogue, so the data lives as long as the table
    // entry. A new RewardCall per request runs the setup and the welcome gifts before the handler
    // sees the player.
    return [catalogue = std::move(catalogue), handler = std::move(handler)](OperationCall& call) {
        Player* p = call.player();
        if (!p) return answer::refusal(answer::kUserNotFound);
        RewardCall r(call, *p, *catalogue);
        return handler(call, r);
    };
}

}  // namespace

// Call this after the base operations are in the table: the home page handler is extended only if
// it is already there, and any existing entry under one of the names below is replaced.
void addRewardOperations(HandlerTable& table, std::shared_ptr<const RewardCatalogue> catalogue) {
    // withPlayer dereferences the pointer on each request, so a null one is replaced by a
    // catalogue with default values and empty lists.
    if (!catalogue) catalogue = std::make_shared<const RewardCatalogue>();
    table["ReceiveLoginBonus"] = withPlayer(catalogue, receiveLoginBonus);
    table["ReceiveAdsLoginBonus"] = withPlayer(catalogue, receiveAdsLoginBonus);
    table["StartAppealTime"] = withPlayer(catalogue, startAppealTime);
    table["AppealTimeAdsBonus"] = withPlayer(catalogue, appealTimeAdsBonus);
    table["GetPresentBox"] = withPlayer(catalogue, getPresentBox);
    table["ReceivePresentBox"] = withPlayer(catalogue, receivePresentBox);
    table["RedeemPresentCode"] = withPlayer(catalogue, redeemPresentCode);
    table["GetCardList"] = withPlayer(catalogue, getCardList);
    table["GetCardRanking"] = withPlayer(catalogue, getCardRanking);
    table["SetMyFile"] = withPlayer(catalogue, setMyFile);
    table["GetMissionList"] = withPlayer(catalogue, getMissionList);
    table["ReceiveMissionReward"] = withPlayer(catalogue, receiveMissionReward);
    table["BuyFreeStaminaFullRecover"] = withPlayer(catalogue, buyFreeStaminaFullRecover);
    table["GetShopList"] = withPlayer(catalogue, getShopList);
    table["BuyShopItem"] = withPlayer(catalogue, buyShopItem);
    table["StartAdsGachaForTicket"] = withPlayer(catalogue, [](OperationCall&, RewardCall& r) {
        return ticketGacha(r, "adsGachaForTicketTime", "adsGachaForTicketCount", r.catalogue().ticketGacha.dailyLimit,
                           kGachaForTicketReachLimit);
    });
    table["StartAdsGachaForAdditionalTicket"] = withPlayer(catalogue, [](OperationCall&, RewardCall& r) {
        return ticketGacha(r, "adsGachaForAdditionalTicketTime", "adsGachaForAdditionalTicketCount",
                           r.catalogue().ticketGacha.additionalDailyLimit, kGachaForAdditionalTicketReachLimit);
    });
    const auto home = table.find("EnterMyPage");
    // Without a home page handler there is nothing to extend; the operations registered above
    // still work.
    if (home == table.end()) return;
    // The old handler is copied into the lambda before its table entry is overwritten; looking it
    // up by name at call time would make the handler call itself.
    table["EnterMyPage"] = [catalogue, base = home->second](OperationCall& call) {
        Json answered = base(call);
        Player* p = call.player();
        if (!p) return answered;
        // Building this may add the welcome gifts, so a new player's first home page already
        // counts them in presentBoxCount.
        RewardCall r(call, *p, *catalogue);
        return extendHomePage(std::move(answered), call, r);
    };
}

}  // namespace standin
