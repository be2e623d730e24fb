/*
 * Parses short JSON texts into the records of the scenario modes and checks what ends up in their
 * fields. The read helper takes each text through DataFile::Parse and ModeDataFromRead, so parsing
 * and mapping are tested together. The tests cover named keys, positional lists, values kept as
 * raw JSON, defaults for absent keys, and the helpers that read positional text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/util/Json.h"
#include "scenario/DataFile.h"
#include "scenario/ModeData.h"
#include "scenario/modes/DataModeCharaSelect.h"
#include "scenario/modes/DataModeEvidence.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "scenario/modes/DataModeSearchRoom.h"
#include "scenario/modes/DataModeSelect.h"
#include "scenario/modes/DataModeTalkTime.h"
#include "scenario/modes/ModeRecordText.h"

using Json = nlohmann::json;

namespace {

// A failed read is reported with its message and yields a default record, so the caller never
// dereferences an empty optional. EXPECT is used because gtest's ASSERT macros cannot return from
// a function that has a result. T must be default constructible.
template <class T>
T read(const std::string& text) {
    const auto result = ModeDataFromRead<T>(DataFile::Parse(text));
    EXPECT_TRUE(result.value) << result.message;
    return result.value ? *result.value : T{};
}

}  // namespace

TEST(ModeRecords, EachModeFileMapsItsKeys) {
    // An item here is a plain list whose meaning depends on position. The score is stored as text,
    // and PenaltyScore turns the fourth entry, "12", into the number 12.
    const auto culprit = read<DataModeCharaSelect>(
        R"({"heroineName": "h", "upName": "u", "lowName": "l", "items": [["big", "name", "icon", "12"]]})");
    EXPECT_EQ(culprit.heroineName, "h");
    EXPECT_EQ(culprit.lowName, "l");
    EXPECT_EQ(culprit.ItemEntry(0, DataModeCharaSelect::kButtonIcon), "icon");
    EXPECT_EQ(culprit.PenaltyScore(0), 12);

    const auto evidence = read<DataModeEvidence>(
        R"({"title": "t", "items": [{"name": "knife", "boxViewName": "v", "jumpLabel": "j", "penaltyScore": 3}]})");
    // ASSERT stops the test before the next lines index into a list that may be empty.
    ASSERT_EQ(evidence.items.size(), 1u);
    EXPECT_EQ(evidence.items[0].boxViewName, "v");
    EXPECT_EQ(evidence.items[0].penaltyScore, 3);

    const auto chat = read<DataModeTalkTime>(R"({"charaList": [{"charaName": "水野", "actionFlag": true,
        "sortNum": 1, "messagesRaw": [{"charaName": "", "date": {"d": 1}, "readWait": 999,
        "eventSetRaw": [{"type": "1", "note": "MEMO"}]}]}]})");
    ASSERT_EQ(chat.charaList.size(), 1u);
    EXPECT_TRUE(chat.charaList[0].actionFlag);
    ASSERT_EQ(chat.charaList[0].messagesRaw.size(), 1u);
    const DataTalkTimeMsg& msg = chat.charaList[0].messagesRaw[0];
    EXPECT_EQ(msg.readWait, 999);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The braces themselves build the object {"d": 1}, as nlohmann::json reads a list of
    // string-keyed pairs as an object.
    EXPECT_EQ(msg.date, (Json{{"d", 1}})) << "any value is kept";
    EXPECT_EQ(msg.eventSetRaw[0]["note"], "MEMO") << "the events are kept as written";

    const auto sns = read<DataModeFindFriend>(R"({"postList": [{"postID": 4, "thumPhoto": "", "linkID": 1,
        "comments": [{"linkID": 2, "eventRaw": []}], "eventRaw": [{"type": 2, "os": "..."}]}],
        "charaList": [{"charaID": 1, "pagePostsID": [4], "profile": [{"category": ["a", "b", "c"]}],
        "linkFriends": [{"linkID": 2, "commonFriends": 3}]}]})");
    ASSERT_EQ(sns.postList.size(), 1u);
    EXPECT_EQ(sns.postList[0].comments[0].linkID, 2);
    // Raw events keep the JSON type they were written with: type is a number here but the text "1"
    // in the chat above, so code reading it has to handle the type itself.
    EXPECT_EQ(sns.postList[0].eventRaw[0]["type"], 2);
    EXPECT_EQ(sns.charaList[0].pagePostsID, std::vector<int>{4});
    EXPECT_EQ(sns.charaList[0].profile[0].category.size(), 3u);
    EXPECT_EQ(sns.charaList[0].linkFriends[0].commonFriends, 3);
}

TEST(ModeRecords, ARoomKeepsItsDefaultsWhereTheFileSaysNothing) {
    const auto room = read<DataModeSearchRoom>(R"({"name": "room", "eventSetID": 0,
        "child": [{"name": "part1", "img": "p1.png", "width": 720.5,
                   "moveLeft": ["part2", "0"],
                   "child": [{"name": "cup", "x": 10, "y": 20, "eventSetID": 3}, {"name": "vase", "visible": false}]},
                  {"name": "part2"}],
        "helpName": ["help1"],
        "eventSetList": {"0": [{"note": "MEMO"}], "3": [{"talk": ["水野", "這是什麼？", null]}, {"itemGet": ["cup_get", "cup_icon"]}]}})");
    EXPECT_EQ(room.name, "room");
    // 0 is a real id, since eventSetList has an entry under "0". That is why an absent id is read
    // as -1 and must not be tested as zero.
    EXPECT_EQ(room.eventSetID, 0);
    ASSERT_EQ(room.child.size(), 2u);
    const DataSearchRoomPart& part = room.child[0];
    EXPECT_FLOAT_EQ(part.width, 720.5f);
    EXPECT_EQ(part.eventSetID, -1) << "no event set unless the file gives one";
    EXPECT_EQ(part.moveLeft, (std::vector<std::string>{"part2", "0"}));
    EXPECT_FALSE(part.moveRight) << "no way right";
    ASSERT_EQ(part.child.size(), 2u);
    EXPECT_TRUE(part.child[0].visible) << "an item shows unless the file hides it";
    EXPECT_FALSE(part.child[1].visible);
    EXPECT_EQ(part.child[0].eventSetID, 3);
    EXPECT_FALSE(part.child[1].img);
    // JSON keys are text, so the cup's eventSetID of 3 is looked up as "3". at() throws when the
    // key is missing, which fails the test and adds no empty entry.
    const auto& events = room.eventSetList.at("3");
    ASSERT_EQ(events.size(), 2u);
    ASSERT_TRUE(events[0].talk);
    ASSERT_EQ(events[0].talk->size(), 3u);
    EXPECT_EQ((*events[0].talk)[1], "這是什麼？");
    // A null inside the list keeps its place as an empty optional, so the list still has 3 entries
    // and the positions of the others do not shift.
    EXPECT_EQ((*events[0].talk)[2], std::nullopt) << "a talk without a stand";
    EXPECT_FALSE(events[0].itemGet);
    // Comparing an optional with a plain vector is true only if the optional holds a value, so
    // this also checks that itemGet is present.
    EXPECT_EQ(events[1].itemGet, (std::vector<std::string>{"cup_get", "cup_icon"}));
}

TEST(ModeRecords, PositionalTextsReadPastTheirEndAsEmptyAndScoresAsZeroUnlessWhole) {
    struct Case {
        const char* text;
        int value;
    };
    // The whole text has to be a number that fits an int: trailing letters, a leading space, a
    // fraction or too many digits give 0, not a partial value such as 3 for "3a". A caller cannot
    // tell such a text from a real "0".
    const Case cases[] = {{"5", 5},     {"-12", -12}, {"0", 0},          {"", 0},
                          {"3a", 0},    {" 4", 0},    {"99999999999", 0}, {"1.5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mode_record::decimal(c.text), c.value);
    }
    const std::vector<std::string> list = {"a"};
    EXPECT_EQ(mode_record::entry(list, 0), "a");
    EXPECT_EQ(mode_record::entry(list, 1), "");
    // With no outer list at all, the lookup has to stop at the first index before it uses the
    // second.
    EXPECT_EQ(mode_record::entry(std::vector<std::vector<std::string>>{}, 0, 0), "");
}
