#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {
class Image;
}

// A timed picture show on the object's image: the next picture every
// change_img_Time seconds, held while pressed. The pictures are imgs, or with
// useBundle the sprites "downloadPage_0", "downloadPage_1"... of the atlas
// "DL_page".
class img_Marquee final : public eng::Component {
public:
    ENG_COMPONENT(img_Marquee)

    static constexpr const char* kAtlas = "DL_page";
    static constexpr const char* kSpritePrefix = "downloadPage_";

    std::vector<eng::SpritePtr> imgs;
    bool useBundle = false;
    bool isTouch = false;
    float change_img_Time = 5;
    float time_count = 0;
    eng::SpriteAtlasPtr DL_img;
    int index = 0;

    // Stops the show and resets its clock.
    void touch();
    // Shows the next picture at once and lets the show run again.
    void unTouch();
    void nextImg();

protected:
    void onEnable() override;
    void update() override;

private:
    void show(const eng::SpritePtr& sprite);
};
