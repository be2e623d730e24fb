#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "scenario/roles/StoryTicketWindow.h"

class GameInterpreter;

// The story-ticket window before a chapter (mode 0) or a replay (mode 1), in
// its first form: the stock yes/no dialog asks whether to spend a ticket on
// the chapter the stored next step names. Yes spends it through
// "StoryStartNext" or "StoryReplay" and hands the answer to the story page's
// interpreter, which starts the chapter or shows the refusal; no, or a
// refusal, takes the caller's cancel way (home when the story page asked).
class TicketManager final : public eng::Component, public StoryTicketWindow {
public:
    ENG_COMPONENT(TicketManager)

    // Asked when the story tables give the chapter no caption of its own.
    static constexpr const char* kAskText = "要使用1張故事票閱讀嗎？";

    // The window's manager, made on first use as a persistent object
    // "TicketManager"; it takes the story page's interpreter as its own.
    static TicketManager* instance();
    static TicketManager* existing();

    eng::Handle<GameInterpreter> interpreter;

    void Appear(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) override;

    // The question for the chapter: its caption in the story tables, else kAskText.
    static std::string AskText(int chapterID);

    void remapReferences(const eng::CloneMap& map) override;

private:
    void Spend(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback);
    void Cancel(const std::function<void()>& cancelCallback);
};
