/*
 * Keeps the backlog as a map of texts by block index plus a list giving the page order, and shows
 * one page at a time. All paging goes through RefreshWindow, which checks the range and records
 * the page shown. GetSenarioNum turns a page back into its block index.
 */
#include "scenario/GameMsgLog.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/footer_Game_controller.h"
#include "shell/AndroidBackManager.h"

bool GameMsgLog::AddLog(int blockIndex, std::string text) {
    // A block seen again keeps its first text and its place in the order.
    if (HasLog(blockIndex)) return false;
    nowLogs[blockIndex] = std::move(text);
    nowNums.push_back(blockIndex);
    return true;
}

void GameMsgLog::OpenWindow() {
    // With an empty log this asks for page -1, which is ignored, so the texts stay as they were.
    RefreshWindow(int(nowNums.size()) - 1);
    // The handle is copied into the callback and looked up only when it runs, so the callback does
    // not depend on this window.
    const eng::Handle<GameInterpreter> target = interpreter;
    AndroidBackManager::instance()->Push_withCall(&object(), [target] {
        if (GameInterpreter* i = target.get()) i->CloseLog();
    });
}

void GameMsgLog::RefreshWindow(int index) {
    if (index < 0 || size_t(index) >= nowNums.size()) return;
    nowIndex = index;
    if (eng::Text* counter = counterText.get())
        counter->text = std::to_string(index + 1) + " / " + std::to_string(nowNums.size());
    // The map's [] would insert an empty text for an unknown block; this relies on AddLog filling
    // both containers together.
    if (eng::Text* text = logMsgText.get()) text->text = nowLogs[nowNums[size_t(index)]];
}

void GameMsgLog::pageBack() {
    if (nowIndex <= 0) return;
    ADVDatabase::Sound::PlaySE_OK();
    RefreshWindow(nowIndex - 1);
}

void GameMsgLog::pageNext() {
    // On page index 4 of 5 entries, 4 + 1 reaches 5 and neither sound nor page change happens.
    if (nowIndex + 1 >= int(nowNums.size())) return;
    ADVDatabase::Sound::PlaySE_OK();
    RefreshWindow(nowIndex + 1);
}

int GameMsgLog::GetSenarioNum(int index) const {
    const int page = index == -1 ? nowIndex : index;
    // After ClearLog the current page is 0 with no entries, so this check also covers the default
    // index.
    if (page < 0 || size_t(page) >= nowNums.size()) return -1;
    return nowNums[size_t(page)];
}

void GameMsgLog::ClearLog() {
    nowLogs.clear();
    nowNums.clear();
    nowIndex = 0;
    if (footer_Game_controller* footer = footerController.get()) footer->RefreshLogBtn();
}

void GameMsgLog::UnLockWarp() {
    if (eng::Button* b = btnWarp.get()) b->interactable = true;
}

void GameMsgLog::LockWarp() {
    if (eng::Button* b = btnWarp.get()) b->interactable = false;
}

void GameMsgLog::remapReferences(const eng::CloneMap& map) {
    map.remap(counterText);
    map.remap(logMsgText);
    map.remap(btnWarp);
    map.remap(footerController);
    map.remap(interpreter);
}
