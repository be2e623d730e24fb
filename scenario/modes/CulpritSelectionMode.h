#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeCharaSelect.h"

// The culprit selection, as the interpreter drives it. The investigation
// layer implements it on the story page. On the player's confirmation it
// reports the picked index (from 0) and the pick's penalty score to the
// interpreter and disposes itself.
class CulpritSelectionMode : public eng::Component {
public:
    // Opens the selection for the file `dataName` (with its extension); data is never null.
    virtual void Setup(std::shared_ptr<DataModeCharaSelect> data, std::string dataName) = 0;
    // Hides the screen and its own footer; safe when it is not open.
    virtual void Dispose() = 0;
};
