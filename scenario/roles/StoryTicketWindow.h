#pragma once

#include <functional>

// The story-ticket window that a chapter's next step opens when the server
// asks for a ticket. The economy layer implements it and the app installs it
// (eng::installRole); without one the story page takes the caller's cancel
// way, or goes home.
class StoryTicketWindow {
public:
    virtual ~StoryTicketWindow() = default;

    static constexpr int kNextChapter = 0;
    static constexpr int kReplay = 1;

    // Shows the window on top, before the next chapter (kNextChapter) or a
    // replay (kReplay). Its OK spends a ticket on the stored next step and
    // carries out the server's answer itself; okCallback runs then, and
    // cancelCallback when the window closes without a ticket spent. Exactly
    // one of the two runs for every call; either may be empty.
    virtual void Appear(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) = 0;
};
