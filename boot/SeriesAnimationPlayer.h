#pragma once

#include <string>

#include "engine/vectoranim/VectorAnimationPlayer.h"

// What the two vector-animation players of the game share: they take an
// animation's data and textures from the animation package of a series
// (with asset access's fallback to its hundred) and fit its stage to the
// screen's height. A caller adds one to a new object and calls SetLoadParam
// at once; the player loads and starts the animation before its first frame.
class SeriesAnimationPlayer : public eng::VectorAnimationPlayer {
public:
    // The animation's path in the package, without ".swf".
    std::string path;
    // The series whose package supplies data and textures.
    int seriesID = 0;
    // Passed to the load; players made at run time leave it off.
    bool useAdditionalColor = false;

    SeriesAnimationPlayer() = default;
    SeriesAnimationPlayer(const SeriesAnimationPlayer& o)
        : eng::VectorAnimationPlayer(o), path(o.path), seriesID(o.seriesID), useAdditionalColor(o.useAdditionalColor) {}

    // Must come before the player starts.
    void SetLoadParam(const std::string& path, int seriesID);

    // The loaders this player gives the runtime, reading its series when they
    // are called. A missing file is logged with its series and reported absent.
    DataLoader dataLoader();
    TextureLoader textureLoader();
    static TextureUnloader textureUnloader();

    // The height the stage is fitted to: twice the main camera's orthographic
    // size, its fraction dropped first (6.4 gives 12).
    static float StageHeight(eng::Engine& engine);

protected:
    // Makes this player's loaders the runtime's defaults (the last made win).
    void awake() override;
    // Loads `path` with no texture prefix, depth step 0.0001, automatic
    // update and this player's loaders, fits the stage and plays it.
    void loadAndFit();
};
