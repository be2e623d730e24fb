#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

// The story-command mapper: after a story operation has answered, the page
// that asked passes one action per next-step command the server can send, and
// the mapper runs the one the stored story-start command names.
class command_handler final : public eng::Component {
public:
    ENG_COMPONENT(command_handler)

    using Action = std::function<void()>;
    // The command of the stored story-start record; nothing when there is no
    // record or it carries no command.
    using CommandSource = std::function<std::optional<std::string>()>;

    // The mapper, made on first use as a persistent object.
    static command_handler* GetInstance();
    static command_handler* instance();

    // Where the mapper reads the current story-start command; installed at
    // start-up by whoever holds the server's answers.
    static void SetCommandSource(CommandSource source);

    // Runs at most one action, before it returns: the one for the command,
    // compared whole and case-sensitively; an absent action, an unknown or
    // empty command run nothing.
    void checkCommand(const Action& GoMyPage, const Action& GoEpisodeResult, const Action& GoMotedoMission,
                      const Action& GoRequestPayTicketForReplay, const Action& GoRequestPayTicket,
                      const Action& GoAdventure, const Action& GoNextChapterReplay, const Action& GoNextChapter,
                      const Action& GoStoryMap);

private:
    CommandSource m_source;
};
