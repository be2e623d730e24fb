#pragma once

#include "engine/core/Component.h"

// A developer component of the test scene: it adds a vector-animation player
// to its object and loads the sample "he1ax" through the runtime's default
// loaders.
class LwfAnimeTest final : public eng::Component {
public:
    ENG_COMPONENT(LwfAnimeTest)

    static constexpr const char* kPath = "he1ax.swf/he1ax";
    static constexpr const char* kTexturePrefix = "he1ax.swf/";

protected:
    void start() override;
};
