#pragma once

#include "home/ManagerPopups.h"
#include "shell/roles/CardCollectionPage.h"

// The card collection page. Its content (the card list from the server,
// levels, the profile card and the ranking) is not built yet.
class OtokoZukanManager : public CardCollectionPage, public ManagerPopups {
public:
    ENG_COMPONENT(OtokoZukanManager)

    static constexpr const char* kTemplate = "OtokoZukan";
    static constexpr const char* kPrologueRefusal = "ios序章中禁止載入";

    // The page, made hidden under the dialog service's normal layer on first
    // use and kept. Until it has been made, the prologue gives nothing (with
    // a log line); a missing template gives nothing too.
    static OtokoZukanManager* instance();
    // The page if it was made; never makes it.
    static OtokoZukanManager* existing();

    // Makes the collection the current page, closes the other pages and
    // pop-ups, plays "bgm01", ends the loading overlay and shows the page on
    // top. The card list that the page asks the server for first is not
    // built yet.
    void Show() override;
    // Runs the actions around hiding the page.
    void Close(Action beforeAction, Action afterAction) override;
    void closeManagerPopups() override { Close({}, {}); }
};
