#pragma once

#include <functional>

#include "engine/core/Component.h"

// The base of every full-screen page of the home scene (home page, story map,
// love-story page, story page, mini-game, card collection, event pages). A
// page is made from its template once and kept; another page opening hides
// it rather than destroying it.
class PageBase : public eng::Component {
public:
    ENG_COMPONENT(PageBase)

    using Action = std::function<void()>;

    // Opening and closing are the page's own; the base does nothing, so a page
    // that needs neither inherits both as they are. Either action may be empty.
    virtual void Open(Action beforeAction, Action afterAction);
    virtual void Close(Action beforeAction, Action afterAction);
    // The page's object is shown by itself, whatever its parents are.
    virtual bool isActive() const;

    // Bound to buttons of page templates.
    void BtnSE_OK();
    void BtnSE_Cancel();
};
