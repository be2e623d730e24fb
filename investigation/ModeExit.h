#pragma once

#include "engine/core/Handle.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

// The ways out of the chat and the timeline, which leave the same way.
namespace mode_exit {

// Ends the mode, then lets the interpreter go on. The interpreter is taken
// first, as ending the mode clears what it holds.
template <class Mode>
void ExitThen(Mode& mode, void (GameInterpreter::*next)()) {
    const eng::Handle<GameInterpreter> in = mode.interpreter;
    mode.ExitMode();
    if (GameInterpreter* i = in.get()) (i->*next)();
}

// The exit button: a review plays its block again; in play the player is
// asked whether to leave for the home page.
template <class Mode>
void AskToLeave(Mode& mode, const char* question) {
    if (!mode.isGame) {
        ExitThen(mode, &GameInterpreter::ReplaySenarioBlock);
        return;
    }
    ADVDatabase::Sound::PlaySE_OK();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    const eng::Handle<Mode> self(&mode);
    dialogs->show_small_popUp(
        question, popUP_setting::buttonType::goMypage_keepGoing,
        [self](eng::Object*) {
            if (Mode* m = self.get()) m->ReturnMyPage();
        },
        nullptr);
}

}  // namespace mode_exit
