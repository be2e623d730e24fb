#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// The episode pop-up (the parts and chapters of an episode); its content is
// not built yet.
class episodePOPUP_manager final : public eng::Component {
public:
    ENG_COMPONENT(episodePOPUP_manager)

    // Made on first use as a persistent object "episodePOPUP_manager".
    static episodePOPUP_manager* GetInstance();
    static episodePOPUP_manager* instance();

    // The pop-up, once made.
    eng::Handle<eng::Object> episodePOPUP;

    // Hides the pop-up when it exists.
    void closePOPUP();
    // Opens the pop-up on an episode of the season's base story; its content
    // is not built yet, so this only logs.
    void popUP(int season, int episode);
};
