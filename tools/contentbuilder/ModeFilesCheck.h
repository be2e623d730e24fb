#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace contentbuilder {

// Checks the files of the choice window, the culprit selection, the
// evidence box and the room search as the client reads them. Every such file that a chapter
// names in "SetModeDataNames" must be in the source (by its name less the
// mode's extension), map onto its mode's record and be playable by the mode
// (see scenario/modes/ModeFileCheck.h and SearchRoomFileCheck.h); a choice or evidence file that a
// chapter plays with "GameMode" may jump only to labels of that chapter.
// `chapters` and `dataFiles` map the eventlist names to their JSON. The
// reason the source is refused, or an empty text.
std::string whyBadModeFiles(const std::map<std::string, nlohmann::ordered_json>& chapters,
                            const std::map<std::string, nlohmann::ordered_json>& dataFiles);

}  // namespace contentbuilder
