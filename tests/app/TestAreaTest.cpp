/*
 * Loads the scene named by TitleMode::kTestScene into an engine with the client installed and
 * works its buttons by object name. The stage's constructor keeps a pointer to the scene's root
 * object, and press() searches the tree below it for the button to click. One test follows two
 * buttons to the dialogs they open, running a frame after each click; the other draws the scene
 * and samples its pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Client.h"
#include "boot/TitleMode.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "scenario/GameInterpreter.h"
#include "scenario/changeStory_debug.h"
#include "shell/popUP_manager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshot.h"

namespace {

// Depth first, parent before children, so among duplicate names the first in child order wins.
eng::Object* find(eng::Object& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (eng::Object* o = find(*root.child(i), name)) return o;
    return nullptr;
}

struct TestAreaStage {
    testing_support::Harness h;
    testing_support::LogCapture log;
    eng::Object* scene = nullptr;

    TestAreaStage() {
        app::installClient(h.engine());
        h.engine().loadScene(TitleMode::kTestScene);
        h.step(2);
        // If no live object bears the scene's name, scene stays null and press() returns false.
        h.engine().forEachLiveObject([&](eng::Object& o) {
            if (!scene && o.name() == TitleMode::kTestScene) scene = &o;
        });
    }
    bool press(const std::string& name) {
        eng::Object* b = scene ? find(*scene, name) : nullptr;
        auto* button = b ? b->getComponent<eng::Button>() : nullptr;
        return button && button->click();
    }
};

}  // namespace

TEST(TestArea, ItsButtonsRunTheDeveloperScripts) {
    TestAreaStage s;
    ASSERT_TRUE(s.scene) << "developer builds have the scene";
    EXPECT_TRUE(s.press("testGoBack"));
    s.h.step();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    EXPECT_TRUE(dialogs->isPOPing) << "the two-button dialog";
    dialogs->pop_close();
    s.h.step();

    EXPECT_TRUE(s.press("ChangeStory"));
    s.h.step();
    ASSERT_TRUE(dialogs->ChangeStory_DEBUG);
    auto* content = dialogs->ChangeStory_DEBUG->getComponent<changeStory_debug>();
    ASSERT_TRUE(content) << "the story-change dialog is reachable";
    EXPECT_TRUE(dialogs->ChangeStory_DEBUG->activeInHierarchy());
    content->input->setText("10000902");
    content->checkFile();
    EXPECT_EQ(GameInterpreter::testScenarioNames(), std::vector<std::string>{"10000902"});
    // The list is reached through a static call and outlives the stage, so the id would otherwise
    // leak into later tests of this process.
    GameInterpreter::testScenarioNames().clear();
}

TEST(TestArea, APictureOfTheDiagnosticScene) {
    TestAreaStage s;
    eng::Renderer& renderer = testing_support::openHeadless(s.h.engine());
    s.h.step(2);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "test_area");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    // A button of the first row and its label.
    EXPECT_TRUE(testing_support::near(testing_support::pixelAt(frame, {200, 1020 - 40}), {71, 56, 92}, 6));
    // The button's fill sums to 71 + 56 + 92 = 219, so more than 500 needs something much lighter,
    // the label.
    EXPECT_GT(testing_support::brightestIn(frame, {215, 1000, 300, 40}).sum(), 500);
}
