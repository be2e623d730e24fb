/*
 * Checks how chapter JSON becomes GameScenarioBlock objects and how ModeDataNames merges and trims
 * the file names of the game modes. The helpers decode a block and then walk its fields to list
 * those that count as present. Presence is the central rule: an optional field counts when it
 * holds a value, even an empty one, while an int counts only when it is not zero. The later tests
 * cover indexes outside a list, the label table and the names handed to the loaders.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/util/Json.h"
#include "scenario/ChapterFile.h"
#include "scenario/ScenarioData.h"

using Json = nlohmann::json;

namespace {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
// HeapOptional is a separate type that the std::optional case does not match. Without this one its
// fields would be listed as present even when empty.
template <class T>
struct IsOptional<eng::json::HeapOptional<T>> : std::true_type {};

// The keys of the fields that count as present under the chapter rule.
struct PresentFields {
    std::vector<std::string> keys;
    template <class F>
    void operator()(std::string_view key, F& field) {
        // The choice is made at compile time, so each field type compiles only its own branch;
        // testing a list against 0, for example, would not build.
        if constexpr (IsOptional<F>::value) {
            if (field) keys.emplace_back(key);
        } else if constexpr (std::is_same_v<F, int>) {
            if (field != 0) keys.emplace_back(key);
        } else {
            // A field of any other type is listed whatever it holds, so adding one to the block
            // makes the empty-block test fail and calls for a decision here.
            keys.emplace_back(key);
        }
    }
};

// Takes a copy because the visitor receives its fields by non-const reference, while the callers
// pass temporaries.
std::vector<std::string> present(GameScenarioBlock b) {
    PresentFields p;
    b.fields(p);
    return p.keys;
}

GameScenarioBlock block(const Json& j) {
    GameScenarioBlock b;
    const auto decoded = eng::json::decode(j, b);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the block is still returned.
    EXPECT_TRUE(decoded) << decoded.error();
    return b;
}

}  // namespace

TEST(ScenarioBlock, ATextIsAbsentWhenMissingOrNullAndPresentWhenEmpty) {
    struct Case {
        const char* name;
        Json json;
        std::optional<std::string> bg;
    };
    const Case cases[] = {
        {"missing", Json::object(), std::nullopt},
        {"null", {{"BG", nullptr}}, std::nullopt},
        {"empty: a black background", {{"BG", ""}}, std::string()},
        {"a name", {{"BG", "bg_01"}}, std::string("bg_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the optionals themselves keeps an empty string apart from no value.
        EXPECT_EQ(block(c.json).BG, c.bg);
    }
}

TEST(ScenarioBlock, AnIntOfZeroIsTheSameAsLeavingTheKeyOut) {
    // Zero and null are mixed on purpose: both must end at the value a missing key gives.
    const GameScenarioBlock zeros = block({{"EndEvent", 0}, {"IgnoreWaitEnter", 0}, {"DeviceShake", nullptr}});
    const GameScenarioBlock none = block(Json::object());
    EXPECT_EQ(zeros.EndEvent, none.EndEvent);
    EXPECT_EQ(zeros.IgnoreWaitEnter, none.IgnoreWaitEnter);
    EXPECT_EQ(zeros.DeviceShake, none.DeviceShake);
    EXPECT_EQ(none.EndEvent, 0);
    const GameScenarioBlock set = block({{"EndEvent", 2}, {"IgnoreWaitEnter", 5}, {"MsgMode", 1}});
    EXPECT_EQ(set.EndEvent, 2);
    EXPECT_NE(set.IgnoreWaitEnter, 0);
    EXPECT_EQ(set.MsgMode, 1);
}

TEST(ScenarioBlock, AnEmptyBlockCarriesNoCommand) {
    EXPECT_EQ(present(block(Json::object())), std::vector<std::string>{});
    // The unknown key also has to decode without an error, which block() checks.
    EXPECT_EQ(present(block({{"EndEvent", 0}, {"Stand", nullptr}, {"ShowChoice", nullptr}, {"Other", 1}})),
              std::vector<std::string>{})
        << "zeros, nulls and keys that name no field";
    // nlohmann::json sorts its keys, which puts EndEvent before Stand, so the expected order can
    // only come from the order in fields().
    EXPECT_EQ(present(block({{"Stand", ""}, {"EndEvent", 1}})), (std::vector<std::string>{"Stand", "EndEvent"}));
}

TEST(ScenarioBlock, ListsAndRecordsAreAbsentWhenNullAndKeepTheirEntries) {
    // The braces decide the JSON type: a list made only of pairs that start with a string becomes
    // an object, anything else an array. ShowChoice therefore has one more level, giving an array
    // with one object in it.
    const GameScenarioBlock b = block({{"RainEffect", {"rain", "front", "many", "fast"}},
                                       {"SmokeEffect", nullptr},
                                       {"ShowChoice", {{{"text", "是"}, {"score", 3}, {"jumpLabel", "yes"}}}},
                                       {"SetModeDataNames", {{"ttDataName", "ep1.chat"}}},
                                       {"LPselect_jumpLabelsWait", Json::array()}});
    ASSERT_TRUE(b.RainEffect);
    EXPECT_EQ(b.RainEffect->size(), 4u);
    EXPECT_FALSE(b.SmokeEffect);
    ASSERT_TRUE(b.ShowChoice);
    EXPECT_EQ((*b.ShowChoice)[0].text, "是");
    EXPECT_EQ((*b.ShowChoice)[0].score, 3);
    EXPECT_EQ((*b.ShowChoice)[0].jumpLabel, "yes");
    ASSERT_TRUE(b.SetModeDataNames);
    EXPECT_EQ(b.SetModeDataNames->ttDataName, "ep1.chat");
    EXPECT_FALSE(b.SetModeDataNames->eviDataName);
    EXPECT_TRUE(b.LPselect_jumpLabelsWait) << "an empty list is present";
}

TEST(ScenarioBlock, TheBannerNumberIsNotReadFromTheFile) {
    // The key has the field's exact name and still leaves the 0, so a file cannot preset the
    // number.
    EXPECT_EQ(block({{"Note", "MEMO"}, {"NoteIndex", 7}}).NoteIndex, 0);
}

TEST(ScenarioBlock, IndexesIntoTheFilesListsStayInsideThem) {
    const GameScenarioBlock b = block({{"LPselect_jumpLabelsWait", {"first", "second"}}, {"FireEffect", {"fire"}}});
    EXPECT_EQ(b.LPselectLabelAt(0), "first");
    EXPECT_EQ(b.LPselectLabelAt(1), "second");
    // With two entries, index 2 is the first one past the end.
    EXPECT_EQ(b.LPselectLabelAt(2), std::nullopt);
    EXPECT_EQ(b.LPselectLabelAt(-1), std::nullopt);
    // Here the list itself is absent, not just too short.
    EXPECT_EQ(GameScenarioBlock().LPselectLabelAt(0), std::nullopt);
    // The result has four places whatever the list's length; one entry leaves three empty strings.
    EXPECT_EQ(GameScenarioBlock::ParticleTexts(*b.FireEffect), (std::array<std::string, 4>{"fire", "", "", ""}));

    const ChapterLoad chapter = ChapterFile::Decode(R"({"scenario": [{"BG": "a"}, {"BG": "b"}]})");
    ASSERT_TRUE(chapter.ok());
    EXPECT_EQ(chapter.value->Block(1)->BG, "b");
    EXPECT_EQ(chapter.value->Block(2), nullptr);
    EXPECT_EQ(chapter.value->Block(-1), nullptr);
    EXPECT_EQ(ScenarioData().Block(0), nullptr);
}

TEST(ScenarioData, TheLaterBlockOfALabelIsItsTargetAndBothLabelsOfABlockReachIt) {
    const ChapterLoad chapter = ChapterFile::Decode(R"({"scenario": [
        {"Label": "a"}, {}, {"Label": "a", "LPselect_Label": "b"}, {"LPselect_Label": "c"}, {"Label": ""}]})");
    ASSERT_TRUE(chapter.ok());
    // Blocks count from 0. Label "a" is in blocks 0 and 2, so 2 wins, and "b" shares block 2.
    // Block 1 has no label and adds nothing, while the empty label of block 4 is an entry like the
    // others.
    EXPECT_EQ(chapter.value->LabelTable(), (std::map<std::string, int>{{"", 4}, {"a", 2}, {"b", 2}, {"c", 3}}));
}

TEST(ModeDataNames, ABlocksNamesReplaceOnlyWhatTheyCarry) {
    ModeDataNames chapter;
    chapter.eviDataName = "ep1.evidence";
    chapter.ttDataName = "old.chat";
    ModeDataNames fromBlock;
    fromBlock.ttDataName = "new.chat";
    fromBlock.memoDataName = "memo_0101";
    // Covers the three situations: a name only the chapter has stays, one that both have is
    // replaced, and one only the block has is added.
    chapter.CopyPresentFrom(fromBlock);
    EXPECT_EQ(chapter.eviDataName, "ep1.evidence");
    EXPECT_EQ(chapter.ttDataName, "new.chat");
    EXPECT_EQ(chapter.memoDataName, "memo_0101");
    EXPECT_FALSE(chapter.ffDataName);
}

TEST(ModeDataNames, TheLoaderGetsTheNameWithEveryExtensionRemoved) {
    using Mode = ModeDataNames::Mode;
    struct Case {
        const char* name;
        Mode mode;
        std::string written;
        std::string loaded;
    };
    // Every occurrence goes, so "a.selectionb.selection" loses ".selection" twice and leaves "ab".
    // The culprit mode must remove its own longer extension; cutting only ".selection" would leave
    // "ep1_chara".
    const Case cases[] = {
        {"choice", Mode::Select, "ep1_q1.selection", "ep1_q1"},
        {"choice named twice", Mode::Select, "ep1.selection.selection", "ep1"},
        {"the extension in the middle too", Mode::Select, "a.selectionb.selection", "ab"},
        {"culprit", Mode::CharaSelect, "ep1.selection_chara", "ep1"},
        {"chat", Mode::TalkTime, "ep1.chat", "ep1"},
        {"timeline", Mode::FindFriend, "ep1.sns", "ep1"},
        {"evidence", Mode::Evidence, "ep1.evidence", "ep1"},
        {"room search as written", Mode::SearchRoom, "room_01.json", "room_01.json"},
        {"a name without its extension", Mode::TalkTime, "ep1", "ep1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDataNames names;
        ModeDataNames written;
        // Sets the field by hand for each mode, so a mode tied to the wrong field in Name() shows
        // up below. A new mode needs a case here.
        switch (c.mode) {
            case Mode::Select: written.selectDataName = c.written; break;
            case Mode::CharaSelect: written.selectCharaDataName = c.written; break;
            case Mode::TalkTime: written.ttDataName = c.written; break;
            case Mode::FindFriend: written.ffDataName = c.written; break;
            case Mode::Evidence: written.eviDataName = c.written; break;
            case Mode::SearchRoom: written.searchRoomName = c.written; break;
        }
        // Asked before the copy, while names is still empty.
        EXPECT_EQ(names.LoaderName(c.mode), std::nullopt) << "an absent name: the mode is not available";
        names.CopyPresentFrom(written);
        EXPECT_EQ(names.Name(c.mode), c.written);
        EXPECT_EQ(names.LoaderName(c.mode), c.loaded);
    }
}

TEST(ModeDataNames, GameModeNamesSelectTheirModes) {
    EXPECT_EQ(ModeDataNames::ModeByName("Select"), ModeDataNames::Mode::Select);
    EXPECT_EQ(ModeDataNames::ModeByName("CharaSelect"), ModeDataNames::Mode::CharaSelect);
    EXPECT_EQ(ModeDataNames::ModeByName("TalkTime"), ModeDataNames::Mode::TalkTime);
    EXPECT_EQ(ModeDataNames::ModeByName("FindFriend"), ModeDataNames::Mode::FindFriend);
    EXPECT_EQ(ModeDataNames::ModeByName("Evidence"), ModeDataNames::Mode::Evidence);
    EXPECT_EQ(ModeDataNames::ModeByName("SearchRoom"), ModeDataNames::Mode::SearchRoom);
    // The match is case-sensitive.
    EXPECT_EQ(ModeDataNames::ModeByName("select"), std::nullopt);
    EXPECT_EQ(ModeDataNames::ModeByName("ADV"), std::nullopt);
}
