#pragma once

#include <optional>
#include <string>

// The typewriter of the story markup, shared by the message window and the
// small boxes: it types a converted text one character per step of the step
// clock, following the escapes written into it:
//   \c[value] colour ("n", "0" or empty: off)   \f[n] size (0: off)
//   \s[n] steps to wait after each character    \B \I toggle bold, italic
//   \. \| pause 15 and 60 steps                  \! wait for a touch
// Each typed character carries its complete tags, so the text is well-formed
// after every step.
//
// Text positions are byte offsets into the UTF-8 text, and the typewriter
// always moves by whole code points, so a character is never split; a byte
// that is not part of a well-formed sequence counts as a character of its own.
class StoryTypewriter {
public:
    // Steps waited after the pause escapes "\." and "\|".
    static constexpr int kShortPause = 15;
    static constexpr int kLongPause = 60;

    // The style at the start of every text; an empty colour and a size of 0
    // mean none.
    std::string textColorDefault;
    bool textBoldDefault = false;
    bool textItalicDefault = false;
    int textSizeDefault = 0;
    int textSpeedDefault = 0;

    // The converted text being typed; empty when none is.
    std::string allTexts;
    // Byte offset in allTexts of the next character to process.
    int textIndex = 0;

    // The current style; textSpeed is the number of steps waited after each
    // typed character.
    std::string textColor;
    bool textBold = false;
    bool textItalic = false;
    int textSize = 0;
    int textSpeed = 0;

    // Steps still to wait before the next character.
    int waitcount = 0;
    // A "\!" wait is pending.
    bool waitFlag = false;

    // True while text remains to be typed.
    bool isBusy() const { return size_t(textIndex) < allTexts.size(); }

    // Toggle the style and pass one character, as the escapes "\B" and "\I" do.
    void ChangeTextBold();
    void ChangeTextItalic();
    // str without its first character; first gets that character (a whole code point).
    static std::string SliceString(const std::string& str, std::string& first);

protected:
    // What this frame's input lets the typewriter do: type everything at
    // once (fast), run in skip mode (forward: also passes "\!" waits), and
    // release a "\!" wait.
    struct StepInput {
        bool fast = false;
        bool forward = false;
        bool releasesWait = false;
    };

    // The default style back and the counters at 0.
    void resetStyle();
    // One step of the typewriter; the typed characters are appended to out.
    void ProcessAllTexts(const StepInput& input, std::string& out);
    // Line feeds and escapes up to the next ordinary character, and that
    // character in the current style, appended to out.
    void ProcessChar(std::string& out);
    void ProcessEscapeChar();
    void ProcessNormalChar(std::string& out);
    // The arguments of "\c", "\f" and "\s", read from textIndex (just after the letter).
    void ChangeTextColor();
    void ChangeTextSize();
    void ChangeTextSpeed();

private:
    // The decimal argument "[digits]" at textIndex: the number, or nothing
    // when there is none or it does not fit an int.
    std::optional<int> bracketedNumber() const;
};
