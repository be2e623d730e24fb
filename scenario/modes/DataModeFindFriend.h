/*
 * Holds a social-network file as plain records: posts with their comments, and characters with
 * their profile entries, friend links and page contents. Each record passes its members to a
 * visitor through its fields template, by key and reference. Records refer to one another by
 * number rather than by pointer: a post's linkID is matched with a charaID, and pagePostsID holds
 * postID values. Nothing here checks those numbers; WhyUnusable and WhyUnplayable do so on the
 * filled record.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The event arrays ("eventRaw") are kept as written; the timeline builds its
// event lists from them.

struct DataFindFriendComment {
    std::string charaName;  // markup
    std::string iconName;
    std::string content;  // markup
    std::string date;
    int linkID = 0;  // charaID opened by a tap; 0 = not tappable
    int sortNum = 0;
    // A default json value is null, which ReadEvents takes as an empty list, so a comment without
    // events is valid.
    nlohmann::json eventRaw;

    // Members go out as non-const references, so a visitor that reads can fill the record in
    // place.
    template <class V>
    void fields(V& v) {
        v("charaName", charaName);
        v("iconName", iconName);
        v("content", content);
        v("date", date);
        v("linkID", linkID);
        v("sortNum", sortNum);
        v("eventRaw", eventRaw);
    }
};

struct DataFindFriendPost {
    // A page shows the post when some character's pagePostsID holds this number.
    int postID = 0;
    std::string title;  // markup
    std::string iconName;
    std::string place;
    std::string date;
    std::string content;  // markup
    std::string zoomPhoto;
    std::string thumPhoto;  // "" = no photo
    int commentCount = 0;
    int linkID = 0;       // charaID of the poster
    // With 1 and an empty thumPhoto the post's own events can never start; WhyUnplayable refuses
    // the file if they include evidence.
    int triggerType = 0;  // 1: events start when the photo is opened
    int sortNum = 0;
    nlohmann::json eventRaw;
    std::vector<DataFindFriendComment> comments;

    template <class V>
    void fields(V& v) {
        v("postID", postID);
        v("title", title);
        v("iconName", iconName);
        v("place", place);
        v("date", date);
        v("content", content);
        v("zoomPhoto", zoomPhoto);
        v("thumPhoto", thumPhoto);
        v("commentCount", commentCount);
        v("linkID", linkID);
        v("triggerType", triggerType);
        v("sortNum", sortNum);
        v("eventRaw", eventRaw);
        v("comments", comments);
    }
};

struct DataFindFriendProfile {
    // WhyUnusable refuses fewer than three texts; extra ones pass.
    std::vector<std::string> category;  // label, icon picture, content
    nlohmann::json eventRaw;

    template <class V>
    void fields(V& v) {
        v("category", category);
        v("eventRaw", eventRaw);
    }
};

struct DataFindFriendCharaLink {
    int linkID = 0;
    std::string charaName;  // markup
    std::string iconName;
    int commonFriends = 0;
    int sortNum = 0;

    template <class V>
    void fields(V& v) {
        v("linkID", linkID);
        v("charaName", charaName);
        v("iconName", iconName);
        v("commonFriends", commonFriends);
        v("sortNum", sortNum);
    }
};

struct DataFindFriendChara {
    int charaID = 0;  // 1 owns the home feed
    std::string charaName;
    std::string birth;
    std::string place;
    std::string profileImg;
    std::string thumImg;
    std::string profileLinkImg;
    std::string friendLinkImg;
    int baseflag = 0;
    int mobflag = 0;  // non-zero: no timeline
    // A post listed by no character counts as shown nowhere, so neither its events nor its
    // comments' events can start.
    std::vector<int> pagePostsID;
    std::vector<DataFindFriendProfile> profile;
    std::vector<DataFindFriendCharaLink> linkFriends;

    template <class V>
    void fields(V& v) {
        v("charaID", charaID);
        v("charaName", charaName);
        v("birth", birth);
        v("place", place);
        v("profileImg", profileImg);
        v("thumImg", thumImg);
        v("profileLinkImg", profileLinkImg);
        v("friendLinkImg", friendLinkImg);
        v("baseflag", baseflag);
        v("mobflag", mobflag);
        v("pagePostsID", pagePostsID);
        v("profile", profile);
        v("linkFriends", linkFriends);
    }
};

// A social-network file (".sns").
struct DataModeFindFriend {
    std::vector<DataFindFriendPost> postList;
    std::vector<DataFindFriendChara> charaList;

    template <class V>
    void fields(V& v) {
        v("postList", postList);
        v("charaList", charaList);
    }
};
