#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/ui/Sprite.h"

namespace eng {

// The properties a frame animation can drive on an object of its tree.
enum class AnimatedProperty {
    PositionX,  // local position (the anchored position of an element)
    PositionY,
    ScaleX,
    ScaleY,
    RotationZ,  // degrees
    ColorR,     // of the object's first graphic
    ColorG,
    ColorB,
    ColorA,
    Active,     // the object's own active flag: on when the value is above 0.5
    Sprite,     // of the object's image
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct SpriteKeyframe {
    float time = 0;
    SpritePtr sprite;
};

// One property of one object, found by a path of child names from the
// animation's object ("" for the object itself). Numbers are interpolated
// linearly; the active flag and sprites change at their keys.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;
    std::vector<SpriteKeyframe> sprites;  // for AnimatedProperty::Sprite
};

// A named handler on the animation object's components, called when the
// clip's time passes `time`, with an optional number or text.
struct AnimationEvent {
    float time = 0;
    std::string handler;
    std::variant<std::monostate, int, std::string> argument;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace eng
