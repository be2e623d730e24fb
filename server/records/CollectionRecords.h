/*
 * Plain records for owned cards, the card ranking, missions and shop entries. Each one exposes its
 * members to a visitor through fields, which pairs a JSON key with a member reference. Records
 * that hold lists pass the whole vector, so the visitor must also handle vectors of nested records
 * and call their own fields in turn. The members' initial values are what remains when a visitor
 * leaves them untouched.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Clock.h"

// One owned card.
struct CardData {
    // Identifies the owned copy, whereas fileID names the definition, so two copies of one card
    // can share a fileID.
    int uuid = 0;
    int fileID = 0;  // the card definition
    eng::LocalTime createdAt;

    template <class V>
    void fields(V& v) {
        v("uuid", uuid);
        v("fileID", fileID);
        v("createdAt", createdAt);
    }
};

// The card ranking around or from the top.
struct ResGetCardRanking {
    // One player's row, used by both HighList and LowList, so a change to its keys affects the two
    // lists alike.
    struct CardRankingData {
        std::string UID;
        int cardTotalPT = 0;
        int cardMyFile = 0;
        int rank = 0;
        std::string lastName;
        std::string firstName;

        template <class V>
        void fields(V& v) {
            v("UID", UID);
            v("cardTotalPT", cardTotalPT);
            v("cardMyFile", cardMyFile);
            v("rank", rank);
            v("lastName", lastName);
            v("firstName", firstName);
        }
    };

    // These two stand outside the lists and have the same names as members of a row; the nesting
    // keeps the keys apart.
    int cardTotalPT = 0;
    int rank = 0;
    std::vector<CardRankingData> HighList;
    std::vector<CardRankingData> LowList;

    template <class V>
    void fields(V& v) {
        v("cardTotalPT", cardTotalPT);
        v("rank", rank);
        v("HighList", HighList);
        v("LowList", LowList);
    }
};

// One mission.
struct MissionData {
    // One entry of a mission's resources; a mission can carry several, or none when the list is
    // empty.
    struct MissionRewardData {
        std::string type;
        int value = 0;

        template <class V>
        void fields(V& v) {
            v("type", type);
            v("value", value);
        }
    };

    int missionID = 0;
    std::string type;
    std::string name;
    std::string info;
    std::string iconImgName;
    std::string BGImgName;
    // Snake case here is the JSON key's spelling, unlike currentValue beside it.
    int mission_value = 0;
    int currentValue = 0;
    int order = 0;
    std::vector<MissionRewardData> resources;

    template <class V>
    void fields(V& v) {
        v("missionID", missionID);
        v("type", type);
        v("name", name);
        v("info", info);
        v("iconImgName", iconImgName);
        v("BGImgName", BGImgName);
        v("mission_value", mission_value);
        v("currentValue", currentValue);
        v("order", order);
        v("resources", resources);
    }
};

// One shop entry.
struct ShopListData {
    int shopID = 0;
    std::string label;
    std::string title;
    std::string message;
    std::string iconAtlas;
    std::string iconName;
    std::string saleType;  // the price's currency, for example "Coin"
    int salePrice = 0;
    std::string productID;
    int limit = 0;
    // Visited as LocalTime, so the visitor needs a conversion for that type besides numbers, text
    // and lists.
    eng::LocalTime startTime;
    eng::LocalTime endTime;
    int order = 0;

    template <class V>
    void fields(V& v) {
        v("shopID", shopID);
        v("label", label);
        v("title", title);
        v("message", message);
        v("iconAtlas", iconAtlas);
        v("iconName", iconName);
        v("saleType", saleType);
        v("salePrice", salePrice);
        v("productID", productID);
        v("limit", limit);
        v("startTime", startTime);
        v("endTime", endTime);
        v("order", order);
    }
};
