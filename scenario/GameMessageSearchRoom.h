#pragma once

#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "scenario/GameMessage.h"
#include "scenario/modes/RoomSearchMode.h"

// The room search's message window: the story message window with the
// speaker's name taken from the room data instead of a speaker code, its
// panel always shown, and its own touch area. Closing a message switches
// skip and auto off and tells the room search to go on.
class GameMessageSearchRoom final : public GameMessage {
public:
    ENG_COMPONENT(GameMessageSearchRoom)

    // "ヒロイン" in a name or text stands for the player's first name.
    static constexpr const char* kHeroine = "ヒロイン";

    // A touch on the window's touch area; cleared at the end of every CustomUpdate.
    bool screenTouchFlag = false;
    // The room search that owns the window; set on the template.
    eng::Handle<RoomSearchMode> mode;

    GameMessageSearchRoom() = default;
    GameMessageSearchRoom(const GameMessageSearchRoom& o) : GameMessage(o), mode(o.mode) {}

    // Shows the box, starts the message and shows the panel, whatever the name.
    void StartTalk(const std::optional<std::string>& name, const std::string& text);
    // The panel with the speaker picture when a name is given, bare without;
    // the name plate shows the name; the text to type is returned. Both have
    // the player's first name put in for "ヒロイン".
    std::string ConvertEscapeChar(const std::optional<std::string>& name, const std::string& text);
    // While text remains, the typewriter with this window's touch; once out,
    // the Return key, the touch or skip mode closes the message.
    void CustomUpdate();
    // Closes the window, switches auto and skip off and hands back to the room search.
    void EndTalk() override;
    // Bound to the window's touch area.
    void ScreenTouched() { screenTouchFlag = true; }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void initMsg(const std::optional<std::string>& name, const std::string& text);
};
