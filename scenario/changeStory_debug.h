#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Engine;
class InputField;
class Text;
}  // namespace eng

// The content of the developer dialog that starts a chapter by its number:
// the number typed, its confirm starts that chapter through the callback.
class changeStory_debug final : public eng::Component {
public:
    ENG_COMPONENT(changeStory_debug)

    using CallBack = std::function<void(int chapterID, std::string label)>;

    static constexpr const char* kPrompt = "請輸入想要跳轉的章節檔名";

    changeStory_debug() = default;
    changeStory_debug(const changeStory_debug& o) : eng::Component(o), msg(o.msg), input(o.input) {}

    eng::Handle<eng::Text> msg;
    eng::Handle<eng::InputField> input;
    CallBack callBack;

    // The dialog's content, added on first use: its text and its "input" field.
    static changeStory_debug* On(eng::Object& dialog);
    // Lets the dialog service hand the dialog its callback through this content.
    static void Install(eng::Engine& engine);

    void settingCallBack(CallBack callBack_) { callBack = std::move(callBack_); }
    // The confirm: nothing typed plays the confirm sound only; a number makes
    // it the only test chapter, calls back with it and no label, and closes
    // the dialog as its YES does. Anything but a chapter number is refused
    // with the cancel sound and the dialog stays.
    void checkFile();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void onEnable() override;
};
