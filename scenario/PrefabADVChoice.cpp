#include "scenario/PrefabADVChoice.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Text.h"
#include "scenario/GameInterpreter.h"

void PrefabADVChoice::Init(const DataADVChoice& choice, int answerIndex, eng::Handle<GameInterpreter> owner) {
    data = choice;
    index = answerIndex;
    interpreter = std::move(owner);
    if (eng::Text* t = textContent.get()) t->text = data.text;
    object().setActive(true);
    play(kShowClip);
    if (eng::Button* b = button.get()) {
        b->interactable = false;
        // A copy of the template carries no listeners, so every answer binds its own.
        b->onClick.removeAll();
        b->onClick.add([self = eng::Handle<PrefabADVChoice>(this)] {
            if (PrefabADVChoice* p = self.get()) p->BtnClick();
        });
    }
}

void PrefabADVChoice::Hide() { play(kHideClip); }

void PrefabADVChoice::BtnClick() {
    // The confirmation may dispose the list, and with it this answer, at the
    // end of the frame; the handle says whether it is still there.
    const eng::Handle<PrefabADVChoice> self(this);
    if (GameInterpreter* i = interpreter.get()) i->ConfirmADVChoice(index, data.jumpLabel, data.score);
    if (PrefabADVChoice* p = self.get()) p->play(kConfirmClip);
}

void PrefabADVChoice::play(const char* clip) {
    eng::FrameAnimation* a = anime.get();
    // The clip and the object's state are checked first, so it plays.
    if (a && a->clip(clip) && object().activeInHierarchy()) (void)a->play(clip);
}

void PrefabADVChoice::remapReferences(const eng::CloneMap& map) {
    map.remap(textContent);
    map.remap(button);
    map.remap(anime);
    map.remap(interpreter);
}
