/*
 * Places the charm-point screen under a caller's parent and works out the two numbers it shows.
 * Both show methods go through place, which makes the screen once and reuses it afterwards. The
 * opening then runs as a routine of the screen itself, while the clear sequence runs on the
 * CoroutineHub. The numbers come from the cached player and series records and the story table,
 * and they stay as last computed until computeMotedo runs again.
 */
#include "economy/motedoMission_manager.h"

#include "economy/motedoMission_controller.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "home/MyPageMode.h"
#include "server/ServerResCache.h"
#include "server/StoryTable.h"
#include "server/fake_player.h"
#include "shell/CoroutineHub.h"
#include "shell/FileManager.h"

namespace {

using Json = nlohmann::json;

// The chapter's "needMotedo" in the episode's parts, searched in order; the
// search ends with the part that has it.
int neededAt(const Json& episode, int chapterID) {
    const Json* parts = story_table::arrayField(episode, "parts");
    for (size_t p = 0; parts && p < parts->size(); ++p) {
        const Json* chapters = story_table::arrayField((*parts)[p], "chapters");
        std::optional<int> found;
        // The loop doesn't stop at a match, so within one part the last chapter with this id and
        // an integer "needMotedo" wins. If part 0 lists chapter 3 with 50 and again with 80, the
        // result is 80 and part 1 isn't searched.
        for (size_t c = 0; chapters && c < chapters->size(); ++c) {
            const Json& chapter = (*chapters)[c];
            const Json* id = story_table::field(chapter, "chapter_id");
            if (!id || story_table::integerOrDigits(*id) != chapterID) continue;
            if (const std::optional<int> need = story_table::intField(chapter, "needMotedo")) found = need;
        }
        if (found) return *found;
    }
    return 0;
}

}  // namespace

motedoMission_manager* motedoMission_manager::GetInstance() {
    return eng::singleton<motedoMission_manager>("motedoMission_manager");
}

motedoMission_manager* motedoMission_manager::instance() { return eng::existingSingleton<motedoMission_manager>(); }

const SeriesRecord* motedoMission_manager::baseRecord() {
    const auto& user = ServerResCache::UserData();
    const auto& series = ServerResCache::StorySeriesRecords();
    if (!user || !series) return nullptr;
    // Base-series records are keyed by season times 100, so season 2 looks up 200.
    return std::as_const(*series).GetSeriesRecord(user->currentSeason * 100);
}

void motedoMission_manager::pop_close() {
    if (eng::Object* gate = motedo_obj.get()) gate->setActive(false);
}

motedoMission_controller* motedoMission_manager::place(eng::Object* ui_parent) {
    eng::Object* gate = motedo_obj.get();
    if (!gate) {
        eng::TemplateAssetPtr made = FileManager::LoadPrefab(motedoMission_controller::kTemplate);
        gate = made && ui_parent ? made->instantiate(ui_parent) : nullptr;
        // An instance without the controller is destroyed and its handle isn't stored, so the next
        // call tries to make the screen again.
        if (!gate || !gate->getComponent<motedoMission_controller>()) {
            eng::log::error("charm-point gate: its template cannot be made");
            if (gate) gate->destroy();
            return nullptr;
        }
        gate->setActive(false);
        motedo_obj = gate;
    } else {
        // A gate already on screen is switched off first, so that setActive(true) below is a real
        // change and the screen turns busy again.
        gate->setActive(false);
        // A reused gate stays where it is when no parent is given; only the first making requires
        // one.
        if (ui_parent) gate->setParent(ui_parent);
    }
    gate->setAsLastSibling();
    gate->setActive(true);
    return gate->getComponent<motedoMission_controller>();
}

void motedoMission_manager::showMotedo_start(eng::Object* ui_parent, bool playAnimation) {
    if (motedoMission_controller* gate = place(ui_parent)) gate->startRoutine(gate->startShow(playAnimation));
}

void motedoMission_manager::showMotedo_clear(eng::Object* ui_parent) {
    motedoMission_controller* gate = place(ui_parent);
    if (!gate) return;
    // The routine belongs to the hub and can outlive the gate, so it gets a handle and not the raw
    // pointer.
    CoroutineHub::GetInstance()->startRoutine(
        motedoMission_controller::clearSequence(eng::Handle<motedoMission_controller>(gate)));
}

eng::Routine motedoMission_manager::updateMotedo() {
    co_await eng::nextFrame();
    computeMotedo();
}

void motedoMission_manager::computeMotedo() {
    needMotedo_num = 0;
    const MyPageMode::StoryTable table = MyPageMode::storyData();
    const SeriesRecord* record = baseRecord();
    // An episode is looked up only with a record present, so the use of record below needs no
    // check of its own. Otherwise the needed points stay at the 0 set above.
    const Json* episode = table && record ? story_table::episode(*table, fake_player::nowPlay()) : nullptr;
    if (episode) needMotedo_num = neededAt(*episode, record->currentChapterID);
    nowMotedo_num = fake_player::motedo();
}
