/*
 * Adapts the story message window to a speaker name given directly. Typing and closing stay in the
 * base class, whose update reaches this EndTalk through the virtual call.
 */
#include "scenario/GameMessageSearchRoom.h"

#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/StoryMarkup.h"

void GameMessageSearchRoom::StartTalk(const std::optional<std::string>& name, const std::string& text) {
    showBox(true);
    initMsg(name, text);
    OpenBG();
}

void GameMessageSearchRoom::initMsg(const std::optional<std::string>& name, const std::string& text) {
    resetTypewriter();
    allTexts = ConvertEscapeChar(name, text);
}

std::string GameMessageSearchRoom::ConvertEscapeChar(const std::optional<std::string>& name, const std::string& text) {
    // Presence decides, not content: an empty name that is given still brings the speaker picture.
    ChangeBG(name ? NowBGImg() : nullptr);
    const std::string first = ADVDatabase::UserFirstName();
    if (eng::Text* plate = windowName.get()) plate->text = story_markup::replaceAll(name.value_or(""), kHeroine, first);
    return story_markup::replaceAll(text, kHeroine, first);
}

void GameMessageSearchRoom::CustomUpdate() {
    GameMessage::CustomUpdate(screenTouchFlag);
    // Cleared only after the base update has used the touch for typing or closing.
    screenTouchFlag = false;
}

void GameMessageSearchRoom::EndTalk() {
    GameMessage::EndTalk();
    if (GameInterpreter* i = interpreter.get()) {
        i->ChangeAutoMode(-1);
        i->ChangeForwardMode(-1);
    }
    // Told last, when the window is already closed and both modes have been changed.
    if (RoomSearchMode* room = mode.get()) room->EndMsg();
}

void GameMessageSearchRoom::remapReferences(const eng::CloneMap& map) {
    GameMessage::remapReferences(map);
    map.remap(mode);
}
