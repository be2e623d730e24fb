/*
 * Exercises whyBadModeFiles, which takes chapters and parsed data files, both by name, and returns
 * an empty text when it finds nothing wrong or else a message with the reason. A good chapter and
 * a good set of files are the base. One test expects that pair to be accepted, the next spoils or
 * removes one file at a time, and the last varies the chapters to show that some demands on a file
 * hold only where a chapter plays it.
 */
#include "tools/contentbuilder/ModeFilesCheck.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// A chapter that names the files of every mode and the memo and plays
// each mode; its labels are "a" and "b".
Json chapterPlaying(const std::string& extraBlocks = "") {
    // The first block names the files and plays Select at once, so the names in a block already
    // count for its own mode. extraBlocks goes in straight after the last block, so text given
    // there has to begin with a comma.
    return Json::parse(R"({"chara": [], "res": [], "scenario": [
        {"SetModeDataNames": {"selectDataName": "q.selection", "eviDataName": "e.evidence",
                              "selectCharaDataName": "c.selection_chara", "searchRoomName": "r",
                              "ttDataName": "t.chat", "ffDataName": "s.sns",
                              "memoDataName": "m"}, "GameMode": "Select"},
        {"Label": "a", "GameMode": "Evidence"},
        {"GameMode": "TalkTime"},
        {"GameMode": "FindFriend"},
        {"LPselect_Label": "b", "GameMode": "CharaSelect"})" + extraBlocks + "]}");
}

std::map<std::string, Json> goodFiles() {
    // Keys lack the ending that the chapter writes: "q.selection" finds "q". References have to
    // agree across the data: answers and evidence jump to the chapter's labels a and b, the room's
    // eventSetID 1 finds list "1", the post's linkID 1 finds charaID 1, and pagePostsID 1 finds
    // postID 1. Scores are texts in q and c, but penaltyScore in e is a number.
    return {
        {"q", Json::parse(R"({"title": "誰", "items": [["A", "a.png", "", "a", "0"], ["B", "b.png", "se", "b", "-3"]]})")},
        {"e", Json::parse(R"({"title": "證據", "items": [{"name": "鑰匙", "jumpLabel": "a", "penaltyScore": 2}]})")},
        {"c", Json::parse(R"({"heroineName": "h", "items": [["x", "n", "i", "0"], ["y", "n", "i", "10"]]})")},
        {"r", Json::parse(R"({"name": "r", "child": [{"name": "p", "moveLeft": ["p", "0"], "child": [{"name": "i", "eventSetID": 1}]}],
                              "eventSetList": {"1": [{"itemGet": ["a.png", "b"]}]}})")},
        {"m", Json::parse(R"([{"note_nameImg": "lin.png", "note_log": ["a", "b"]}, {"note_nameImg": "zhou"}])")},
        {"t", Json::parse(R"({"charaList": [{"sortNum": 1, "actionFlag": true, "messagesRaw": [{"msg": "在嗎？"}]}]})")},
        {"s", Json::parse(R"({"postList": [{"postID": 1, "linkID": 1, "eventRaw": [{"type": "1", "note": "MEMO"}]}],
                              "charaList": [{"charaID": 1, "pagePostsID": [1]}]})")},
    };
}

TEST(ModeFilesCheck, AcceptsFilesTheModesCanPlay) {
    EXPECT_EQ(contentbuilder::whyBadModeFiles({{"10001003", chapterPlaying()}}, goodFiles()), "");
}

// The chapter stays the same throughout, so each message is due to the one file that was changed.
TEST(ModeFilesCheck, RefusesFilesTheClientWouldRefuse) {
    struct Case {
        const char* name;
        const char* file;
        const char* json;  // replaces the file's JSON; null removes the file
        const char* message;
    };
    // A nullptr takes the file away, while the text "null" leaves it in place holding a JSON null;
    // the two give different messages. Limits are passed by one: seven answers against 6, six
    // characters against 5. The jump to "z" fails because the chapter has only the labels a and b.
    // The last two timelines carry a profile entry with an event, so what they are refused for is
    // their evidence and not a lack of lists that can start.
    const Case cases[] = {
        {"a missing choice file", "q", nullptr, "not in eventlist"},
        {"a null record", "e", "null", "null"},
        {"no answers", "q", R"({"title": "誰", "items": []})", "no answer"},
        {"more answers than rows", "q",
         R"({"items": [["1","","","a","0"],["2","","","a","0"],["3","","","a","0"],["4","","","a","0"],
                       ["5","","","a","0"],["6","","","a","0"],["7","","","a","0"]]})",
         "more than the 6"},
        {"a short answer", "q", R"({"items": [["A", "a.png", "", "a"]]})", "holds 4 texts, not 5"},
        {"a score that is not a number", "q", R"({"items": [["A", "a.png", "", "a", "1.5"]]})", "\"1.5\""},
        {"a number where a text belongs", "q", R"({"items": [["A", "a.png", "", "a", 1]]})", "items"},
        {"a jump to a label the chapter lacks", "q", R"({"items": [["A", "a.png", "", "z", "0"]]})", "\"z\""},
        {"no characters", "c", R"({"items": []})", "no character"},
        {"six characters", "c",
         R"({"items": [["1","","","0"],["2","","","0"],["3","","","0"],["4","","","0"],["5","","","0"],["6","","","0"]]})",
         "more than the 5"},
        {"a short character", "c", R"({"items": [["x", "n", "0"]]})", "holds 3 texts, not 4"},
        {"a character's score as words", "c", R"({"items": [["x", "n", "i", "ten"]]})", "\"ten\""},
        {"no pieces", "e", R"({"title": "證據", "items": []})", "no piece"},
        {"a piece's score as text", "e", R"({"items": [{"jumpLabel": "a", "penaltyScore": "2"}]})", "penaltyScore"},
        {"a piece jumping nowhere", "e", R"({"items": [{"jumpLabel": "nowhere"}]})", "\"nowhere\""},
        {"a missing room", "r", nullptr, "not in eventlist"},
        {"a room whose way has a move type the screen lacks", "r",
         R"({"child": [{"name": "p", "moveLeft": ["p", "3"], "child": [{"name": "i", "eventSetID": 1}]}],
             "eventSetList": {"1": [{"itemGet": ["a.png", "b"]}]}})",
         "move type 3"},
        {"a missing memo", "m", nullptr, "not in eventlist"},
        {"a memo that is one entry, not a list", "m", R"({"note_nameImg": "lin", "note_log": []})", "list of memo entries"},
        {"a memo line that is a number", "m", R"([{"note_nameImg": "lin", "note_log": ["a", 2]}])", "list of memo entries"},
        {"a memo picture that is a list", "m", R"([{"note_nameImg": ["lin"]}])", "list of memo entries"},
        {"a chat partner out of its place", "t", R"({"charaList": [{"sortNum": 2, "actionFlag": true, "messagesRaw": [{"msg": "a"}]}]})",
         "\"sortNum\" is 2"},
        {"a script whose last message is read", "t",
         R"({"charaList": [{"sortNum": 1, "actionFlag": true, "messagesRaw": [{"msg": "a", "readFlag": true}]}]})",
         "last message must be unread"},
        {"a chat event without its text", "t",
         R"({"charaList": [{"sortNum": 1, "actionFlag": true, "messagesRaw": [{"msg": "a", "eventSetRaw": [{"type": 2}]}]}]})",
         "\"os\""},
        {"a chat played without a script", "t", R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a"}]}]})",
         "no partner has a script"},
        {"a timeline without its home character", "s", R"({"charaList": [{"charaID": 2}]})", "\"charaID\" 1"},
        {"a post by nobody", "s", R"({"postList": [{"postID": 1, "linkID": 9}], "charaList": [{"charaID": 1}]})",
         "\"linkID\" 9"},
        {"a short profile entry", "s", R"({"charaList": [{"charaID": 1, "profile": [{"category": ["a", "b"]}]}]})",
         "holds 2 texts, not 3"},
        {"a timeline whose lists cannot start", "s", R"({"charaList": [{"charaID": 1}]})", "no event list can start"},
        {"evidence behind a photo the post lacks", "s",
         R"({"postList": [{"postID": 1, "linkID": 1, "triggerType": 1, "eventRaw": [{"type": 3, "itemName": "k",
              "itemImgName": "i", "itemIconName": "c", "itemType": 0, "autoflag": false}]}],
             "charaList": [{"charaID": 1, "pagePostsID": [1], "profile": [{"category": ["a", "b", "c"], "eventRaw": [{"type": 1, "note": "n"}]}]}]})",
         "photo the post does not have"},
        {"evidence in a post no page shows", "s",
         R"({"postList": [{"postID": 1, "linkID": 1, "eventRaw": [{"type": 3, "itemName": "k",
              "itemImgName": "i", "itemIconName": "c", "itemType": 0, "autoflag": false}]}],
             "charaList": [{"charaID": 1, "profile": [{"category": ["a", "b", "c"], "eventRaw": [{"type": 1, "note": "n"}]}]}]})",
         "no page shows the post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new good set for each case, so a file spoiled or removed in one does not reach the
        // next.
        std::map<std::string, Json> files = goodFiles();
        if (c.json)
            files[c.file] = Json::parse(c.json);
        else
            files.erase(c.file);
        const std::string why = contentbuilder::whyBadModeFiles({{"10001003", chapterPlaying()}}, files);
        // An empty text contains none of the messages, so a wrongly accepted file fails here with
        // nothing after "got:".
        EXPECT_NE(why.find(c.message), std::string::npos) << "got: " << why;
        // The quotes matter: these file names are single letters, and a bare q or e could be found
        // inside the ordinary words of a message.
        EXPECT_NE(why.find("\"" + std::string(c.file) + "\""), std::string::npos) << "names the file: " << why;
    }
}

TEST(ModeFilesCheck, ChecksLabelsOnlyWhereAChapterPlaysTheFile) {
    // The second chapter names the same choice file only for its stands and
    // has none of its labels; the first plays it.
    const Json namesOnly = Json::parse(R"({"chara": [], "res": [], "scenario": [
        {"SetModeDataNames": {"selectDataName": "q.selection"}}]})");
    // The answers in q jump to a and b, which the second chapter lacks. If it played the file it
    // would be refused like the "z" case above; as it only names it, the labels are checked
    // against the first chapter alone.
    EXPECT_EQ(contentbuilder::whyBadModeFiles({{"10001003", chapterPlaying()}, {"10001004", namesOnly}}, goodFiles()), "");

    // A chat or timeline only reviewed from the footer needs no script.
    const Json reviewed = Json::parse(R"({"chara": [], "res": [], "scenario": [
        {"SetModeDataNames": {"ttDataName": "t2.chat", "ffDataName": "s2.sns"}}]})");
    std::map<std::string, Json> files = goodFiles();
    // Without an actionFlag this partner has no script, and its only message is already read. The
    // s2 timeline below has no event list at all. In the table above, a chat without a script and
    // this same timeline are refused because the chapter there plays them.
    files["t2"] = Json::parse(R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]}]})");
    files["s2"] = Json::parse(R"({"charaList": [{"charaID": 1}]})");
    EXPECT_EQ(contentbuilder::whyBadModeFiles({{"10001004", reviewed}}, files), "");

    // A mode played before any block names its file cannot open.
    const Json unnamed = Json::parse(R"({"chara": [], "res": [], "scenario": [{"GameMode": "Evidence"}]})");
    // A good file "e" is in the set, so the fault lies with the chapter: it plays Evidence with no
    // SetModeDataNames block to say which file to open.
    const std::string why = contentbuilder::whyBadModeFiles({{"10001005", unnamed}}, goodFiles());
    EXPECT_NE(why.find("before the chapter names its data file"), std::string::npos) << why;
}

}  // namespace
