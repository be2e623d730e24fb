/*
 * Works out a chapter's ids and story type, then loads and opens its file. The ids are set before
 * the type, because StoryTypeOf is asked with the series and season just derived.
 */
#include "scenario/GameEventData.h"

#include "engine/core/Log.h"
#include "shell/FileManager.h"

void GameEventData::SetChapterIds(int chapterID) {
    // For 20103005 the series is 201, the season 2 and the episode 20103 - 20100 = 3.
    chID = chapterID;
    epID = chapter_id::EpisodeOf(chapterID);
    seriesID = chapter_id::SeriesOf(chapterID);
    seasonID = chapter_id::SeasonOf(chapterID);
}

void GameEventData::SetStoryType(int series) {
    storyType = int(StoryTypeOf(series == -1 ? seriesID : series, seasonID));
}

ChapterLoad GameEventData::OpenChapter(int chapterID) {
    if (chapterID != 0) {
        SetChapterIds(chapterID);
        SetStoryType(-1);
        // A negative id sets the ids but clears the file, so the chapter is reported as Missing
        // below.
        playlist = chapterID > 0 ? FileManager::LoadTextAsset(chapter_id::FileName(chapterID)) : nullptr;
        eng::log::info("StoryType:", storyType, ", seasonID:", seasonID, ", seriesID:", seriesID, ", epID:", epID,
                       ", chID:", chID);
    }
    ChapterLoad load;
    if (!playlist) {
        load = ChapterLoad::failure(DataFileError::Missing, "no chapter file for the chapter " + std::to_string(chID));
    } else {
        load = ChapterFile::Open(playlist->text());
    }
    if (!load.ok()) eng::log::error("chapter ", chID, ": ", DataFileErrorName(load.error), ": ", load.message);
    return load;
}
