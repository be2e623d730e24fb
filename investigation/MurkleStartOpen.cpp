/*
 * Shows a splash picture picked by name and by the running event's series, then on closing hides
 * it and calls the interpreter's CloseMurkleStart.
 */
#include "investigation/MurkleStartOpen.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "shell/FileManager.h"

void MurkleStartOpen::Open(std::string name) {
    object().setActive(true);
    object().setAsLastSibling();
    const GameInterpreter* in = interpreter.get();
    const GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    // With no interpreter or no current event the series stays empty, and the load still goes
    // ahead.
    const std::string series = stage ? std::to_string(stage->seriesID) : std::string();
    if (eng::Image* picture = img.get()) picture->sprite = FileManager::LoadADVSprite(name, series);
}

void MurkleStartOpen::Close() {
    object().setActive(false);
    if (GameInterpreter* in = interpreter.get()) in->CloseMurkleStart();
}

void MurkleStartOpen::remapReferences(const eng::CloneMap& map) {
    map.remap(img);
    map.remap(interpreter);
}
