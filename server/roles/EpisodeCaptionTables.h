#pragma once

#include <memory>

#include <nlohmann/json.hpp>

// The home page's story tables as the player status's episode caption reads
// them: whether a series is the love story, and a series' table. The home
// layer implements it and the app installs it (eng::installRole); without
// one, no series is the love story.
class EpisodeCaptionTables {
public:
    using StoryTable = std::shared_ptr<const nlohmann::json>;

    virtual ~EpisodeCaptionTables() = default;
    virtual bool isLoveStory(int seriesID) = 0;
    // The loaded table of the series, or nothing.
    virtual StoryTable seriesStoryData(int seriesID) = 0;
};
