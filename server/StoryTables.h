#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

// What the player status and the header need of the home page's story
// tables: whether a series is the love story, and the story table of a
// series. The home layer implements it; the app installs it in the running
// engine, so a test's fresh engine starts without one.
class StoryTables {
public:
    using Table = std::shared_ptr<const nlohmann::json>;

    virtual ~StoryTables() = default;
    virtual bool IsLoveStory(int seriesID) = 0;
    // Nothing when the series has no table (yet).
    virtual Table GetSeriesStoryData(int seriesID) = 0;

    // The running engine's tables, or nullptr when none are installed.
    static StoryTables* installed();
    static void install(eng::Engine& engine, std::shared_ptr<StoryTables> tables);
};

namespace story_caption {

// "Murkle Prologue" for episode 0 or -1, otherwise "1st Murkle", "2nd
// Murkle", "3rd Murkle", "4th Murkle" and so on.
std::string episodeOrdinal(int episode);

// The "name" of the episode at that index of the table's "episodes"; ""
// with a log line when the table, the episode or its name is missing. The
// index comes from the server or the story page, so it is checked here.
std::string episodeName(const StoryTables::Table& table, int seriesID, int episode);

}  // namespace story_caption
