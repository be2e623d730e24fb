#include "scenario/footer_Game_controller.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMsgLog.h"
#include "shell/popUP_manager.h"

void footer_Game_controller::RefreshModeBtn() {
    const GameInterpreter* i = interpreter.get();
    for (int b = 0; b < kButtonCount; ++b) {
        if (eng::Button* button = btns[size_t(b)].get()) button->interactable = true;
    }
    if (eng::Button* evidence = btns[kEvidence].get())
        evidence->interactable = i && i->modeDataNames.eviDataName.has_value();
    CloseOptionObj(true, true);
    RefreshLogBtn();
}

void footer_Game_controller::RefreshLogBtn() {
    eng::Button* button = logBtn.get();
    if (!button) return;
    const GameInterpreter* i = interpreter.get();
    const GameMsgLog* log = i ? i->gameMsgLog.get() : nullptr;
    button->interactable = log && !log->nowNums.empty();
}

void footer_Game_controller::ActivateBtns(const std::vector<int>& indexes) {
    DeActivateAllBtn();
    for (int index : indexes) {
        if (index < 0 || index >= kButtonCount) continue;
        if (eng::Button* button = btns[size_t(index)].get()) button->interactable = true;
    }
}

void footer_Game_controller::DeActivateAllBtn() {
    for (auto& b : btns) {
        if (eng::Button* button = b.get()) button->interactable = false;
    }
}

bool footer_Game_controller::isMyPageActive() const {
    const eng::Button* button = btns[kMyPage].get();
    return button && button->interactable;
}

void footer_Game_controller::SaveActiveBtn() {
    std::array<bool, kButtonCount> states{};
    for (size_t b = 0; b < btns.size(); ++b) {
        const eng::Button* button = btns[b].get();
        states[b] = button && button->interactable;
    }
    m_savedStates.push_back(states);
}

void footer_Game_controller::LoadActiveBtn() {
    if (m_savedStates.empty()) return;
    const std::array<bool, kButtonCount> states = m_savedStates.back();
    m_savedStates.pop_back();
    for (size_t b = 0; b < btns.size(); ++b) {
        if (eng::Button* button = btns[b].get()) button->interactable = states[b];
    }
}

void footer_Game_controller::CloseMenuObj(bool, bool) {
    // The menu panel is not part of this footer yet; nothing is open.
}

void footer_Game_controller::CloseOptionObj(bool, bool) {
    if (eng::Object* panel = optionObj.get()) panel->setActive(false);
    isOpen = false;
}

void footer_Game_controller::footerBtn(int index) {
    GameInterpreter* i = interpreter.get();
    switch (index) {
        case kMyPage: {
            const eng::Handle<GameInterpreter> target = interpreter;
            popUP_manager::GetInstance()->show_small_popUp(
                std::string(ADVDatabase::Vocab::ReturnTitleCommon), popUP_setting::buttonType::goMypage_keepGoing,
                [target](eng::Object*) {
                    if (GameInterpreter* g = target.get()) g->ReturnMyPage();
                    ADVDatabase::Sound::PlaySE_OK();
                },
                popUP_manager::Callback{});
            break;
        }
        case kEvidence:
            if (i) i->ChangeEvidence(0);
            break;
        case kOption:
            if (eng::Object* panel = optionObj.get()) {
                isOpen = !panel->activeSelf();
                panel->setActive(isOpen);
                if (isOpen) panel->setAsLastSibling();
            }
            break;
        default:
            eng::log::info("story footer: button ", index, " has no panel yet");
            break;
    }
}

void footer_Game_controller::BtnChangeForwardMode() {
    CloseOptionObj(true, false);
    if (GameInterpreter* i = interpreter.get()) i->ChangeForwardMode(1);
}

void footer_Game_controller::BtnChangeAutoMode() {
    CloseOptionObj(true, false);
    if (GameInterpreter* i = interpreter.get()) i->ChangeAutoMode(1);
}

void footer_Game_controller::BtnOpenLog() {
    CloseOptionObj(true, false);
    if (GameInterpreter* i = interpreter.get()) i->OpenLog();
}

void footer_Game_controller::remapReferences(const eng::CloneMap& map) {
    for (auto& b : btns) map.remap(b);
    map.remap(optionObj);
    map.remap(logBtn);
    map.remap(interpreter);
}
