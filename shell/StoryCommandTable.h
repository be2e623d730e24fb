#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

// The next-step commands that the story operations answer with, and the table
// of actions through which each caller carries them out. Every caller that
// routes a story answer (the story-command mapper of the pages outside the
// scenario, the story page after a chapter, the love-story page, the ticket
// windows) fills a table with its own rows; a command without a row, and a
// text that names no command, run nothing, and the caller learns which.
enum class StoryCommand {
    GoAdventure,
    GoNextChapter,
    GoNextChapterReplay,
    GoRequestPayTicket,
    GoRequestPayTicketForReplay,
    GoMotedoMission,
    GoEpisodeResult,
    GoStoryMap,
    GoMyPage,
    GoOtokoZukan,
};

class StoryCommandTable {
public:
    using Action = std::function<void()>;
    static constexpr size_t kCommandCount = size_t(StoryCommand::GoOtokoZukan) + 1;

    // The command the text names, compared whole and case-sensitively.
    static std::optional<StoryCommand> Parse(std::string_view text);
    static std::string_view Name(StoryCommand command);

    // Sets the row of a command; an empty action leaves the command without one.
    StoryCommandTable& on(StoryCommand command, Action action);

    enum class Outcome {
        Ran,      // the command's action ran
        NoRow,    // a command this caller gave no action
        Unknown,  // no command: an unknown or empty text
    };
    // Runs at most one action, before it returns.
    [[nodiscard]] Outcome run(std::string_view text) const;

private:
    std::array<Action, kCommandCount> m_rows;
};
