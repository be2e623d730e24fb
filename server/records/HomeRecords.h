/*
 * Records for the home page, the limited-time event and the gift box, each mapped to JSON by a
 * fields template that gives a visitor the key and the member. Nested entry types have their own
 * fields, which the visitor needs when it walks the vectors of the outer record. Nothing here
 * validates or combines values; the records just carry them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Clock.h"

// The home page's data (answer of "EnterMyPage").
struct ResEnterMyPageData {
    // Shared by notifyQueue and bannerList, so a key added here applies to both lists.
    struct MyPageBannerData {
        int bannerID = 0;
        std::string command;
        // Both parameters are kept as text, so a command that needs a number has to parse it.
        std::string commandParam;
        std::string commandParam2;
        std::string imageURL;

        template <class V>
        void fields(V& v) {
            v("bannerID", bannerID);
            v("command", command);
            v("commandParam", commandParam);
            v("commandParam2", commandParam2);
            v("imageURL", imageURL);
        }
    };

    int presentBoxCount = 0;
    int missionCount = 0;
    std::vector<MyPageBannerData> notifyQueue;
    std::vector<MyPageBannerData> bannerList;
    // Plain strings rather than records, so the visitor handles this list without a nested fields
    // call.
    std::vector<std::string> marqueeList;

    template <class V>
    void fields(V& v) {
        v("presentBoxCount", presentBoxCount);
        v("missionCount", missionCount);
        v("notifyQueue", notifyQueue);
        v("bannerList", bannerList);
        v("marqueeList", marqueeList);
    }
};

// The current limited-time event.
struct ResGetHuntData {
    // Pairs a point value with a fileID; the event's own point is the separate member further
    // down.
    struct HuntRewardData {
        int point = 0;
        int fileID = 0;

        template <class V>
        void fields(V& v) {
            v("point", point);
            v("fileID", fileID);
        }
    };

    int huntID = 0;
    eng::LocalTime startTime;
    eng::LocalTime endTime;
    std::vector<HuntRewardData> rewards;
    int freeStoryID = 0;
    int point = 0;

    template <class V>
    void fields(V& v) {
        v("huntID", huntID);
        v("startTime", startTime);
        v("endTime", endTime);
        v("rewards", rewards);
        v("freeStoryID", freeStoryID);
        v("point", point);
    }
};

// What a gift collection granted.
struct ResReceivePresentData {
    // An item id with its quantity. Coins, tickets and stamina have their own members in the outer
    // record instead of appearing as items.
    struct PresentItemData {
        int itemID = 0;
        int itemQuantity = 0;

        template <class V>
        void fields(V& v) {
            v("itemID", itemID);
            v("itemQuantity", itemQuantity);
        }
    };

    int freeCoin = 0;
    int commonTicket = 0;
    int commonStamina = 0;
    std::vector<PresentItemData> item;

    template <class V>
    void fields(V& v) {
        v("freeCoin", freeCoin);
        v("commonTicket", commonTicket);
        v("commonStamina", commonStamina);
        v("item", item);
    }
};

// One gift-box entry.
struct PresentData {
    // An int key, as in CardData, and not a textual identifier.
    int uuid = 0;
    std::string title;
    std::string message;
    std::string type;
    int quantity = 0;
    eng::LocalTime createdAt;
    eng::LocalTime endTime;

    template <class V>
    void fields(V& v) {
        v("uuid", uuid);
        v("title", title);
        v("message", message);
        v("type", type);
        v("quantity", quantity);
        v("createdAt", createdAt);
        v("endTime", endTime);
    }
};
