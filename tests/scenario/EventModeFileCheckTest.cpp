// The chat's and the timeline's files as the client reads them: a file the
// mode could not play to its end is refused before the mode opens.

#include <gtest/gtest.h>

#include "scenario/ChapterFile.h"
#include "scenario/ModeData.h"
#include "tests/scenario/BrokenModeFiles.h"
#include "tests/scenario/StoryPageFixture.h"

namespace {

using story_test::Json;

// Turns the JSON into text and parses it again, so a test file passes through DataFile::Parse and
// the checks of ModeDataFromRead instead of being handed over as a ready structure.
template <class T>
ModeDataResult<T> read(const Json& file) {
    return ModeDataFromRead<T>(DataFile::Parse(file.dump()));
}

using broken_mode_files::Case;
using broken_mode_files::evidence;

// The counterpart to the refusals below: a check that became too strict would fail here first.
// Both files hold an entry that starts something and one that does not.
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
    // Stops here on a refused file, because the next line dereferences the value.
    ASSERT_TRUE(sns.ok()) << sns.message;
    EXPECT_EQ(WhyUnplayable(*sns.value), "");
}

// Each broken file is named by a chapter whose first block enters the mode. The second block would
// end the chapter, so a refusal that merely skipped the mode would show up in chapterEnds.
TEST(EventModeFileCheck, TheChapterStopsAtAChatOrTimelineItCannotPlayAndGoesHome) {
    for (const Case& c : broken_mode_files::cases()) {
        SCOPED_TRACE(c.name);
        const Json names = broken_mode_files::modeDataNames(c);
        story_test::StoryStage s({{"10001001", story_test::chapter(Json::array(
                                                   {{{"SetModeDataNames", names}, {"GameMode", c.mode}}, {{"EndEvent", 1}}}))},
                                  {"bad", c.file}});
        s.start(10001001);
        // Waits at most 600 frames, ten seconds at 60 a second, and leaves as soon as the dialog
        // stands. If it never comes, the text comparison below fails.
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

// The first file has messages but nothing that starts an event; the second has an entry without
// messages.
TEST(EventModeFileCheck, TheFooterReviewsAFileWithoutAScriptButNotOneItCannotRead) {
    const Json reviewOnly = Json::parse(R"({"charaList": [{"sortNum": 1, "messagesRaw": [{"msg": "a", "readFlag": true}]}]})");
    const Json unreadable = Json::parse(R"({"charaList": [{"sortNum": 2}]})");
    for (const auto& [file, opens] : {std::pair{reviewOnly, true}, std::pair{unreadable, false}}) {
        // The chapter has no GameMode, so a Setup call can come only from OpenTalkTime below.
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
