#pragma once

#include <memory>

#include <nlohmann/json.hpp>

// The home page's story tables and the prologue state, as the page switcher,
// the header's title line and the story page read them. The home layer
// implements it and the app installs it (eng::installRole). A missing one
// answers as before any table has loaded: not in the prologue, series 0 and
// no table (so pages can still be made and titles read empty).
class HomeStoryTables {
public:
    // A parsed story table; shared, so a reader may keep it past the next load.
    using StoryTable = std::shared_ptr<const nlohmann::json>;

    virtual ~HomeStoryTables() = default;

    // The player is still in the prologue.
    virtual bool isPrologue() = 0;
    // The series id of the current season's story of that type (0 base, 1 love).
    virtual int seriesID(int type) = 0;
    // The loaded table of the series, or nothing.
    virtual StoryTable seriesStoryData(int seriesID) = 0;

    // The installed tables' answers, or those of a missing one.
    static bool IsPrologue();
    static int SeriesID(int type);
    static StoryTable SeriesStoryData(int seriesID);
};
