#pragma once

#include "engine/assets/AssetTypes.h"
#include "scenario/ChapterFile.h"
#include "scenario/ChapterId.h"

// The running chapter as the story page knows it: its ids, its story type and
// its file. The stage (stands, overlays, banners, item-get player) is held
// beside these by the story page.
struct GameEventData {
    int chID = 0;
    int epID = 0;
    int seriesID = 0;
    int seasonID = 0;
    int storyType = 0;  // a StoryType
    // The chapter file as loaded, still enciphered; kept so that a restart
    // with chapter id 0 plays the same chapter again.
    eng::TextAssetPtr playlist;

    // The ids of a new chapter, from its id.
    void SetChapterIds(int chapterID);
    // The story type of the series; -1 stands for this chapter's series.
    void SetStoryType(int series = -1);
    bool IsBaseStory() const { return storyType == int(StoryType::Base); }
    bool IsLoveStory() const { return storyType == int(StoryType::Love); }
    bool IsEventStory() const { return storyType == int(StoryType::Event); }
    bool IsCardStory() const { return storyType == int(StoryType::Card); }

    // The loading part of a chapter start: a chapter id other than 0 sets the
    // ids and the story type and takes that chapter's file; 0 keeps the ids
    // and the file of the chapter before. Then the file is opened. The ids
    // stay set when the file is missing or broken.
    ChapterLoad OpenChapter(int chapterID);
};
