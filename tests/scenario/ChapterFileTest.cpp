/*
 * Checks how chapter files and mode data files are read: the text is deciphered, parsed as JSON
 * and turned into a record, and a failure at any of these stages has its own error value. An
 * EventListWorld serves encrypted files by name, so the tests go through the same lookup as the
 * game, while Decode is fed plain text directly. GameEventData adds the ids and the memory of the
 * last chapter on top of that loading.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "scenario/ChapterFile.h"
#include "scenario/GameEventData.h"
#include "scenario/ModeData.h"
#include "scenario/ScenarioHooks.h"
#include "scenario/modes/DataModeSelect.h"
#include "tests/scenario/ScenarioFixture.h"

using Json = nlohmann::json;
using scenario_test::encrypt;
using scenario_test::EventListWorld;
using scenario_test::LogCapture;

namespace {

// Two blocks, of which the second is labelled, so the label table must read "end" to 1. The
// non-ASCII speakers show that the text survives encryption and decoding.
const Json kChapter = {
    {"chara", {"", "水野", "林"}},
    {"res", Json::array()},
    {"scenario",
     {{{"BG", "bg_room"}, {"StartTalk", "[1]早安"}},
      {{"Label", "end"}, {"EndEvent", 1}}}},
};

// The same text under a key other than the data-file key.
std::string encryptUnderOtherKey(const std::string& plain) {
    // The key has 32 characters and the initialisation vector is the usual one, so the envelope is
    // well formed and only the key can make deciphering fail.
    const std::string key(32, '7');
    auto sealed = DeEncode::EncryptString(plain, key, DeEncode::cryptIV());
    EXPECT_TRUE(sealed);
    return sealed.value;
}

}  // namespace

TEST(ChapterFile, EveryBrokenFileIsReportedAsSuchNeverAsAChapter) {
    struct Case {
        const char* name;
        int chapterID;
        DataFileError error;
    };
    // The names are chapter numbers as text. Broken JSON is written out by hand, since dump()
    // yields only valid text; it would also throw on the bytes \xff\xfe in the last entry, which
    // are not UTF-8.
    const std::map<std::string, std::string> files = {
        {"10000902", encrypt(kChapter.dump())},
        {"10000904", "this is not an envelope"},
        {"10000910", encryptUnderOtherKey(kChapter.dump())},
        {"10000912", encrypt("{\"scenario\": [")},
        {"10001001", encrypt(R"({"chara": [], "res": [], "scenario": []})")},
        {"10001002", encrypt(R"({"chara": [], "res": []})")},
        {"10001003", encrypt(R"({"chara": [], "res": [], "scenario": null})")},
        {"10001004", encrypt(R"([{"BG": "x"}])")},
        {"10001005", encrypt(R"({"scenario": [{"DeviceShake": "strong"}]})")},
        {"10001006", encrypt("null")},
        {"10001007", ""},
        {"10001008", encrypt("{\"scenario\": [{\"BG\": \"\xff\xfe\"}]}")},
    };
    // The order of the stages decides the error. An empty asset and bytes that are not UTF-8 count
    // as not deciphered, before JSON is considered. Valid JSON of the wrong shape is NotARecord,
    // while an object whose scenario is absent, null or empty is NoScenario.
    const Case cases[] = {
        {"a valid chapter", 10000902, DataFileError::None},
        {"no file of that name", 10000903, DataFileError::Missing},
        {"an id that names no chapter", 0, DataFileError::Missing},
        {"a negative id", -10000902, DataFileError::Missing},
        {"not an envelope", 10000904, DataFileError::NotDeciphered},
        {"another key", 10000910, DataFileError::NotDeciphered},
        {"deciphered but not JSON", 10000912, DataFileError::NotJson},
        {"an empty scenario", 10001001, DataFileError::NoScenario},
        {"no scenario", 10001002, DataFileError::NoScenario},
        {"a null scenario", 10001003, DataFileError::NoScenario},
        {"a list instead of a chapter", 10001004, DataFileError::NotARecord},
        {"a field of the wrong type", 10001005, DataFileError::NotARecord},
        {"null instead of a chapter", 10001006, DataFileError::NotARecord},
        {"an empty asset", 10001007, DataFileError::NotDeciphered},
        {"deciphered bytes that are not UTF-8", 10001008, DataFileError::NotDeciphered},
    };
    EventListWorld world(files);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChapterLoad load = ChapterFile::Load(c.chapterID);
        EXPECT_EQ(load.error, c.error) << load.message;
        EXPECT_EQ(load.ok(), c.error == DataFileError::None);
        // Error, ok() and value have to agree, so that a caller may test any one of them before it
        // uses the chapter.
        EXPECT_EQ(bool(load.value), load.ok()) << "a failure carries no chapter";
    }
    EXPECT_TRUE(log.contains("chapter 10000903: missing"));
    EXPECT_FALSE(log.contains("早安")) << "the file's text stays out of the log";
}

TEST(ChapterFile, AValidChapterKeepsItsSpeakersBlocksAndFields) {
    EventListWorld world({{"10000902", encrypt(kChapter.dump())}});
    const ChapterLoad load = ChapterFile::Load(10000902);
    ASSERT_TRUE(load.ok()) << load.message;
    const ScenarioData& data = *load.value;
    EXPECT_EQ(data.chara, (std::vector<std::string>{"", "水野", "林"}));
    ASSERT_EQ(data.BlockCount(), 2);
    // Blocks are counted from 0, and the label table holds these same indices, which is what a
    // jump to a label relies on.
    EXPECT_EQ(data.Block(0)->BG, "bg_room");
    EXPECT_EQ(data.Block(0)->StartTalk, "[1]早安");
    EXPECT_EQ(data.Block(1)->EndEvent, 1);
    EXPECT_EQ(data.LabelTable(), (std::map<std::string, int>{{"end", 1}}));
}

TEST(ChapterFile, AChapterWithoutResStillPlays) {
    // Nothing reads the list's entries, so its absence is no reason to refuse the chapter.
    const ChapterLoad load = ChapterFile::Decode(R"({"chara": ["a"], "scenario": [{}]})");
    ASSERT_TRUE(load.ok()) << load.message;
    // The missing list stays empty instead of being replaced by a default, and the one empty
    // object in the scenario still counts as a block.
    EXPECT_FALSE(load.value->res);
    EXPECT_EQ(load.value->BlockCount(), 1);
}

TEST(ChapterFile, NestingBeyondAnyChapterIsRefusedBeforeItIsRead) {
    // The brackets balance, so this is well-formed JSON, and only its depth can be the reason for
    // NotJson. If it were read in full, a list at the top would give NotARecord instead, as the
    // list case above does.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(ChapterFile::Decode(deep).error, DataFileError::NotJson);
    const std::string shallow = R"({"scenario": [{"ShowChoice": [{"text": "a", "score": 1, "jumpLabel": "x"}]}]})";
    // A list of choices inside a block is the nesting a real chapter uses, so the depth limit must
    // leave room for it.
    EXPECT_TRUE(ChapterFile::Decode(shallow).ok());
}

TEST(GameEventData, OpeningAChapterSetsItsIdsAndTypeEvenWhenTheFileIsMissing) {
    // Both numbers hold the same text, so differences in the ids and the story type come from the
    // number alone.
    EventListWorld world({{"10000902", encrypt(kChapter.dump())}, {"20003005", encrypt(kChapter.dump())}});
    LogCapture log;
    // The story type is asked of a hook by series. With this one, series 200 is a love story and
    // series 100 is not.
    ScenarioHooks::instance().isLoveStory = [](int series) { return series == 200; };
    GameEventData event;

    ChapterLoad load = event.OpenChapter(10000902);
    EXPECT_TRUE(load.ok());
    EXPECT_EQ(event.chID, 10000902);
    // The ids are read from the digits of the chapter number: 10000902 gives series 100 and
    // episode 0, and 20003005 gives series 200 and episode 3.
    EXPECT_EQ(event.seriesID, 100);
    EXPECT_EQ(event.epID, 0);
    EXPECT_EQ(event.seasonID, 1);
    EXPECT_TRUE(event.IsBaseStory());
    EXPECT_TRUE(log.has("StoryType:0, seasonID:1, seriesID:100, epID:0, chID:10000902"));

    load = event.OpenChapter(20003005);
    EXPECT_TRUE(load.ok());
    EXPECT_EQ(event.seriesID, 200);
    EXPECT_EQ(event.epID, 3);
    EXPECT_TRUE(event.IsLoveStory());

    // No file has this number. The event must still move on to the new ids and drop the playlist
    // of the chapter before, or the old chapter would be played under the new number.
    load = event.OpenChapter(20004001);
    EXPECT_EQ(load.error, DataFileError::Missing);
    EXPECT_FALSE(load.value);
    EXPECT_EQ(event.chID, 20004001) << "the ids stay set for the return to the home page";
    EXPECT_EQ(event.epID, 4);
    EXPECT_FALSE(event.playlist);
}

TEST(GameEventData, ChapterZeroPlaysTheChapterLoadedBeforeAgain) {
    EventListWorld world({{"10000902", encrypt(kChapter.dump())}});
    GameEventData event;
    // Zero means the last chapter loaded, and a fresh event has none, so the same call fails here
    // and succeeds after a chapter has been opened.
    EXPECT_EQ(event.OpenChapter(0).error, DataFileError::Missing) << "nothing was loaded before";
    ASSERT_TRUE(event.OpenChapter(10000902).ok());
    const ChapterLoad again = event.OpenChapter(0);
    ASSERT_TRUE(again.ok());
    // The event keeps the real number; the zero that was asked for must not end up as its chapter
    // id.
    EXPECT_EQ(event.chID, 10000902);
    EXPECT_EQ(again.value->BlockCount(), 2);
}

// A JSON null is a successful load without a record, which a caller must be able to tell from a
// file that could not be read. Both leave the value empty, so only ok() separates them.
TEST(LoadModeData, TellsARecordFromANullFromAnUnreadableFile) {
    enum class Kind { Record, Null, Unreadable };
    struct Case {
        const char* name;
        std::string file;
        Kind kind;
        DataFileError error;
    };
    // An item is a list of five texts. The label is found at kJumpLabel, and the "5" at the end
    // becomes the penalty score 5 as a number.
    const Json choice = {{"title", "誰在說謊？"}, {"items", {{"A", "a.png", "se", "la", "5"}}}, {"BG", "bg"}};
    const std::map<std::string, std::string> files = {
        {"choice", encrypt(choice.dump())},
        {"nullchoice", encrypt("null")},
        {"plainchoice", choice.dump()},
        {"brokenchoice", encrypt("{\"title\":")},
        {"wrongchoice", encrypt(R"({"items": "A"})")},
        {"listchoice", encrypt("[1, 2]")},
    };
    const Case cases[] = {
        {"a record", "choice", Kind::Record, DataFileError::None},
        {"a JSON null", "nullchoice", Kind::Null, DataFileError::None},
        {"missing", "nochoice", Kind::Unreadable, DataFileError::Missing},
        {"not enciphered", "plainchoice", Kind::Unreadable, DataFileError::NotDeciphered},
        {"not JSON", "brokenchoice", Kind::Unreadable, DataFileError::NotJson},
        {"a field of the wrong type", "wrongchoice", Kind::Unreadable, DataFileError::NotARecord},
        {"not an object", "listchoice", Kind::Unreadable, DataFileError::NotARecord},
        {"the lookup drops a trailing .json", "choice.json", Kind::Record, DataFileError::None},
    };
    EventListWorld world(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = LoadModeData<DataModeSelect>(c.file);
        // ok() has to be asked first, because a failed load has an empty value too and would
        // otherwise be taken for a null.
        const Kind kind = !result.ok() ? Kind::Unreadable : result.value ? Kind::Record : Kind::Null;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(result.error, c.error) << result.message;
    }
    const auto loaded = LoadModeData<DataModeSelect>("choice");
    ASSERT_TRUE(loaded.value);
    EXPECT_EQ(loaded.value->title, "誰在說謊？");
    EXPECT_EQ(loaded.value->ItemEntry(0, DataModeSelect::kJumpLabel), "la");
    EXPECT_EQ(loaded.value->PenaltyScore(0), 5);
}
