#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

class AndroidBackComp;

// The back-key stack. Every dialog, window or page that wants the hardware back
// key registers an entry (an AndroidBackComp on its object); the entry is on
// the stack while its object is shown, and the back key runs the action of the
// newest one. On an empty stack the key asks whether to quit, the only way out
// of the client. One instance, kept across scene changes.
class AndroidBackManager final : public eng::Component {
public:
    ENG_COMPONENT(AndroidBackManager)

    static constexpr const char* kQuitQuestion = "要結束應用程式嗎？";
    // The key does nothing here: nothing is on screen to close yet.
    static constexpr const char* kFirstScene = "preInit_scene";
    // The scene in which the home tutorial can hold the key.
    static constexpr const char* kHomeScene = "MyPage";

    // Shows the yes/no question `text`; `onYes` quits. The dialog service
    // installs it; the question should register its own entry (its NO button),
    // so that a second back key press answers no.
    using QuitQuestion = std::function<void(const std::string& text, std::function<void()> onYes)>;

    // The stack; made on first use, with its own persistent object.
    static AndroidBackManager* instance();
    // The stack if it exists; never makes one.
    static AndroidBackManager* existing();

    // The entries, newest last.
    std::vector<eng::Handle<AndroidBackComp>> workingObjs;
    // Their objects, in step with workingObjs; for inspection only.
    std::vector<eng::Handle<eng::Object>> nowObjs;
    // While false the back key is ignored (loading overlay, tutorial pointers,
    // ads, ticket draw animations, the title's start). Callers write it directly.
    bool canControl = true;

    // Hooks installed by higher layers.
    QuitQuestion askToQuit;
    // True while the home scene's tutorial overlay is shown.
    std::function<bool()> homeTutorialShown;

    void Init();
    // Called by an entry when it becomes enabled.
    void Push(AndroidBackComp* obj);
    // Called by an entry when it becomes disabled or goes away.
    void Remove(const eng::Handle<AndroidBackComp>& obj);

    // Gives mainObj its entry (one per object) and sets its action. On an
    // active object the entry is on the stack at once; on a hidden one it joins
    // when the object is shown. Calling again only replaces the action.
    void Push_withCall(eng::Object* mainObj, std::function<void()> backAction);
    // An entry for mainObj whose action presses the first of closeObj, noObj,
    // okObj that is shown and has an enabled, interactable button, chosen now.
    // When none qualifies the entry has no action: it takes the key and does
    // nothing.
    void Push_withGameObj(eng::Object* mainObj, eng::Object* closeObj, eng::Object* noObj, eng::Object* okObj);

    // Runs the newest entry's action; the entry stays until its object hides.
    void ApplyClose();
    // Drops every entry; their objects re-enter only when shown again.
    void ClearAll();
    bool isEmpty() const;
    void SetControl(bool bl) { canControl = bl; }

    // Ends the application (the main loop stops after this frame's input).
    static void QuitApplication();

protected:
    void update() override;

private:
    // Entries whose component or object has gone or is on its way out.
    static bool isDead(const eng::Handle<AndroidBackComp>& entry);
    // The object's entry, made when it has none.
    static AndroidBackComp* entryOf(eng::Object& mainObj);
    void removeAt(size_t index);
    void removeDeadEntries();
    bool backKeyIgnored();
};
