/*
 * Forwards each question to the installed home tables, looked up afresh per call; without them the
 * answers are false, 0 and an empty pointer.
 */
#include "shell/roles/HomeStoryTables.h"

#include "engine/core/Roles.h"

bool HomeStoryTables::IsPrologue() {
    HomeStoryTables* tables = eng::role<HomeStoryTables>();
    return tables && tables->isPrologue();
}

int HomeStoryTables::SeriesID(int type) {
    HomeStoryTables* tables = eng::role<HomeStoryTables>();
    return tables ? tables->seriesID(type) : 0;
}

HomeStoryTables::StoryTable HomeStoryTables::SeriesStoryData(int seriesID) {
    HomeStoryTables* tables = eng::role<HomeStoryTables>();
    return tables ? tables->seriesStoryData(seriesID) : nullptr;
}
