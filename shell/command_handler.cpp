/*
 * Turns the stored story-start command into one of the page's own actions. The source installed
 * through SetCommandSource is kept in the single mapper object and asked anew on each check, so
 * the answer reflects the record at that moment.
 */
#include "shell/command_handler.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/StoryCommandTable.h"

command_handler* command_handler::GetInstance() { return eng::singleton<command_handler>("command_handler"); }

command_handler* command_handler::instance() { return eng::existingSingleton<command_handler>(); }

// Creates the mapper if needed, so the source can be installed before any page uses it.
void command_handler::SetCommandSource(CommandSource source) { GetInstance()->m_source = std::move(source); }

void command_handler::checkCommand(const Action& GoMyPage, const Action& GoEpisodeResult, const Action& GoMotedoMission,
                                   const Action& GoRequestPayTicketForReplay, const Action& GoRequestPayTicket,
                                   const Action& GoAdventure, const Action& GoNextChapterReplay,
                                   const Action& GoNextChapter, const Action& GoStoryMap) {
    // Without an installed source this counts as no command, and the check returns quietly.
    const std::optional<std::string> command = m_source ? m_source() : std::nullopt;
    if (!command || command->empty()) return;
    eng::log::info("command : ", *command);
    // The pages outside the scenario know nine of the commands; "GoOtokoZukan" has no row here.
    StoryCommandTable table;
    // The table is built for this call alone, so no action of an earlier page can be run.
    table.on(StoryCommand::GoMyPage, GoMyPage)
        .on(StoryCommand::GoEpisodeResult, GoEpisodeResult)
        .on(StoryCommand::GoMotedoMission, GoMotedoMission)
        .on(StoryCommand::GoRequestPayTicketForReplay, GoRequestPayTicketForReplay)
        .on(StoryCommand::GoRequestPayTicket, GoRequestPayTicket)
        .on(StoryCommand::GoAdventure, GoAdventure)
        .on(StoryCommand::GoNextChapterReplay, GoNextChapterReplay)
        .on(StoryCommand::GoNextChapter, GoNextChapter)
        .on(StoryCommand::GoStoryMap, GoStoryMap);
    (void)table.run(*command);
}
