/*
 * Checks which action the back key runs as objects are registered, shown, hidden and destroyed.
 * Stage runs an engine and fetches its stack; a test pushes entries, presses back, and reads the
 * result from ran, which lists the actions in order, or from questions, which counts quit requests
 * on an empty stack. FakeDialog stands for a dialog whose buttons record themselves and hide it.
 * The key and destruction take effect during a step, so pressBack steps once and tests that
 * destroy something step before pressing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "shell/AndroidBackComp.h"
#include "shell/AndroidBackManager.h"
#include "shell/loading_manager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using eng::Button;
using eng::Handle;
using eng::Object;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// A running engine with the stack, a record of what the back key did and a
// quit question that only counts how often it was asked.
struct Stage {
    Harness h{1.0 / 64};
    // instance() gives the stack of the current engine, so h has to be constructed first.
    AndroidBackManager& stack = *AndroidBackManager::instance();
    Lines ran;
    int questions = 0;

    Stage() {
        for (const char* scene : {"Title", "MyPage", AndroidBackManager::kFirstScene, "Other"})
            h.engine().registerScene(scene, [](eng::Engine&) {});
        // The lambda captures this, so a Stage has to stay where it was built. The yes action is
        // dropped, so a counted question does not quit.
        stack.askToQuit = [this](const std::string&, std::function<void()>) { ++questions; };
    }

    void loadScene(const char* name) {
        h.engine().loadScene(name);
        h.step();
    }
    void pressBack() {
        h.engine().service<eng::Input>().pressBack();
        h.step();
    }
    // A shown object whose entry records its name and leaves it shown.
    Object* page(const std::string& name) {
        Object* o = Object::create(name);
        stack.Push_withCall(o, recorder(name));
        return o;
    }
    std::function<void()> recorder(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

// A stock dialog as the dialog service builds it: a close button, a YES/NO
// group and an OK button, each hiding the dialog when pressed.
struct FakeDialog {
    Object* root = nullptr;
    Object* close = nullptr;
    Object* yesNo = nullptr;
    Object* yes = nullptr;
    Object* no = nullptr;
    Object* ok = nullptr;

    enum Layout { OnlyOK, OnlyClose, OnlyYesNo, YesNoClose };

    FakeDialog(Stage& stage, const std::string& name) {
        root = Object::create(name);
        close = button(stage, root, root, "close");
        yesNo = Object::create("YES_NO", root);
        // YES and NO sit under the group but must hide the whole dialog, so the helper takes the
        // parent and the dialog separately.
        yes = button(stage, yesNo, root, "YES");
        no = button(stage, yesNo, root, "NO");
        ok = button(stage, root, root, "ok");
        root->setActive(false);
    }

    static Object* button(Stage& stage, Object* parent, Object* dialog, const char* name) {
        Object* o = Object::create(name, parent);
        auto* b = o->addComponent<Button>();
        // The dialog is held by a handle that is checked before use, because a raw pointer would
        // dangle once the dialog is destroyed. Labels join both names, as in "quit.NO".
        b->onClick.add([&stage, label = dialog->name() + "." + name, r = dialog->handle()] {
            stage.ran.push_back(label);
            if (Object* d = r.get()) d->setActive(false);
        });
        return o;
    }

    // Shows the dialog with a layout and registers its entry the way the
    // stock dialogs do: the close button first, then NO when the group shows.
    void show(Stage& stage, Layout layout, bool offerOk = false) {
        root->setActive(true);
        close->setActive(layout == OnlyClose || layout == YesNoClose);
        yesNo->setActive(layout == OnlyYesNo || layout == YesNoClose);
        ok->setActive(layout == OnlyOK);
        // close is passed even while hidden, and the stack has to skip it. NO is left out when its
        // group is hidden, and ok unless offerOk is set, so OnlyOK without it offers no usable
        // button.
        stage.stack.Push_withGameObj(root, close, yesNo->activeSelf() ? no : nullptr, offerOk ? ok : nullptr);
    }
};

// Running an action does not remove its entry; hiding the object does. B therefore answers twice,
// and A gets the key once B is hidden.
TEST(BackKeyStack, RunsTheNewestEntryAndKeepsItUntilItsObjectHides) {
    Stage s;
    s.page("A");
    Object* b = s.page("B");
    s.pressBack();
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"B", "B"})) << "an action that does not hide its object runs again";
    b->setActive(false);
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"B", "B", "A"}));
    EXPECT_EQ(s.questions, 0);
}

// An entry's place is set when its object joins the stack, not by registering it again. With A
// below B, hiding and showing A moves it to the top, while registering it again in place leaves B
// there. Hiding B in the parent case takes off both B and the child, which leaves A.
TEST(BackKeyStack, FollowsWhatIsShown) {
    struct Case {
        const char* name;
        std::function<void(Stage&, Object* a, Object* b)> change;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"an older dialog hidden by code leaves the newer on top",
         [](Stage&, Object* a, Object*) { a->setActive(false); },
         {"B"}},
        {"a dialog shown again comes back on top with its new action",
         [](Stage& s, Object* a, Object*) {
             a->setActive(false);
             a->setActive(true);
             s.stack.Push_withCall(a, s.recorder("A again"));
         },
         {"A again"}},
        {"registering a shown object again keeps its place",
         [](Stage& s, Object* a, Object*) { s.stack.Push_withCall(a, s.recorder("A again")); },
         {"B"}},
        {"hiding a parent takes its child's entry off",
         [](Stage& s, Object*, Object* b) {
             Object* child = Object::create("child", b);
             s.stack.Push_withCall(child, s.recorder("child"));
             b->setActive(false);
         },
         {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Object* a = s.page("A");
        Object* b = s.page("B");
        c.change(s, a, b);
        s.pressBack();
        EXPECT_EQ(s.ran, c.expected);
    }
}

// Registering a hidden object stores the action but adds nothing to the stack, so the first press
// finds it empty and asks to quit. Showing the object then adds the entry without another push.
TEST(BackKeyStack, AnEntryOfAHiddenObjectJoinsWhenTheObjectIsShown) {
    Stage s;
    Object* a = Object::create("A");
    a->setActive(false);
    s.stack.Push_withCall(a, s.recorder("A"));
    EXPECT_TRUE(s.stack.isEmpty());
    s.pressBack();
    EXPECT_EQ(s.questions, 1);
    a->setActive(true);
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"A"});
}

// ClearAll empties the stack but leaves A's stored action. A is still shown at that moment, so it
// has to be hidden and shown again to rejoin, and it then lands above B.
TEST(BackKeyStack, ClearAllDropsShownEntriesUntilTheyAreShownAgain) {
    Stage s;
    Object* a = s.page("A");
    s.stack.ClearAll();
    EXPECT_TRUE(s.stack.isEmpty());
    s.page("B");
    a->setActive(false);  // removes nothing: A is no longer on the stack
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"B"});
    a->setActive(true);
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"B", "A"}));
}

// A null action works as a block: B uses up the press, so A does not run and the stack does not
// count as empty.
TEST(BackKeyStack, AnEntryWithoutActionTakesTheKeyFromTheOnesBelow) {
    Stage s;
    s.page("A");
    Object* b = Object::create("B");
    s.stack.Push_withCall(b, nullptr);
    s.pressBack();
    EXPECT_TRUE(s.ran.empty());
    EXPECT_EQ(s.questions, 0);
}

// Candidates are tried in the order close, NO, OK. One qualifies if it and its parents are shown
// and it has a Button that is enabled and interactable. Hiding the YES_NO group rules NO out
// although NO itself is still active, so OK is pressed.
TEST(BackKeyStack, DialogEntriesPressTheFirstShownUsableCandidate) {
    struct Case {
        const char* name;
        std::function<void(FakeDialog&)> arrange;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"close first", [](FakeDialog&) {}, {"D.close"}},
        {"close hidden: NO", [](FakeDialog& d) { d.close->setActive(false); }, {"D.NO"}},
        {"close not interactable: NO",
         [](FakeDialog& d) { d.close->getComponent<Button>()->interactable = false; },
         {"D.NO"}},
        {"close button switched off: NO",
         [](FakeDialog& d) { d.close->getComponent<Button>()->setEnabled(false); },
         {"D.NO"}},
        {"NO inside a hidden group does not count: OK",
         [](FakeDialog& d) {
             d.close->setActive(false);
             d.yesNo->setActive(false);
         },
         {"D.ok"}},
        {"close without a button: NO",
         [](FakeDialog& d) { d.close->getComponent<Button>()->destroy(); },
         {"D.NO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.page("below");
        FakeDialog d(s, "D");
        d.root->setActive(true);
        d.ok->setActive(true);
        c.arrange(d);
        s.h.step();  // lets a destroyed button go
        s.stack.Push_withGameObj(d.root, d.close, d.no, d.ok);
        s.pressBack();
        EXPECT_EQ(s.ran, c.expected);
        EXPECT_FALSE(d.root->activeSelf());
    }
}

// An entry is registered even when no candidate qualifies. It blocks the key as a null action
// does, so the page below does not run and the dialog stays open.
TEST(BackKeyStack, ADialogWithoutUsableButtonsTakesTheKeyAndDoesNothing) {
    Stage s;
    s.page("below");
    FakeDialog d(s, "D");
    d.show(s, FakeDialog::OnlyOK);  // the stock registration offers no OK
    s.pressBack();
    EXPECT_TRUE(s.ran.empty());
    EXPECT_TRUE(d.root->activeSelf());
}

// A second registration must replace the stored action even when it finds no candidate; otherwise
// the key would press the NO chosen at the first showing.
TEST(BackKeyStack, ADialogShownAgainWithoutUsableButtonsNeverPressesTheOldHiddenOne) {
    Stage s;
    FakeDialog d(s, "D");
    d.show(s, FakeDialog::OnlyYesNo);
    d.root->setActive(false);
    d.show(s, FakeDialog::OnlyOK);  // NO is hidden now and nothing else qualifies
    EXPECT_FALSE(d.root->getComponent<AndroidBackComp>()->backAction) << "the old action was kept";
    s.pressBack();
    EXPECT_TRUE(s.ran.empty()) << "the hidden NO of the earlier showing was pressed";
    EXPECT_TRUE(d.root->activeSelf());
}

// The button is chosen anew at each registration. OK is offered both times, but the YES/NO layout
// hides it, so NO is pressed the second time.
TEST(BackKeyStack, ADialogShownAgainWithOtherButtonsPressesTheNewOne) {
    Stage s;
    FakeDialog d(s, "D");
    d.show(s, FakeDialog::OnlyOK, /*offerOk=*/true);
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"D.ok"});
    d.show(s, FakeDialog::OnlyYesNo, /*offerOk=*/true);
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"D.ok", "D.NO"}));
}

// The button is chosen at registration and checked again at the press. Close is the sole candidate
// here, so once it is unusable the press is logged and nothing happens.
TEST(BackKeyStack, AChosenButtonThatLaterGoesAwayIsNotPressed) {
    struct Case {
        const char* name;
        std::function<void(FakeDialog&)> spoil;
    };
    const std::vector<Case> cases = {
        {"hidden", [](FakeDialog& d) { d.close->setActive(false); }},
        {"no longer interactable", [](FakeDialog& d) { d.close->getComponent<Button>()->interactable = false; }},
        {"destroyed", [](FakeDialog& d) { d.close->destroy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        LogCapture logs;
        FakeDialog d(s, "D");
        d.show(s, FakeDialog::OnlyClose);
        c.spoil(d);
        s.h.step();
        s.pressBack();
        EXPECT_TRUE(s.ran.empty());
        EXPECT_TRUE(d.root->activeSelf());
        EXPECT_TRUE(logs.contains("back key"));
    }
}

// Removal has to find the destroyed object's entry wherever it sits. A is at the bottom of A, B,
// C, so taking off the top would lose C.
TEST(BackKeyStack, DestroyingAnOlderDialogRemovesOnlyItsOwnEntry) {
    Stage s;
    Object* a = s.page("A");
    s.page("B");
    Object* c = s.page("C");
    a->destroy();
    s.h.step();
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"C"}) << "the newest entry was removed in place of the destroyed one";
    c->setActive(false);
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"C", "B"}));
}

// One destruction removes two entries, X and Y. workingObjs and nowObjs must both shrink to Z
// alone, and the quit question after Z hides shows that no dead entry is left to take the key.
TEST(BackKeyStack, DestroyingATreeWithSeveralEntriesKeepsTheLiveOnes) {
    Stage s;
    Object* holder = Object::create("holder");
    s.stack.Push_withCall(Object::create("X", holder), s.recorder("X"));
    s.stack.Push_withCall(Object::create("Y", holder), s.recorder("Y"));
    Object* z = s.page("Z");
    holder->destroy();
    s.h.step();
    EXPECT_EQ(s.stack.workingObjs.size(), 1u);
    EXPECT_EQ(s.stack.nowObjs.size(), 1u);
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"Z"});
    z->setActive(false);
    s.pressBack();
    EXPECT_EQ(s.questions, 1);
}

// B stays shown here; losing the component alone has to take its entry off.
TEST(BackKeyStack, RemovingTheEntryComponentTakesTheObjectOffTheStack) {
    Stage s;
    s.page("A");
    Object* b = s.page("B");
    b->getComponent<AndroidBackComp>()->destroy();
    s.h.step();
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"A"});
}

TEST(BackKeyStack, RemovingAGoneEntryLeavesTheLiveOnes) {
    Stage s;
    s.page("A");
    s.page("B");
    // An empty handle matches no entry and must not be taken as a request to drop the newest one.
    s.stack.Remove(Handle<AndroidBackComp>());
    EXPECT_EQ(s.stack.workingObjs.size(), 2u);
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"B"});
}

// The scene page was the newest entry, so the press reaching "kept" shows that the load removed
// the one above it.
TEST(BackKeyStack, ASceneChangeDropsTheEntriesOfTheOldScene) {
    Stage s;
    Object* kept = s.page("kept");
    kept->dontDestroyOnLoad();
    s.page("scene page");
    s.loadScene("Other");
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"kept"});
}

// While the key is held, a press runs no action and an empty stack asks nothing. After the
// release, five steps show that the earlier presses were not queued, and a new press works.
TEST(BackKeyStack, IsIgnoredAndNotRememberedWhileHeld) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> hold;
        std::function<void(Stage&)> release;
    };
    const std::vector<Case> cases = {
        {"first scene", [](Stage& s) { s.loadScene(AndroidBackManager::kFirstScene); },
         [](Stage& s) { s.loadScene("Title"); }},
        {"loading", [](Stage&) { loading_manager::GetInstance()->startLoading(false, 0); },
         [](Stage&) { loading_manager::GetInstance()->DoneLoading(); }},
        {"switched off", [](Stage& s) { s.stack.canControl = false; }, [](Stage& s) { s.stack.SetControl(true); }},
        {"home tutorial",
         [](Stage& s) {
             // The tutorial callback matters in the home scene alone, so without this load the key
             // would not be held.
             s.loadScene(AndroidBackManager::kHomeScene);
             s.stack.homeTutorialShown = [] { return true; };
         },
         [](Stage& s) { s.stack.homeTutorialShown = [] { return false; }; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        LogCapture quiet;
        c.hold(s);
        Object* a = s.page("A");
        // Releasing the first case loads Title, which would otherwise destroy A and leave the last
        // press nothing to run.
        a->dontDestroyOnLoad();
        s.pressBack();
        EXPECT_TRUE(s.ran.empty());
        a->setActive(false);
        s.pressBack();
        EXPECT_EQ(s.questions, 0) << "an empty stack asked to quit while the key was held";
        a->setActive(true);
        c.release(s);
        s.h.step(5);
        EXPECT_TRUE(s.ran.empty()) << "a press from while the key was held ran later";
        s.pressBack();
        EXPECT_EQ(s.ran, Lines{"A"});
    }
}

TEST(BackKeyStack, TheTutorialHoldsTheKeyOnlyInTheHomeScene) {
    Stage s;
    s.loadScene("Title");
    s.stack.homeTutorialShown = [] { return true; };
    s.page("A");
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"A"});
}

TEST(BackKeyStack, AnEmptyStackAsksWhetherToQuitAndYesQuits) {
    Stage s;
    std::string asked;
    std::function<void()> yes;
    s.stack.askToQuit = [&](const std::string& text, std::function<void()> onYes) {
        asked = text;
        // The yes action is kept instead of run, so the test can see that asking alone requests no
        // quit.
        yes = std::move(onYes);
    };
    s.pressBack();
    EXPECT_EQ(asked, "要結束應用程式嗎？");
    ASSERT_TRUE(yes);
    EXPECT_FALSE(s.h.engine().service<eng::Input>().quitRequested());
    yes();
    s.h.step();
    EXPECT_TRUE(s.h.engine().service<eng::Input>().quitRequested());
}

// The question is a dialog with its own entry. The first press finds the stack empty and shows it,
// the second presses its NO, which hides it and empties the stack, and the third asks again.
TEST(BackKeyStack, ASecondPressAnswersNoThroughTheQuestionsOwnEntry) {
    Stage s;
    FakeDialog question(s, "quit");
    bool quitOnYes = false;
    s.stack.askToQuit = [&](const std::string&, std::function<void()> onYes) {
        ++s.questions;
        quitOnYes = bool(onYes);
        question.show(s, FakeDialog::OnlyYesNo);
    };
    s.pressBack();
    EXPECT_EQ(s.questions, 1);
    EXPECT_TRUE(question.root->activeSelf());
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"quit.NO"});
    EXPECT_FALSE(question.root->activeSelf());
    EXPECT_FALSE(s.h.engine().service<eng::Input>().quitRequested());
    s.pressBack();
    EXPECT_EQ(s.questions, 2);
    EXPECT_TRUE(quitOnYes);
}

// Calling an empty std::function throws, so the stack has to check askToQuit before using it.
TEST(BackKeyStack, WithoutAQuitQuestionTheKeyOnAnEmptyStackIsLoggedOnly) {
    Stage s;
    s.stack.askToQuit = nullptr;
    LogCapture logs;
    s.pressBack();
    EXPECT_TRUE(logs.contains("no quit question"));
    EXPECT_FALSE(s.h.engine().service<eng::Input>().quitRequested());
}

// The entry registers itself when the window is shown. With its button not interactable or
// unassigned it still takes the key: nothing runs, not even the page below.
TEST(BackKeyStack, ATemplateEntryPressesItsBackButtonEachTimeItIsShown) {
    struct Case {
        const char* name;
        std::function<void(Object* button, AndroidBackCompSP&)> arrange;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"interactable", [](Object*, AndroidBackCompSP&) {}, {"back"}},
        {"not interactable", [](Object* b, AndroidBackCompSP&) { b->getComponent<Button>()->interactable = false; }, {}},
        {"unassigned", [](Object*, AndroidBackCompSP& e) { e.backBtnObject.reset(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.page("below");
        Object* window = Object::create("window");
        window->setActive(false);
        Object* back = Object::create("back", window);
        back->addComponent<Button>()->onClick.add(s.recorder("back"));
        auto* entry = window->addComponent<AndroidBackCompSP>();
        entry->backBtnObject = back;
        c.arrange(back, *entry);
        window->setActive(true);
        s.pressBack();
        EXPECT_EQ(s.ran, c.expected);
    }
}

TEST(BackKeyStack, ACopiedWindowPressesItsOwnBackButton) {
    Stage s;
    // Built hidden, as templates are: the entry reads its button when shown.
    Object* window = Object::create("window");
    window->setActive(false);
    Object* back = Object::create("back", window);
    back->addComponent<Button>()->onClick.add(s.recorder("original"));
    window->addComponent<AndroidBackCompSP>()->backBtnObject = back;
    window->setActive(true);
    // The copy's backBtnObject must point at the copy's own child. The original's recorder is not
    // carried over, since the first press records "copy" alone. The copy joined the stack later,
    // so it gets the key first.
    Object* copy = window->clone();
    copy->findChild("back")->getComponent<Button>()->onClick.add(s.recorder("copy"));
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"copy"});
    copy->setActive(false);
    s.pressBack();
    EXPECT_EQ(s.ran, (Lines{"copy", "original"}));
}

// The inner scope ends the first engine before the second starts. Neither A's entry nor the
// canControl switch may carry over.
TEST(BackKeyStack, EachEngineHasItsOwnStack) {
    {
        Stage s;
        s.page("A");
        s.stack.canControl = false;
    }
    Stage fresh;
    EXPECT_TRUE(fresh.stack.isEmpty());
    EXPECT_TRUE(fresh.stack.canControl);
}

}  // namespace

// The old component is still attached when B is registered again, because destruction completes at
// the step. Push_withCall must not reuse it, or the new action would go with it and the press
// would reach A.
TEST(BackKeyStack, AnObjectWhoseEntryIsOnItsWayOutGetsANewOne) {
    Stage s;
    s.page("A");
    Object* b = s.page("B");
    AndroidBackComp* old = b->getComponent<AndroidBackComp>();
    old->setEnabled(false);
    old->destroy();
    // Registered again in the same frame, before the old entry is gone.
    s.stack.Push_withCall(b, s.recorder("B again"));
    s.h.step();
    s.pressBack();
    EXPECT_EQ(s.ran, Lines{"B again"}) << "the object keeps the key after its old entry went";
}
