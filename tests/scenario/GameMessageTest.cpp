/*
 * Drives the message window frame by frame and checks what the player reads after each one, then
 * the panel, name plate, backlog text and template around it. Typing is table driven: a TypingCase
 * lists presses and expected texts, and runTyping plays it on a new MessageStage, whose driver
 * steps the window while it is busy. Other tests call StartTalk and look at the plate, panel or
 * box at once, because that call sets them before any frame runs. Speaker names come from the
 * shared list in ADVDatabase, which a test fills before starting a message whose names it checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/FrameAnimation.h"
#include "scenario/ADVDatabase.h"
#include "server/ServerResCache.h"
#include "server/fake_player.h"
#include "tests/scenario/GameMessageFixture.h"

using namespace message_test;

namespace {

// The message as read after `repeat` frames with the same presses.
struct Frame {
    // The text is compared after each repeated frame, not just after the last, so an entry with a
    // count of 15 demands fifteen frames in a row that show the same text. That is how the tables
    // express a pause.
    Frame(unsigned press_, std::string shown_, int repeat_ = 1)
        : press(press_), shown(std::move(shown_)), repeat(repeat_) {}
    unsigned press;
    std::string shown;
    int repeat;
};

// kDone asks for a window that is no longer busy and has no wait left; kStillTyping asks for one
// that is still busy, because a wait holds it or because the table stops before the text does.
enum End { kDone, kStillTyping };
// Separate bits, which runTyping turns into the interpreter's forwardMode and autoMode flags.
enum Mode : unsigned { kPlain = 0, kSkipMode = 1, kAutoMode = 2 };

struct TypingCase {
    // The defaults stand for the plain case: typing is finished at the end, the tags are not
    // compared, neither mode is on, and speed 0 gives one character per step.
    TypingCase(const char* name_, std::string text_, std::vector<Frame> frames_, End end_ = kDone,
               std::string rich_ = {}, int speed_ = 0, unsigned modes_ = kPlain)
        : name(name_), text(std::move(text_)), frames(std::move(frames_)), end(end_), rich(std::move(rich_)),
          speed(speed_), modes(modes_) {}
    const char* name;
    std::string text;
    std::vector<Frame> frames;
    End end;           // after the last frame
    std::string rich;  // the message with its tags at the end; unchecked when empty
    int speed;         // the default speed
    unsigned modes;
};

// Plays one case on a window of its own, so no style, speed or wait leaks in from the case before.
// A wrong frame leaves only this function through ASSERT_EQ; the caller's loop still goes on to
// the next case.
void runTyping(const TypingCase& c) {
    SCOPED_TRACE(c.name);
    MessageStage s;
    s.window->textSpeedDefault = c.speed;
    s.interpreter->forwardMode = (c.modes & kSkipMode) != 0;
    s.interpreter->autoMode = (c.modes & kAutoMode) != 0;
    // StartTalk types nothing itself. The first character comes with the first frame, so a table
    // without presses or modes starts at one character and not at an empty text.
    s.window->StartTalk(c.text, 0, std::nullopt);
    int frameNumber = 0;
    for (const Frame& f : c.frames) {
        for (int i = 0; i < f.repeat; ++i) {
            s.frame(f.press);
            // Counts from 1 across the repeats. For AB\.CD the fifteen still frames are 4 to 18,
            // and D comes in frame 19.
            ++frameNumber;
            ASSERT_EQ(s.shown(), f.shown) << "frame " << frameNumber;
        }
    }
    EXPECT_EQ(s.window->isBusy(), c.end == kStillTyping);
    if (c.end == kDone) {
        // A wait at the very end, or after the last character, has nothing left to hold back, so
        // the flag has to be down once the text is complete.
        EXPECT_FALSE(s.window->waitFlag) << "no wait is left behind a finished text";
    }
    if (!c.rich.empty()) {
        EXPECT_EQ(s.rich(), c.rich);
    }
}

}  // namespace

// An escape is read in the same step as the character behind it, so a pause or wait takes hold
// after that character. In AB\.CD the third frame reads the pause and types C, and only then do
// the fifteen still steps begin. A speed of n leaves n idle steps after a character: in
// \s[2]AB\s[0]CD, B comes in frame 4 and C in frame 7, and because \s[0] was read together with C,
// D follows in frame 8.
TEST(GameMessageTyping, TypesOneCharacterPerStepHonouringPausesSpeedsAndWaits) {
    // A touch during typing runs up to the next wait and releases it in the same frame, so in
    // AB\!CD\!EF the D follows without another touch. A touch on a wait that already holds only
    // releases it: the text stays at ABCDE for that frame and F comes in the next. A held Shift
    // runs to the wait but does not release it. Tags are put round each character separately, size
    // outside colour, so they are closed again after each typed character.
    const TypingCase cases[] = {
        {"a short pause after C holds D for fifteen steps",
         "AB\\.CD",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "ABC"}, {kNothing, "ABC", 15}, {kNothing, "ABCD"}}},
        {"a long pause waits sixty steps",
         "A\\|BC",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB", 60}, {kNothing, "ABC"}}},
        {"at speed 3 the speed replaces the pause",
         "A\\.BC",
         {{kNothing, "A"}, {kNothing, "A", 3}, {kNothing, "AB"}, {kNothing, "AB", 3}, {kNothing, "ABC"}},
         kDone, "", 3},
        {"a speed escape takes effect at once",
         "\\s[2]AB\\s[0]CD",
         {{kNothing, "A"}, {kNothing, "A", 2}, {kNothing, "AB"}, {kNothing, "AB", 2}, {kNothing, "ABC"},
          {kNothing, "ABCD"}}},
        {"a colour, then colour off",
         "\\c[#ff8800]AB\\c[n]C",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "ABC"}},
         kDone, "<color=#ff8800>A</color><color=#ff8800>B</color>C"},
        {"colour 0 is off too, a named colour stays as written",
         "\\c[red]A\\c[0]B",
         {{kNothing, "A"}, {kNothing, "AB"}},
         kDone, "<color=red>A</color>B"},
        {"bold and italic toggle and nest inside out",
         "\\B\\I你\\B好\\I嗎",
         {{kNothing, "你"}, {kNothing, "你好"}, {kNothing, "你好嗎"}},
         kDone, "<i><b>你</b></i><i>好</i>嗎"},
        {"letters right after an escape letter make a longer name",
         "\\BA\\cred",
         {{kNothing, "B"}, {kNothing, "BA"}, {kNothing, "BAc"}, {kNothing, "BAcr"}, {kNothing, "BAcre"},
          {kNothing, "BAcred"}},
         kDone, "BAcred"},
        {"size wraps outside the colour",
         "\\c[#00ff00]\\f[40]A\\f[0]B",
         {{kNothing, "A"}, {kNothing, "AB"}},
         kDone, "<size=40><color=#00ff00>A</color></size><color=#00ff00>B</color>"},
        {"a longer name is no bold escape and is typed",
         "\\Bold",
         {{kNothing, "B"}, {kNothing, "Bo"}, {kNothing, "Bol"}, {kNothing, "Bold"}},
         kDone, "Bold"},
        {"names of other escapes are typed as text",
         "\\note\\item",
         {{kNothing, "n"}, {kNothing, "no"}, {kNothing, "not"}, {kNothing, "note"}, {kNothing, "notei"},
          {kNothing, "noteit"}, {kNothing, "noteite"}, {kNothing, "noteitem"}}},
        {"a size with a leading zero leaves its closing bracket as text",
         "\\f[05]AB",
         {{kNothing, "]"}, {kNothing, "]A"}, {kNothing, "]AB"}},
         kDone, "<size=5>]</size><size=5>A</size><size=5>B</size>"},
        {"a text ending with a wait is complete and leaves no wait",
         "AB\\!",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB"}}},
        {"a wait after the last character is dropped",
         "A\\!B",
         {{kNothing, "A"}, {kNothing, "AB"}}},
        {"a lone backslash at the end",
         "AB\\",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB"}}},
        {"line feeds cost no step; after an escape one is styled like a character",
         "A\n\\B\nC",
         {{kNothing, "A"}, {kNothing, "A\n\n"}, {kNothing, "A\n\nC"}},
         kDone, "A\n<b>\n</b><b>C</b>"},
        {"whole characters outside ASCII, styled whole",
         "\\c[#ff0000]你好\\.嗎",
         {{kNothing, "你"}, {kNothing, "你好"}, {kNothing, "你好嗎"}},
         kDone, "<color=#ff0000>你</color><color=#ff0000>好</color><color=#ff0000>嗎</color>"},
        {"a colour value in another script",
         "\\c[紅]A",
         {{kNothing, "<color=紅>A</color>"}},
         kDone, "<color=紅>A</color>"},
        {"a touch shows the rest of a text without waits",
         "ABCDEF",
         {{kNothing, "A"}, {kTouch, "ABCDEF"}}},
        {"the Return key does the same",
         "ABCDEF",
         {{kNothing, "A"}, {kReturn, "ABCDEF"}}},
        {"a touch types through the next wait and releases it",
         "AB\\!CD\\!EF",
         {{kTouch, "ABC"}, {kNothing, "ABCD"}, {kNothing, "ABCDE"}, {kNothing, "ABCDE", 3}, {kTouch, "ABCDE"},
          {kNothing, "ABCDEF"}}},
        {"a touch clears a pause",
         "A\\|BC",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB", 5}, {kTouch, "ABC"}}},
        {"a held Shift types to the next wait and stays there",
         "AB\\!CD\\!EF",
         {{kShift, "ABC"}, {kShift, "ABC", 3}, {kShift | kTouch, "ABC"}, {kShift, "ABCDE"}, {kNothing, "ABCDE", 2},
          {kReturn, "ABCDE"}, {kNothing, "ABCDEF"}}},
        {"skip mode types everything at once and ignores waits",
         "AB\\!CD\\.E\\|F",
         {{kNothing, "ABCDEF"}},
         kDone, "", 5, kSkipMode},
        {"auto mode keeps the speed and releases a wait at the next step",
         "AB\\!CD",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "ABC"}, {kNothing, "ABC"}, {kNothing, "ABCD"}},
         kDone, "", 0, kAutoMode},
        {"a wait holds without a touch, Return or auto",
         "A\\!BC",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB", 5}},
         kStillTyping},
    };
    for (const TypingCase& c : cases) runTyping(c);
}

// A bracketed argument is read only where it follows its letter at once, and
// never past the end of the text; anything else is typed as it stands.
TEST(GameMessageTyping, AnEscapeWithoutItsArgumentTypesTheRestInsteadOfSwallowingOrStalling) {
    // A bare \c still acts, as colour off, and a bare \f leaves the size alone. Where an argument
    // cannot be read, only the backslash and the letter disappear: \s[12 types [12. The number
    // 99999999999 is treated the same way, being above 2147483647, the largest 32-bit int. Two
    // frames are enough to see its digits being typed, so that case ends while the window is still
    // busy.
    const TypingCase cases[] = {
        {"a colour without a bracket turns the colour off and keeps the text",
         "\\c[#112233]X\\c你[n]好",
         {{kNothing, "X"}, {kNothing, "X你"}, {kNothing, "X你["}, {kNothing, "X你[n"}, {kNothing, "X你[n]"},
          {kNothing, "X你[n]好"}},
         kDone, "<color=#112233>X</color>你[n]好"},
        {"a colour bracket cut off at the end",
         "AB\\c[#ff",
         {{kNothing, "A"}, {kNothing, "AB"}, {kNothing, "AB["}, {kNothing, "AB[#"}, {kNothing, "AB[#f"},
          {kNothing, "AB[#ff"}}},
        {"an empty colour value is colour off",
         "\\c[#123456]A\\c[]B",
         {{kNothing, "A"}, {kNothing, "AB"}},
         kDone, "<color=#123456>A</color>B"},
        {"a size without a bracket keeps the size",
         "\\f[20]A\\f大[12]",
         {{kNothing, "A"}, {kNothing, "A大"}, {kNothing, "A大["}, {kNothing, "A大[1"}, {kNothing, "A大[12"},
          {kNothing, "A大[12]"}},
         kDone, "<size=20>A</size><size=20>大</size><size=20>[</size><size=20>1</size><size=20>2</size><size=20>]</size>"},
        {"a speed whose number does not fit is typed",
         "\\s[99999999999]A",
         {{kNothing, "["}, {kNothing, "[9"}},
         kStillTyping},
        {"a speed bracket without its closing bracket",
         "\\s[12",
         {{kNothing, "["}, {kNothing, "[1"}, {kNothing, "[12"}}},
        {"a speed escape at the very end",
         "A\\s",
         {{kNothing, "A"}, {kNothing, "A"}}},
        {"a size letter at the very end",
         "A\\f",
         {{kNothing, "A"}, {kNothing, "A"}}},
    };
    for (const TypingCase& c : cases) runTyping(c);
}

// Typing runs in fixed steps of 16 ms, and time left over is carried into the next frame. At 50 ms
// a frame, three steps use 48 ms and 2 ms remain. At 10 ms the running total is 10, 20, 14, 24 and
// 18 ms, which gives 0, 1, 0, 1 and 1 steps and so the texts listed below.
TEST(GameMessageTyping, TypingTakesTheSameStepsAtAnyFrameRate) {
    struct Case {
        const char* name;
        double dt;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"three steps a frame", 0.05, {"ABC", "ABCDEF", "ABCDEFG"}},
        {"under a step a frame", 0.010, {"", "A", "A", "AB", "ABC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageStage s;
        s.window->StartTalk("ABCDEFG", 0, std::nullopt);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            s.frame(kNothing, c.dt);
            EXPECT_EQ(s.shown(), c.shown[i]) << "frame " << i + 1;
        }
    }
}

// Once the text is complete, the next call of CustomUpdate decides whether the window closes.
// Shift hurries typing but must not close a message, or holding it would take the text away before
// it is read.
TEST(GameMessageTyping, AFinishedMessageClosesOnReturnTouchOrSkipOnly) {
    struct Case {
        const char* name;
        unsigned press;
        bool skip;
        bool closes;
    };
    const Case cases[] = {
        {"nothing", kNothing, false, false},
        {"a held Shift", kShift, false, false},
        {"a touch", kTouch, false, true},
        {"the Return key", kReturn, false, true},
        {"skip mode", kNothing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageStage s;
        s.window->StartTalk("[3]AB", 0, std::nullopt);
        s.frame();
        s.frame();
        ASSERT_FALSE(s.window->isBusy());
        s.interpreter->forwardMode = c.skip;
        if (c.press & kShift) s.input().pressKey(eng::Key::LeftShift);
        // Pressed directly and not through frame(), which releases Return after its step, before
        // the call below could see the key.
        if (c.press & kReturn) s.input().pressKey(eng::Key::Return);
        s.h.step(1);
        // The driver calls the window only while it is busy, so a finished message has to be
        // stepped by hand.
        s.window->CustomUpdate((c.press & kTouch) != 0);
        EXPECT_EQ(s.boxShown(), !c.closes);
        EXPECT_EQ(s.panelShown(), !c.closes);
        EXPECT_EQ(s.shown(), c.closes ? "" : "AB");
    }
}

// Closing early has to drop the untyped rest as well as the text on screen. If the rest stayed,
// the window would still count as busy and the driver would go on typing into a closed box.
TEST(GameMessageWindow, EndTalkClosesAMessageInTheMiddleOfTyping) {
    MessageStage s;
    s.window->StartTalk("[3]ABC\\!DEF", 0, std::nullopt);
    s.frame();
    ASSERT_TRUE(s.window->isBusy());
    s.window->EndTalk();
    EXPECT_FALSE(s.window->isBusy());
    EXPECT_TRUE(s.window->allTexts.empty());
    EXPECT_EQ(s.rich(), "");
    EXPECT_FALSE(s.boxShown());
    EXPECT_FALSE(s.panelShown());
    s.frame(kTouch);
    EXPECT_EQ(s.rich(), "") << "nothing types after the close";

    // The next message starts from the defaults, not from the last one's state.
    s.window->StartTalk("\\c[#ff0000]\\s[5]X\\!Y", 0, std::nullopt);
    // This frame types X and leaves a red style, a speed of 5 and an unread wait behind. If the
    // idle steps of that speed carried over, Z could not appear in the very next frame; if the
    // colour did, Z would come wrapped in a tag.
    s.frame();
    s.window->StartTalk("Z", 0, std::nullopt);
    EXPECT_EQ(s.window->waitcount, 0);
    EXPECT_FALSE(s.window->waitFlag);
    s.frame();
    EXPECT_EQ(s.rich(), "Z");
}

// The panel is hidden only in mode 1, and then for either of two reasons: a film name is given,
// even an empty one, or the whole text is empty, [31] or [31][NEXT]. One more character, such as
// the space in the last case, brings the panel back. The text box opens in all these cases, with
// or without the panel.
TEST(GameMessageWindow, StartTalkHidesThePanelOnlyForNarrationOverAFilm) {
    struct Case {
        const char* name;
        std::string text;
        int msgMode;
        std::optional<std::string> movie;
        bool panel;
    };
    const Case cases[] = {
        {"bare narration code in mode 1", "[31]", 1, std::nullopt, false},
        {"bare narration code in mode 0", "[31]", 0, std::nullopt, true},
        {"narration code with [NEXT] in mode 1", "[31][NEXT]", 1, std::nullopt, false},
        {"narration code with [NEXT] in mode 0", "[31][NEXT]", 0, std::nullopt, true},
        {"empty text in mode 1", "", 1, std::nullopt, false},
        {"empty text in mode 0", "", 0, std::nullopt, true},
        {"a film in mode 1", "[3]台詞", 1, std::string("op.mp4"), false},
        {"an empty film name still counts in mode 1", "[3]台詞", 1, std::string(), false},
        {"a film in mode 0", "[3]台詞", 0, std::string("op.mp4"), true},
        {"speech in mode 1 without a film", "[3]台詞", 1, std::nullopt, true},
        {"narration with text in mode 1", "[31]旁白", 1, std::nullopt, true},
        {"the narration code must be the whole text", "[31] ", 1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageStage s;
        // Both parts start hidden, so whatever is visible afterwards was opened by StartTalk.
        ASSERT_FALSE(s.boxShown());
        ASSERT_FALSE(s.panelShown());
        s.window->StartTalk(c.text, c.msgMode, c.movie);
        EXPECT_TRUE(s.boxShown());
        EXPECT_EQ(s.panelShown(), c.panel);
    }
}

// With the speaker code and [NEXT] removed nothing is left to type, so the window is not busy even
// before a frame has run. Code that waits for isBusy to turn false would otherwise wait for a
// character that never comes. The box still opens.
TEST(GameMessageWindow, AMessageEmptyAfterConversionIsCompleteAtOnce) {
    for (const char* text : {"", "[NEXT]", "[31][NEXT]", "[3]"}) {
        SCOPED_TRACE(text);
        MessageStage s;
        s.window->StartTalk(text, 0, std::nullopt);
        EXPECT_FALSE(s.window->isBusy());
        EXPECT_TRUE(s.boxShown());
    }
}

// Applied in order: a message without a speaker code keeps the panel of the one before.
TEST(GameMessageWindow, SpeakerCodeSetsNamePlateAndPanel) {
    enum class Panel { Picture, Bare };
    struct Step {
        const char* name;
        std::string text;
        std::string plate;
        Panel panel;
        std::string typed;
    };
    // A code at the start chooses the plate and is cut off; a second one right behind it becomes
    // that speaker's name inside the text, so [3][1]呢？ shows 林以辰 on the plate and types 水野呢？. A
    // code that names nobody, or has too many digits for a number, is still removed and still
    // brings the picture panel, with an empty plate. After a leading space a code is ordinary
    // text, and the panel stays as it was.
    const Step steps[] = {
        {"a speaker", "[3]你好", "林以辰", Panel::Picture, "你好"},
        {"no code: empty plate, the panel stays", "走吧。", "", Panel::Picture, "走吧。"},
        {"narration code", "[31]雨停了。", "", Panel::Bare, "雨停了。"},
        {"no code after narration keeps the bare panel", "……", "", Panel::Bare, "……"},
        {"a code past the list: no name, still the picture", "[40]誰？", "", Panel::Picture, "誰？"},
        {"leading zeros", "[003]嗯", "林以辰", Panel::Picture, "嗯"},
        {"a second code is that speaker's name", "[3][1]呢？", "林以辰", Panel::Picture, "水野呢？"},
        {"a second code naming nobody is dropped", "[3][77]呢？", "林以辰", Panel::Picture, "呢？"},
        {"[NEXT] goes first, so the code behind it counts", "[NEXT][1]早[NEXT]安", "水野", Panel::Picture, "早安"},
        {"a code too large for a number", "[99999999999999999999]x", "", Panel::Picture, "x"},
        {"only a code at the very start", " [3]x", "", Panel::Picture, " [3]x"},
        {"a speaker named after the player", "[4]我來了", "名", Panel::Picture, "我來了"},
    };
    // One window serves all the steps, because a new one for each would lose the panel that the
    // steps without a code are meant to keep.
    MessageStage s;
    // The speaker code is the index into this list. With five entries, 40 and 77 lie past the end,
    // and entry 4 is a placeholder that the plate shows as the fallback first name 名.
    ADVDatabase::CharaName() = {"", "水野", "王", "林以辰", "[USER_FIRST_NAME]"};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        s.window->StartTalk(step.text, 0, std::nullopt);
        // None of these texts holds a wait, so a single touch shows the whole text in one frame.
        s.frame(kTouch);
        EXPECT_EQ(s.window->windowName->text, step.plate);
        EXPECT_EQ(s.shown(), step.typed);
        const eng::Image& panel = *s.window->windowBG;
        if (step.panel == Panel::Picture) {
            EXPECT_EQ(panel.sprite, s.window->NowBGImg());
            // Without this check the comparison above would also pass if both pictures were null.
            EXPECT_NE(panel.sprite, nullptr);
            EXPECT_EQ(panel.color, eng::Color::white());
        } else {
            EXPECT_EQ(panel.sprite, nullptr);
            EXPECT_EQ(panel.color, (eng::Color{0, 0, 0, 0.9f}));
        }
    }
}

// With 32 entries, 31 is the last valid index, so the narration code finds a name for the plate.
// The panel does not depend on the list: code 31 leaves it without a picture either way.
TEST(GameMessageWindow, NarrationCodeNamesSpeakerThirtyOneWhenTheListIsThatLong) {
    MessageStage s;
    ADVDatabase::CharaName().assign(32, "");
    ADVDatabase::CharaName()[31] = "旁白";
    s.window->StartTalk("[31]夜深了。", 0, std::nullopt);
    EXPECT_EQ(s.window->windowName->text, "旁白");
    EXPECT_EQ(s.window->windowBG->sprite, nullptr) << "still no speaker picture";
    EXPECT_TRUE(s.panelShown());
}

TEST(GameMessageWindow, WithoutSpeakerPicturesTheSpeakerPanelIsBare) {
    MessageStage s;
    ADVDatabase::CharaName() = {"", "水野"};
    // With no pictures to choose from, a speaker's panel falls back to the bare tint that
    // narration uses, while the plate is still filled.
    s.window->msgBGimg.clear();
    s.window->StartTalk("[1]嗨", 0, std::nullopt);
    EXPECT_EQ(s.window->windowBG->sprite, nullptr);
    EXPECT_EQ(s.window->windowBG->color, GameMessage::kBareTint);
    EXPECT_EQ(s.window->windowName->text, "水野");
}

// The placeholders are replaced in the message, on the plate and in the backlog text alike.
// Without player data 姓 stands in for the last name and 名 for the first, so the entry
// [USER_LAST_NAME]同學 reads 姓同學.
TEST(GameMessageNames, PlayerNamesComeFromThePlayerStatusElseTheFallbacks) {
    const std::string text = "[1][USER_LAST_NAME][USER_FIRST_NAME]，早安。";
    {
        MessageStage s;
        ADVDatabase::CharaName() = {"", "[USER_LAST_NAME]同學"};
        s.window->StartTalk(text, 0, std::nullopt);
        s.frame(kTouch);
        EXPECT_EQ(s.shown(), "姓名，早安。");
        EXPECT_EQ(s.window->windowName->text, "姓同學");
        EXPECT_EQ(s.window->ConvertEscapeCharForLog(text), "姓同學姓名，早安。\n");
    }
    // The first stage ended with the block above, so its engine is gone before this one starts.
    MessageStage s;
    ADVDatabase::CharaName() = {"", "[USER_LAST_NAME]同學"};
    auto user = std::make_shared<ResGetUserData>();
    user->firstName = "美咲";
    user->lastName = "林";
    // The user data and the player component are both in place before StartTalk, which fills the
    // plate during the call.
    ServerResCache::UserData() = user;
    eng::Object::create("fake_player")->addComponent<fake_player>();
    s.window->StartTalk(text, 0, std::nullopt);
    s.frame(kTouch);
    EXPECT_EQ(s.shown(), "林美咲，早安。");
    EXPECT_EQ(s.window->windowName->text, "林同學");
    EXPECT_EQ(s.window->ConvertEscapeCharForLog(text), "林同學林美咲，早安。\n");
}

TEST(GameMessageLog, BacklogTextJoinsNameAndTextAndKeepsOnlyColourTags) {
    struct Case {
        const char* name;
        std::string text;
        std::string log;
    };
    // The order of the replacements shows in the results. A code is looked for at the start of
    // what is left: in [40][1]呢 the first code gives no name, so [1] moves to the front and
    // becomes 水野, while in [3][1]呢 it stands behind 林以辰 and stays as written. Sizes go before
    // colours are converted, so \c\f[1][n] closes up to \c[n] and becomes a closing tag. Only six
    // lower-case hex digits make an opening colour tag; \c[n] and \c[0] both close one.
    const Case cases[] = {
        {"speaker and text joined, pauses and waits kept", "[3]你好\\!嗎\\.", "林以辰你好\\!嗎\\.\n"},
        {"no speaker", "雨停了。", "雨停了。\n"},
        {"[NEXT] removed everywhere", "[NEXT][3]早[NEXT]安", "林以辰早安\n"},
        {"bare narration", "[31][NEXT]", "\n"},
        {"a second code stays behind a name", "[3][1]呢", "林以辰[1]呢\n"},
        {"a second code becomes a name behind a nameless one", "[40][1]呢", "水野呢\n"},
        {"a second code naming nobody", "[40][50]呢", "呢\n"},
        {"sizes removed", "\\f[30]大\\f[0]字\\f[007]！", "大字！\n"},
        {"a size without a number stays", "\\f[]\\f小", "\\f[]\\f小\n"},
        {"colour off and lower-case hex colours become tags", "\\c[#ff0000]紅\\c[n]白\\c[#00ff00]綠\\c[0]",
         "<color=#ff0000>紅</color>白<color=#00ff00>綠</color>\n"},
        {"other colours stay as written", "\\c[#FF0000]A\\c[red]B\\c[#12g]C", "\\c[#FF0000]A\\c[red]B\\c[#12g]C\n"},
        {"other escapes stay", "\\B粗\\B\\I斜\\I\\s[3]慢\\|\\note", "\\B粗\\B\\I斜\\I\\s[3]慢\\|\\note\n"},
        {"removing a size can join a colour escape", "\\c\\f[1][n]A", "</color>A\n"},
        {"player names", "[USER_FIRST_NAME][USER_LAST_NAME]", "名姓\n"},
    };
    MessageStage s;
    ADVDatabase::CharaName() = {"", "水野", "王", "林以辰"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.window->ConvertEscapeCharForLog(c.text), c.log);
    }
    // It reads the tables only: the window's plate and panel stay as they were.
    s.window->StartTalk("[1]嗨", 0, std::nullopt);
    (void)s.window->ConvertEscapeCharForLog("[3]x");
    // Code 3 in the backlog call would have put 林以辰 here if that call wrote to the plate.
    EXPECT_EQ(s.window->windowName->text, "水野");
}

TEST(GameMessageTemplate, WindowStartsClosedAndSitsAboveTheFooter) {
    MessageStage s;
    EXPECT_FALSE(s.boxShown());
    EXPECT_FALSE(s.panelShown());
    EXPECT_FALSE(s.window->isBusy());
    const eng::Rect r = s.window->getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_EQ(r.x, 0.f);
    EXPECT_EQ(r.w, eng::kReferenceWidth);
    EXPECT_EQ(r.y, kMessageWindowBottom);
    EXPECT_EQ(r.h, kMessageWindowHeight);
    // Closing hides the box object alone, so a text placed outside it would stay on screen after
    // the message has ended.
    for (eng::Object* o : {&s.window->windowName->object(), &s.window->windowMsg->object()}) {
        SCOPED_TRACE(o->name());
        EXPECT_TRUE(o->isChildOf(&s.window->windowMsgBox->object())) << "closing the box hides the texts";
    }
    // Built under an inactive holder, as the story page's template is, it starts closed as well.
    eng::Templates& templates = s.h.engine().service<eng::Templates>();
    templates.add("message", [](eng::Object& parent) { return buildMessageWindow(parent); });
    eng::Object* copy = templates.instantiate("message", s.canvas);
    auto* other = copy->getComponent<GameMessage>();
    EXPECT_FALSE(other->windowBG->object().activeSelf());
    EXPECT_FALSE(other->windowMsgBox->object().activeSelf());
}

// The shake clips move the text object itself. If a clip ended anywhere but at the resting place,
// each shake would leave the text a little further off.
TEST(GameMessageTemplate, ShakeClipsEndWhereTheTextRestsAndANewMessagePutsXBack) {
    MessageStage s;
    eng::Object& text = s.window->windowMsg->object();
    auto* shake = text.getComponent<eng::FrameAnimation>();
    ASSERT_NE(shake, nullptr);
    s.window->StartTalk("[3]哇！", 0, std::nullopt);
    // Taken after StartTalk, because that call sets x to 0 and the clips have to come back to
    // exactly this place.
    const eng::Vec3 rest = text.localPosition();
    EXPECT_EQ(rest.x, 0.f);
    for (const char* clip : {kMessageLRShakeClip, kMessageUDShakeClip}) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(shake->play(clip));
        // A tenth of a second lands inside the clip, where the text must be away from its resting
        // place.
        s.frame(kNothing, 0.1);
        EXPECT_NE(text.localPosition(), rest) << "it moves";
        ASSERT_TRUE(s.h.stepUntil([&] { return !shake->isPlaying(); }, 60));
        EXPECT_EQ(text.localPosition(), rest);
    }
    // Stands for a shake that was cut off halfway. The next message resets x alone: the 14 is
    // gone, but the 3 added to y remains.
    text.setLocalPosition({14, rest.y + 3, 0});
    s.window->StartTalk("再一次", 0, std::nullopt);
    EXPECT_EQ(text.localPosition(), (eng::Vec3{0, rest.y + 3, 0})) << "x back at 0, y kept";
}

// The window reaches its texts, box and panel through handles, and in a clone these have to point
// at the clone's own children. If they still pointed at the source, StartTalk on the copy would
// open the original's box.
TEST(GameMessageTemplate, ACopiedWindowWorksOnItsOwnParts) {
    MessageStage s;
    eng::Object* copy = s.window->object().clone(s.canvas);
    auto* other = copy->getComponent<GameMessage>();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->windowMsg->object().isChildOf(copy));
    EXPECT_TRUE(other->windowBG->object().isChildOf(copy));
    other->StartTalk("[3]AB", 0, std::nullopt);
    EXPECT_TRUE(other->windowMsgBox->object().activeSelf());
    EXPECT_FALSE(s.boxShown()) << "the original stays closed";
}

// Returns the rest of the string and writes the first character to the second argument. 你 takes
// three bytes in UTF-8 and is cut off whole. The last case has only two of such a character's
// three bytes; a single byte is taken then, so a caller that loops over broken text still moves
// forward.
TEST(GameMessageHelpers, SliceStringTakesOneWholeCharacter) {
    struct Case {
        std::string in, first, rest;
    };
    const Case cases[] = {{"abc", "a", "bc"}, {"你好", "你", "好"}, {"", "", ""}, {"\xe4\xbd", "\xe4", "\xbd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Filled beforehand, so the empty input proves that the argument is cleared and not just
        // left alone.
        std::string first = "x";
        EXPECT_EQ(GameMessage::SliceString(c.in, first), c.rest);
        EXPECT_EQ(first, c.first);
    }
}
