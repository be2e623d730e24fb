#pragma once

#include "engine/core/Math.h"

namespace eng {

// The UI is laid out in reference pixels on a fixed portrait screen, origin at
// the bottom-left, y up; touches arrive in the same space.
constexpr float kReferenceWidth = 720;
constexpr float kReferenceHeight = 1280;
constexpr Rect kReferenceScreen{0, 0, kReferenceWidth, kReferenceHeight};

enum class Axis { Horizontal = 0, Vertical = 1 };

inline float& axisRef(Vec2& v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
inline float axisOf(Vec2 v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }

// Nine-way placement of text in its box and of children in a layout group.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float alignmentX(Alignment a) { return float(int(a) % 3) * 0.5f; }
// Measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float alignmentFromTop(Alignment a) { return float(int(a) / 3) * 0.5f; }

inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace eng
