/*
 * Stores the maker in an engine service; GetInstance asks madeInstance for the manager by type and
 * name.
 */
#include "scenario/modes/note_manager.h"

#include "scenario/modes/MadeInstance.h"

void note_manager::SetMaker(Maker maker) {
    eng::Engine::current().service<InstanceMaker<note_manager>>().make = std::move(maker);
}

note_manager* note_manager::GetInstance() { return madeInstance<note_manager>("note_manager"); }
