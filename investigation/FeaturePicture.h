#pragma once

#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

class GameInterpreter;

// A mode's picture: the sprite of the mode's atlas named without ".png" or
// ".jpg", else the scenario picture of the running chapter's series; nullptr
// (logged by the loader) when neither has it.
eng::SpritePtr FeaturePicture(const eng::SpriteAtlasPtr& atlas, const std::string& name, const GameInterpreter* interpreter);

// The running chapter's series as text; empty without a chapter.
std::string ChapterSeries(const GameInterpreter* interpreter);
