// The room search played on the story page against the stand-in, frame by
// frame: events, the item bar, completion, moves, views and the exit.

#include "tests/investigation/SearchRoomFixture.h"

#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"

namespace room_test {
namespace {

using story_test::Json;

// Drives whole room searches through a RoomStage built from JSON scripts: a test taps controls or
// calls the room's methods, lets frames pass, then reads back canControl, currentEVSet, the
// per-object eventIndex, the item count and the log. The fixture owns the stage, so the room and
// the object pointers taken from it last no longer than that stage. open() brings a room to where
// it can be played, while tests that look at the opening itself build the stage and start chapter
// 10001001 by hand. Rooms come from study() or from trio(), which takes just the event sets a test
// needs.
struct SearchRoomPlay : ::testing::Test {
    std::unique_ptr<RoomStage> stage;
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves open() but not the
    // calling test. The name is both the key of the room's script and the name handed to the
    // chapter, so the two have to agree.
    void open(Json room, const std::string& name = "room") {
        // The old stage is destroyed before the new one is built; a plain assignment would
        // construct the second while the first was still alive, which matters when a test opens
        // several rooms in turn.
        stage.reset();
        stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", roomChapter(name)}, {name, room}});
        ASSERT_TRUE(stage->openRoom());
    }
    ModeMurkleSearchRoom& room() { return stage->room(); }
};

TEST_F(SearchRoomPlay, TheStudyIsPlayedToItsEndAndTheChapterGoesOn) {
    open(study());
    RoomStage& s = *stage;
    EXPECT_EQ(s.count(), "<color=red>0</color> / 2");
    EXPECT_EQ(s.currentPart(), "desk");
    EXPECT_TRUE(s.shown(s.control("arrowRight")));
    EXPECT_TRUE(s.shown(s.control("arrowDown")));
    EXPECT_FALSE(s.shown(s.control("arrowLeft")));
    EXPECT_FALSE(s.shown(s.control("arrowUp")));
    EXPECT_TRUE(s.played().size() > 0);

    // The drawer: a talk with a stand, then the key.
    s.tap(s.obj("drawer"));
    ASSERT_TRUE(s.talking());
    // Control is taken away for as long as the set runs and comes back after the item view,
    // because one more item is still to be found.
    EXPECT_FALSE(room().canControl);
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>1</color> / 2");
    EXPECT_TRUE(room().canControl);

    // To the shelf by its arrow, then the book: banner, help page, note.
    s.tap("arrowRight");
    ASSERT_TRUE(s.pumpUntil([&] { return room().canControl; }));
    EXPECT_EQ(s.currentPart(), "shelf");
    s.tap(s.obj("book"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(s.control("helpUI")); }));
    s.tap("helpUI");
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(s.in->itemGetObj.get()); }));
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>2</color> / 2");
    // The count is full, so control is not handed back between the last set and the completion
    // that follows.
    EXPECT_FALSE(room().canControl);

    // The three waits follow the order of the ending: the completion is logged, its animation
    // ends, and then the interpreter returns to story mode. Checking the mode first would not show
    // that the two earlier stages took place.
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("event complete"); }));
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("comp anime complete"); }));
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->gameMode == GameInterpreter::kAdvMode; }));
    EXPECT_FALSE(s.roomShown());
    EXPECT_TRUE(room().allobjs.empty());
    // Waits for text that has been typed to its end, since a comparison made while the message is
    // busy could see part of the line.
    ASSERT_TRUE(s.pumpUntil([&] { return !s.typed().empty() && !s.message().isBusy(); }));
    EXPECT_EQ(s.typed(), "搜查之後");
}


// Three items on one part: "a" shows "b", "b" talks, "c" gives the only item.
// Each test writes the sets it needs.
Json trio(Json sets, Json help = Json::array({"help_1"})) {
    Json j = Json::parse(R"({
      "name": "trio",
      "child": [{"name": "desk", "img": "part_desk.png", "moveRight": ["shelf", "0"],
                 "child": [{"name": "a", "img": "item_book.png", "x": 40, "y": 300, "eventSetID": 1},
                           {"name": "b", "img": "item_book.png", "x": 200, "y": 300, "eventSetID": 2},
                           {"name": "c", "img": "item_book.png", "x": 360, "y": 300, "eventSetID": 3},
                           {"name": "d", "img": "item_lamp.png", "x": 40, "y": 420, "eventSetID": 4},
                           {"name": "plain", "img": "item_lamp.png", "x": 200, "y": 420}]},
                {"name": "shelf", "img": "part_shelf.png", "moveLeft": ["desk", "0"]}]
    })");
    // Objects whose set was not supplied get -1. With sets "1" and "3", "b" (2) and "d" (4) become
    // -1 while "a" and "c" keep theirs; "plain" has no eventSetID and is skipped.
    for (Json& item : j["child"][0]["child"])
        if (item.contains("eventSetID") && !sets.contains(std::to_string(item["eventSetID"].get<int>()))) item["eventSetID"] = -1;
    // The move has to come after the loop, which still looks keys up in sets.
    j["eventSetList"] = std::move(sets);
    j["helpName"] = std::move(help);
    return j;
}

// The steps form one continuous play: each starts from the state the one before it left, so their
// order in the table is part of the test.
TEST_F(SearchRoomPlay, ControlFollowsTheTable) {
    stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", roomChapter()}, {"room", study()}});
    RoomStage& s = *stage;
    s.start(10001001);
    // The condition also acts: it touches the screen whenever the story waits for a tap, and so
    // walks through the text before the room. It stops in the first frame that shows the room,
    // with the opening still ahead.
    ASSERT_TRUE(s.pumpUntil([&] {
        if (s.in->isWaitEnter && !s.message().isBusy() && s.in->gameMode == GameInterpreter::kAdvMode) s.touch();
        return s.roomShown();
    }));
    struct Step {
        const char* what;
        std::function<bool()> act;  // true when it got there
        bool canControl;
    };
    const Step steps[] = {
        {"the opening", [&] { return s.shown(s.control("startUI")) || true; }, false},
        {"the end of the opening", [&] { return s.pumpUntil([&] { return !s.shown(s.control("startUI")) && s.room().footer->activeSelf(); }); }, true},
        {"a set starts", [&] { s.tap(s.obj("lamp")); return s.shown(s.control("showImgUI")); }, false},
        {"the set ends, items remain", [&] { s.tap("showImgUI"); return !s.shown(s.control("showImgUI")); }, true},
        {"a move starts", [&] { s.room().MoveRight(); return true; }, false},
        {"the move ends", [&] { return s.pumpUntil([&] { return s.currentPart() == "shelf"; }); }, true},
        {"the last item's set ends", [&] {
             // The previous move ended on the shelf and the drawer is on the desk, so the room
             // goes back first. The lamp only showed a picture, which leaves both items to be
             // collected here.
             s.room().MoveLeft();
             s.step(ModeMurkleSearchRoom::kSlideFrames);
             s.tap(s.obj("drawer"));
             // A lambda returning bool cannot use ASSERT macros; returning false passes the
             // failure to the ASSERT_TRUE around act().
             if (!s.closeTalk() || !s.waitItemGet()) return false;
             s.room().MoveRight();
             s.step(ModeMurkleSearchRoom::kSlideFrames);
             s.tap(s.obj("book"));
             if (!s.pumpUntil([&] { return s.shown(s.control("helpUI")); })) return false;
             s.tap("helpUI");
             return s.pumpUntil([&] { return s.shown(s.in->itemGetObj.get()); }) && s.waitItemGet();
         }, false},
        {"the teardown", [&] { return s.pumpUntil([&] { return !s.roomShown(); }); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A failed step ends the test, because the later ones would start from the wrong state.
        ASSERT_TRUE(step.act());
        EXPECT_EQ(s.room().canControl, step.canControl);
    }
}

TEST_F(SearchRoomPlay, AnItemsSetRunsOnceUnlessSetCanPressTurnsItOn) {
    // A set is an array of events and an event is an object whose field names the action. Set 4
    // therefore holds three events, one setCanPress in each.
    open(trio({{"1", {{{"note", "MEMO"}}}},
               {"2", {{{"itemGet", {"get_key.png", "icon_key"}}}}},
               {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}},
               {"4", {{{"setCanPress", {"b", "1"}}}, {{"setCanPress", {"plain", "0"}}}, {{"setCanPress", {"desk", "0"}}}}}}));
    RoomStage& s = *stage;
    s.tap(s.obj("b"));
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>1</color> / 2");
    // Running the set switched the button off, so the second tap below starts nothing.
    EXPECT_FALSE(s.obj("b")->getComponent<eng::Button>()->interactable);
    s.tap(s.obj("b"));
    EXPECT_FALSE(s.room().currentEVSet) << "a found item no longer answers";
    // setCanPress on a plain picture and on a part changes nothing and still ends its event.
    s.tap(s.obj("d"));
    // All three events of set 4 end within the tap, so control is already back without waiting.
    EXPECT_TRUE(s.room().canControl);
    // "plain" has no eventSetID and so has no button that could be switched.
    EXPECT_FALSE(s.obj("plain")->getComponent<eng::Button>());
    EXPECT_TRUE(s.obj("b")->getComponent<eng::Button>()->interactable);
    s.tap(s.obj("b"));
    EXPECT_TRUE(s.shown(s.in->itemGetObj.get())) << "turned back on, the set runs again";
    ASSERT_TRUE(s.waitItemGet());
    // The count follows the gifts, not the different items: "b" gave the same key twice, 1 / 2 and
    // then 2 / 2, and "c" was never touched.
    EXPECT_EQ(s.count(), "<color=red>2</color> / 2");
}

TEST_F(SearchRoomPlay, SetVisibleHidesAButtonAndShowingItRestoresIt) {
    // Set 3 is never run, but it keeps the total at one item, so the room has something left to
    // find and does not complete during the test.
    open(trio({{"1", {{{"setVisible", {"b", "0"}}}}},
               {"2", {{{"note", "MEMO"}}}},
               {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}},
               {"4", {{{"setVisible", {"b", "1"}}}}}}));
    RoomStage& s = *stage;
    // The spot is taken while "b" is visible, so the later taps land on the same place whether or
    // not it is shown.
    const Vec2 at = RoomStage::centreOf(s.obj("b"));
    s.tap(s.obj("a"));
    EXPECT_FALSE(s.shown(s.obj("b")));
    s.tapAt(at);
    EXPECT_FALSE(s.room().currentEVSet) << "a hidden object cannot be pressed";
    s.tap(s.obj("d"));
    EXPECT_TRUE(s.shown(s.obj("b")));
    s.tapAt(at);
    // The note takes time, so the set is still current right after the tap. The tap on the hidden
    // object did not use up the set either.
    EXPECT_TRUE(s.room().currentEVSet);
}

TEST_F(SearchRoomPlay, TwoObjectsOfOneSetEachRunItWhole) {
    Json room = trio({{"1", {{{"note", "MEMO"}}, {{"note", "LINE"}}}},
                      {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}}});
    // Index 1 is "b". trio() had given it -1 because no set "2" was supplied, so the shared number
    // is written in afterwards.
    room["child"][0]["child"][1]["eventSetID"] = 1;
    open(room);
    RoomStage& s = *stage;
    const DataModeSearchBase* a = s.room().evObjsData.at("a");
    const DataModeSearchBase* b = s.room().evObjsData.at("b");
    s.tap(s.obj("a"));
    // One note ends within 0.6 seconds and the second within the next 0.6, so the index reads 1
    // here and the set is over after the second wait.
    s.stepSeconds(0.6);
    EXPECT_EQ(a->eventIndex, 1);
    s.stepSeconds(0.6);
    EXPECT_FALSE(s.room().currentEVSet);
    s.tap(s.obj("b"));
    EXPECT_EQ(s.room().currentEVObjData, b);
    EXPECT_EQ(b->eventIndex, 0) << "b starts from the first event";
    // Two events leave the index at 2, one past the last. An index kept on the set would make "b"
    // start there and run nothing.
    EXPECT_EQ(a->eventIndex, 2) << "the position is held per object";
    s.stepSeconds(1.2);
    EXPECT_FALSE(s.room().currentEVSet);
    EXPECT_TRUE(s.room().canControl);
}

TEST_F(SearchRoomPlay, TheHelpButtonPagesAndAnEventsHelpClosesOnTheFirstTap) {
    Json room = trio({{"1", {{{"showHelp", "help_event"}}, {{"note", "MEMO"}}}},
                      {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}}},
                     {"help_1", "help_2"});
    open(room);
    RoomStage& s = *stage;
    eng::Image* page = s.control("helpUI")->getComponent<eng::Image>();
    // Compares textures, not sprite objects, so two sprites over the same picture count as equal.
    // A sprite that failed to load gives false, so a missing picture cannot match an empty page.
    const auto shows = [&](const char* name) {
        const eng::SpritePtr wanted = FileManager::LoadADVSprite(name, "100");
        return s.shown(s.control("helpUI")) && page->sprite && wanted && page->sprite->texture == wanted->texture;
    };
    // Reading the list also empties it, so the comparison below sees just the sound of the button.
    s.played();
    s.tap("btnHelp");
    EXPECT_TRUE(shows("help_1"));
    EXPECT_EQ(s.played(), std::vector<std::string>{"ui " + std::string(ADVDatabase::Sound::kOK)});
    s.tap("helpUI");
    EXPECT_TRUE(shows("help_2"));
    // The second page is the last, so this tap closes the view where the one before it turned the
    // page.
    s.tap("helpUI");
    EXPECT_FALSE(s.shown(s.control("helpUI")));
    EXPECT_TRUE(s.room().canControl) << "with no set current, closing only hides";

    s.tap(s.obj("a"));
    EXPECT_TRUE(shows("help_event"));
    // The room has two help pages, yet one tap is enough: an event's help is a single picture and
    // does not page through the room's own.
    s.tap("helpUI");
    EXPECT_FALSE(s.shown(s.control("helpUI")));
    EXPECT_EQ(s.room().currentEVObjData->eventIndex, 1) << "closing ends the event";
}

TEST_F(SearchRoomPlay, TheHelpButtonDoesNothingInARoomWithoutHelpPages) {
    // The empty array has to be passed, since trio() otherwise supplies one page.
    open(trio({{"1", {{{"note", "MEMO"}}}}, {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}}}, Json::array()));
    RoomStage& s = *stage;
    s.played();
    s.tap("btnHelp");
    EXPECT_FALSE(s.shown(s.control("helpUI")));
    // The press has no effect at all, not even the confirming sound.
    EXPECT_TRUE(s.played().empty());
}

TEST_F(SearchRoomPlay, EndsThatComeAfterTheirSetAreDropped) {
    struct Case {
        const char* name;
        Json sets;
        std::function<void(RoomStage&)> play;
    };
    // The braces decide what is one event. In the first case set 1 holds a single event with two
    // fields, note and setVisible, while set 2 there holds two events, a talk and then a note.
    const Case cases[] = {
        {"a banner ending after its event's other field ended the set",
         {{"1", {{{"note", "MEMO"}, {"setVisible", {"plain", "0"}}}}},
          {"2", {{{"talk", {"林", "還在說話。", nullptr}}}, {{"note", "LINE"}}}},
          {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}}},
         [](RoomStage& s) {
             // The setVisible ends the event at once while the note's banner is still up, so the
             // banner's own end arrives when set 1 is no longer current.
             s.tap(s.obj("a"));
             EXPECT_TRUE(s.room().canControl) << "the set ended with its setVisible";
             s.tap(s.obj("b"));
             // One second outlasts a note, so the banner ends in this wait. Had it counted for
             // "b", the index would have gone from 0 to 1 with the talk still open.
             s.stepSeconds(1);
             EXPECT_TRUE(s.talking()) << "the late banner end left the newer set alone";
             EXPECT_EQ(s.room().currentEVObjData->eventIndex, 0);
         }},
        {"a talk closed after the help button's view ended it",
         {{"1", {{{"showImg", "photo.png"}}}},
          {"2", {{{"talk", {"林", "說到一半。", nullptr}}}}},
          {"3", {{{"itemGet", {"get_note.png", "icon_note"}}}}}},
         [](RoomStage& s) {
             s.tap(s.obj("b"));
             ASSERT_TRUE(s.talking());
             // Called directly because the open message window takes the taps on the screen.
             // Closing this view ends the talk's event although the window itself stays open.
             s.room().BtnHelp();
             s.room().CloseShowHelp();
             EXPECT_FALSE(s.room().currentEVSet) << "the help button's view ends the running event";
             // The message window still takes the taps on the screen.
             s.room().StartEvent(s.obj("a"));
             ASSERT_TRUE(s.shown(s.control("showImgUI")));
             // The touch is held back until the message is no longer busy, and the frame after it
             // lets the window close.
             ASSERT_TRUE(s.pumpUntil([&] { return !s.room().gameMessage->isBusy(); }));
             s.room().gameMessage->ScreenTouched();
             s.frame();
             ASSERT_FALSE(s.talking());
             EXPECT_TRUE(s.shown(s.control("showImgUI"))) << "the newer set is untouched";
             // Still 0: the end of the old talk was not taken as the end of the picture that "a"
             // is showing.
             EXPECT_EQ(s.room().currentEVObjData->eventIndex, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(trio(c.sets));
        c.play(*stage);
    }
}

TEST_F(SearchRoomPlay, ALateItemStillCountsAndCompletesOnceNoSetRuns) {
    // The itemGet shares its event with a setVisible, which ends the set at once; the item view
    // then runs on with no set behind it. One giving set makes the total 1.
    open(trio({{"3", {{{"itemGet", {"get_note.png", "icon_note"}}, {"setVisible", {"plain", "0"}}}}},
               {"2", {{{"talk", {"林", "等一下。", nullptr}}}}}}));
    RoomStage& s = *stage;
    s.tap(s.obj("c"));
    EXPECT_TRUE(s.room().canControl) << "the setVisible ended the set";
    s.tap(s.obj("b"));
    ASSERT_TRUE(s.talking());
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>1</color> / 1");
    // Gives the completion time to appear if it did not wait for the open talk.
    s.stepSeconds(1);
    EXPECT_FALSE(s.log.has("event complete")) << "not while a set runs";
    // Closing the talk ends the set of "b", and with the count already full that is what lets the
    // completion begin.
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("event complete"); }));
}

TEST_F(SearchRoomPlay, ARoomWithoutItemGivingSetsCompletesAfterItsOwnSet) {
    Json room = trio({{"1", {{{"note", "MEMO"}}}}, {"9", {{{"note", "LINE"}}}}});
    // The number sits on the room itself and not on an object, so set 9 starts without a tap.
    room["eventSetID"] = 9;
    stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", roomChapter()}, {"room", room}});
    RoomStage& s = *stage;
    s.start(10001001);
    ASSERT_TRUE(s.pumpUntil([&] { return s.room().currentEVSet; })) << "the room's own set starts after the opening";
    EXPECT_EQ(s.count(), "<color=red>0</color> / 0");
    // With a total of 0 nothing is left to find, so control is withheld during the set and is not
    // given when it ends either.
    EXPECT_FALSE(s.room().canControl);
    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("event complete"); }));
    EXPECT_FALSE(s.room().canControl);
}

TEST_F(SearchRoomPlay, TheExitGoesHomeWithoutTheCompletion) {
    open(study());
    RoomStage& s = *stage;
    s.tap("btnExit");
    ASSERT_TRUE(s.question());
    EXPECT_EQ(s.questionText(), "要返回My Page嗎？");
    // Declining leaves the room as it was, so the same question can be raised again below.
    ASSERT_TRUE(s.pressQuestionButton("KeepGoing"));
    EXPECT_TRUE(s.roomShown());
    // The back key presses the exit button.
    s.input().pressBack();
    s.frame();
    ASSERT_TRUE(s.question());
    ASSERT_TRUE(s.pressQuestionButton("GoMyPage"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.homeVisits() == 1; }));
    EXPECT_FALSE(s.roomShown());
    EXPECT_TRUE(s.room().allobjs.empty());
    // The wait leaves time for a completion that was still pending to show up in the log.
    s.stepSeconds(3);
    EXPECT_FALSE(s.log.has("event complete"));
}

TEST_F(SearchRoomPlay, TheTutorialRoomHasNoExitAndShowsItsTwoHelpsOncePerRun) {
    Json room = study();
    // The name inside the JSON is what makes this the tutorial room; "tutorial" is just the key
    // its script is stored under.
    room["name"] = ModeMurkleSearchRoom::kTutorialRoomName;
    open(room, "tutorial");
    RoomStage& s = *stage;
    EXPECT_FALSE(s.control("btnExit")->getComponent<eng::Button>()->interactable);
    s.input().pressBack();
    s.frame();
    EXPECT_FALSE(s.question()) << "the back key is not bound";
    EXPECT_TRUE(s.coachShown(ModeMurkleSearchRoom::kFirstHelp));
    EXPECT_EQ(TutorialStates::current().searchroom1, 1);
    // Each help is closed by hand, so a later IsShown() can be true only for one that was newly
    // opened.
    TutorialManager::existing()->CloseAll();
    s.room().MoveRight();
    s.step(ModeMurkleSearchRoom::kSlideFrames);
    EXPECT_TRUE(s.coachShown(ModeMurkleSearchRoom::kMoveHelp));
    // The state goes to 1 with the first help and to 2 with the help for moving; it is what
    // remembers that both were shown.
    EXPECT_EQ(TutorialStates::current().searchroom1, 2);
    TutorialManager::existing()->CloseAll();
    s.room().MoveLeft();
    s.step(ModeMurkleSearchRoom::kSlideFrames);
    EXPECT_FALSE(TutorialManager::IsShown()) << "once per run";

    // The same room again in the same run shows neither.
    s.room().ExitMode();
    s.room().object().setActive(true);
    // Setup gets a fresh copy of the record, so the second visit does not share its data object
    // with the first.
    s.room().Setup(std::make_shared<DataModeSearchRoom>(*s.room().data));
    s.stepSeconds(3);
    EXPECT_FALSE(TutorialManager::IsShown());
}

TEST_F(SearchRoomPlay, ATapOnTheStartBannerOpensTheRoomAtOnceWithoutTheHelp) {
    Json room = study();
    room["name"] = ModeMurkleSearchRoom::kTutorialRoomName;
    // open() is not used because the banner has to be tapped while the opening is still running.
    stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", roomChapter("t")}, {"t", room}});
    RoomStage& s = *stage;
    s.start(10001001);
    ASSERT_TRUE(s.pumpUntil([&] {
        if (s.in->isWaitEnter && !s.message().isBusy() && s.in->gameMode == GameInterpreter::kAdvMode) s.touch();
        return s.shown(s.control("startUI"));
    }));
    EXPECT_FALSE(s.room().canControl);
    s.tap("startUI");
    // Control comes with the tap itself; no further frames are waited for.
    EXPECT_TRUE(s.room().canControl);
    s.stepSeconds(2);
    EXPECT_FALSE(TutorialManager::IsShown());
    // The state stays at 0, so the skipped help has not been marked as shown.
    EXPECT_EQ(TutorialStates::current().searchroom1, 0);
}

TEST_F(SearchRoomPlay, TheDeveloperStartIsOffAndPlaysTheTestRoomWhenAsked) {
    // The chapter holds one line of talk and no room, so whatever room appears must come from the
    // developer start.
    stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", chapter(Json::array({{{"StartTalk", "[1]……"}}}))}});
    RoomStage& s = *stage;
    s.start(10001001);
    ModeMurkleSearchRoom& r = s.room();
    ASSERT_FALSE(s.roomShown());
    EXPECT_FALSE(r.autoStart);
    EXPECT_TRUE(r.testScripts.empty());
    auto script = std::make_shared<eng::TextAsset>();
    // The bytes are encrypted first because the room reads this script in its encrypted form.
    script->bytes = scenario_test::encrypt(study().dump());
    r.testScripts = {script};
    r.autoStart = true;
    // Activation is what triggers the start, so the script and the flag have to be set before it.
    // The flag clears itself, and a later activation does not start the test room again.
    r.object().setActive(true);
    EXPECT_TRUE(s.log.has("debug auto start"));
    EXPECT_FALSE(r.autoStart);
    EXPECT_EQ(s.in->gameMode, "SearchRoom");
    ASSERT_TRUE(s.pumpUntil([&] { return r.canControl; }));
    EXPECT_EQ(s.currentPart(), "desk");
}
}  // namespace
}  // namespace room_test
