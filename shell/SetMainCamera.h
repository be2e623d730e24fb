#pragma once

#include "engine/core/Component.h"

// Puts its canvas where a canvas of the "DontBlock" sorting layer belongs.
// The renderer draws canvases in screen space without cameras, so the camera
// half of the job has nothing to set; the sorting half makes the canvas a
// draw order of its own above the pages and below the dialog layer.
class SetMainCamera final : public eng::Component {
public:
    ENG_COMPONENT(SetMainCamera)

    static constexpr const char* kSortingLayer = "DontBlock";
    static constexpr int kDontBlockSortingOrder = 50;

protected:
    // Once, before the first frame.
    void start() override;
};
