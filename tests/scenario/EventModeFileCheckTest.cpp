// The chat's and the timeline's files as the client reads them: a file the
// mode could not play to its end is refused before the mode opens.

#include <gtest/gtest.h>

#include "scenario/ChapterFile.h"
#include "scenario/ModeData.h"
#include "tests/scenario/StoryPageFixture.h"

namespace {

using story_test::Json;

template <class T>
ModeDataResult<T> read(const Json& file) {
    return ModeDataFromRead<T>(DataFile::Parse(file.dump()));
}

Json evidence() {
    return Json::parse(R"({"type": 3, "itemName": "k", "itemImgName": "i", "itemIconName": "c", "itemType": 0, "autoflag": false})");
}

struct Case {
    const char* name;
    const char* mode;  // "TalkTime" or "FindFriend"
    Json file;
    const char* why;  // a part of the logged reason
};

std::vector<Case> brokenFiles() {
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

TEST(EventModeFileCheck, FilesTheModesCanPlayAreRead) {
    EXPECT_TRUE(read<DataModeTalkTime>(Json::parse(R"({"charaList": [
        {"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]},
        {"sortNum": 2, "actionFlag": true, "messagesRaw": [{"msg": "a", "readFlag": true}, {"msg": "b", "eventSetRaw": [{"type": "2", "os": "…"}]}]}]})"))
                    .ok());
    // A photo-started list is fine when the post has its photo; a list
    // without evidence may sit where it never starts.
    const auto sns = read<DataModeFindFriend>(Json{
        {"postList", {{{"postID", 1}, {"linkID", 1}, {"triggerType", 1}, {"thumPhoto", "t"}, {"eventRaw", {evidence()}}},
                      {{"postID", 2}, {"linkID", 1}, {"eventRaw", {{{"type", 1}, {"note", "n"}}}}}}},
        {"charaList", {{{"charaID", 1}, {"pagePostsID", {1}}}}}});
    ASSERT_TRUE(sns.ok()) << sns.message;
    EXPECT_EQ(WhyUnplayable(*sns.value), "");
}

TEST(EventModeFileCheck, TheChapterStopsAtAChatOrTimelineItCannotPlayAndGoesHome) {
    for (const Case& c : brokenFiles()) {
        SCOPED_TRACE(c.name);
        const bool chat = std::string(c.mode) == "TalkTime";
        const Json names = chat ? Json{{"ttDataName", "bad.chat"}} : Json{{"ffDataName", "bad.sns"}};
        story_test::StoryStage s({{"10001001", story_test::chapter(Json::array(
                                                   {{{"SetModeDataNames", names}, {"GameMode", c.mode}}, {{"EndEvent", 1}}}))},
                                  {"bad", c.file}});
        s.start(10001001);
        for (int i = 0; i < 60 && !s.brokenDialog(); ++i) s.step(10);
        EXPECT_EQ(s.dialogText(), ChapterFile::kBrokenChapterText);
        EXPECT_EQ(s.modes.count(std::string(c.mode) + ".Setup bad play"), 0) << "the mode never opens";
        EXPECT_TRUE(s.log.contains(c.why)) << "the reason is logged";
        ASSERT_TRUE(s.pressDialogOK());
        EXPECT_EQ(s.homeVisits(), 1);
        EXPECT_TRUE(s.checkPoints.empty());
        EXPECT_TRUE(s.chapterEnds.empty());
    }
}

TEST(EventModeFileCheck, TheFooterReviewsAFileWithoutAScriptButNotOneItCannotRead) {
    const Json reviewOnly = Json::parse(R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]}]})");
    const Json unreadable = Json::parse(R"({"charaList": [{"sortNum": 2}]})");
    for (const auto& [file, opens] : {std::pair{reviewOnly, true}, std::pair{unreadable, false}}) {
        story_test::StoryStage s({{"10001001", story_test::chapter(Json::array(
                                                   {{{"SetModeDataNames", {{"ttDataName", "bad.chat"}}}, {"StartTalk", "[1]等等"}}}))},
                                  {"bad", file}});
        s.start(10001001);
        ASSERT_TRUE(s.typeOut());
        s.in->OpenTalkTime();
        EXPECT_EQ(s.modes.count("TalkTime.Setup bad review"), opens ? 1 : 0);
    }
}

}  // namespace
