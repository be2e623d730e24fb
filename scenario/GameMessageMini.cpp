/*
 * Types one converted text into a single element and reports its end through a one-time action.
 * initMsg loads the text and the action; CustomUpdate runs the steps, clears the touch and calls
 * the action when typing ends.
 */
#include "scenario/GameMessageMini.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/StoryMarkup.h"

// The typewriter base is not copied but starts fresh, and only its five default style values are
// carried over by hand. A new default added there must be added here too.
GameMessageMini::GameMessageMini(const GameMessageMini& o)
    : eng::Component(o), windowMsg(o.windowMsg), interpreter(o.interpreter) {
    textColorDefault = o.textColorDefault;
    textBoldDefault = o.textBoldDefault;
    textItalicDefault = o.textItalicDefault;
    textSizeDefault = o.textSizeDefault;
    textSpeedDefault = o.textSpeedDefault;
}

void GameMessageMini::initMsg(const std::string& text, std::function<void()> onFinished) {
    if (eng::Text* msg = windowMsg.get()) msg->text.clear();
    resetStyle();
    allTexts = ConvertEscapeCharForTTmsg(text);
    // Replaces an action still waiting from an unfinished text, which then never runs.
    msgFinishCallback = std::move(onFinished);
}

std::string GameMessageMini::ConvertEscapeCharForTTmsg(const std::string& text) {
    const std::string s = story_markup::withPlayerNames(story_markup::replaceAll(text, story_markup::kNext, ""));
    return story_markup::colourEscapesToTags(s);
}

bool GameMessageMini::isFast() const {
    const eng::Input& input = engine().service<eng::Input>();
    return input.keyDown(eng::Key::Return) || screenTouchFlag || input.keyHeld(eng::Key::LeftShift) ||
           input.keyHeld(eng::Key::RightShift);
}

void GameMessageMini::CustomUpdate() {
    if (!isBusy()) {
        // A touch made while idle is dropped here, so it cannot speed up the next text.
        screenTouchFlag = false;
        return;
    }
    StepInput input;
    input.fast = isFast();
    // No auto mode here: only a touch or the Return key releases a wait.
    input.releasesWait = engine().service<eng::Input>().keyDown(eng::Key::Return) || screenTouchFlag;
    std::string discarded;
    eng::Text* msg = windowMsg.get();
    const int steps = ADVDatabase::updateTimes();
    for (int i = 0; i < steps && isBusy(); ++i) ProcessAllTexts(input, msg ? msg->text : discarded);
    // Cleared after the steps, which all share this frame's touch, and before the action runs.
    screenTouchFlag = false;
    if (isBusy() || !msgFinishCallback) return;
    // Taken first: the action may start the next text with its own action.
    std::function<void()> done = std::move(msgFinishCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; doing this
    // after done() would wipe an action set by a new initMsg.
    msgFinishCallback = nullptr;
    done();
}

void GameMessageMini::remapReferences(const eng::CloneMap& map) {
    map.remap(windowMsg);
    map.remap(interpreter);
}
