/*
 * Runs the life of one message window: StartTalk resets the typewriter, converts the markup and
 * decides whether the panel shows; CustomUpdate then types the text and, once it is out, waits for
 * a signal to call EndTalk. Conversion is not a pure text step, since it also sets the name plate
 * and the panel picture. The text left to type lives in allTexts, shared with the typewriter base
 * class. The elements are looked up through their handles at each use, and one that is absent is
 * skipped.
 */
#include "scenario/GameMessage.h"

#include <climits>
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "scenario/ADVDatabase.h"
#include "scenario/StoryMarkup.h"

namespace {

using story_markup::isDigit;
using story_markup::kNext;
using story_markup::replaceAll;
using story_markup::withPlayerNames;

struct Code {
    int number = 0;
    size_t length = 0;
};

// "[" digits "]" at the start of the text. A number too large for an int is
// still a code, read as the largest int, so it names no speaker.
std::optional<Code> leadingCode(std::string_view s) {
    if (s.empty() || s[0] != '[') return std::nullopt;
    size_t end = 1;
    while (end < s.size() && isDigit(s[end])) ++end;
    // "[]", "[12" and "[a]" all fail here and stay in the text as ordinary characters.
    if (end == 1 || end >= s.size() || s[end] != ']') return std::nullopt;
    // For "[12]Hi" the scan stops at index 3, giving number 12 and length 4, so erasing length
    // characters leaves "Hi".
    return Code{story_markup::parseDigits(s, 1, end).value_or(INT_MAX), end + 1};
}

}  // namespace

void GameMessage::awake() {
    CloseBG();
    showBox(false);
}

void GameMessage::remapReferences(const eng::CloneMap& map) {
    map.remap(windowBG);
    map.remap(windowMsgBox);
    map.remap(windowName);
    map.remap(windowMsg);
    map.remap(interpreter);
}

void GameMessage::StartTalk(const std::string& text, int msgMode, const std::optional<std::string>& movie) {
    showBox(true);
    initMsg(text);
    // Narration over a film keeps the picture clear.
    const bool bare = text == "[31][NEXT]" || text == "[31]" || movie.has_value() || text.empty();
    // Both conditions are needed: in any other msgMode even an empty text opens the panel.
    if (msgMode == 1 && bare)
        CloseBG();
    else
        OpenBG();
}

void GameMessage::initMsg(const std::string& text) {
    resetTypewriter();
    // Comes after the reset, which leaves allTexts alone; the conversion also writes the name
    // plate and may change the panel.
    allTexts = ConvertEscapeChar(text);
}

void GameMessage::resetTypewriter() {
    if (eng::Text* msg = windowMsg.get()) {
        // A shake may have left the text off its place.
        eng::Object& o = msg->object();
        eng::Vec3 p = o.localPosition();
        p.x = 0;
        o.setLocalPosition(p);
        msg->text.clear();
    }
    resetStyle();
}

void GameMessage::EndTalk() {
    allTexts.clear();
    textIndex = 0;
    waitFlag = false;
    if (eng::Text* msg = windowMsg.get()) msg->text.clear();
    showBox(false);
    CloseBG();
}

void GameMessage::CustomUpdate(bool screenTouchFlag) {
    if (isBusy()) {
        const int steps = ADVDatabase::updateTimes();
        // Busy is tested again before each step because a step may finish the text. Closing is
        // tested only when a frame starts idle, so the press that brings out the last characters
        // does not close the window in the same call.
        for (int i = 0; i < steps && isBusy(); ++i) ProcessAllTexts(screenTouchFlag);
    } else if (returnKeyDown() || screenTouchFlag || isForward()) {
        // A virtual call, so a derived window's own closing work runs from here too.
        EndTalk();
    }
}

std::string GameMessage::ConvertEscapeChar(const std::string& text) {
    // The marker goes first, so "[31][NEXT]" becomes "[31]" and then, with the code erased, an
    // empty text.
    std::string s = replaceAll(text, kNext, "");
    std::string name;
    if (const auto code = leadingCode(s)) {
        // A text without a leading code does not reach this line, and the panel keeps the picture
        // of the message before.
        ChangeBG(code->number == kNoSpeaker ? nullptr : NowBGImg());
        name = ADVDatabase::SpeakerName(code->number);
        s.erase(0, code->length);
        // A second code stands for the name of that speaker; one that names
        // nobody is dropped rather than shown.
        if (const auto second = leadingCode(s)) s.replace(0, second->length, ADVDatabase::SpeakerName(second->number));
    }
    // Written even when no code was found, which clears the previous speaker's name.
    if (eng::Text* plate = windowName.get()) plate->text = withPlayerNames(name);
    return withPlayerNames(s);
}

std::string GameMessage::ConvertEscapeCharForLog(const std::string& text) const {
    std::string s = replaceAll(text, kNext, "");
    std::string name;
    if (const auto code = leadingCode(s)) {
        name = ADVDatabase::SpeakerName(code->number);
        s.erase(0, code->length);
    }
    // The name is joined on before the second look, so a code is replaced only where it opens the
    // whole line, as when the first speaker has no name.
    std::string log = name + s + "\n";
    if (const auto code = leadingCode(log)) log.replace(0, code->length, ADVDatabase::SpeakerName(code->number));
    // Runs on the joined line, so player name placeholders inside a speaker's name are filled in
    // as well.
    log = withPlayerNames(log);
    return story_markup::colourEscapesToTags(story_markup::withoutSizeEscapes(log));
}

void GameMessage::ChangeBG(const eng::SpritePtr& sprite) {
    eng::Image* panel = windowBG.get();
    if (!panel) return;
    panel->sprite = sprite;
    panel->color = sprite ? eng::Color::white() : kBareTint;
}

// An empty list gives no picture, which ChangeBG shows as the bare tint.
eng::SpritePtr GameMessage::NowBGImg() const { return msgBGimg.empty() ? nullptr : msgBGimg.front(); }

void GameMessage::OpenBG() {
    if (eng::Image* panel = windowBG.get()) panel->object().setActive(true);
}

void GameMessage::CloseBG() {
    if (eng::Image* panel = windowBG.get()) panel->object().setActive(false);
}

void GameMessage::showBox(bool shown) {
    if (eng::Image* box = windowMsgBox.get()) box->object().setActive(shown);
}

bool GameMessage::returnKeyDown() const { return engine().service<eng::Input>().keyDown(eng::Key::Return); }

bool GameMessage::isFast(bool screenTouchFlag) const {
    const eng::Input& input = engine().service<eng::Input>();
    // Return counts only in the frame it goes down, while Shift counts for as long as it is held.
    return input.keyDown(eng::Key::Return) || screenTouchFlag || input.keyHeld(eng::Key::LeftShift) ||
           input.keyHeld(eng::Key::RightShift);
}

bool GameMessage::isForward() const {
    const GameInterpreter* i = interpreter.get();
    return i && i->isMsgForward();
}

bool GameMessage::isAuto() const {
    const GameInterpreter* i = interpreter.get();
    return i && i->isMsgAuto();
}

void GameMessage::ProcessAllTexts(bool screenTouchFlag) {
    StepInput input;
    input.fast = isFast(screenTouchFlag);
    input.forward = isForward();
    // Shift is part of fast but not of this flag; skip mode travels separately in forward.
    input.releasesWait = returnKeyDown() || screenTouchFlag || isAuto();
    std::string discarded;
    eng::Text* msg = windowMsg.get();
    // Without a text element the steps write to a throwaway string, so the message still advances.
    ProcessAllTexts(input, msg ? msg->text : discarded);
}
