#include "scenario/StoryTypewriter.h"

#include <cstdint>
#include <string_view>

#include "scenario/StoryMarkup.h"

namespace {

using story_markup::charLength;
using story_markup::isDigit;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

void StoryTypewriter::resetStyle() {
    textColor = textColorDefault;
    textBold = textBoldDefault;
    textItalic = textItalicDefault;
    textSize = textSizeDefault;
    textSpeed = textSpeedDefault;
    textIndex = 0;
    waitcount = 0;
    waitFlag = false;
}

void StoryTypewriter::ProcessAllTexts(const StepInput& input, std::string& out) {
    for (;;) {
        if (input.fast || input.forward) {
            waitcount = 0;
        } else if (waitcount > 0) {
            --waitcount;
            return;
        }
        if (waitFlag && !input.forward) {
            if (input.releasesWait) waitFlag = false;
            return;
        }
        ProcessChar(out);
        // The speed replaces a pause set by an escape before this character.
        if (textSpeed >= 1) waitcount = textSpeed;
        if (!((input.fast || input.forward) && isBusy())) return;
    }
}

void StoryTypewriter::ProcessChar(std::string& out) {
    while (isBusy() && allTexts[size_t(textIndex)] == '\n') {
        out += '\n';
        ++textIndex;
    }
    while (isBusy() && allTexts[size_t(textIndex)] == '\\') ProcessEscapeChar();
    if (isBusy()) ProcessNormalChar(out);
    // A wait after the last character holds nothing back.
    if (!isBusy()) waitFlag = false;
}

void StoryTypewriter::ProcessEscapeChar() {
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

void StoryTypewriter::ProcessNormalChar(std::string& out) {
    const size_t at = size_t(textIndex);
    const size_t length = charLength(allTexts, at);
    textIndex += int(length);
    // Italic outermost, then bold, size and colour.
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

void StoryTypewriter::ChangeTextBold() {
    textBold = !textBold;
    if (isBusy()) textIndex += int(charLength(allTexts, size_t(textIndex)));
}

void StoryTypewriter::ChangeTextItalic() {
    textItalic = !textItalic;
    if (isBusy()) textIndex += int(charLength(allTexts, size_t(textIndex)));
}

void StoryTypewriter::ChangeTextColor() {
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

std::optional<int> StoryTypewriter::bracketedNumber() const {
    const std::string_view s = allTexts;
    const size_t open = size_t(textIndex);
    if (open >= s.size() || s[open] != '[') return std::nullopt;
    size_t end = open + 1;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end == open + 1 || end >= s.size() || s[end] != ']') return std::nullopt;
    return story_markup::parseDigits(s, open + 1, end);
}

void StoryTypewriter::ChangeTextSize() {
    // Without a number the size stays and what follows is typed as text.
    const std::optional<int> n = bracketedNumber();
    if (!n) return;
    textSize = *n;
    // The number is counted as written without leading zeros, so "[05]"
    // leaves its closing bracket to be typed.
    textIndex += int(std::to_string(*n).size()) + 2;
}

void StoryTypewriter::ChangeTextSpeed() {
    const std::optional<int> n = bracketedNumber();
    if (!n) return;
    textSpeed = *n;
    textIndex += int(std::to_string(*n).size()) + 2;
}

std::string StoryTypewriter::SliceString(const std::string& str, std::string& first) {
    if (str.empty()) {
        first.clear();
        return {};
    }
    const size_t length = charLength(str, 0);
    first = str.substr(0, length);
    return str.substr(length);
}
