#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One chat message.
struct DataTalkTimeMsg {
    std::string charaName;  // sender; empty for the heroine
    nlohmann::json date;    // any value; not used
    std::string time;       // time label of the bubble
    std::string msg;        // story markup of the small typewriter box
    std::string stampName;
    std::string photoThumName;
    std::string photoName;
    int sendWait = 0;  // seconds before the message is sent
    int readWait = 0;  // seconds after it was sent (absolute value); 999: 1 s and no read mark
    bool readFlag = false;
    // The message's mode events as written; the chat builds its event list from them.
    nlohmann::json eventSetRaw;

    template <class V>
    void fields(V& v) {
        v("charaName", charaName);
        v("date", date);
        v("time", time);
        v("msg", msg);
        v("stampName", stampName);
        v("photoThumName", photoThumName);
        v("photoName", photoName);
        v("sendWait", sendWait);
        v("readWait", readWait);
        v("readFlag", readFlag);
        v("eventSetRaw", eventSetRaw);
    }
};

// One chat partner.
struct DataTalkTimeChara {
    std::string charaName;
    std::string charaIcon;
    std::string headline;  // not used
    int unreadCount = 0;
    bool actionFlag = false;  // the partner has a script to play in game
    int sortNum = 0;          // 1-based position in charaList
    std::vector<DataTalkTimeMsg> messagesRaw;  // oldest first

    template <class V>
    void fields(V& v) {
        v("charaName", charaName);
        v("charaIcon", charaIcon);
        v("headline", headline);
        v("unreadCount", unreadCount);
        v("actionFlag", actionFlag);
        v("sortNum", sortNum);
        v("messagesRaw", messagesRaw);
    }
};

// A chat file (".chat").
struct DataModeTalkTime {
    std::vector<DataTalkTimeChara> charaList;

    template <class V>
    void fields(V& v) {
        v("charaList", charaList);
    }
};
