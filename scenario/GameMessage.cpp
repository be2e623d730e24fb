#include "scenario/GameMessage.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/util/Utf8.h"
#include "scenario/ADVDatabase.h"

namespace {

constexpr std::string_view kNext = "[NEXT]";
constexpr std::string_view kUserFirstName = "[USER_FIRST_NAME]";
constexpr std::string_view kUserLastName = "[USER_LAST_NAME]";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isLowerHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// The length of the character at i: a well-formed UTF-8 sequence as a whole,
// any other byte alone. Never runs past the end.
size_t charLength(std::string_view s, size_t i) {
    const auto b0 = uint8_t(s[i]);
    const size_t n = b0 < 0xC0 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
    return n > 1 && i + n <= s.size() && eng::utf8::isValid(s.substr(i, n)) ? n : 1;
}

// A run of ASCII digits at i, as an int; nothing when it does not fit.
std::optional<int> parseDigits(std::string_view s, size_t i, size_t end) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + end, value);
    if (ec != std::errc() || ptr != s.data() + end) return std::nullopt;
    return value;
}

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
    if (end == 1 || end >= s.size() || s[end] != ']') return std::nullopt;
    return Code{parseDigits(s, 1, end).value_or(INT_MAX), end + 1};
}

// One left-to-right pass: wherever match(s, i) gives a length and a
// replacement, the matched bytes are replaced and the scan goes on after them.
using Matcher = std::function<std::optional<std::pair<size_t, std::string>>(std::string_view, size_t)>;
std::string replaceMatches(std::string_view s, const Matcher& match) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (auto m = match(s, i)) {
            out += m->second;
            i += m->first;
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    return replaceMatches(s, [from, to](std::string_view t, size_t i) -> std::optional<std::pair<size_t, std::string>> {
        if (t.compare(i, from.size(), from) == 0) return std::pair{from.size(), std::string(to)};
        return std::nullopt;
    });
}

std::string withPlayerNames(std::string_view s) {
    return replaceAll(replaceAll(s, kUserFirstName, ADVDatabase::UserFirstName()), kUserLastName,
                      ADVDatabase::UserLastName());
}

// "\f[" digits "]": the backlog does not keep sizes.
std::optional<std::pair<size_t, std::string>> sizeEscape(std::string_view s, size_t i) {
    if (s.compare(i, 3, "\\f[") != 0) return std::nullopt;
    size_t end = i + 3;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end == i + 3 || end >= s.size() || s[end] != ']') return std::nullopt;
    return std::pair{end + 1 - i, std::string()};
}

// "\c[n]" and "\c[0]" close a colour; "\c[#" lower-case hex "]" opens one.
std::optional<std::pair<size_t, std::string>> colourOffEscape(std::string_view s, size_t i) {
    if (s.compare(i, 5, "\\c[n]") == 0 || s.compare(i, 5, "\\c[0]") == 0) return std::pair{size_t(5), std::string("</color>")};
    return std::nullopt;
}

std::optional<std::pair<size_t, std::string>> colourHexEscape(std::string_view s, size_t i) {
    if (s.compare(i, 4, "\\c[#") != 0) return std::nullopt;
    size_t end = i + 4;
    while (end < s.size() && isLowerHex(s[end])) ++end;
    if (end == i + 4 || end >= s.size() || s[end] != ']') return std::nullopt;
    return std::pair{end + 1 - i, "<color=" + std::string(s.substr(i + 3, end - i - 3)) + ">"};
}

// The name of the escape whose backslash lies just before i: the longest run
// of ASCII letters, else one of "|", "." and "!", else nothing.
std::string_view escapeName(std::string_view s, size_t i) {
    size_t end = i;
    while (end < s.size() && isAsciiLetter(s[end])) ++end;
    if (end > i) return s.substr(i, end - i);
    if (i < s.size() && (s[i] == '|' || s[i] == '.' || s[i] == '!')) return s.substr(i, 1);
    return {};
}

// A character of a colour value: an ASCII letter, digit or underscore, or any
// character outside ASCII (letters of other scripts; there are no Unicode
// tables here to tell them from other signs).
bool isColourValueChar(std::string_view s, size_t i) {
    const char c = s[i];
    return isAsciiLetter(c) || isDigit(c) || c == '_' || uint8_t(c) >= 0x80;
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
    if (msgMode == 1 && bare)
        CloseBG();
    else
        OpenBG();
}

void GameMessage::initMsg(const std::string& text) {
    resetTypewriter();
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
    textColor = textColorDefault;
    textBold = textBoldDefault;
    textItalic = textItalicDefault;
    textSize = textSizeDefault;
    textSpeed = textSpeedDefault;
    textIndex = 0;
    waitcount = 0;
    waitFlag = false;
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
        for (int i = 0; i < steps && isBusy(); ++i) ProcessAllTexts(screenTouchFlag);
    } else if (returnKeyDown() || screenTouchFlag || isForward()) {
        EndTalk();
    }
}

std::string GameMessage::ConvertEscapeChar(const std::string& text) {
    std::string s = replaceAll(text, kNext, "");
    std::string name;
    if (const auto code = leadingCode(s)) {
        ChangeBG(code->number == kNoSpeaker ? nullptr : NowBGImg());
        name = ADVDatabase::SpeakerName(code->number);
        s.erase(0, code->length);
        // A second code stands for the name of that speaker; one that names
        // nobody is dropped rather than shown.
        if (const auto second = leadingCode(s)) s.replace(0, second->length, ADVDatabase::SpeakerName(second->number));
    }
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
    std::string log = name + s + "\n";
    if (const auto code = leadingCode(log)) log.replace(0, code->length, ADVDatabase::SpeakerName(code->number));
    log = withPlayerNames(log);
    log = replaceMatches(log, sizeEscape);
    log = replaceMatches(log, colourOffEscape);
    return replaceMatches(log, colourHexEscape);
}

void GameMessage::ChangeBG(const eng::SpritePtr& sprite) {
    eng::Image* panel = windowBG.get();
    if (!panel) return;
    panel->sprite = sprite;
    panel->color = sprite ? eng::Color::white() : kBareTint;
}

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
    for (;;) {
        if (isFast(screenTouchFlag) || isForward()) {
            waitcount = 0;
        } else if (waitcount > 0) {
            --waitcount;
            return;
        }
        if (waitFlag && !isForward()) {
            if (returnKeyDown() || screenTouchFlag || isAuto()) waitFlag = false;
            return;
        }
        std::string discarded;
        eng::Text* msg = windowMsg.get();
        ProcessChar(msg ? msg->text : discarded);
        // The speed replaces a pause set by an escape before this character.
        if (textSpeed >= 1) waitcount = textSpeed;
        if (!((isFast(screenTouchFlag) || isForward()) && isBusy())) return;
    }
}

void GameMessage::ProcessChar(std::string& out) {
    while (isBusy() && allTexts[size_t(textIndex)] == '\n') {
        out += '\n';
        ++textIndex;
    }
    while (isBusy() && allTexts[size_t(textIndex)] == '\\') ProcessEscapeChar();
    if (isBusy()) ProcessNormalChar(out);
    // A wait after the last character holds nothing back.
    if (!isBusy()) waitFlag = false;
}

void GameMessage::ProcessEscapeChar() {
    ++textIndex;  // the backslash
    const std::string_view name = escapeName(allTexts, size_t(textIndex));
    if (name == "!") {
        waitFlag = true;
        ++textIndex;
    } else if (name == ".") {
        waitcount = kShortPause;
        ++textIndex;
    } else if (name == "|") {
        waitcount = kLongPause;
        ++textIndex;
    } else if (name == "B") {
        ChangeTextBold();
    } else if (name == "I") {
        ChangeTextItalic();
    } else if (name == "c") {
        ++textIndex;
        ChangeTextColor();
    } else if (name == "f") {
        ++textIndex;
        ChangeTextSize();
    } else if (name == "s") {
        ++textIndex;
        ChangeTextSpeed();
    }
    // Any other name is no escape: its letters are typed as text.
}

void GameMessage::ProcessNormalChar(std::string& out) {
    const size_t at = size_t(textIndex);
    const size_t length = charLength(allTexts, at);
    textIndex += int(length);
    // Each character carries its complete tags, so the text is well-formed
    // after every step: italic outermost, then bold, size and colour.
    if (textItalic) out += "<i>";
    if (textBold) out += "<b>";
    if (textSize > 0) {
        out += "<size=";
        out += std::to_string(textSize);
        out += '>';
    }
    if (!textColor.empty()) {
        out += "<color=";
        out += textColor;
        out += '>';
    }
    out.append(allTexts, at, length);
    if (!textColor.empty()) out += "</color>";
    if (textSize > 0) out += "</size>";
    if (textBold) out += "</b>";
    if (textItalic) out += "</i>";
}

void GameMessage::ChangeTextBold() {
    textBold = !textBold;
    if (isBusy()) textIndex += int(charLength(allTexts, size_t(textIndex)));
}

void GameMessage::ChangeTextItalic() {
    textItalic = !textItalic;
    if (isBusy()) textIndex += int(charLength(allTexts, size_t(textIndex)));
}

void GameMessage::ChangeTextColor() {
    // The value must follow the letter at once; a bracket further on belongs to the text.
    const std::string_view s = allTexts;
    const size_t open = size_t(textIndex);
    if (open < s.size() && s[open] == '[') {
        size_t end = open + 1;
        if (end < s.size() && s[end] == '#') ++end;
        while (end < s.size() && isColourValueChar(s, end)) end += charLength(s, end);
        if (end < s.size() && s[end] == ']') {
            const std::string value(s.substr(open + 1, end - open - 1));
            textColor = (value.empty() || value == "n" || value == "0") ? std::string() : value;
            textIndex = int(end + 1);
            return;
        }
    }
    // Without a value the colour goes off and what follows is typed as text.
    textColor.clear();
}

std::optional<int> GameMessage::bracketedNumber() const {
    const std::string_view s = allTexts;
    const size_t open = size_t(textIndex);
    if (open >= s.size() || s[open] != '[') return std::nullopt;
    size_t end = open + 1;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end == open + 1 || end >= s.size() || s[end] != ']') return std::nullopt;
    return parseDigits(s, open + 1, end);
}

void GameMessage::ChangeTextSize() {
    // Without a number the size stays and what follows is typed as text.
    const std::optional<int> n = bracketedNumber();
    if (!n) return;
    textSize = *n;
    // The number is counted as written without leading zeros, so "[05]"
    // leaves its closing bracket to be typed.
    textIndex += int(std::to_string(*n).size()) + 2;
}

void GameMessage::ChangeTextSpeed() {
    const std::optional<int> n = bracketedNumber();
    if (!n) return;
    textSpeed = *n;
    textIndex += int(std::to_string(*n).size()) + 2;
}

std::string GameMessage::SliceString(const std::string& str, std::string& first) {
    if (str.empty()) {
        first.clear();
        return {};
    }
    const size_t length = charLength(str, 0);
    first = str.substr(0, length);
    return str.substr(length);
}
