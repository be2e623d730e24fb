/*
 * Supplies a table of chat and timeline files that cannot be played to the end, built anew on each
 * call of cases(). A test takes a case, stores its JSON under the name that modeDataNames puts
 * into the chapter, and looks for the case's reason in the log. The files are kept small, so that
 * the named defect is what decides the refusal.
 */
#pragma once

// Chat and timeline files that their modes could not play to the end, one
// per rule the client refuses them by, with a part of the reason it logs.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace broken_mode_files {

using Json = nlohmann::json;

// The reason is matched as a part of a longer message, so it holds the telling piece, such as the
// field name with its value, and not the whole line.
struct Case {
    const char* name;
    const char* mode;  // "TalkTime" or "FindFriend"
    Json file;
    const char* why;  // a part of the logged reason
};

// A complete evidence event whose flag is a proper boolean. The timeline cases that use it are
// therefore refused for where the event sits, not for what it contains. The chat case with the
// flag "maybe" spells out the same record with that one field changed.
inline Json evidence() {
    return Json::parse(R"({"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": 0, "autoflag": false})");
}

// The chapter's names of the file: "bad.chat" or "bad.sns".
inline Json modeDataNames(const Case& c) {
    // A mode other than "TalkTime" gets the timeline's field, so a case with a misspelt mode would
    // be handed over as a timeline.
    return std::string(c.mode) == "TalkTime" ? Json{{"ttDataName", "bad.chat"}} : Json{{"ffDataName", "bad.sns"}};
}

// In the first case the second partner carries "sortNum" 3 where its place in the list calls for
// 2, and the reason quotes the 3. The unread rule looks at the last message: "b" is marked read,
// so nothing is left to play, and a script without messages falls under the same reason. In the
// timeline cases the ids must meet: a post with "linkID" 5 is refused because the only character
// is number 1. The valid profile entries have three texts, which makes the entry with two the odd
// one.
inline std::vector<Case> cases() {
    return {
        {"a partner out of its place", "TalkTime",
         Json::parse(R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]},
                                       {"sortNum": 3, "actionFlag": true, "messagesRaw": [{"msg": "b"}]}]})"),
         "\"sortNum\" is 3"},
        {"a script already read to its end", "TalkTime",
         Json::parse(R"({"charaList": [{"sortNum": 1, "actionFlag": true, "messagesRaw": [{"msg": "a"}, {"msg": "b", "readFlag": true}]}]})"),
         "last message must be unread"},
        {"a script with no message", "TalkTime", Json::parse(R"({"charaList": [{"sortNum": 1, "actionFlag": true}]})"),
         "last message must be unread"},
        {"an event whose flag does not parse", "TalkTime",
         Json::parse(R"({"charaList": [{"sortNum": 1, "actionFlag": true, "messagesRaw": [{"msg": "a", "eventSetRaw":
              [{"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": 0, "autoflag": "maybe"}]}]}]})"),
         "\"autoflag\""},
        {"a chat without a script", "TalkTime",
         Json::parse(R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]}]})"), "no partner has a script"},
        {"a null chat", "TalkTime", Json(), "holds null"},
        {"no home character", "FindFriend",
         Json::parse(R"({"postList": [{"postID": 1, "linkID": 2, "eventRaw": [{"type": 1, "note": "n"}]}], "charaList": [{"charaID": 2, "pagePostsID": [1]}]})"),
         "\"charaID\" 1"},
        {"a post by nobody", "FindFriend",
         Json::parse(R"({"postList": [{"postID": 1, "linkID": 5, "eventRaw": [{"type": 1, "note": "n"}]}], "charaList": [{"charaID": 1, "pagePostsID": [1]}]})"),
         "\"linkID\" 5"},
        {"a profile entry of two texts", "FindFriend",
         Json::parse(R"({"charaList": [{"charaID": 1, "profile": [{"category": ["a", "b"], "eventRaw": [{"type": 1, "note": "n"}]}]}]})"),
         "holds 2 texts"},
        {"no list that can start", "FindFriend",
         Json::parse(R"({"postList": [{"postID": 1, "linkID": 1, "eventRaw": [{"type": 1, "note": "n"}]}], "charaList": [{"charaID": 1}]})"),
         "no event list can start"},
        {"evidence behind a photo the post lacks", "FindFriend",
         Json{{"postList", {{{"postID", 1}, {"linkID", 1}, {"triggerType", 1}, {"eventRaw", {evidence()}}}}},
              {"charaList", {{{"charaID", 1}, {"pagePostsID", {1}}, {"profile", {{{"category", {"a", "b", "c"}}, {"eventRaw", {{{"type", 1}, {"note", "n"}}}}}}}}}}},
         "photo the post does not have"},
        {"evidence in a comment no page shows", "FindFriend",
         Json{{"postList", {{{"postID", 1}, {"linkID", 1}, {"comments", {{{"linkID", 1}, {"eventRaw", {evidence()}}}}}}}},
              {"charaList", {{{"charaID", 1}, {"profile", {{{"category", {"a", "b", "c"}}, {"eventRaw", {{{"type", 1}, {"note", "n"}}}}}}}}}}},
         "no page shows its post"},
    };
}

}  // namespace broken_mode_files
