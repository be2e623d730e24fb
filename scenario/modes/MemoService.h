#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// The memo view.
class MemoView : public eng::Component {
public:
    // Runs the close callback given when the memo was shown (if any) and hides the view.
    virtual void closeNote() = 0;
};

// The memo-file service: one persistent instance that shows a memo file in
// its view. The investigation layer implements it; the app installs the maker.
class MemoService : public eng::Component {
public:
    using Maker = std::function<MemoService*()>;

    static void SetMaker(Maker maker);
    // The service, made by the maker on first use; nullptr (logged) without a maker.
    static MemoService* GetInstance();

    // Shows the memo file `fileName` under canvas_root, behind the loading
    // overlay; returns at once. closeCB (may be empty) runs when the memo is closed.
    virtual void showNote(std::string fileName, eng::Handle<eng::Object> canvas_root, std::function<void()> closeCB) = 0;
    // The memo view; nullptr until a memo was first shown.
    virtual MemoView* note() const = 0;
};
