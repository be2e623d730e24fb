/*
 * Checks the feature windows that the dialog service makes from templates by name: loading,
 * showing, closing by the back key or by pop_close, and forgetting those that went away with a
 * scene. WindowStage registers a probe window and a plain object, and the probe counts its Close
 * calls to show that the service goes through the virtual method. Windows and dialogs share the
 * service's open mark and the back-key stack, so some tests put both on the screen at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "shell/AndroidBackComp.h"
#include "shell/buttonEffect.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

// A feature window that counts its closes, so the virtual slot shows.
class ProbeWindow final : public WindowPopupBase {
public:
    ENG_COMPONENT(ProbeWindow)
    int closes = 0;
    // Counts first, then lets the base do the real closing; without the base call the window would
    // stay visible.
    void Close() override {
        ++closes;
        WindowPopupBase::Close();
    }
};

// The window sits on the outer object and the pop effect on its panel, so the panel scales while
// the outer object keeps its size.
Object* buildProbe(Object& parent) {
    Object* root = Object::create("ProbeWindow", &parent);
    root->addComponent<eng::RectTransform>();
    Object* panel = Object::create("panel", root);
    auto* pop = panel->addComponent<buttonEffect>();
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    root->addComponent<ProbeWindow>()->root = pop;
    // Starts hidden, so a test has to call Show before the window is active.
    root->setActive(false);
    return root;
}

Object* buildPlain(Object& parent) { return Object::create("NotAWindow", &parent); }

// The templates go into the stage's own engine before any test code runs, since a load looks them
// up by name.
struct WindowStage : DialogStage {
    WindowStage() {
        eng::Templates& templates = engine().service<eng::Templates>();
        templates.add("ProbeWindow", buildProbe);
        templates.add("NotAWindow", buildPlain);
    }
    // Without a layer the window is placed under the service's normal canvas.
    ProbeWindow* probe(Object* layer = nullptr) { return service().LoadPopupByName<ProbeWindow>("ProbeWindow", layer); }
};

// The window is shown before the second load, so a lookup that built a copy or hid the existing
// window would be noticed.
TEST(DialogWindow, LoadsAWindowOnceByTemplateName) {
    WindowStage s;
    ProbeWindow* first = s.probe();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().parent(), s.service().Canvas_root.get());
    first->Show();
    ProbeWindow* second = s.probe();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(s.log.contains("目標已經創建"));
    EXPECT_TRUE(second->isActive()) << "looking it up again does not hide it";
    EXPECT_EQ(s.service().CheckPopupExistAndGet<ProbeWindow>("ProbeWindow"), first);
    EXPECT_FALSE(s.service().CheckPopupExistAndGet<ProbeWindow>("Other"));
}

// Both failures give null and their own log line. In the second the object has already been made
// by the time the missing component is found, so it stays under the canvas but is not registered.
TEST(DialogWindow, AMissingTemplateOrOneWithoutTheBaseGivesNothing) {
    WindowStage s;
    EXPECT_FALSE(s.service().LoadPopupByName<WindowPopupBase>("Nowhere"));
    EXPECT_TRUE(s.log.contains("prefab名：Nowhere，不在 bundle 內"));
    EXPECT_FALSE(s.service().LoadPopupByName<WindowPopupBase>("NotAWindow"));
    EXPECT_TRUE(s.log.contains("prefab名：NotAWindow，沒有 WindowPopupBase 組件"));
    EXPECT_TRUE(s.service().Canvas_root->findChild("NotAWindow")) << "the copy stays where it was made";
    EXPECT_TRUE(s.service().popingWindows.empty());
}

TEST(DialogWindow, ShowPopsInOnTopAndTheBackKeyClosesThroughTheSubclass) {
    WindowStage s;
    ProbeWindow* window = s.probe();
    // Opened after the window was loaded, so the dialog is last in the layer until Show moves the
    // window past it.
    s.service().show_small_popUp("下面", Layout::onlyClose, {});
    window->Show();
    Object& o = window->object();
    EXPECT_EQ(o.siblingIndex(), o.parent()->childCount() - 1);
    EXPECT_TRUE(s.service().isPOPing);
    EXPECT_FLOAT_EQ(window->root->object().localScale().x, 0.5f);
    s.step(10);
    EXPECT_FLOAT_EQ(window->root->object().localScale().x, 1.0f);

    // Shown again while visible: the pop restarts and the entry keeps its place.
    window->Show();
    EXPECT_FLOAT_EQ(window->root->object().localScale().x, 0.5f);
    EXPECT_EQ(AndroidBackManager::instance()->workingObjs.back().get(), o.getComponent<AndroidBackComp>());

    s.sounds();
    s.pressBack();
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(window->isActive());
    // The mark is a single flag, not a count: closing the window clears it although the small
    // dialog is still shown.
    EXPECT_FALSE(s.service().isPOPing);
    EXPECT_EQ(s.sounds(), (std::vector<std::string>{"se_02"}));
    EXPECT_TRUE(s.shown(Kind::small)) << "the dialog below is next";
}

// Two windows are registered but only one is shown. Close must reach the visible one exactly once.
TEST(DialogWindow, PopCloseClosesRegisteredWindowsAndLeavesHiddenOnesAlone) {
    WindowStage s;
    ProbeWindow* window = s.probe();
    WindowPopupBase* hunt = s.featureWindow();
    ASSERT_TRUE(hunt);
    window->Show();
    s.service().pop_close();
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(window->isActive());
    EXPECT_FALSE(hunt->isActive());

    // A hidden window: Close changes nothing, the open mark included.
    s.service().show_small_popUp("開著", Layout::onlyOK, {});
    // The small dialog has set the mark, so a Close on a hidden window that ran to its end would
    // clear it by mistake.
    hunt->Close();
    EXPECT_TRUE(s.service().isPOPing);
}

// The service remembers windows by name, so after the scene change it still has an entry whose
// object is gone. It must notice this, log it, and build a new window on the next load.
TEST(DialogWindow, AWindowGoneWithItsSceneIsNeitherHandedOutNorClosed) {
    WindowStage s;
    // Made without a parent, so it belongs to the current scene and goes when the next one loads.
    Object* sceneLayer = Object::create("scene layer");
    ProbeWindow* window = s.probe(sceneLayer);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->object().parent(), sceneLayer);
    s.engine().loadScene("MyPage");
    s.step();

    s.service().pop_close();
    EXPECT_TRUE(s.log.contains("feature window ProbeWindow no longer exists"));
    EXPECT_FALSE(s.service().CheckPopupExistAndGet<ProbeWindow>("ProbeWindow"));
    ProbeWindow* again = s.probe();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->object().parent(), s.service().Canvas_root.get()) << "made anew under the normal layer";
}

}  // namespace
