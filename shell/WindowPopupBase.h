#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class buttonEffect;

// The base of feature windows: windows with behaviour of their own beyond a
// stock dialog (event ranks and status, card files, the hunt event). Every
// such window opens the same way (on top of its siblings, popping in, with a
// back-key entry that closes it) and closes by hiding. Windows made by name
// through the dialog service are kept in its registry, so that closing every
// dialog closes them too.
class WindowPopupBase : public eng::Component {
public:
    ENG_COMPONENT(WindowPopupBase)

    WindowPopupBase() = default;
    WindowPopupBase(const WindowPopupBase& o) : eng::Component(o), root(o.root) {}

    // The window's animated root.
    eng::Handle<buttonEffect> root;

    // Shows the window on top of its siblings, marks a dialog open, pops the
    // root in and gives the window a back-key entry that runs BtnClose.
    // Subclasses that override it call this one.
    virtual void Show();
    // Whether the window's object is shown by itself.
    virtual bool isActive() const;
    // Hides a shown window and clears the dialog-open mark; a hidden window
    // is left as it is.
    virtual void Close();

    // The cancel sound, then Close() of the subclass.
    void BtnClose();
    void BtnSE_OK();
    void BtnSE_Cancel();

    void remapReferences(const eng::CloneMap& map) override;
};
