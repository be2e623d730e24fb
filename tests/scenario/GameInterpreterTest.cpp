/*
 * Plays small scripted chapters through the interpreter frame by frame and checks when a block is
 * left, where the story goes next, and what is shown, played, logged or sent on the way. A test
 * builds a stage from JSON blocks, starts the chapter, lets the text type out, then steps time,
 * touches or presses keys, and reads the interpreter's block index and the roles around it. Order
 * matters: settings, cached flags and story records have to be in place before the start that
 * reads them. Times are counted in frames of a sixtieth of a second, so the expected ranges allow
 * a few frames. Probe components stand in for the love gauge and the love page, where a test must
 * know whether they were asked for, shown or closed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "boot/LWFPlayerADV.h"
#include "engine/core/Roles.h"
#include "scenario/roles/LoveGauge.h"
#include "shell/roles/LoveStoryPage.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

// The sound and animation tests also lean on this number: its chapter belongs to series 100, which
// is the series the animated stand is expected to load from.
constexpr int kChapter = 10001001;
const std::string kId = std::to_string(kChapter);

// A stage playing one chapter of these blocks.
struct OneChapter : StoryStage {
    // The id becomes the table's key as text, so a test has to start the same number it passed
    // here, or kChapter when it passed none.
    explicit OneChapter(Json blocks, int id = kChapter) : StoryStage({{std::to_string(id), chapter(std::move(blocks))}}) {}
};

// Seconds from now until the interpreter leaves block `from`, with nothing
// done meanwhile; -1 when it stays for `limit` seconds.
double secondsToLeave(StoryStage& s, int from, double limit = 6) {
    // The step comes before the check and the count starts at 1, so leaving on the 15th step
    // returns 15 / 60 = 0.25. The default limit of 6 seconds is 360 steps. A chapter that ends
    // also counts as leaving, since the index may then stay where it was.
    for (int frame = 1; frame <= int(limit * 60); ++frame) {
        s.step();
        if (s.in->scenarioBlockIndex != from || !s.in->isRunning) return frame / 60.0;
    }
    // A negative result fails the callers' lower bound. An upper bound alone would accept it, so a
    // caller needs the EXPECT_GE as well.
    return -1;
}

}  // namespace

TEST(GameInterpreter, TheEndOfBlockPauseIsLongerOnlyAfterAnUpperOverlayOtherThanTheTwoLightOnes) {
    struct Case {
        const char* name;
        std::optional<std::string> acc2;
        float wait;
    };
    const Case cases[] = {
        {"no upper overlay", std::nullopt, 0.25f},
        {"moya.png", "moya.png", 0.25f},
        {"voice_fr.png", "voice_fr.png", 0.25f},
        {"another overlay", "acc_up.png", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json first = {{"StartTalk", "[1]一"}};
        // Without an overlay the key is left out of the block altogether, not set to null, so the
        // first case plays a block that has no Acc2 command.
        if (c.acc2) first["Acc2"] = *c.acc2;
        OneChapter s(Json::array({first, {{"StartTalk", "[1]二"}}}));
        s.start(kChapter);
        ASSERT_TRUE(s.typeOut());
        // The pause is not set while the text is typed out; it takes this further step for
        // isWaitEnter and absoluteWait to be filled in.
        s.step();
        ASSERT_TRUE(s.in->isWaitEnter);
        EXPECT_FLOAT_EQ(s.in->absoluteWait, c.wait);
        // A touch just before the pause is over is dropped, also in skip mode's absence.
        s.stepSeconds(c.wait - 0.05);
        // The touch falls 0.05 seconds before the end of the pause, at about 0.20 of 0.25 or 0.70
        // of 0.75. The 0.1 seconds stepped afterwards carry the block past the pause, so the next
        // touch is the first that may count.
        s.touchAndStep();
        EXPECT_EQ(s.in->scenarioBlockIndex, 0);
        s.stepSeconds(0.1);
        EXPECT_EQ(s.in->scenarioBlockIndex, 0) << "the dropped touch does not count later";
        s.touchAndStep();
        EXPECT_EQ(s.in->scenarioBlockIndex, 1);
    }
}

TEST(GameInterpreter, SkipAutoVoiceAndTheReturnKeyDecideWhenABlockIsLeft) {
    struct Case {
        const char* name;
        bool skip;
        bool autoMode;
        const char* voice;  // nullptr: none
        bool pressReturnAfterPause;
        double earliest;  // seconds after the text is out
        double latest;
    };
    // The range tells which condition held the block. The pause alone gives about 0.25 seconds, so
    // a lower bound of 0.9 can only be met if the voice was waited for, and an upper bound of 0.32
    // only if it was not.
    const Case cases[] = {
        {"skip mode: only the pause", true, false, nullptr, false, 0.25, 0.32},
        {"skip mode with a voice: the voice does not hold it", true, false, "v001.mp3", false, 0.25, 0.32},
        {"auto mode without a voice: only the pause", false, true, nullptr, false, 0.25, 0.32},
        {"auto mode with a voice: until the voice has ended", false, true, "v001.mp3", false, 0.9, 1.05},
        {"the Return key leaves at once", false, true, "v_long.mp3", true, 0.25, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One character: the text is out at once, so the times below count from the voice's start.
        Json first = {{"StartTalk", "[1]一"}};
        if (c.voice) first["Voice"] = c.voice;
        OneChapter s(Json::array({first, {{"StartTalk", "[1]二"}}}));
        s.start(kChapter);
        if (c.skip) s.in->ChangeForwardMode(1);
        if (c.autoMode) s.in->ChangeAutoMode(1);
        EXPECT_TRUE(s.shown(s.in->msgAutoObj.get()) == c.autoMode);
        EXPECT_TRUE(s.shown(s.in->msgForwardObj.get()) == c.skip);
        ASSERT_TRUE(s.typeOut());
        double left;
        if (c.pressReturnAfterPause) {
            // 0.3 seconds is already past the 0.25 second pause, so at this point nothing but the
            // voice can be holding the block.
            s.stepSeconds(0.3);
            EXPECT_EQ(s.in->scenarioBlockIndex, 0) << "auto mode waits for the long voice";
            s.pressReturn();
            s.step();
            // This is the time stepped so far, 0.3 seconds plus one frame, or about 0.317. It is
            // not measured, so the proof that the key worked is the block index checked next.
            left = 0.3 + 1 / 60.0;
            EXPECT_EQ(s.in->scenarioBlockIndex, 1) << "the same frame";
            // The Return key does more than leave the block: it also ends auto mode, so the
            // following block will wait for the player again.
            EXPECT_FALSE(s.in->autoMode);
            EXPECT_FALSE(s.in->forwardMode);
            EXPECT_FALSE(s.shown(s.in->msgAutoObj.get()));
        } else {
            left = secondsToLeave(s, 0);
        }
        EXPECT_GE(left, c.earliest);
        EXPECT_LE(left, c.latest);
    }
}

TEST(GameInterpreter, InSkipModeTheTextIsTypedAtOnceButEveryBlockStillTakesItsPause) {
    OneChapter s(Json::array({{{"StartTalk", "[1]很長很長的一段話"}}, {{"StartTalk", "[1]二"}}, {{"StartTalk", "三"}}}));
    s.start(kChapter);
    s.in->ChangeForwardMode(1);
    // Counting starts while the long text is still to come. The second measurement starts in the
    // frame that left block 0, so it also holds the frames block 1 needs to begin, and its upper
    // bound is a little wider than the bare pause.
    const double first = secondsToLeave(s, 0);
    const double second = secondsToLeave(s, 1);
    EXPECT_GE(first, 0.25);
    EXPECT_GE(second, 0.25);
    EXPECT_LE(second, 0.35);
}

TEST(GameInterpreter, EndEventBeforeTheTextEndsTheChapterWithoutShowingIt) {
    OneChapter s(Json::array({{{"StartTalk", "[1]不會出現"}, {"EndEvent", 4}}}));
    s.start(kChapter);
    // The start alone is enough to end the chapter: no text is typed out and no touch is given.
    // Each entry pairs the chapter with the number from EndEvent, here 4.
    EXPECT_EQ(s.chapterEnds, (std::vector<std::pair<int, int>>{{kChapter, 4}}));
    EXPECT_FALSE(s.in->isRunning);
    EXPECT_EQ(s.typed(), "");
    EXPECT_TRUE(s.backlog().nowNums.empty());
    // Two more seconds of frames would bring out a second report if the stopped interpreter went
    // on handling the block.
    s.step(120);
    EXPECT_EQ(s.chapterEnds.size(), 1u) << "reported once";
}

TEST(GameInterpreter, ALastBlockWithoutEndOrJumpEndsTheChapterWithNumberOneWhenLeft) {
    OneChapter s(Json::array({Json::object(), {{"StartTalk", "[1]最後"}}}));
    s.start(kChapter);
    // The empty block has no text to wait for, but its pause still applies, so the touch is given
    // only after 0.3 seconds, when it can no longer be dropped.
    s.stepSeconds(0.3);
    s.touchAndStep();
    EXPECT_EQ(s.in->scenarioBlockIndex, 1) << "an empty block still waits for the player";
    ASSERT_TRUE(s.typeOut());
    // The pause has run out by now and the chapter has still not ended, which shows that the end
    // comes from the touch and not from the time.
    s.stepSeconds(0.35);
    EXPECT_TRUE(s.chapterEnds.empty());
    s.touchAndStep();
    EXPECT_EQ(s.chapterEnds, (std::vector<std::pair<int, int>>{{kChapter, 1}}));
}

TEST(GameInterpreter, AJumpAfterTheTextComesInTheFirstFrameAfterItWithoutTouchOrPause) {
    OneChapter s(Json::array({{{"StartTalk", "[1]跳"}, {"JumpLabel", "far"}},
                              {{"StartTalk", "[1]略過"}},
                              {{"Label", "far"}, {"BG", "bg_street"}, {"StartTalk", "[2]到了"}}}));
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    EXPECT_EQ(s.in->scenarioBlockIndex, 0);
    // One frame moves the index from 0 to 2, past the block between. The command index is back at
    // 0 because none of the target block's commands has run yet; they wait for the frame after.
    s.step();
    EXPECT_EQ(s.in->scenarioBlockIndex, 2);
    EXPECT_EQ(s.in->cmdIndex, 0);
    EXPECT_FALSE(s.message().isBusy()) << "the jump's clearing closed the message";
    EXPECT_EQ(s.typed(), "");
    s.step();
    EXPECT_EQ(s.ev->BGobj->color, eng::Color::white()) << "the target block runs in the next frame";
    EXPECT_TRUE(s.message().isBusy());
}

TEST(GameInterpreter, IgnoreWaitEnterLeavesTheBlockAQuarterSecondAfterTheText) {
    OneChapter s(Json::array({{{"StartTalk", "[1]不用點"}, {"IgnoreWaitEnter", 1}}, {{"StartTalk", "[1]二"}}}));
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    const double left = secondsToLeave(s, 0);
    EXPECT_GE(left, 0.25);
    EXPECT_LE(left, 0.3);
}

TEST(GameInterpreter, AFadeOutComesAfterTheTextAndTheBlockEndsTwoSecondsLaterByItself) {
    OneChapter s(Json::array({{{"StartTalk", "[1]天黑了"}, {"ScreenFadeOut", "FADE_OUT"}}, {{"StartTalk", "[1]二"}}}));
    s.start(kChapter);
    EXPECT_FALSE(s.screen().isFading()) << "the text first";
    ASSERT_TRUE(s.typeOut());
    s.step();
    EXPECT_TRUE(s.screen().isFading());
    // The fade puts two seconds on the block's wait. The ordinary 0.25 second pause comes on top
    // of it, which gives the 2.25 seconds expected below, or 135 frames; the upper bound of 2.32
    // lets it take up to 139.
    EXPECT_FLOAT_EQ(s.in->wait, 2.f);
    const double left = secondsToLeave(s, 0);
    EXPECT_GE(left, 2.25);
    EXPECT_LE(left, 2.32);
}

TEST(GameInterpreter, WhiteFadesUseWhiteAndAnUnknownFadeTagIsPassedOver) {
    struct Case {
        const char* name;
        const char* field;
        const char* tag;
        bool fades;
        eng::Color startColor;  // the overlay in the first frame of the fade
    };
    const Case cases[] = {
        {"fade in from black", "ScreenFadeIn", "FADE_IN", true, eng::Color::black()},
        {"fade in from white", "ScreenFadeIn", "WHITE_IN", true, eng::Color::white()},
        {"fade out to white", "ScreenFadeOut", "WHITE_OUT", true, eng::Color::white().withAlpha(0)},
        {"a tag it does not know", "ScreenFadeIn", "fade_in", false, eng::Color::clear()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fade in comes before the text, a fade out after it; neither here has one.
        OneChapter s(Json::array({{{c.field, c.tag}, {"BG", "bg_room"}, {"Stand", "a.png"}}}));
        // The page is opened directly and stepped once, so the overlay is read at the very start
        // of the fade: nearly opaque for a fade in, nearly clear for a fade out.
        s.page->Show(kChapter, "");
        s.step();
        EXPECT_EQ(s.screen().isFading(), c.fades);
        // The field is a C string, so it is wrapped in a string_view to compare the characters; a
        // plain == with the literal would compare pointers.
        const bool holdsTheStand = c.fades && std::string_view(c.field) == "ScreenFadeIn";
        EXPECT_EQ(s.ev->inStageStand.size(), holdsTheStand ? 0u : 1u)
            << "a fade in holds what follows it; an unknown tag lets the block go on at once";
        if (c.fades) {
            const eng::Color seen = s.screen().screenImage->color;
            // Red alone tells black from white, and alpha tells a fade in from a fade out, so
            // green and blue need no check.
            EXPECT_NEAR(seen.r, c.startColor.r, 0.01);
            EXPECT_NEAR(seen.a, c.startColor.a, 0.02);
        }
    }
}

TEST(GameInterpreter, TheMessageShakeAndTheVibrationFollowTheirKeysAndTheSetting) {
    struct Case {
        const char* name;
        const char* talkAnime;
        int shakePref;  // -1: not set
        std::string clip;
        size_t vibrations;
    };
    const Case cases[] = {
        {"left and right, vibration on", "LRshake", 1, "msgLRShake", 1},
        {"up and down, vibration off", "UDshake", 0, "msgUDshake", 0},
        {"a key in the wrong case, no setting", "lrshake", -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneChapter s(Json::array({{{"StartTalk", "[1]哇"}, {"TalkAnime", c.talkAnime}, {"DeviceShake", 1}}}));
        // A value of -1 writes nothing, which leaves the preference absent instead of storing an
        // odd number. It has to be written before the start, as the block's DeviceShake command
        // runs after it.
        if (c.shakePref >= 0) s.engine().service<eng::Prefs>().setInt("shakeOn", c.shakePref);
        s.start(kChapter);
        ASSERT_TRUE(s.typeOut());
        s.step();
        auto* animation = s.message().windowMsg->object().getComponent<eng::FrameAnimation>();
        EXPECT_EQ(animation->currentClip(), c.clip);
        EXPECT_EQ(s.vibration().script().callsTo("vibrate").size(), c.vibrations);
    }
}

TEST(GameInterpreter, SoundNamesLoseOneMp3EndingAndVoicesComeFromTheChaptersSeries) {
    OneChapter s(Json::array({{{"BGM", "bgm03.mp3"}, {"SE", "se_door"}, {"Voice", "v001.mp3"}, {"StartTalk", "x"}}}));
    s.start(kChapter);
    // The list names the channel as well as the sound: music for BGM, ui for SE and sound for
    // Voice. The effect has no ending in the script and comes through unchanged, while the other
    // two lose theirs.
    EXPECT_EQ(s.played(), (std::vector<std::string>{"music bgm03", "ui se_door", "sound v001"}));
    EXPECT_EQ(AudioManager::BGM_Name(), "bgm03");
}

TEST(GameInterpreterBacklog, LogsEachMessageBlockOnceExceptBareNarration) {
    OneChapter s(Json::array({
        {{"StartTalk", "[1]第一句"}},
        {{"MsgMode", 1}, {"StartTalk", "[31][NEXT]"}},
        {{"StartTalk", "[31][NEXT]"}},
        {{"StartTalk", "[2]\\c[#ff0000]紅\\c[n]字"}},
        {{"EndEvent", 1}},
    }));
    s.start(kChapter);
    for (int block = 0; block < 4; ++block) {
        ASSERT_TRUE(s.typeOut());
        s.stepSeconds(0.3);
        // The last message is left standing. A touch there would lead on to the EndEvent block and
        // end the chapter before the backlog could be tried.
        if (block < 3) s.touchAndStep();
    }
    EXPECT_EQ(s.backlog().nowNums, (std::vector<int>{0, 2, 3})) << "narration of mode 1 is not logged; mode 0 is";
    // The entry holds the speaker's name that [2] stands for, then the text with the script's
    // colour codes turned into rich text tags, and a line break at the end.
    EXPECT_EQ(s.backlog().nowLogs.at(3), "林<color=#ff0000>紅</color>字\n");
    EXPECT_TRUE(s.in->footerController->logBtn->interactable);

    // The backlog pauses the story; its jump plays the block shown again
    // without a second entry.
    s.in->OpenLog();
    EXPECT_TRUE(s.in->pauseFlag);
    EXPECT_TRUE(s.shown(s.in->windowLog.get()));
    // The backlog opens at its newest entry, so from page 3 of 3 it takes two steps back to reach
    // the first message.
    EXPECT_EQ(s.backlog().counterText->text, "3 / 3");
    s.backlog().pageBack();
    s.backlog().pageBack();
    EXPECT_EQ(s.backlog().counterText->text, "1 / 3");
    // Reading the played sounds also empties the list. The sounds of opening and paging are
    // dropped here, so that the next check sees only what the refused page turn did.
    s.played();
    s.backlog().pageBack();
    EXPECT_TRUE(s.played().empty()) << "nothing before the first page, not even a sound";
    s.in->WarpLog();
    EXPECT_FALSE(s.in->pauseFlag);
    EXPECT_FALSE(s.shown(s.in->windowLog.get()));
    EXPECT_EQ(s.in->scenarioBlockIndex, 0);
    // The jump gives its own sound first and then se_02, the same sound the back key gives when it
    // closes the backlog.
    EXPECT_EQ(s.played(), (std::vector<std::string>{"ui se_01", "ui se_02"}));
    s.step();
    EXPECT_TRUE(s.message().isBusy()) << "block 0 plays again";
    EXPECT_EQ(s.backlog().nowNums.size(), 3u);
}

TEST(GameInterpreterBacklog, AJumpBackFromAFadingBlockThatPlannedALabelReplaysTheEarlierBlockInFull) {
    OneChapter s(Json::array({
        {{"StartTalk", "[1]一"}},
        {{"StartTalk", "[1]二"}, {"JumpLabelWait", "far"}, {"ScreenFadeOut", "FADE_OUT"}},
        {{"StartTalk", "[1]三"}},
        {{"Label", "far"}, {"StartTalk", "[1]遠"}},
    }));
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    s.stepSeconds(0.3);
    s.touchAndStep();
    ASSERT_TRUE(s.typeOut());
    // Thirty frames are half a second, well inside the two seconds a fade out adds to the wait, so
    // both the fade and the wait are still running when the backlog opens.
    s.step(30);
    ASSERT_EQ(s.in->scenarioBlockIndex, 1);
    ASSERT_TRUE(s.screen().isFading()) << "half way through the block's fade out";
    ASSERT_GT(s.in->wait, 0.f);

    s.in->OpenLog();
    // Block 1 is the newest entry and is shown first; one page back selects block 0 as the target
    // of the jump.
    s.backlog().pageBack();
    s.in->WarpLog();
    // The plan has to go with the block that made it. Left in place, it would be used at the next
    // block change, and leaving block 0 would lead to block 3 instead of block 1.
    EXPECT_FALSE(s.in->labelPlan) << "the label belonged to the block left";
    // Stopping the fade is not enough, since the overlay would stay as dark as it was; its alpha
    // has to go back to zero too.
    EXPECT_FALSE(s.screen().isFading());
    EXPECT_EQ(s.screen().screenImage->color.a, 0.f) << "the replayed block is not blacked out";
    s.step();
    EXPECT_TRUE(s.message().isBusy()) << "block 0 types again at once, not after the fade's wait";
    ASSERT_TRUE(s.typeOut());
    EXPECT_NE(s.typed().find("一"), std::string::npos);
    s.stepSeconds(0.3);
    s.touchAndStep();
    EXPECT_EQ(s.in->scenarioBlockIndex, 1) << "the story goes on with the next block, not at the planned label";
}

TEST(GameInterpreterBacklog, TheBackKeyClosesTheBacklogWithTheCancelSound) {
    OneChapter s(Json::array({{{"StartTalk", "[1]一"}}, {{"StartTalk", "[1]二"}}}));
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    s.in->OpenLog();
    s.played();
    s.engine().service<eng::Input>().pressBack();
    s.step(2);
    EXPECT_FALSE(s.shown(s.in->windowLog.get()));
    EXPECT_FALSE(s.in->pauseFlag);
    EXPECT_EQ(s.played(), std::vector<std::string>{"ui se_02"});
}

TEST(GameInterpreter, TheLabelsByEndingPickTheEntryOfTheLastChoice) {
    for (int chosen : {0, 1}) {
        SCOPED_TRACE(chosen);
        OneChapter s(Json::array({
            {{"StartTalk", "[1]分歧"}, {"LPselect_jumpLabelsWait", {"first", "second"}}},
            {{"Label", "first"}, {"StartTalk", "first"}},
            {{"Label", "second"}, {"StartTalk", "second"}},
        }));
        s.page->Show(kChapter, "");
        // The number is the index into the label list. It is set between the opening and the first
        // step, so it is there when the block's commands run.
        s.in->endNumber = chosen;
        s.step();
        ASSERT_TRUE(s.typeOut());
        s.step();
        EXPECT_EQ(s.in->labelPlan, chosen == 0 ? "first" : "second") << "planned, not yet taken";
        EXPECT_EQ(s.in->scenarioBlockIndex, 0);
        s.stepSeconds(0.3);
        s.touchAndStep();
        // The first label sits on block 1 and the second on block 2, so a choice of 1 has to
        // arrive at 1 + 1 = 2.
        EXPECT_EQ(s.in->scenarioBlockIndex, 1 + chosen);
    }
}

TEST(GameInterpreter, APlannedLabelWaitsForTheBlockChangeEvenAfterAnImmediateJump) {
    OneChapter s(Json::array({
        {{"JumpLabelWait", "planned"}, {"JumpLabel", "now"}},
        {{"StartTalk", "skipped"}},
        {{"Label", "now"}, {"StartTalk", "[1]now"}},
        {{"StartTalk", "next"}},
        {{"Label", "planned"}, {"StartTalk", "[1]planned"}},
    }));
    s.start(kChapter);
    // Block 0 has no text, so both of its commands run during the start: the first only stores its
    // label, the second moves to block 2 at once and leaves the stored label alone.
    EXPECT_EQ(s.in->scenarioBlockIndex, 2);
    EXPECT_EQ(s.in->labelPlan, "planned");
    s.step();
    ASSERT_TRUE(s.typeOut());
    s.stepSeconds(0.3);
    s.touchAndStep();
    // Without the plan the story would go from block 2 to block 3. Reaching block 4 shows that the
    // label outlived the jump.
    EXPECT_EQ(s.in->scenarioBlockIndex, 4) << "the plan is used at the next block change";
}

TEST(GameInterpreter, AParticleLayerNamedAgainKeepsItsParticlesAcrossTheBlockChange) {
    const Json smoke = {"smoke", "BACK", "MUCH", "SLOW"};
    OneChapter s(Json::array({
        {{"SmokeEffect", smoke}, {"StartTalk", "[1]煙"}},
        {{"SmokeEffect", {"smoke", "FRONT", "LITTLE", "FAST"}}, {"StartTalk", "[1]還有煙"}},
        {{"StartTalk", "[1]沒了"}},
    }));
    s.start(kChapter);
    // The reference is kept through all three blocks, so the later checks look at the same layer
    // and not at one made anew.
    ParticleBase& layer = *s.in->smokeObj.get();
    s.stepSeconds(1.0);
    ASSERT_GT(layer.particleSystem->particleCount(), 10);
    s.touchAndStep();
    ASSERT_EQ(s.in->scenarioBlockIndex, 1);
    EXPECT_TRUE(s.shown(&layer.object()));
    EXPECT_GT(layer.particleSystem->particleCount(), 0) << "the particles in the air stay";
    // The order and the rate come from the second block's FRONT, LITTLE and FAST, so keeping the
    // particles does not mean keeping the old settings.
    EXPECT_EQ(layer.sortingGroup->sortingOrder, 151) << "the command set the layer again";
    EXPECT_FLOAT_EQ(layer.particleSystem->rate(), 10.f);
    ASSERT_TRUE(s.typeOut());
    s.stepSeconds(0.35);
    s.touchAndStep();
    ASSERT_EQ(s.in->scenarioBlockIndex, 2);
    EXPECT_FALSE(s.shown(&layer.object()));
    // Hiding the layer would not be enough: particles left in it would be back in the air the next
    // time a block names the layer.
    EXPECT_EQ(layer.particleSystem->particleCount(), 0);
}

TEST(GameInterpreter, TheTutorialFlagIsSentOnceForTheFirstPrologueChapterOnly) {
    struct Case {
        const char* name;
        int chapterID;
        bool flagCached;
        bool sent;
    };
    const Case cases[] = {
        {"first prologue chapter, no flag yet", 10000902, false, true},
        {"first prologue chapter, flag already there", 10000902, true, false},
        {"another prologue chapter", 10000904, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(c.chapterID), chapter(Json::array({{{"StartTalk", "x"}}}))}});
        // The flag goes into the cache before the start, because the start is where it is looked
        // up; with it there, neither the server flag nor the SDK event is sent.
        if (c.flagCached) ServerResCache::FlagData().push_back("pevo_tutorial");
        s.start(c.chapterID);
        const std::vector<std::string> expected = c.sent ? std::vector<std::string>{"pevo_tutorial"} : std::vector<std::string>{};
        EXPECT_EQ(s.flags, expected);
        EXPECT_EQ(s.sdkEvents, expected);
    }
}

namespace {

// The love series' table: episode 2 with a part whose first chapter is
// 10102001, a good ending part starting at 10102901, and the odd episode 3.
Json loveTable() {
    // The first id is taken as Json so that a part can give it as a number or as text. The second
    // chapter, 10102099, is the same in each part and serves as the one that is not at a part's
    // start.
    auto part = [](const char* name, Json firstChapter) {
        return Json{{"part_name", name}, {"chapters", Json::array({{{"chapter_id", firstChapter}}, {{"chapter_id", 10102099}}})}};
    };
    Json episodes = Json::array();
    // Four empty episodes let 2 and 3 be filled by index, and leave episode 8 of the last gauge
    // case outside the table.
    for (int e = 0; e < 4; ++e) episodes.push_back({{"name", "ep"}, {"parts", Json::array()}});
    episodes[2]["parts"] = Json::array({part("GoodEND", 10102901), part("第一部", 10102001), part("第二部", "10102005")});
    episodes[3]["parts"] = Json::array({part("第一部", 10103001)});
    return Json{{"type", "Love"}, {"episodes", episodes}};
}

ResStoryStartData startOf(int series, int episode, int chapter) {
    ResStoryStartData d;
    d.command = "GoAdventure";
    d.seriesID = series;
    d.episodeID = episode;
    d.chapterID = chapter;
    // The gauge test further down expects this same 7 to reach the gauge's Show.
    d.currentPenaltyScore = 7;
    return d;
}

}  // namespace

TEST(GameInterpreter, TheLoveGaugeShowsOnlyAtTheFirstChapterOfALovePartStartedWithoutLabel) {
    struct Case {
        const char* name;
        std::optional<ResStoryStartData> start;
        int storyType;
        const char* label;
        int tutorialProgress;
        bool shows;
    };
    // Each refused row departs from the first one in a single respect. Chapters 10103001 and
    // 10102901 do open their parts, so those two rows are refused for the episode and for the good
    // ending, not for the chapter's place.
    const Case cases[] = {
        {"first chapter of a part", startOf(101, 2, 10102001), 1, "", 2, true},
        {"first chapter given as text", startOf(101, 2, 10102005), 1, "", 2, true},
        {"no story start record", std::nullopt, 1, "", 2, false},
        {"not a love story", startOf(101, 2, 10102001), 0, "", 2, false},
        {"started at a label", startOf(101, 2, 10102001), 1, "mid", 2, false},
        {"in the tutorial", startOf(101, 2, 10102001), 1, "", 1, false},
        {"an odd episode", startOf(101, 3, 10103001), 1, "", 2, false},
        {"the good ending's part", startOf(101, 2, 10102901), 1, "", 2, false},
        {"a later chapter of the part", startOf(101, 2, 10102099), 1, "", 2, false},
        {"an episode the table lacks", startOf(101, 8, 10108001), 1, "", 2, false},
    };
    testing_support::Harness h;
    testing_support::ScriptedNeighbours neighbours(h.engine());
    neighbours.home->setTable(101, loveTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage::setUser(c.tutorialProgress);
        // A null pointer stands for the missing start record; otherwise it points into the case
        // itself, which outlives the call.
        const ResStoryStartData* start = c.start ? &*c.start : nullptr;
        EXPECT_EQ(GameInterpreter::NeedLovepartGauge(start, c.label, c.storyType), c.shows);
    }
}

namespace {

// A love gauge that shows itself with the score it was given.
class ProbeGauge final : public LoveGauge {
public:
    ENG_COMPONENT(ProbeGauge)
    int score = -1;
    void Show(int s) override {
        score = s;
        object().setActive(true);
    }
};

}  // namespace

TEST(GameInterpreter, ALoveChapterAtThePartsStartShowsTheGaugeWithTheScoreAndStopsAutoAndSkip) {
    StoryStage s({{"10102001", chapter(Json::array({{{"StartTalk", "x"}}}))}});
    Object* gaugeObject = Object::create("gauge");
    gaugeObject->addComponent<eng::RectTransform>();
    const eng::Handle<ProbeGauge> probe(gaugeObject->addComponent<ProbeGauge>());
    // The gauge starts hidden, so finding it shown later proves that its Show was called.
    gaugeObject->setActive(false);
    eng::installRole<LoveGauge>(s.engine(), [probe] { return probe.get(); });
    s.neighbours.home->setTable(100, Json{{"type", "Base"}, {"episodes", Json::array()}});
    s.neighbours.home->setTable(101, loveTable());
    // The record has to be cached before the start, which takes from it both the decision to show
    // the gauge and the score to pass on.
    ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>(startOf(101, 2, 10102001));
    // Both modes are switched on first so that the start has something to stop.
    s.in->ChangeAutoMode(1);
    s.in->ChangeForwardMode(1);
    s.start(10102001);
    EXPECT_EQ(s.ev->storyType, 1);
    ProbeGauge* gauge = probe.get();
    ASSERT_TRUE(gauge);
    EXPECT_TRUE(s.shown(&gauge->object()));
    EXPECT_EQ(gauge->score, 7);
    EXPECT_FALSE(s.in->autoMode);
    EXPECT_FALSE(s.in->forwardMode);
    // The page's reset hides the gauge.
    s.in->Dispose();
    EXPECT_FALSE(s.shown(&gauge->object()));
}

TEST(GameInterpreter, BannersAreNumberedFromZeroInEveryChapter) {
    const Json blocks = Json::array({{{"Note", "MEMO"}, {"StartTalk", "x"}}, {{"Note", "LINE"}, {"StartTalk", "y"}}});
    StoryStage s({{"10001001", chapter(blocks)}, {"10001002", chapter(blocks)}});
    s.start(10001001);
    s.start(10001002);
    ASSERT_TRUE(s.typeOut());
    s.step();
    // Both banners exist while only block 0 has played, so they are made ahead for the whole
    // chapter. The count is 2 and not 4 because those of the first chapter are gone.
    ASSERT_EQ(s.ev->notes.size(), 2u);
    // A count carried over from the first chapter would give 2 and 3 here, and the blocks would no
    // longer match the places in the banner list.
    EXPECT_EQ((*s.in->advData->scenario)[0].NoteIndex, 0);
    EXPECT_EQ((*s.in->advData->scenario)[1].NoteIndex, 1);
    EXPECT_TRUE(s.shown(s.ev->notes[0].get())) << "the second chapter's first banner shows";
    EXPECT_EQ(s.ev->notes[1]->findChild("panel/text")->getComponent<eng::Text>()->text, "您有新訊息");
}

TEST(GameInterpreter, TheDebugHookTogglesSkipOnEitherControlKey) {
    OneChapter s(Json::array({{{"StartTalk", "x"}}}));
    s.start(kChapter);
    eng::Input& input = s.h.engine().service<eng::Input>();
    const bool before = s.in->forwardMode;
    // The hook is called by hand throughout. If a step ran it as well, a single press would toggle
    // twice and seem to do nothing.
    s.in->UpdateDebugMode();
    EXPECT_EQ(s.in->forwardMode, before) << "no key, no change";
    for (const eng::Key key : {eng::Key::LeftControl, eng::Key::RightControl}) {
        input.pressKey(key);
        s.step();
        s.in->UpdateDebugMode();
        EXPECT_EQ(s.in->forwardMode, !before);
        // A further step with the key still down makes it a held key and no longer a fresh press,
        // which is the difference the next check is about.
        s.step();
        s.in->UpdateDebugMode();
        EXPECT_EQ(s.in->forwardMode, !before) << "a held key toggles once";
        input.releaseKey(key);
        s.step();
        // The second press brings the mode back to where it began, so the right key is tried from
        // the same state as the left one.
        input.pressKey(key);
        s.step();
        s.in->UpdateDebugMode();
        EXPECT_EQ(s.in->forwardMode, before);
        input.releaseKey(key);
        s.step();
    }
}

// A chapter's animated stands and overlays play through the story's
// vector-animation player, loaded from the chapter's series.
TEST(GameInterpreter, AnimatedStandsAndOverlaysPlayThroughTheStoryPlayer) {
    OneChapter s(Json::array({{{"Stand", "chara_a.swf"}, {"Acc1", "murkle_opn.swf"}, {"StartTalk", "[1]一"}}}));
    s.start(kChapter);
    s.step();
    ASSERT_TRUE(s.ev->stand.count("chara_a.swf"));
    const auto* stand = s.ev->stand["chara_a.swf"]->getComponent<LWFPlayerADV>();
    ASSERT_TRUE(stand);
    // The map keeps the name as the script wrote it, while the player's path drops the .swf
    // ending. An overlay's path also gets the Effect/ folder in front, and its scale is 122 where
    // a stand has 108.
    EXPECT_EQ(stand->path, "chara_a");
    EXPECT_EQ(stand->seriesID, 100);
    EXPECT_EQ(stand->object().localScale(), eng::Vec3(108, 108, 1));
    ASSERT_TRUE(s.ev->acc1.count("murkle_opn.swf"));
    const auto* overlay = s.ev->acc1["murkle_opn.swf"]->getComponent<LWFPlayerADV>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->path, "Effect/murkle_opn");
    EXPECT_EQ(overlay->object().localScale(), eng::Vec3(122, 122, 1));
    // The stage holds no data for the overlay; the logged message shows that the player did ask
    // for it, with this path and this series.
    EXPECT_TRUE(s.log.contains("vector animation data Effect/murkle_opn of series 100 is missing"));
}

namespace {

// A love-story page that counts its closings.
class ProbeLovePage final : public LoveStoryPage {
public:
    ENG_COMPONENT(ProbeLovePage)
    int closed = 0;
    void Show(bool, std::function<void()>) override { object().setActive(true); }
    // Neither action is called; the page only counts the call and hides itself.
    void Close(Action, Action) override {
        ++closed;
        object().setActive(false);
    }
};

}  // namespace

// A chapter start and the page's reset only ask whether the love-story page
// and the love gauge exist: making them there made both at every chapter
// start, and logged their missing templates each time.
TEST(GameInterpreter, AChapterStartClosesAnOpenLovePageButMakesNeitherItNorTheGauge) {
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "the page was made and is open" : "nothing was made");
        OneChapter s(Json::array({{{"StartTalk", "x"}}}));
        Object* pageObject = Object::create("love");
        pageObject->addComponent<eng::RectTransform>();
        const eng::Handle<ProbeLovePage> page(pageObject->addComponent<ProbeLovePage>());
        int pagesAskedFor = 0, gaugesAskedFor = 0;
        // The first function makes the role and counts how often it is asked to; the second only
        // looks for one that exists and gives null when there is none. The start and the reset may
        // use the second alone.
        eng::installRole<LoveStoryPage>(
            s.engine(), [&pagesAskedFor, page] { return ++pagesAskedFor, page.get(); },
            [made, page]() -> LoveStoryPage* { return made ? page.get() : nullptr; });
        eng::installRole<LoveGauge>(s.engine(), [&gaugesAskedFor]() -> LoveGauge* { return ++gaugesAskedFor, nullptr; },
                                    [] { return static_cast<LoveGauge*>(nullptr); });
        s.start(kChapter);
        s.in->Dispose();
        EXPECT_EQ(pagesAskedFor, 0);
        EXPECT_EQ(gaugesAskedFor, 0);
        // The start and the reset both ran, yet an open page is closed only once.
        EXPECT_EQ(page->closed, made ? 1 : 0);
    }
}
