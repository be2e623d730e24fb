#pragma once

// The story page opened on a chapter from its start, as a deep link to the
// hunt event's free chapter asks for it. The home layer implements it and the
// app installs it (eng::installRole); without one the link does nothing.
class StoryStart {
public:
    virtual ~StoryStart() = default;

    // Opens the story page on the chapter at its start, behind the loading overlay.
    virtual void goAdventure(int chapterID) = 0;
};
