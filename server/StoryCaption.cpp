/*
 * Builds episode captions: a fixed ordinal text from the number alone, and the episode's own name
 * looked up in a story table. The lookup checks each level's JSON type before reading it, so a
 * malformed table gives an empty string instead of an exception.
 */
#include "server/StoryCaption.h"

#include "engine/core/Log.h"

namespace story_caption {

std::string episodeOrdinal(int episode) {
    switch (episode) {
        case -1:
        case 0: return "Murkle Prologue";
        case 1: return "1st Murkle";
        case 2: return "2nd Murkle";
        case 3: return "3rd Murkle";
        default: return std::to_string(episode) + "th Murkle";
    }
}

std::string episodeName(const std::shared_ptr<const nlohmann::json>& table, int seriesID, int episode) {
    if (!table) return {};
    const auto episodes = table->find("episodes");
    if (episodes == table->end() || !episodes->is_array()) {
        eng::log::error("story table of series ", seriesID, " has no episode list");
        return {};
    }
    // Here -1 is refused, though episodeOrdinal takes it as the prologue; with three episodes, 0
    // to 2 pass.
    if (episode < 0 || size_t(episode) >= episodes->size()) {
        eng::log::error("episode ", episode, " is not in the story table of series ", seriesID);
        return {};
    }
    const auto& entry = (*episodes)[size_t(episode)];
    if (!entry.is_object()) return {};
    const auto name = entry.find("name");
    return name != entry.end() && name->is_string() ? name->get<std::string>() : std::string();
}

}  // namespace story_caption
