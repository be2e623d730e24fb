/*
 * Gives its object a vector-animation player at start, then loads the sample with automatic update
 * on and plays it under the same path.
 */
#include "boot/LwfAnimeTest.h"

#include "engine/core/Object.h"
#include "engine/vectoranim/VectorAnimationPlayer.h"

void LwfAnimeTest::start() {
    auto* player = object().addComponent<eng::VectorAnimationPlayer>();
    eng::VectorAnimationPlayer::LoadSettings settings;
    settings.texturePrefix = kTexturePrefix;
    settings.depthOffset = 0;
    settings.depthStep = 1;
    settings.autoUpdate = true;
    player->load(kPath, settings);
    player->play(kPath, true);
}
