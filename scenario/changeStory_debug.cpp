/*
 * Install gives the dialog service a hook that puts this content on a dialog and stores the
 * callback in it. The confirm handler registered in awake then leads to checkFile, which reads the
 * input field, checks the number and runs that callback. The content has to be on the dialog
 * before a callback can be stored, so the hook goes through On.
 */
#include "scenario/changeStory_debug.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "shell/AudioManager.h"
#include "shell/DialogHooks.h"
#include "shell/popUP_setting.h"
#include "shell/templates/DialogTemplates.h"

changeStory_debug* changeStory_debug::On(eng::Object& dialog) {
    if (auto* existing = dialog.getComponent<changeStory_debug>()) return existing;
    auto* debug = dialog.addComponent<changeStory_debug>();
    if (auto* setting = dialog.getComponent<popUP_setting>()) debug->msg = setting->content;
    // Walks the dialog's tree with an explicit stack, not recursion. An object named "input"
    // without an InputField leaves the handle empty, so the search goes on past it.
    std::vector<eng::Object*> stack{&dialog};
    while (!stack.empty() && !debug->input.get()) {
        eng::Object* o = stack.back();
        stack.pop_back();
        if (o->name() == "input") debug->input = o->getComponent<eng::InputField>();
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    if (!debug->input.get()) eng::log::error("story change: the dialog has no input field");
    return debug;
}

void changeStory_debug::Install(eng::Engine& engine) {
    DialogHooks::of(engine).setChangeStoryCallback = [](eng::Object& dialog, CallBack callBack) {
        On(dialog)->settingCallBack(std::move(callBack));
    };
}

void changeStory_debug::awake() {
    const eng::Handle<changeStory_debug> self(this);
    registerHandler(kChangeStoryConfirm, [self] {
        if (changeStory_debug* d = self.get()) d->checkFile();
    });
}

void changeStory_debug::onEnable() {
    if (eng::InputField* field = input.get()) field->setText("");
    if (eng::Text* text = msg.get()) text->text = kPrompt;
}

void changeStory_debug::checkFile() {
    eng::InputField* field = input.get();
    const std::string typed = field ? field->text() : std::string();
    if (typed.empty()) {
        AudioManager::PlaySE_FromResources("se_01");
        return;
    }
    int chapterID = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), chapterID);
    // The whole text must be one positive int: "12a" stops at the "a", "0" and "-5" fail the range
    // check, and a number too large for int sets ec.
    if (ec != std::errc() || end != typed.data() + typed.size() || chapterID <= 0) {
        eng::log::warn("story change: ", typed, " is not a chapter number");
        ADVDatabase::Sound::PlaySE_Cancel();
        return;
    }
    // Keeps the text as typed, so "0012" stays "0012" here while the callback gets 12.
    GameInterpreter::testScenarioNames() = {typed};
    // A copy: the chapter's start may show this dialog again and set another.
    CallBack run = callBack;
    if (run) run(chapterID, "");
    if (auto* setting = getComponent<popUP_setting>()) setting->pressBtn(popUP_setting::kPressYes);
}

void changeStory_debug::remapReferences(const eng::CloneMap& map) {
    map.remap(msg);
    map.remap(input);
}
