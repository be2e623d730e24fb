// Feeds arbitrary bytes to the message window as a story message: the
// conversion before typing, the typewriter run to the end under touches, a
// held Shift key, skip and auto mode, and the backlog's conversion. None may
// crash, trip a sanitizer or stall, and a well-formed UTF-8 message must give
// well-formed UTF-8 on screen and in the backlog.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RichText.h"
#include "engine/util/Utf8.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"

namespace {

struct World {
    eng::Engine engine;
    GameMessage* window = nullptr;
    GameMessageMini* mini = nullptr;
    GameInterpreter* interpreter = nullptr;

    World() {
        eng::Object* canvas = eng::Object::create("canvas");
        window = buildMessageWindow(*canvas)->getComponent<GameMessage>();
        interpreter = eng::Object::create("interpreter")->addComponent<GameInterpreter>();
        window->interpreter = interpreter;
        mini = buildMiniMessageBox(*canvas)->getComponent<GameMessageMini>();
        ADVDatabase::CharaName() = {"", "水野", "[USER_FIRST_NAME]", "[5]", "\\c[#ff0000]林"};
    }
};

World& world() {
    static World* w = (eng::log::setEnabled(false), new World());
    return *w;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    World& w = world();
    // The first two bytes choose the circumstances, the rest is the message.
    const uint8_t mode = data[0];
    const int firstTouch = data[1] & 0x0f;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    w.interpreter->forwardMode = (mode & 0x01) != 0;
    w.interpreter->autoMode = (mode & 0x02) != 0;
    eng::Input& input = w.engine.service<eng::Input>();
    if (mode & 0x04)
        input.pressKey(eng::Key::LeftShift);
    else
        input.releaseKey(eng::Key::LeftShift);
    w.window->textSpeedDefault = (mode >> 3) & 0x03;
    w.engine.step(0.05);

    std::optional<std::string> movie;
    if (mode & 0x20) movie = "";
    w.window->StartTalk(text, (mode & 0x40) ? 1 : 0, movie);
    // With a touch in every frame each frame gets past at least one wait, so
    // the text must be out within this many frames.
    const size_t budget = size_t(firstTouch) + text.size() + 8;
    for (size_t frame = 0; frame < budget && w.window->isBusy(); ++frame)
        w.window->CustomUpdate(frame >= size_t(firstTouch));
    check(!w.window->isBusy());

    const std::string typed = w.window->windowMsg->text;
    (void)eng::stripRichText(typed);
    const std::string log = w.window->ConvertEscapeCharForLog(text);
    std::string first;
    (void)GameMessage::SliceString(text, first);
    if (eng::utf8::isValid(text)) {
        check(eng::utf8::isValid(typed));
        check(eng::utf8::isValid(w.window->windowName->text));
        check(eng::utf8::isValid(log));
        check(eng::utf8::isValid(first));
    }
    w.window->EndTalk();

    // The small box: its conversion, then typing with a touch in every frame.
    w.mini->initMsg(text, {});
    for (size_t frame = 0; frame < text.size() + 8 && w.mini->isBusy(); ++frame) {
        w.mini->ScreenTouched();
        w.mini->CustomUpdate();
    }
    check(!w.mini->isBusy());
    if (eng::utf8::isValid(text)) check(eng::utf8::isValid(w.mini->windowMsg->text));
    return 0;
}
