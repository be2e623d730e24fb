#include "shell/command_handler.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

command_handler* command_handler::GetInstance() { return eng::singleton<command_handler>("command_handler"); }

command_handler* command_handler::instance() { return eng::existingSingleton<command_handler>(); }

void command_handler::SetCommandSource(CommandSource source) { GetInstance()->m_source = std::move(source); }

void command_handler::checkCommand(const Action& GoMyPage, const Action& GoEpisodeResult, const Action& GoMotedoMission,
                                   const Action& GoRequestPayTicketForReplay, const Action& GoRequestPayTicket,
                                   const Action& GoAdventure, const Action& GoNextChapterReplay,
                                   const Action& GoNextChapter, const Action& GoStoryMap) {
    const std::optional<std::string> command = m_source ? m_source() : std::nullopt;
    if (!command || command->empty()) return;
    eng::log::info("command : ", *command);
    const std::pair<const char*, const Action*> table[] = {
        {"GoMyPage", &GoMyPage},
        {"GoEpisodeResult", &GoEpisodeResult},
        {"GoMotedoMission", &GoMotedoMission},
        {"GoRequestPayTicketForReplay", &GoRequestPayTicketForReplay},
        {"GoRequestPayTicket", &GoRequestPayTicket},
        {"GoAdventure", &GoAdventure},
        {"GoNextChapterReplay", &GoNextChapterReplay},
        {"GoNextChapter", &GoNextChapter},
        {"GoStoryMap", &GoStoryMap},
    };
    for (const auto& [text, action] : table) {
        if (*command != text) continue;
        if (*action) (*action)();
        return;
    }
}
