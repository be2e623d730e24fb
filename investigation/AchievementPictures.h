#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Image.h"

// Shared by the result window and the ending choice, which draw from one atlas.
namespace achievement_pictures {

// Shows the picture, or hides the image when there is none.
inline void setPicture(eng::Image* image, eng::SpritePtr sprite) {
    if (!image) return;
    image->setEnabled(sprite != nullptr);
    image->sprite = std::move(sprite);
}

// Atlas names are lower case; ranks and ending keys come in either case.
inline std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace achievement_pictures
