#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

// One batch of free coins.
struct FreeCoinData {
    int total = 0;
    int remain = 0;
    eng::LocalTime endTime;  // expiry

    template <class V>
    void fields(V& v) {
        v("total", total);
        v("remain", remain);
        v("endTime", endTime);
    }
};

// The player's account (block "UserData", which travels as JSON text inside a string).
struct ResGetUserData {
    std::string UID;
    std::string publicID;
    int tutorialProgress = 0;
    std::string firstName;
    std::string lastName;
    int chargeCoin_Android = 0;
    int chargeCoin_iOS = 0;
    int commonTicket = 0;
    int freeTicket = 0;
    eng::LocalTime freeTicketLastUpdateTime;
    int commonStamina = 0;
    int freeStamina = 0;
    eng::LocalTime freeStaminaLastUpdateTime;
    int currentSeason = 0;
    eng::LocalTime loginBonusTime;
    int loginBonusCount = 0;
    eng::LocalTime adsLoginBonusTime;
    int adsLoginBonusCount = 0;
    eng::LocalTime adsGachaForTicketTime;
    int adsGachaForTicketCount = 0;
    eng::LocalTime adsGachaForAdditionalTicketTime;
    int adsGachaForAdditionalTicketCount = 0;
    int cardTotalPT = 0;
    int cardBenefitLevel = 0;
    int cardMyFile = 0;

    int chargeCoin() const { return chargeCoin_Android; }
    // These read the server cache's free-coin list, expired batches included in freeCoin.
    int freeCoin() const;
    // The end of the first batch, in list order, with coins left that has not
    // yet expired by the device's clock; 1970-01-01 00:00 when there is none.
    eng::LocalTime freeCoinExpireTime() const;
    int freeCoinExpireCoin() const;

    template <class V>
    void fields(V& v) {
        v("UID", UID);
        v("publicID", publicID);
        v("tutorialProgress", tutorialProgress);
        v("firstName", firstName);
        v("lastName", lastName);
        v("chargeCoin_Android", chargeCoin_Android);
        v("chargeCoin_iOS", chargeCoin_iOS);
        v("commonTicket", commonTicket);
        v("freeTicket", freeTicket);
        v("freeTicketLastUpdateTime", freeTicketLastUpdateTime);
        v("commonStamina", commonStamina);
        v("freeStamina", freeStamina);
        v("freeStaminaLastUpdateTime", freeStaminaLastUpdateTime);
        v("currentSeason", currentSeason);
        v("loginBonusTime", loginBonusTime);
        v("loginBonusCount", loginBonusCount);
        v("adsLoginBonusTime", adsLoginBonusTime);
        v("adsLoginBonusCount", adsLoginBonusCount);
        v("adsGachaForTicketTime", adsGachaForTicketTime);
        v("adsGachaForTicketCount", adsGachaForTicketCount);
        v("adsGachaForAdditionalTicketTime", adsGachaForAdditionalTicketTime);
        v("adsGachaForAdditionalTicketCount", adsGachaForAdditionalTicketCount);
        v("cardTotalPT", cardTotalPT);
        v("cardBenefitLevel", cardBenefitLevel);
        v("cardMyFile", cardMyFile);
    }
};

// Charm points and the mini-game's timers (block "MotedoData").
struct ResGetMotedoData {
    int motedo = 0;
    eng::LocalTime appealTimeFeverEndTime;
    eng::LocalTime appealTimeAdsBonusEndTime;
    eng::LocalTime appealTimeAdsBonusTime;
    int appealTimeAdsBonusCount = 0;

    template <class V>
    void fields(V& v) {
        v("motedo", motedo);
        v("appealTimeFeverEndTime", appealTimeFeverEndTime);
        v("appealTimeAdsBonusEndTime", appealTimeAdsBonusEndTime);
        v("appealTimeAdsBonusTime", appealTimeAdsBonusTime);
        v("appealTimeAdsBonusCount", appealTimeAdsBonusCount);
    }
};

// One item count. Ids: 1 time stop, 2 choice removal, 3 fever.
struct ItemData {
    int itemID = 0;
    int count = 0;

    template <class V>
    void fields(V& v) {
        v("itemID", itemID);
        v("count", count);
    }
};

// The item counts; the list is absent until a container is made from an answer.
struct ResGetItemData {
    std::optional<std::vector<ItemData>> itemData;

    // The count of the first entry with that id; 0 when there is none.
    int GetItemCount(int itemID) const;
    // Sets the first entry with that id, or appends one; makes the list when absent.
    void SetItemCount(int itemID, int count);

    template <class V>
    void fields(V& v) {
        v("itemData", itemData);
    }
};

// One day of the login-bonus calendar.
struct LoginBonusData {
    int day = 0;
    std::string reward_type;  // a key of the client text table
    int reward_quantity = 0;

    template <class V>
    void fields(V& v) {
        v("day", day);
        v("reward_type", reward_type);
        v("reward_quantity", reward_quantity);
    }
};
