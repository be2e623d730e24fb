#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class footer_Game_controller;
class GameInterpreter;

// The backlog window of the story page: one entry per message block since the
// chapter began or since the last choice or investigation mode, shown one at
// a time with a page counter, and a jump back to the block of the entry shown.
// The interpreter fills the log as messages open and empties it at every
// choice and mode change, opens and closes the window and jumps through it;
// the window pages through the entries with its two buttons.
class GameMsgLog final : public eng::Component {
public:
    ENG_COMPONENT(GameMsgLog)

    // Set on the template.
    eng::Handle<eng::Text> counterText;
    eng::Handle<eng::Text> logMsgText;
    eng::Handle<eng::Button> btnWarp;
    eng::Handle<footer_Game_controller> footerController;
    // Whom the back key and the close control tell to close the window.
    eng::Handle<GameInterpreter> interpreter;

    // The log text by block index, and the logged blocks in logging order;
    // both always hold the same blocks, each at most once.
    std::map<int, std::string> nowLogs;
    std::vector<int> nowNums;
    // The page shown, from 0.
    int nowIndex = 0;

    bool HasLog(int blockIndex) const { return nowLogs.count(blockIndex) != 0; }
    // Logs the block once; false when it was logged before.
    bool AddLog(int blockIndex, std::string text);

    // Shows the newest entry and gives the window a back-key entry that closes it.
    void OpenWindow();
    // Shows the page `index`; an index outside the pages is ignored.
    void RefreshWindow(int index);
    void pageBack();
    void pageNext();
    // The block index of page `index`; -1 means the page shown. -1 when there is no such page.
    int GetSenarioNum(int index) const;
    // Empties the log, then lets the footer refresh its backlog button.
    void ClearLog();
    void UnLockWarp();
    void LockWarp();

    void remapReferences(const eng::CloneMap& map) override;
};
