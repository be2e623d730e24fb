#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace contentbuilder {

// Checks the files of the choice window, the culprit selection, the
// evidence box, the room search, the chat, the timeline and the memo as
// the client reads them. Every such file that a chapter names in "SetModeDataNames"
// must be in the source (by its name less the mode's extension), map onto
// its mode's record and be usable by the mode (see scenario/modes/
// ModeFileCheck.h, EventModeFileCheck.h and SearchRoomFileCheck.h); a file
// that a chapter plays with "GameMode" must also be playable: a choice or
// evidence file jumps only to labels of that chapter, a chat has a scripted
// partner and a timeline can complete.
// `chapters` and `dataFiles` map the eventlist names to their JSON. The
// reason the source is refused, or an empty text.
std::string whyBadModeFiles(const std::map<std::string, nlohmann::ordered_json>& chapters,
                            const std::map<std::string, nlohmann::ordered_json>& dataFiles);

}  // namespace contentbuilder
