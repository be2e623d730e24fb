#pragma once

#include <functional>
#include <string>

// The dialogs that layers below the dialog service and the back-key stack
// ask for through their hooks: the server's connection failure and
// maintenance notices, and the question whether to quit. The app installs
// them at start-up; tests install the same.
namespace dialog_wiring {

// The top-most small OK-only dialog with the text; its OK runs onOk. False
// when a kept top-most dialog refuses it. A dialog of this kind that is
// already open takes the new text and the new OK action.
[[nodiscard]] bool showConnectionFailure(const std::string& text, std::function<void()> onOk);
// The kept top-most small OK-only dialog with the text; its OK runs toTitle.
// Every later top-most dialog is refused until it is dismissed.
void showMaintenance(const std::string& text, std::function<void()> toTitle);
// The small YES/NO question; YES runs onYes, NO only closes it.
void askToQuit(const std::string& text, std::function<void()> onYes);

// Installs the three above into the server's dialog hooks and the back-key
// stack of the running engine; toTitle is what the maintenance OK does.
void install(std::function<void()> toTitle);

}  // namespace dialog_wiring
