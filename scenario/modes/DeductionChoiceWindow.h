#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeSelect.h"

// The deduction choice window, as the interpreter drives it. After the
// player has confirmed and the background flash is over it reports the
// answer's jump label and penalty score to the interpreter's EndSelectMode
// and disposes itself.
class DeductionChoiceWindow : public eng::Component {
public:
    // The answer nearest the centre; read when the window reports.
    int selectIndex = 0;

    // Opens the window for the choice file `name` (extension removed); data is never null.
    virtual void Setup(std::shared_ptr<DataModeSelect> data, std::string name) = 0;
    // Preloads every answer's portrait onto the stage; called when a chapter
    // block names a new choice file.
    virtual void SetupStand(std::shared_ptr<DataModeSelect> data) = 0;
    // One frame of the window; called while the window has control.
    virtual void CustomUpdate() = 0;
    // Hides the window and clears its confirmed state; safe when it is not open.
    virtual void Dispose() = 0;
};
