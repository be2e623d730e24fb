/*
 * Hosts the episode result window and the ending choice and shows one of them at a time.
 * SetupResult and SetupSelect activate the host, hide the other window and let the wanted one set
 * itself up; a missing window or a failed set-up goes straight to AfterResultSelect with
 * kDataError. AfterResultSelect destroys the host and passes the outcome to the story page's
 * interpreter.
 */
#include "investigation/AchievementManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "server/ServerResCache.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // the suffix.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

AchievementManager* AchievementManager::GetInstance() {
    // The cast yields null when there is no host or when the host is of another class, so callers
    // have to check.
    return dynamic_cast<AchievementManager*>(EpisodeResultHost::GetInstance());
}

AchievementManager* AchievementManager::Make() {
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* layer = dialogs ? dialogs->getCanvasRoot() : nullptr;
    eng::Object* root = eng::Engine::current().service<eng::Templates>().instantiate(kTemplate, layer);
    AchievementManager* host = root ? root->getComponent<AchievementManager>() : nullptr;
    if (!host) {
        eng::log::error("episode result: the template ", kTemplate, " is missing or has no host");
        // An instance without the host component is destroyed, so a failed attempt leaves no stray
        // object in the layer.
        if (root) eng::Object::destroy(root);
        return nullptr;
    }
    root->setActive(false);
    return host;
}

void AchievementManager::SetupResult() {
    object().setActive(true);
    WindowAchievementResult* result = windowP1.get();
    if (WindowAchievementSelect* select = windowP2.get()) select->object().setActive(false);
    if (!result) {
        eng::log::error("episode result: the host has no result window");
        AfterResultSelect(std::string(kDataError));
        return;
    }
    result->object().setActive(true);
    // AfterResultSelect destroys this host, so nothing may follow it here that uses a member.
    if (!result->Setup()) AfterResultSelect(std::string(kDataError));
}

void AchievementManager::SetupSelect() {
    object().setActive(true);
    WindowAchievementSelect* select = windowP2.get();
    if (WindowAchievementResult* result = windowP1.get()) result->object().setActive(false);
    if (!select) {
        eng::log::error("episode result: the host has no ending choice");
        AfterResultSelect(std::string(kDataError));
        return;
    }
    select->object().setActive(true);
    if (!select->Setup()) AfterResultSelect(std::string(kDataError));
}

void AchievementManager::AfterResultSelect(std::optional<std::string> errorlog) {
    // The interpreter is fetched into a local first; once the host is destroyed below, only locals
    // are used.
    ADVManager* page = ADVManager::existing();
    GameInterpreter* interpreter = page ? page->interpreter.get() : nullptr;
    // Gone before the routing runs, so a routing that asks for a new result
    // window gets a fresh host.
    eng::Object::destroy(&object());
    if (interpreter) {
        interpreter->ServerAfterEndEvent(std::move(errorlog));
    } else {
        eng::log::error("episode result: there is no story page to go on from");
        // With no interpreter to go on, the loading display is ended here so that the player is
        // not left behind it.
        if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
    }
}

eng::SpritePtr AchievementManager::LoadImg(const eng::SpriteAtlasPtr& atlas, const std::string& name) {
    std::string key = name;
    // Both suffixes are four characters long, so "rank.png" becomes "rank". The comparison is
    // case-sensitive: "rank.PNG" keeps its ending.
    if (endsWith(key, ".png") || endsWith(key, ".jpg")) key.resize(key.size() - 4);
    if (atlas)
        if (eng::SpritePtr s = atlas->getSprite(key)) return s;
    const auto& start = ServerResCache::StoryStartData();
    if (start)
        if (eng::SpritePtr s = FileManager::LoadADVSprite(key, std::to_string(start->seriesID))) return s;
    eng::log::error(kMissingPicture, name);
    return nullptr;
}

std::optional<int> AchievementManager::CurrentEpisode() {
    const auto& user = ServerResCache::UserData();
    const auto& series = ServerResCache::StorySeriesRecords();
    // The record's key is the season times 100, so season 2 looks up record 200. Missing user data
    // or records give a null record and thus no episode.
    const SeriesRecord* record = user && series ? series->GetSeriesRecord(user->currentSeason * 100) : nullptr;
    if (!record) return std::nullopt;
    return record->currentEpisodeID;
}

// Points the window handles of a cloned host at the clone's own windows; a new handle into the
// template has to be added here too.
void AchievementManager::remapReferences(const eng::CloneMap& map) {
    map.remap(windowP1);
    map.remap(windowP2);
}
