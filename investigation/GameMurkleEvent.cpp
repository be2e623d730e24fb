/*
 * Turns a JSON event array into a queue of typed events, each of which acts on the mode that plays
 * it. AppendEventSet has the whole array read first, then moves each record's values into an
 * object of the matching class. When played, notes and monologues run as routines on the shared
 * routine host, while an evidence event calls the mode directly.
 */
#include "investigation/GameMurkleEvent.h"

#include "engine/core/Log.h"
#include "investigation/ModeMurkleBase.h"
#include "scenario/modes/ModeEventText.h"
#include "shell/CoroutineHub.h"

namespace {

// A routine started on the routine host, or nowhere (logged) when there is none.
void startOnHub(eng::Routine routine) {
    // Without a host the routine is dropped unplayed, and the caller is not told.
    if (CoroutineHub* hub = CoroutineHub::GetInstance())
        hub->startRoutine(std::move(routine));
    else
        eng::log::error("no routine host for a mode event");
}

}  // namespace

void GameMurkleEventNote::Play(ModeMurkleBase& mode) { startOnHub(mode.StartNote(note)); }

void GameMurkleEventOS::Play(ModeMurkleBase& mode) { startOnHub(mode.StartOS(os)); }

void GameMurkleEventEvidence::Play(ModeMurkleBase& mode) { mode.StartWaitGetItem(itemImgName); }

std::string AppendEventSet(MurkleEventSet& set, const nlohmann::json& events) {
    eng::Result<std::vector<mode_event::WrittenEvent>> read = mode_event::ReadEvents(events);
    // Reading is complete before the first push_back, so an error leaves `set` as it was.
    if (!read) return read.error();
    for (mode_event::WrittenEvent& e : read.value()) {
        std::unique_ptr<GameMurkleEvent> made;
        switch (e.type) {
            case GameMurkleEvent::kNote: {
                auto note = std::make_unique<GameMurkleEventNote>();
                note->note = std::move(e.note);
                made = std::move(note);
                break;
            }
            case GameMurkleEvent::kOS: {
                auto os = std::make_unique<GameMurkleEventOS>();
                os->os = std::move(e.os);
                made = std::move(os);
                break;
            }
            case GameMurkleEvent::kEvidence: {
                auto item = std::make_unique<GameMurkleEventEvidence>();
                item->itemName = std::move(e.itemName);
                item->itemImgName = std::move(e.itemImgName);
                item->itemIconName = std::move(e.itemIconName);
                item->itemType = e.itemType;
                item->autoflag = e.autoflag;
                made = std::move(item);
                break;
            }
            // The `continue` also skips the lines after the switch, where `made` would still be
            // null.
            default: eng::log::info(e.type); continue;
        }
        made->type = e.type;
        set.push_back(std::move(made));
    }
    return {};
}
