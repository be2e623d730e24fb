#pragma once

#include <string>

#include "engine/core/Component.h"

// The investigation-start splash. The caller has paused the scenario.
class InvestigationSplash : public eng::Component {
public:
    // Shows the splash with the scenario picture `name` of the running chapter's series.
    virtual void Open(std::string name) = 0;
    // Hides the splash and lets the scenario go on (the interpreter's CloseMurkleStart).
    virtual void Close() = 0;
};
