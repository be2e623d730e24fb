// One sample chapter that passes every one of the 38 command places, played
// frame by frame with scripted touches.

#include <gtest/gtest.h>

#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

constexpr int kChapter = 10000902;

// The place of a command in the order, counted from 0 as cmdIndex counts.
int placeOf(std::string_view command) {
    const auto& order = GameInterpreter::cmdOrder();
    return int(std::find(order.begin(), order.end(), command) - order.begin());
}

Json sampleChapter() {
    const Json rain = {"ef_001.png", "FRONT", "LITTLE", "SLOW"};
    return chapter(Json::array({
        // 0: everything up to the text, a fade in, the text and what follows it.
        {{"Label", "start"},
         {"SetModeDataNames",
          {{"ttDataName", "chat01.chat"}, {"eviDataName", "evi01.evidence"}, {"selectDataName", "sel01.selection"}}},
         {"BG", "bg_room"},
         {"Acc1", "acc_low.png"},
         {"BGM", "bgm03.mp3"},
         {"BGMFadeOut", "x"},
         {"BGMFadeIn", "x"},
         {"Trailer", "x"},
         {"ChangeImg", {"x"}},
         {"ScreenFlash", "x"},
         {"ScreenEffect", "x"},
         {"BGAnime", "x"},
         {"RainEffect", rain},
         {"ScreenFadeIn", "FADE_IN"},
         {"Stand", "a.png"},
         {"SE", "se_door.mp3"},
         {"Voice", "v001.mp3"},
         {"Acc2", "moya.png"},
         {"StartTalk", "[1]早安"},
         {"TalkAnime", "LRshake"},
         {"DeviceShake", 1},
         {"Note", "EVIDENCE"}},
        // 1: the other four particle layers, two stands, an item after the
        // text, a fade out and a planned label.
        {{"RainEffect", rain},
         {"DropEffect", {"drop", "BACK", "MUCH", "FAST"}},
         {"SmokeEffect", {"smoke", "", "", ""}},
         {"FireEffect", {"fire", "FRONT", "NORMAL", "MIDDLE"}},
         {"SparkEffect", {"spark", "BACK", "LITTLE", "SLOW"}},
         {"Stand", "a.png"},
         {"Stand2", "b.png"},
         {"StartTalk", "[2]這是什麼？"},
         {"Item", "item_key.png"},
         {"ScreenFadeOut", "FADE_OUT"},
         {"JumpLabelWait", "after"}},
        // 2: passed over by the planned label.
        {{"StartTalk", "[1]跳過"}},
        // 3: narration over a film.
        {{"Label", "after"}, {"Movie", "op.mp4"}, {"MsgMode", 1}, {"StartTalk", "[31][NEXT]"}},
        // 4: the investigation-start splash.
        {{"OpenMurkleStart", "murkle_start"}, {"StartTalk", "[1]調查開始"}},
        // 5: the chat after a text.
        {{"StartTalk", "[1]看看訊息"}, {"GameMode", "TalkTime"}},
        // 6: an in-story choice.
        {{"ShowChoice",
          {{{"text", "相信他"}, {"score", 1}, {"jumpLabel", "ansA"}},
           {{"text", "懷疑他"}, {"score", 2}, {"jumpLabel", "ansB"}}}}},
        // 7, 8: the two answers.
        {{"Label", "ansA"}, {"StartTalk", "[1]好"}, {"JumpLabel", "merge"}},
        {{"Label", "ansB"}, {"StartTalk", "[2]果然"}, {"IgnoreWaitEnter", 1}},
        // 9: the labels by the answer chosen.
        {{"Label", "merge"}, {"StartTalk", "[3]分歧"}, {"LPselect_jumpLabelsWait", {"endA", "endB"}}},
        // 10, 11: two endings; the second one's text is never shown.
        {{"Label", "endA"}, {"EndEvent", 2}},
        {{"Label", "endB"}, {"LPselect_Label", "last"}, {"StartTalk", "[1]不會出現"}, {"EndEvent", 3}},
    }));
}

}  // namespace

TEST(GameInterpreterWalk, PlaysEveryCommandOfASampleChapterFrameByFrame) {
    StoryStage s({{std::to_string(kChapter), sampleChapter()}});
    s.engine().service<eng::Prefs>().setInt(ADVManager::nameSwitchShake, 1);
    s.video().script().queue("prepare", eng::device::Reply::answer(1));
    s.video().setPlayLength("video_1/op.mp4", 1.0);
    GameInterpreter& in = *s.in;
    GameEvent& ev = *s.ev;

    // The chapter starts; its first block runs in the next frame.
    s.page->Show(kChapter, "");
    EXPECT_TRUE(s.shown(&s.page->object()));
    EXPECT_TRUE(in.isRunning);
    EXPECT_EQ(in.scenarioBlockIndex, 0);
    EXPECT_EQ(in.cmdIndex, 0);
    EXPECT_EQ(ev.seriesID, 100);
    EXPECT_EQ(ev.stand.size(), 2u) << "every stand of the file is preloaded";
    EXPECT_EQ(ev.acc1.size(), 1u);
    EXPECT_EQ(ev.acc2.size(), 1u);
    ASSERT_EQ(ev.notes.size(), 1u);
    EXPECT_FALSE(s.shown(ev.notes[0].get()));
    EXPECT_EQ(in.labeledScenarios.at("last"), 11);
    EXPECT_EQ(PageManager::nowPage(), PageManager::NowPage::AdventureGame);
    EXPECT_EQ(s.flags, std::vector<std::string>{"pevo_tutorial"});
    EXPECT_EQ(s.sdkEvents, std::vector<std::string>{"pevo_tutorial"});

    // Block 0, first frame: places 1 to 19, then the fade in stops the walk.
    s.step();
    EXPECT_EQ(in.scenarioBlockIndex, 0);
    EXPECT_EQ(in.cmdIndex, placeOf("ScreenFadeIn") + 1);
    EXPECT_FLOAT_EQ(in.wait, 2.f);
    EXPECT_TRUE(s.screen().isFading());
    EXPECT_EQ(in.modeDataNames.ttDataName, "chat01.chat");
    EXPECT_EQ(s.modes.calls, std::vector<std::string>{"Select.SetupStand 誰在說謊"});
    EXPECT_TRUE(in.footerController->btns[footer_Game_controller::kEvidence]->interactable);
    EXPECT_EQ(ev.BGobj->color, eng::Color::white()) << "the background is shown";
    EXPECT_TRUE(s.shown(ev.acc1.at("acc_low.png").get()));
    EXPECT_EQ(s.played(), std::vector<std::string>{"music bgm03"});
    ParticleBase& rainLayer = *in.rainObj.get();
    EXPECT_TRUE(s.shown(&rainLayer.object()));
    EXPECT_EQ(rainLayer.sortingGroup->sortingOrder, 151);
    EXPECT_FLOAT_EQ(rainLayer.particleSystem->rate(), 10.f);
    EXPECT_FALSE(s.message().isBusy()) << "the text comes after the fade";

    // A touch during the fade's wait is dropped.
    s.touch();
    s.stepSeconds(1.9);
    EXPECT_EQ(in.cmdIndex, placeOf("ScreenFadeIn") + 1);
    EXPECT_FALSE(in.screenTouchFlag);
    // The wait is over: the stand, the sound, the voice, the upper overlay and the text.
    ASSERT_TRUE(s.h.stepUntil([&] { return in.cmdIndex == placeOf("StartTalk") + 1; }, 10));
    EXPECT_EQ(ev.inStageStand.size(), 1u);
    EXPECT_FLOAT_EQ(ev.stand.at("a.png")->localPosition().x, 0.f);
    EXPECT_FLOAT_EQ(ev.stand.at("a.png")->localPosition().y, 0.f);
    EXPECT_EQ(s.played(), (std::vector<std::string>{"ui se_door", "sound v001"}));
    EXPECT_TRUE(s.shown(ev.acc2.at("moya.png").get()));
    EXPECT_TRUE(s.message().isBusy());
    EXPECT_EQ(s.backlog().nowNums, std::vector<int>{0});
    EXPECT_EQ(s.backlog().nowLogs.at(0), "水野早安\n");

    // A touch while the text types goes to the message window.
    s.touchAndStep();
    EXPECT_FALSE(s.message().isBusy());
    EXPECT_EQ(in.cmdIndex, placeOf("StartTalk") + 1);
    EXPECT_FALSE(in.isWaitEnter);
    // The next frame passes the rest of the block and ends it.
    s.step();
    eng::Text* msg = s.message().windowMsg.get();
    EXPECT_EQ(msg->object().getComponent<eng::FrameAnimation>()->currentClip(), "msgLRShake");
    EXPECT_EQ(s.vibration().script().callsTo("vibrate").size(), 1u);
    EXPECT_TRUE(s.shown(ev.notes[0].get()));
    EXPECT_EQ(in.cmdIndex, 0);
    EXPECT_TRUE(in.isWaitEnter);
    EXPECT_FLOAT_EQ(in.absoluteWait, 0.25f) << "moya.png keeps the short wait";
    s.touch();
    s.stepSeconds(0.3);
    EXPECT_EQ(in.scenarioBlockIndex, 0) << "the touch during the wait was dropped";

    // Block 1: the touch leaves block 0, and block 1 starts in the same frame.
    s.touchAndStep();
    EXPECT_EQ(in.scenarioBlockIndex, 1);
    EXPECT_EQ(in.cmdIndex, placeOf("StartTalk") + 1);
    EXPECT_TRUE(s.shown(&rainLayer.object())) << "named again, the rain goes on";
    for (ParticleBase* layer : {static_cast<ParticleBase*>(in.dropObj.get()), in.smokeObj.get(), in.fireObj.get(),
                                in.sparkObj.get()})
        EXPECT_TRUE(s.shown(&layer->object())) << layer->objectName();
    EXPECT_EQ(in.smokeObj->sortingGroup->sortingOrder, 120) << "empty tags give the middle values";
    EXPECT_FLOAT_EQ(in.smokeObj->particleSystem->rate(), 40.f);
    EXPECT_FALSE(s.shown(ev.acc1.at("acc_low.png").get())) << "the block change hid the overlays";
    EXPECT_EQ(ev.BGobj->color, eng::Color::black());
    EXPECT_FLOAT_EQ(ev.stand.at("a.png")->localPosition().x, -180.f);
    EXPECT_FLOAT_EQ(ev.stand.at("b.png")->localPosition().x, 180.f);
    EXPECT_TRUE(s.playing(eng::AudioChannel::Sound).empty()) << "the block change stopped the voice";
    EXPECT_FALSE(s.playing(eng::AudioChannel::Music).empty()) << "music carries over";

    // The item waits for the text.
    EXPECT_FALSE(in.isWaitItemGet);
    ASSERT_TRUE(s.typeOut());
    s.step();
    EXPECT_TRUE(in.isWaitItemGet);
    EXPECT_EQ(in.cmdIndex, placeOf("Item") + 1);
    EXPECT_TRUE(s.shown(in.itemGetObj.get()));
    ASSERT_TRUE(s.h.stepUntil([&] { return !in.isWaitItemGet; }, 200));
    EXPECT_FALSE(s.shown(in.itemGetObj.get()));
    // The frame after the item: the fade out stops the walk for 2 s.
    s.step();
    EXPECT_EQ(in.cmdIndex, placeOf("ScreenFadeOut") + 1);
    EXPECT_FLOAT_EQ(in.wait, 2.f);
    EXPECT_TRUE(in.ignoreWaitEnter);
    s.stepSeconds(2.05);
    EXPECT_EQ(in.labelPlan, "after");
    EXPECT_TRUE(in.isWaitEnter);
    // No touch: the block ends by itself and the planned label follows block 1.
    s.stepSeconds(0.3);
    EXPECT_EQ(in.scenarioBlockIndex, 3);
    EXPECT_FALSE(in.labelPlan);
    EXPECT_FALSE(s.shown(&rainLayer.object())) << "a block that does not name the rain ends it";

    // Block 3: the film pauses the block; its narration makes no backlog entry.
    EXPECT_TRUE(in.pauseFlag);
    EXPECT_EQ(AudioManager::BGM_Name(), "") << "the film stops the music";
    EXPECT_EQ(s.backlog().nowNums, (std::vector<int>{0, 1}));
    const auto prepared = s.video().script().callsTo("prepare");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].args, std::vector<std::string>{"video_1/op.mp4"});
    s.stepSeconds(0.8);
    EXPECT_EQ(in.scenarioBlockIndex, 3) << "paused while the film plays";
    EXPECT_TRUE(s.video().isPlaying());
    EXPECT_FALSE(in.isWaitEnter);
    // The film has run its second: the block ends after its wait, without a touch.
    ASSERT_TRUE(s.h.stepUntil([&] { return in.scenarioBlockIndex == 4; }, 60));
    EXPECT_FALSE(s.video().isPlaying());

    // Block 4: the splash pauses the block until it closes.
    EXPECT_EQ(s.modes.calls.back(), "Splash.Open murkle_start");
    ASSERT_TRUE(s.typeOut());
    s.step(2);
    EXPECT_TRUE(in.pauseFlag);
    EXPECT_FALSE(in.isWaitEnter);
    s.touch();
    s.step(30);
    EXPECT_EQ(in.scenarioBlockIndex, 4);
    in.murkleStartObj->Close();
    s.step();
    EXPECT_TRUE(in.isWaitEnter);
    s.stepSeconds(0.3);
    s.touchAndStep();
    EXPECT_EQ(in.scenarioBlockIndex, 5);

    // Block 5: the chat starts in the first frame after the text, without a touch.
    ASSERT_TRUE(s.typeOut());
    s.step();
    EXPECT_EQ(in.gameMode, "TalkTime");
    EXPECT_EQ(s.modes.calls.back(), "TalkTime.Setup chat01 play");
    EXPECT_FALSE(s.shown(s.message().windowMsgBox ? &s.message().windowMsgBox->object() : nullptr))
        << "the hand-over closed the message";
    EXPECT_TRUE(s.backlog().nowNums.empty()) << "a mode empties the backlog";
    const int chatUpdates = static_cast<FakeChat*>(in.ttMode.get())->updates;
    s.step(5);
    EXPECT_GE(static_cast<FakeChat*>(in.ttMode.get())->updates, chatUpdates + 5) << "the chat is stepped every frame";
    EXPECT_EQ(in.scenarioBlockIndex, 5);
    // The chat's end: its exit, then the hand-back.
    in.ttMode->object().setActive(false);
    in.CloseTalkTime();
    in.EndTalkTimeMode();
    EXPECT_EQ(in.gameMode, "ADV");
    EXPECT_EQ(in.scenarioBlockIndex, 6) << "the story goes on with the next block";

    // Block 6: the choice.
    s.step();
    EXPECT_EQ(in.gameMode, "ADVChoice");
    EXPECT_TRUE(in.pauseFlag);
    ADVChoiceManager* list = ADVChoiceManager::existing();
    ASSERT_TRUE(list);
    s.stepSeconds(1.3);
    ASSERT_EQ(list->choicesList.size(), 2u);
    eng::Button* second = list->choicesList[1]->button.get();
    ASSERT_TRUE(second->click());
    ASSERT_EQ(s.checkPoints.size(), 1u);
    EXPECT_EQ(s.checkPoints[0].chapterID, kChapter);
    EXPECT_EQ(s.checkPoints[0].label, "ansB");
    EXPECT_EQ(s.checkPoints[0].penaltyScore, 2);
    s.checkPoints[0].reply();  // the server answers at once; the jump waits a second
    s.stepSeconds(0.5);
    EXPECT_EQ(in.scenarioBlockIndex, 6);
    s.stepSeconds(0.6);
    EXPECT_EQ(in.gameMode, "ADV");
    EXPECT_EQ(in.endNumber, 1);

    // Block 8: its text, then without a touch the next block.
    s.step();
    EXPECT_EQ(in.scenarioBlockIndex, 8);
    ASSERT_TRUE(s.typeOut());
    s.step();
    EXPECT_TRUE(in.ignoreWaitEnter);
    s.stepSeconds(0.3);
    EXPECT_EQ(in.scenarioBlockIndex, 9);

    // Block 9: the label for the answer of index 1 is the second.
    ASSERT_TRUE(s.typeOut());
    s.step();
    EXPECT_EQ(in.labelPlan, "endB");
    s.stepSeconds(0.3);
    EXPECT_TRUE(s.chapterEnds.empty());
    s.touchAndStep();
    // Block 11: the chapter ends at once with its number; its text never shows.
    EXPECT_FALSE(in.isRunning);
    EXPECT_EQ(s.chapterEnds, (std::vector<std::pair<int, int>>{{kChapter, 3}}));
    EXPECT_EQ(s.typed(), "");
    EXPECT_TRUE(ev.stand.empty()) << "the end resets the page";
    EXPECT_EQ(s.screen().screenImage->color, eng::Color::black());
    EXPECT_FALSE(s.shown(&in.footerController->object()));
}
