#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The captions of episodes that the player status and the header share.
namespace story_caption {

// "Murkle Prologue" for episode 0 or -1, otherwise "1st Murkle", "2nd
// Murkle", "3rd Murkle", "4th Murkle" and so on.
std::string episodeOrdinal(int episode);

// The "name" of the episode at that index of the story table's "episodes";
// "" with a log line when the table, the episode or its name is missing. The
// index comes from the server or the story page, so it is checked here.
std::string episodeName(const std::shared_ptr<const nlohmann::json>& table, int seriesID, int episode);

}  // namespace story_caption
