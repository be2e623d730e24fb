#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeEvidence.h"
#include "scenario/modes/ModeView.h"

// The evidence box, as the interpreter drives it. In play the player presents
// one piece: the box reports its index, jump label and penalty score to the
// interpreter and exits; in review it is read-only.
class EvidenceBoxMode : public eng::Component {
public:
    // data is never null.
    virtual void Setup(std::shared_ptr<DataModeEvidence> data, std::string name, ModeView view) = 0;
    // One frame of the box; called every frame while its object is shown.
    virtual void CustomUpdate() = 0;
    // Hides the box, its zoom page and its own footer; safe when it is closed.
    virtual void ExitMode() = 0;
};
