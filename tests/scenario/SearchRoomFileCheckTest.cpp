// The rules a room-search file must keep to be played, each broken once.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "scenario/ChapterFile.h"
#include "scenario/modes/SearchRoomFileCheck.h"
#include "tests/scenario/StoryPageFixture.h"

using Json = nlohmann::json;

namespace {

// Two parts joined both ways, an item with a talk-then-item set, a plain
// picture and a room set that shows and enables objects.
Json goodRoom() {
    // Parsed anew on each call, so a test can change its copy freely. The cases reach into it by
    // position, as in the second event of set "9", so reordering entries would make them break a
    // different rule. Set 9 belongs to the room and set 1 to the drawer, the only item with a set.
    // Move types and flags are numbers written as strings.
    return Json::parse(R"({
      "name": "study", "roomName": "書房", "eventSetID": 9, "helpName": ["help_1"],
      "child": [
        {"name": "desk_side", "img": "part_a.png", "moveRight": ["shelf_side", "0"],
         "child": [{"name": "drawer", "img": "drawer.png", "eventSetID": 1},
                   {"name": "lamp", "img": "lamp.png"}]},
        {"name": "shelf_side", "img": "part_b.png", "moveLeft": ["desk_side", "-1"], "moveUp": ["desk_side", "2"]}
      ],
      "eventSetList": {
        "1": [{"talk": ["林", "抽屜裡有東西。", null]}, {"itemGet": ["key.png", "key_icon.png"]}],
        "9": [{"note": "MEMO"}, {"setVisible": ["lamp", "0"], "setCanPress": ["drawer", "1"]},
              {"moveTo": ["shelf_side", "1"]}, {"showImg": "photo.png"}, {"showHelp": "help_2"}]
      }
    })");
}

// Returns the reason a room is refused, or an empty string for a playable one. Decoding has to
// succeed even for a broken room, so that the reason comes from WhyUnusable and not from the JSON
// reader.
std::string why(const Json& file) {
    DataModeSearchRoom room;
    const eng::Status decoded = eng::json::decode(file, room);
    EXPECT_TRUE(decoded) << decoded.error();
    return WhyUnusable(room);
}

}  // namespace

// The cases below each change this room, so they prove something only while the unchanged room
// passes.
TEST(SearchRoomFileCheck, APlayableRoomPasses) { EXPECT_EQ(why(goodRoom()), ""); }

TEST(SearchRoomFileCheck, EachBrokenRuleMakesTheRoomUnplayable) {
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* reason;  // a part of the reason given
    };
    // Returns a reference into the file, so assigning to the result edits it. A mistyped key would
    // not be reported, because operator[] on a non-const object adds what is missing. The lambdas
    // that use this helper capture it by reference, which works because it lives as long as the
    // case table.
    auto set = [](Json& j, const char* key, size_t i) -> Json& { return j["eventSetList"][key][i]; };
    // Each case breaks one rule and leaves the rest of the room intact, so the reason found
    // belongs to that rule. Some differ only in who may be named: "drawer" is a known object but
    // no part, so moveTo refuses it, while "sofa" is no object at all. Others sit just past a
    // limit, such as a talk with two entries where three are needed.
    const Case cases[] = {
        {"an item named like a part", [](Json& j) { j["child"][0]["child"][1]["name"] = "shelf_side"; },
         "\"shelf_side\" is used twice"},
        {"an item named like the room", [](Json& j) { j["child"][1]["child"] = {{{"name", "study"}}}; },
         "\"study\" is used twice"},
        {"two unnamed items", [](Json& j) { j["child"][1]["child"] = {{{"img", "a"}}, {{"img", "b"}}}; },
         "the unnamed object is used twice"},
        {"a set id naming no set", [](Json& j) { j["child"][0]["child"][1]["eventSetID"] = 4; },
         "\"lamp\" has the event set 4"},
        {"the room's set missing", [](Json& j) { j["eventSetList"].erase("9"); }, "\"study\" has the event set 9"},
        {"an event without a field", [&](Json& j) { set(j, "9", 0) = Json::object(); }, "never end"},
        {"an event with only an unknown field", [&](Json& j) { set(j, "9", 0) = {{"tlak", {"a", "b", nullptr}}}; },
         "never end"},
        {"a talk of two entries", [&](Json& j) { set(j, "1", 0)["talk"] = {"林", "……"}; }, "\"talk\" holds 2"},
        {"a moveTo of one entry", [&](Json& j) { set(j, "9", 2)["moveTo"] = {"shelf_side"}; }, "\"moveTo\" holds 1"},
        {"a moveTo type that is not a number", [&](Json& j) { set(j, "9", 2)["moveTo"][1] = "fast"; },
         "\"fast\" is not a whole number"},
        {"a moveTo to an item", [&](Json& j) { set(j, "9", 2)["moveTo"][0] = "drawer"; }, "\"drawer\", which is no part"},
        {"a moveTo type of 3", [&](Json& j) { set(j, "9", 2)["moveTo"][1] = "3"; }, "move type 3"},
        {"a setVisible without its number", [&](Json& j) { set(j, "9", 1)["setVisible"] = {"lamp"}; },
         "\"setVisible\" holds 1"},
        {"a setVisible with a fraction", [&](Json& j) { set(j, "9", 1)["setVisible"][1] = "1.5"; },
         "\"1.5\" is not a whole number"},
        {"a setVisible of no object", [&](Json& j) { set(j, "9", 1)["setVisible"][0] = "sofa"; },
         "\"sofa\", which is no object"},
        {"a setCanPress of no object", [&](Json& j) { set(j, "9", 1)["setCanPress"][0] = "sofa"; },
         "\"setCanPress\" names \"sofa\""},
        {"a setCanPress with text", [&](Json& j) { set(j, "9", 1)["setCanPress"][1] = "on"; }, "\"on\" is not"},
        {"an itemGet of one entry", [&](Json& j) { set(j, "1", 1)["itemGet"] = {"key.png"}; }, "\"itemGet\" holds 1"},
        {"two items in one set", [&](Json& j) { j["eventSetList"]["1"].push_back({{"itemGet", {"a", "b"}}}); },
         "gives two items"},
        {"a note without banner text", [&](Json& j) { set(j, "9", 0)["note"] = "PHOTO"; }, "\"PHOTO\" has no banner"},
        {"a way of one entry", [](Json& j) { j["child"][0]["moveRight"] = {"shelf_side"}; }, "\"moveRight\" holds 1"},
        {"a way to no part", [](Json& j) { j["child"][1]["moveLeft"][0] = "hall"; }, "\"hall\", which is no part"},
        {"a way type of 5", [](Json& j) { j["child"][1]["moveUp"][1] = "5"; }, "move type 5"},
        {"a way type of -2", [](Json& j) { j["child"][1]["moveUp"][1] = "-2"; }, "move type -2"},
        {"no item with a set", [](Json& j) { j["child"][0]["child"][0].erase("eventSetID"); }, "no item has an event set"},
        {"only the room and a part with sets", [](Json& j) {
             // A set id of -1 counts as having none, so the drawer no longer offers anything to
             // press.
             j["child"][0]["child"][0]["eventSetID"] = -1;
             // Set 1 stays in use, now through a part. The room is refused all the same, because
             // sets on the room or on a part do not count as an item's.
             j["child"][1]["eventSetID"] = 1;
         }, "no item has an event set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one change from reaching the next.
        Json file = goodRoom();
        c.breakIt(file);
        // Only a fragment of the reason is compared, so the wording around it may change. The
        // whole reason is printed on failure.
        EXPECT_NE(why(file).find(c.reason), std::string::npos) << why(file);
    }
}

// Guards the other side of the rules: each of these changes looks unusual but must not make a room
// unplayable.
TEST(SearchRoomFileCheck, WhatTheRulesLeaveAlone) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    // Some of these mark where a rule ends. One unnamed object is accepted, while two are refused
    // above as a repeated name. The limit on items counts within one set, so set 7 may give an
    // item although set 1 gives one too.
    const Case cases[] = {
        {"a longer talk and way", [](Json& j) {
             // A fourth talk entry and a third entry in a way are accepted: the required lengths
             // are minimums.
             j["eventSetList"]["1"][0]["talk"].push_back("extra");
             j["child"][0]["moveRight"].push_back("extra");
         }},
        {"a set that no object uses, giving an item", [](Json& j) { j["eventSetList"]["7"] = {{{"itemGet", {"a", "b"}}}}; }},
        {"an unnamed room", [](Json& j) { j.erase("name"); }},
        {"a talk with no speaker", [](Json& j) { j["eventSetList"]["1"][0]["talk"][0] = nullptr; }},
        {"an event of several fields", [](Json& j) { j["eventSetList"]["1"][0]["note"] = "LINE"; }},
        {"setCanPress on a part and on the room", [](Json& j) {
             // Unlike moveTo, setCanPress may name any object of the room, including a part or the
             // room itself.
             j["eventSetList"]["9"].push_back({{"setCanPress", {"desk_side", "0"}}});
             j["eventSetList"]["9"].push_back({{"setCanPress", {"study", "1"}}});
         }},
        {"no help pages", [](Json& j) { j["helpName"] = Json::array(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json file = goodRoom();
        c.change(file);
        EXPECT_EQ(why(file), "");
    }
}

TEST(SearchRoomFileCheck, TheChapterStopsAtARoomItCannotPlayAndGoesHome) {
    Json broken = goodRoom();
    // Changes the way's type from 0 to 4, which still decodes as a string and is refused only by
    // the room rules.
    broken["child"][0]["moveRight"][1] = "4";
    // The first block names the room file and switches to the room search in one go. The second
    // would end the chapter normally, so a room that was silently skipped would not bring up the
    // dialog expected below.
    story_test::StoryStage s({{"10001001", story_test::chapter(Json::array(
                                               {{{"SetModeDataNames", {{"searchRoomName", "room02"}}}, {"GameMode", "SearchRoom"}},
                                                {{"EndEvent", 1}}}))},
                              {"room02", broken}});
    s.start(10001001);
    // Waits for the dialog for at most 60 rounds of 10 steps, 600 in all, and stops as soon as it
    // is up. If it does not come, the loop still ends and the text check fails.
    for (int i = 0; i < 60 && !s.brokenDialog(); ++i) s.step(10);
    EXPECT_EQ(s.dialogText(), ChapterFile::kBrokenChapterText);
    // The entry is looked up by the room's roomName, not by its file name.
    EXPECT_EQ(s.modes.count("SearchRoom.Setup 書房"), 0) << "the room never opens";
    EXPECT_TRUE(s.log.contains("move type 4")) << "the reason is logged";
    // Must succeed before going on, since the way home is taken only after the dialog is
    // confirmed.
    ASSERT_TRUE(s.pressDialogOK());
    // Exactly one visit: the broken chapter must not send the player home twice.
    EXPECT_EQ(s.homeVisits(), 1);
}
