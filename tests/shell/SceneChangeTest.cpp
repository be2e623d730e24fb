#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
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
    SceneChange::LoadScene("MyPage");
    auto* lm = loading_manager::instance();
    ASSERT_NE(lm, nullptr);
    EXPECT_TRUE(lm->isLoading) << "the overlay is up from the start of the change";
    h.step();  // the load reports its first progress at the end of this frame
    EXPECT_EQ(e.activeSceneName(), "Title");
    h.step();
    EXPECT_FALSE(lm->isLoading) << "ended as soon as any progress was seen, before the new scene is active";
    EXPECT_EQ(e.activeSceneName(), "Title");
    ASSERT_TRUE(h.stepUntil([&] { return e.activeSceneName() == "MyPage"; }, 10));
    EXPECT_NE(e.sceneRoot().findChild("home"), nullptr);
}

TEST(SceneChange, UnknownSceneIsLoggedAndChangesNothing) {
    testing_support::Harness h;
    SceneChange::LoadScene("Nowhere");
    h.step(3);
    EXPECT_EQ(h.engine().activeSceneName(), "");
}
