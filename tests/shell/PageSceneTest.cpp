/*
 * Checks the fades of a scene's black image, the detour through the title scene and the sorting of
 * the overlay canvas. SceneStage registers two scenes whose builders place a SceneBase and keep a
 * handle to the newest one, while a listener records every load by name. Tests ask for a scene,
 * step the engine and only then use the handle. The redirect tests also depend on
 * SceneBase::gameInit, a flag outside the stage that decides whether a scene is sent through the
 * title first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "shell/SceneBase.h"
#include "shell/SetMainCamera.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace {

// A scene with a SceneBase and its black image, and a title scene that places
// a persistent object, with a record of the scene loads in order.
struct SceneStage {
    // 1/64 has an exact binary value, so adding up frame times brings in no rounding error.
    testing_support::Harness h{1.0 / 64};
    shell_test::LogCapture log;
    std::vector<std::string> loads;
    // Set again by every scene that is built, so after a redirect it points into the latest scene.
    eng::Handle<SceneBase> scene;

    SceneStage() {
        eng::Engine& e = h.engine();
        e.registerScene("Title", [this](eng::Engine&) {
            // The service outlives scene loads, so a second visit to the title must find it and
            // not add another copy.
            if (!eng::Engine::current().persistentRoot().findChild("titleService"))
                eng::Object::create("titleService")->dontDestroyOnLoad();
            placeSceneBase();
        });
        e.registerScene("MyPage", [this](eng::Engine&) { placeSceneBase(); });
        e.addSceneLoadedListener([this](const std::string& name) { loads.push_back(name); });
    }

    // Builds a canvas with a full-size black child and hands that image to the SceneBase in the
    // same call, so the field is filled before the scene's first frame.
    void placeSceneBase() {
        eng::Object* root = eng::Object::create("scene");
        root->addComponent<eng::RectTransform>();
        root->addComponent<eng::Canvas>();
        eng::Object* black = eng::Object::create("black", root);
        black->addComponent<eng::RectTransform>()->stretchToFill();
        auto* image = black->addComponent<eng::RawImage>();
        image->color = eng::Color::black();
        auto* base = root->addComponent<SceneBase>();
        base->blackImage = image;
        scene = base;
    }

    float alpha() { return scene->blackImage->color.a; }
};

}  // namespace

TEST(SceneFade, SecondFadeInTheSameFrameIsIgnoredAndTheFirstEndsExactlyClear) {
    SceneStage s;
    s.h.engine().loadScene("Title");
    s.h.step();
    // The fade in sets fadeDir to -1, alpha going down. The fade out asked for in the same frame
    // must leave that as it is.
    s.scene->FadeIn(30);
    s.scene->FadeOut(30);
    EXPECT_EQ(s.scene->fadeDir, -1);
    float last = s.alpha();
    // Frames 1 to 29 must each lower alpha and leave the fade running; the 30th, stepped after the
    // loop, ends it. Alpha is then compared exactly, so no remainder of the steps may stay.
    for (int frame = 1; frame < 30; ++frame) {
        s.h.step();
        EXPECT_LT(s.alpha(), last) << "frame " << frame;
        last = s.alpha();
    }
    EXPECT_TRUE(s.scene->isFading());
    s.h.step();
    EXPECT_FALSE(s.scene->isFading());
    EXPECT_EQ(s.alpha(), 0.f);
}

TEST(SceneFade, FadeOutEndsOpaqueBlackAfterItsFramesAndIgnoresNonPositiveLengths) {
    SceneStage s;
    s.h.engine().loadScene("Title");
    s.h.step();
    // Starts from a clear image, so the fade out has its whole range to cover.
    s.scene->blackImage->color.a = 0;
    // A length of zero or less starts no fade, so the image is still clear when the real fade of
    // 12 frames begins.
    for (int time : {0, -5}) {
        s.scene->FadeOut(time);
        EXPECT_FALSE(s.scene->isFading()) << time;
    }
    s.scene->FadeOut(12);
    // One frame short of the end: even steps would give 11/12, about 0.92, which lies between the
    // two bounds.
    s.h.step(11);
    EXPECT_GT(s.alpha(), 0.8f);
    EXPECT_LT(s.alpha(), 1.f);
    s.h.step();
    EXPECT_EQ(s.alpha(), 1.f);
    EXPECT_EQ(s.scene->blackImage->color.r, 0.f);
}

TEST(SceneRedirect, SceneOpenedWithoutTheTitleGoesThroughTheTitleFirst) {
    SceneStage s;
    EXPECT_FALSE(SceneBase::gameInit());
    s.h.engine().loadScene("MyPage");
    s.h.step();
    EXPECT_TRUE(s.log.contains(SceneBase::kRedirectLog));
    // Already set when the redirect has begun. This keeps the second visit to "MyPage" from being
    // sent to the title again, which would never end.
    EXPECT_TRUE(SceneBase::gameInit());
    ASSERT_TRUE(s.h.stepUntil([&] { return s.loads.size() >= 3; }, 10));
    // Three more frames give an unwanted further redirect time to show up in the list.
    s.h.step(3);
    EXPECT_EQ(s.loads, (std::vector<std::string>{"MyPage", "Title", "MyPage"}));
    EXPECT_EQ(s.h.engine().activeSceneName(), "MyPage");
    EXPECT_NE(s.h.engine().persistentRoot().findChild("titleService"), nullptr)
        << "the title scene's persistent objects exist before the scene is shown";
}

TEST(SceneRedirect, TitleSceneIsLeftAloneAndLaterScenesAreNotRedirected) {
    SceneStage s;
    s.h.engine().loadScene("Title");
    s.h.step(2);
    EXPECT_FALSE(SceneBase::gameInit()) << "the title scene does not set it";
    EXPECT_FALSE(s.log.contains(SceneBase::kRedirectLog));
    // Set by hand, because loading the title leaves it false and "MyPage" would otherwise be
    // redirected.
    SceneBase::gameInit() = true;
    s.h.engine().loadScene("MyPage");
    s.h.step(3);
    EXPECT_EQ(s.loads, (std::vector<std::string>{"Title", "MyPage"}));
}

TEST(SetMainCamera, PutsItsCanvasAboveThePagesBeforeItsFirstFrame) {
    testing_support::Harness h;
    eng::Object* o = eng::Object::create("overlay");
    o->addComponent<eng::RectTransform>();
    auto* canvas = o->addComponent<eng::Canvas>();
    // The component gets no reference to the canvas; it has to find the one on its own object, and
    // one frame must be enough for it to set both fields.
    o->addComponent<SetMainCamera>();
    h.step();
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, SetMainCamera::kDontBlockSortingOrder);
}
