/*
 * Looks a picture up by its shortened name in the atlas, then by its full name among the series
 * pictures.
 */
#include "investigation/FeaturePicture.h"

#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "shell/FileManager.h"

std::string ChapterSeries(const GameInterpreter* interpreter) {
    const GameEvent* stage = interpreter ? interpreter->gameEvent.get() : nullptr;
    return stage ? std::to_string(stage->seriesID) : std::string();
}

eng::SpritePtr FeaturePicture(const eng::SpriteAtlasPtr& atlas, const std::string& name, const GameInterpreter* interpreter) {
    // An empty name stands for no picture, so it returns before any loader is asked.
    if (name.empty()) return nullptr;
    if (atlas) {
        if (eng::SpritePtr sprite = FileManager::LoadAtlasSprite(atlas, FileManager::ShortName(name))) return sprite;
    }
    return FileManager::LoadADVSprite(name, ChapterSeries(interpreter));
}
