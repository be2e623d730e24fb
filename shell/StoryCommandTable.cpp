/*
 * Matches a command text against a fixed list of names and runs the action the caller stored for
 * that command.
 */
#include "shell/StoryCommandTable.h"

namespace {

// The order must match the StoryCommand enumerators, since Parse and Name convert between index
// and command by a plain cast: "GoMyPage" at index 8 becomes StoryCommand::GoMyPage. A name out of
// place would run another command's action.
constexpr std::string_view kNames[StoryCommandTable::kCommandCount] = {
    "GoAdventure",     "GoNextChapter",   "GoNextChapterReplay", "GoRequestPayTicket", "GoRequestPayTicketForReplay",
    "GoMotedoMission", "GoEpisodeResult", "GoStoryMap",          "GoMyPage",           "GoOtokoZukan",
};

}  // namespace

std::optional<StoryCommand> StoryCommandTable::Parse(std::string_view text) {
    for (size_t i = 0; i < kCommandCount; ++i)
        if (kNames[i] == text) return StoryCommand(i);
    return std::nullopt;
}

std::string_view StoryCommandTable::Name(StoryCommand command) { return kNames[size_t(command)]; }

StoryCommandTable& StoryCommandTable::on(StoryCommand command, Action action) {
    m_rows[size_t(command)] = std::move(action);
    return *this;
}

StoryCommandTable::Outcome StoryCommandTable::run(std::string_view text) const {
    const std::optional<StoryCommand> command = Parse(text);
    if (!command) return Outcome::Unknown;
    const Action& action = m_rows[size_t(*command)];
    if (!action) return Outcome::NoRow;
    action();
    return Outcome::Ran;
}
