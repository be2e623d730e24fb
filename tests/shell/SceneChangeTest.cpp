/*
 * Checks the scene change that runs under the loading overlay: when the overlay comes and goes
 * compared with the active scene, what an unknown name does, and what is left if the object
 * running the change is destroyed. Most checks are tied to single frames, so the number of steps
 * between them is part of what is tested. ChangingPage awaits the change inside a routine of its
 * own, which lets the last test end the change by destroying its owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "shell/AndroidBackManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "tests/support/Harness.h"

TEST(SceneChange, OverlayIsUpFromTheStartAndEndsOnceTheLoadReportsProgress) {
    testing_support::Harness h;
    auto& e = h.engine();
    e.registerScene("Title", [](eng::Engine&) { eng::Object::create("title"); });
    e.registerScene("MyPage", [](eng::Engine&) { eng::Object::create("home"); });
    e.loadScene("Title");
    h.step();
    // No frame is stepped between this call and the isLoading check, so the overlay must be raised
    // inside the call itself and not on the next frame.
    SceneChange::LoadScene("MyPage");
    auto* lm = loading_manager::instance();
    ASSERT_NE(lm, nullptr);
    EXPECT_TRUE(lm->isLoading) << "the overlay is up from the start of the change";
    h.step();  // the load reports its first progress at the end of this frame
    EXPECT_EQ(e.activeSceneName(), "Title");
    h.step();
    EXPECT_FALSE(lm->isLoading) << "ended as soon as any progress was seen, before the new scene is active";
    EXPECT_EQ(e.activeSceneName(), "Title");
    // The scene becomes active some frames after the overlay has ended; the limit of 10 makes a
    // load that never finishes fail instead of hanging.
    ASSERT_TRUE(h.stepUntil([&] { return e.activeSceneName() == "MyPage"; }, 10));
    EXPECT_NE(e.sceneRoot().findChild("home"), nullptr);
}

TEST(SceneChange, UnknownSceneIsLoggedAndChangesNothing) {
    testing_support::Harness h;
    SceneChange::LoadScene("Nowhere");
    // Three frames give a wrongly started load time to show itself.
    h.step(3);
    EXPECT_EQ(h.engine().activeSceneName(), "");
}

// A page that runs the change inside a routine of its own.
struct ChangingPage : eng::Component {
    ENG_COMPONENT(ChangingPage)
    eng::Routine change(bool showLoading) {
        // Kept in a local, the inner routine lives in this routine's frame while it is awaited.
        // Dropping the outer routine drops it as well, which is how destroying the page reaches
        // the change.
        eng::Routine load = SceneChange::LoadSceneRoutine("MyPage", showLoading);
        co_await load;
    }
};

TEST(SceneChange, EndingTheOwnerMidWaitLeavesNoOverlayAndNoBlockedBackKey) {
    // The change must clean up in both cases, also when it did not raise the overlay itself.
    for (const bool showLoading : {true, false}) {
        SCOPED_TRACE(showLoading ? "the change shows the overlay" : "the caller showed the overlay");
        testing_support::Harness h;
        auto& e = h.engine();
        e.registerScene("Title", [](eng::Engine&) {});
        // A scene whose load never reports progress keeps the change waiting.
        e.registerScene("MyPage", [](eng::Engine&) {});
        e.loadScene("Title");
        h.step();
        // With showLoading false the change expects an overlay that is already up, so the test
        // plays the caller and raises it first.
        if (!showLoading) loading_manager::GetInstance()->startLoading(false, 0);
        eng::Object* owner = eng::Object::create("page");
        auto* page = owner->addComponent<ChangingPage>();
        // Runs up to the first wait at once: with showLoading true, the overlay asserted below
        // comes from this call and no frame has passed.
        page->startRoutine(page->change(showLoading));
        loading_manager* lm = loading_manager::instance();
        ASSERT_TRUE(lm && lm->isLoading);
        // Destroyed before any frame is stepped, so the change is still waiting. The two frames
        // after it let the removal and the clean-up take place.
        owner->destroy();
        h.step(2);
        EXPECT_FALSE(lm->isLoading);
        // Passes if the overlay object is gone or merely inactive; the null test has to come
        // first.
        EXPECT_FALSE(lm->loadOBJ_instance.get() && lm->loadOBJ_instance->activeSelf()) << "the overlay is hidden";
        ASSERT_TRUE(AndroidBackManager::existing());
        EXPECT_TRUE(AndroidBackManager::existing()->canControl) << "the back key works again";
    }
}
