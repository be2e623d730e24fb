/*
 * Checks the loading overlay from its start to its end: what it shows, how it blocks taps and the
 * back key, and how it survives scene changes. Most tests use Stage, whose page button and back
 * key action tell whether input got through. startLoading shows the overlay and takes the back key
 * at once, whereas DoneLoading gives the key back at once and may leave the overlay up until the
 * next step. That is why many checks step the engine first. Further tests cover the guard that
 * ties a loading to a routine, the progress display, the written text effect and the atlas
 * pictures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "shell/AndroidBackManager.h"
#include "shell/ShellHooks.h"
#include "shell/loading_manager.h"
#include "shell/loading_obj.h"
#include "shell/loading_text.h"
#include "shell/loading_text_manager.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiBuilders.h"

using eng::Color;
using eng::Object;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// An engine with the overlay's templates and a page with one button under it.
struct Stage {
    // Declared first, so the engine exists before the other members use it. A step of 1/64 second
    // is exact in binary, so summed steps carry no rounding error.
    Harness h{1.0 / 64};
    loading_manager* loading = nullptr;
    AndroidBackManager* back = nullptr;
    testing_support::TappablePage page;
    Lines backRan;

    // The templates have to be registered before the first startLoading, which looks them up by
    // name. Passing false leaves them out for the test of a missing template.
    explicit Stage(bool withTemplates = true) {
        if (withTemplates) registerLoadingTemplates(h.engine().service<eng::Templates>());
        h.engine().registerScene("Other", [](eng::Engine&) {});
        loading = loading_manager::GetInstance();
        back = AndroidBackManager::instance();

        // The action keeps a pointer to this stage, so a Stage must stay where it was built and
        // cannot be moved or copied while the engine runs.
        back->Push_withCall(page.build(), [this] { backRan.push_back("page"); });
    }

    // Null until the first startLoading has made an overlay, and also when its template is
    // missing.
    Object* overlay() const { return loading->loadOBJ_instance.get(); }
    // Needs an existing overlay whose first child is the backdrop, so call it only after a start.
    Color backdrop() const { return overlay()->child(0)->getComponent<eng::Image>()->color; }
    bool overlayShown() const { return overlay() && overlay()->activeInHierarchy(); }
    // The press is only recorded as input; the step lets the engine act on it.
    void pressBack() {
        h.engine().service<eng::Input>().pressBack();
        h.step();
    }
    // True when a tap on the page's button reached it.
    bool tapReachesPage() { return page.tapReaches(h, 3); }
};

TEST(LoadingOverlay, TwoStartsAndOneDoneEndTheLoading) {
    Stage s;
    s.loading->startLoading(false, 0);
    // Starts are not counted. A single DoneLoading ends the loading however many starts came
    // before it.
    s.loading->startLoading(false, 0);
    s.h.step(3);
    EXPECT_TRUE(s.overlayShown());
    EXPECT_FALSE(s.back->canControl);

    s.loading->DoneLoading();
    // Checked before any step, since the key and the flag must not wait for the frame that hides
    // the overlay.
    EXPECT_TRUE(s.back->canControl) << "the back key must work at once";
    EXPECT_FALSE(s.loading->isLoading);
    s.h.step();
    EXPECT_FALSE(s.overlayShown()) << "the overlay must be gone within one frame";
    s.pressBack();
    EXPECT_EQ(s.backRan, Lines{"page"});
}

TEST(LoadingOverlay, ABlackBackdropIsOnlyForTheShowingThatAskedForIt) {
    struct Case {
        const char* name;
        // What happens before the second start. Doing nothing puts both starts in one frame, so
        // the black of the first showing cannot rely on a frame update to be cleared.
        std::function<void(Stage&)> between;  // after the black showing ended
        bool stillLoading;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"the next showing, frames later", [](Stage& s) { s.h.step(2); }, false, Color::clear()},
        {"the next showing, in the same frame", [](Stage&) {}, false, Color::clear()},
        {"a second start while the black one is up", [](Stage&) {}, true, Color::black()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.loading->startLoading(true, 0);
        s.h.step();
        EXPECT_EQ(s.backdrop(), Color::black());
        // In the third case the loading is still up, and a second start without black must leave
        // the backdrop black.
        if (!c.stillLoading) s.loading->DoneLoading();
        c.between(s);
        s.loading->startLoading(false, 0);
        s.h.step();
        EXPECT_TRUE(s.overlayShown());
        EXPECT_EQ(s.backdrop(), c.expected);
    }
}

TEST(LoadingOverlay, AnotherVariantReplacesTheOverlay) {
    Stage s;
    s.h.engine().service<eng::Templates>().add("Loading_1", [](Object& parent) {
        Object* o = Object::create("Loading_1", &parent);
        Object::create("backdrop", o)->addComponent<eng::Image>();
        return o;
    });
    s.loading->startLoading(false, 0);
    s.loading->DoneLoading();
    s.h.step();
    // A handle and not a pointer, because the object it names is about to be destroyed.
    eng::Handle<Object> first = s.overlay();

    s.loading->startLoading(false, 1);
    // The destruction may take until the next step, so the old overlay has to be switched off
    // right away.
    EXPECT_FALSE(first->activeSelf()) << "the old overlay must not show beside the new one";
    s.h.step();
    EXPECT_FALSE(first.get()) << "the old overlay must be destroyed";
    ASSERT_TRUE(s.overlay());
    EXPECT_EQ(s.overlay()->name(), "Loading_1");
    EXPECT_EQ(s.loading->type, 1);
    EXPECT_TRUE(s.overlay()->persistent());
}

// Starts and ends the loading inside one frame's update.
struct StartAndDone : eng::Component {
    ENG_COMPONENT(StartAndDone)
    bool armed = true;
    // Both calls run inside one update, and armed limits them to the first frame.
    void update() override {
        if (!armed) return;
        armed = false;
        loading_manager::GetInstance()->startLoading(false, 0);
        loading_manager::GetInstance()->DoneLoading();
    }
};

// The moment of the calls matters. Between two frames, the next step must already leave the
// overlay hidden. From within a component's update, the overlay may remain for the frame in
// progress, so one shown frame is accepted there but not two.
TEST(LoadingOverlay, StartAndDoneInOneFrameShowAtMostOneFrame) {
    {
        // The inner block ends this stage and its engine before the second one is built, so the
        // two never exist together.
        Stage s;
        s.loading->startLoading(false, 0);
        s.loading->DoneLoading();
        s.h.step();
        EXPECT_FALSE(s.overlayShown()) << "between frames";
    }
    Stage s;
    Object::create("caller")->addComponent<StartAndDone>();
    int shownFrames = 0;
    for (int i = 0; i < 4; ++i) {
        s.h.step();
        if (s.overlayShown()) ++shownFrames;
    }
    EXPECT_LE(shownFrames, 1) << "inside a frame";
}

TEST(LoadingOverlay, AMissingTemplateStillBlocksTheBackKeyUntilDone) {
    Stage s(/*withTemplates=*/false);
    LogCapture logs;
    s.loading->startLoading(false, 0);
    // The log names the template that was looked for, built from "Loading_" and the variant 0.
    EXPECT_TRUE(logs.contains("找不到prefab：Loading_0"));
    EXPECT_FALSE(s.overlay());
    // The loading counts as running even though there is nothing to show, so the back key stays
    // blocked until DoneLoading.
    EXPECT_TRUE(s.loading->isLoading);
    s.pressBack();
    EXPECT_TRUE(s.backRan.empty());
    s.loading->DoneLoading();
    s.pressBack();
    EXPECT_EQ(s.backRan, Lines{"page"});
}

TEST(LoadingOverlay, APressWhileLoadingIsNotReplayedAfterwards) {
    Stage s;
    s.loading->startLoading(false, 0);
    // This press is dropped and not stored. Three steps after the end of the loading it still has
    // not run the page's action, and the later press runs it exactly once.
    s.pressBack();
    s.loading->DoneLoading();
    s.h.step(3);
    EXPECT_TRUE(s.backRan.empty());
    s.pressBack();
    EXPECT_EQ(s.backRan, Lines{"page"});
}

TEST(LoadingOverlay, TheOverlayOutlivesASceneChange) {
    Stage s;
    s.loading->startLoading(false, 0);
    s.h.engine().loadScene("Other");
    s.h.step(2);
    EXPECT_TRUE(s.overlayShown());
    s.loading->DoneLoading();
    s.h.step();
    // Ending the loading hides the overlay and keeps the object, so the next start can use it
    // again.
    ASSERT_TRUE(s.overlay());
    EXPECT_FALSE(s.overlayShown());
    s.loading->startLoading(false, 0);
    // No step lies in between: startLoading shows a kept overlay immediately.
    EXPECT_TRUE(s.overlayShown()) << "the kept overlay is used again";
}

TEST(LoadingOverlay, TheOverlayTakesEveryTapWhileUp) {
    Stage s;
    // Shows that the button can be reached without the overlay, so the failed tap below is due to
    // the overlay alone.
    EXPECT_TRUE(s.tapReachesPage());
    s.loading->startLoading(false, 0);
    EXPECT_FALSE(s.tapReachesPage());
    s.loading->DoneLoading();
    // The overlay may still be up right after DoneLoading, and it would take the tap.
    s.h.step();
    EXPECT_TRUE(s.tapReachesPage());
}

TEST(LoadingOverlay, AManagerPlacedInTheFirstSceneAdoptsItselfWithItsOverlay) {
    struct Case {
        const char* name;
        bool nested;
    };
    for (const Case c : {Case{"top-level object", false}, Case{"object inside the scene's tree", true}}) {
        SCOPED_TRACE(c.name);
        // A bare harness is used because Stage calls GetInstance in its constructor, before any
        // scene could place a manager of its own.
        Harness h(1.0 / 64);
        registerLoadingTemplates(h.engine().service<eng::Templates>());
        eng::Handle<loading_manager> placed;
        h.engine().registerScene(AndroidBackManager::kFirstScene, [&](eng::Engine& e) {
            // In the nested case the manager starts out below an object of the scene. It has to
            // survive the scene change even though that parent belongs to the scene.
            Object* holder = c.nested ? Object::create("services") : nullptr;
            Object* o = Object::create("loading", holder);
            auto* m = o->addComponent<loading_manager>();
            Object* overlay = e.service<eng::Templates>().instantiate(kLoadingTemplate);
            // The placed overlay starts hidden and is handed to the manager by hand, the way a
            // scene file would wire it.
            overlay->setActive(false);
            m->loadOBJ_instance = overlay;
            placed = m;
        });
        h.engine().registerScene("Title", [](eng::Engine&) {});
        h.engine().loadScene(AndroidBackManager::kFirstScene);
        h.step();
        ASSERT_TRUE(placed.get());
        // The placed manager has to register itself, or GetInstance would have no way to return it
        // later.
        EXPECT_EQ(loading_manager::instance(), placed.get());
        EXPECT_TRUE(loading_manager::isInit());

        // The loading is started before the scene change, so the overlay must not only survive but
        // also stay visible.
        placed->startLoading(false, 0);
        h.engine().loadScene("Title");
        h.step(2);
        ASSERT_TRUE(placed.get()) << "the manager must survive the scene change";
        EXPECT_EQ(loading_manager::GetInstance(), placed.get());
        ASSERT_TRUE(placed->loadOBJ_instance.get()) << "the placed overlay must survive the scene change";
        EXPECT_TRUE(placed->loadOBJ_instance->activeInHierarchy());
        int overlays = 0;
        // Counts by template name over all live objects, so an extra overlay made by startLoading
        // would raise the count to 2.
        h.engine().forEachLiveObject([&](Object& o) { overlays += o.name() == kLoadingTemplate; });
        EXPECT_EQ(overlays, 1) << "no second overlay is made while one is in place";
        placed->DoneLoading();
    }
}

// A routine that holds the overlay up and never finishes by itself.
struct GuardedWork : eng::Component {
    ENG_COMPONENT(GuardedWork)
    eng::Routine work() {
        // The guard is a local of the coroutine, so it lives in the coroutine's frame. Its
        // destructor runs when the routine finishes, and also when the frame is destroyed while it
        // is suspended. The condition below is never true, so this routine can only end in the
        // second way.
        LoadingGuard guard;
        eng::WaitAwaiter never = eng::waitUntil([] { return false; });
        co_await never;
    }
    // Ends by itself after one frame and covers the normal end of the guard.
    eng::Routine shortWork() {
        LoadingGuard guard;
        co_await eng::nextFrame();
    }
};

TEST(LoadingOverlay, AGuardEndsTheOverlayWhenItsRoutineEndsOrIsCancelled) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case c : {Case{"finished", false}, Case{"owner hidden", true}}) {
        SCOPED_TRACE(c.name);
        Stage s;
        Object* owner = Object::create("owner");
        auto* work = owner->addComponent<GuardedWork>();
        work->startRoutine(c.cancel ? work->work() : work->shortWork());
        // True without a step, so startRoutine has already run the routine up to its first wait
        // and the guard is in place.
        EXPECT_TRUE(s.loading->isLoading);
        EXPECT_FALSE(s.back->canControl);
        // Hiding the owner cancels its routine. That destroys the suspended frame and with it the
        // guard.
        if (c.cancel) owner->setActive(false);
        s.h.step(2);
        EXPECT_FALSE(s.loading->isLoading);
        EXPECT_TRUE(s.back->canControl);
        EXPECT_FALSE(s.overlayShown());
    }
}

TEST(LoadingOverlay, AGuardStillHeldWhenTheEngineEndsIsHarmless) {
    Stage s;
    Object* owner = Object::create("owner");
    // Keeps the owner, and so the guard, out of reach of scene changes until the engine itself
    // ends.
    owner->dontDestroyOnLoad();
    auto* work = owner->addComponent<GuardedWork>();
    work->startRoutine(work->work());
    s.h.step(2);
    // The loading has to be running here, or the teardown would not meet a held guard.
    EXPECT_TRUE(s.loading->isLoading);
    // The engine goes with the stage; the sanitizer build watches the guard's end.
}

TEST(LoadingOverlay, ShowsTheProgressPair) {
    struct Case {
        float now, total;
        float fill;
        const char* text;
    };
    // The share is now divided by total, held between 0 and 1: 5 of 4 gives 100% and -1 of 4 gives
    // 0%. A total of 0 gives 0% even when now is 1, so nothing is divided by zero.
    const std::vector<Case> cases = {
        {3, 4, 0.75f, "75%"}, {4, 4, 1, "100%"}, {0, 0, 0, "0%"},  {5, 4, 1, "100%"},
        {1, 3, 1 / 3.f, "33%"}, {-1, 4, 0, "0%"},  {1, 0, 0, "0%"},
    };
    Stage s;
    Object* variant = Object::create("progress");
    auto* progress = variant->addComponent<loading_text_manager>();
    auto* bar = Object::create("bar", variant)->addComponent<eng::Image>();
    auto* label = Object::create("label", variant)->addComponent<eng::Text>();
    progress->load_bar = bar;
    progress->load_text = label;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " of " + std::to_string(c.total));
        // The pair is written straight to the manager's fields. The display reads them in every
        // frame, and no startLoading is needed for that.
        s.loading->now_load = c.now;
        s.loading->total_load = c.total;
        s.h.step();
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
        EXPECT_EQ(label->text, c.text);
    }
}

TEST(LoadingOverlay, WrittenTextShowsPixelsFromTheThresholdUp) {
    struct Case {
        int sourceAlpha;
        int threshold;
        bool shown;
    };
    // A pixel shows when its alpha reaches the threshold: 200 passes 200 and 199 does not. Faint
    // pixels stay hidden even at threshold 0, where 20 fails and 21 passes, and a negative
    // threshold does not let alpha 0 through. A threshold of 300 still shows a fully opaque pixel.
    const std::vector<Case> cases = {
        {20, 0, false},   {21, 0, true},    {200, 200, true}, {199, 200, false},
        {255, 255, true}, {255, 300, true}, {0, -5, false},   {30, -5, true},
    };
    Harness h(1.0 / 64);
    Object* o = Object::create("written");
    // The object stays inactive until all fields are set, so that switching it on finds the black
    // picture and the target in place.
    o->setActive(false);
    auto* target = o->addComponent<eng::RawImage>();
    auto* writer = o->addComponent<loading_text>();
    writer->black = std::make_shared<eng::Texture>(1, 1, "black");
    writer->text = std::make_shared<eng::Texture>(1, 1, "source");
    writer->text_write = target;
    o->setActive(true);
    EXPECT_EQ(target->texture, writer->black) << "the black picture shows until the first frame";

    eng::TexturePtr firstResult;
    uint64_t lastRevision = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.sourceAlpha) + ", threshold " + std::to_string(c.threshold));
        // The source colour is arbitrary. Only its alpha counts, because the result is white,
        // either opaque or fully transparent.
        writer->text->setPixel(0, 0, Color::rgb8(10, 20, 30, c.sourceAlpha));
        writer->a = c.threshold;
        h.step();
        ASSERT_TRUE(target->texture);
        const Color shown = target->texture->pixel(0, 0);
        EXPECT_EQ(shown, c.shown ? Color::white() : Color::white().withAlpha(0));
        if (!firstResult) firstResult = target->texture;
        EXPECT_EQ(target->texture, firstResult) << "the result picture is reused";
        // The texture pointer stays the same from frame to frame, so the growing revision is the
        // only sign that the pixels have changed.
        EXPECT_GT(target->texture->revision, lastRevision) << "renderers must see the change";
        lastRevision = target->texture->revision;
    }
}

TEST(LoadingOverlay, AnAnimationEventSetsTheWrittenTextsThreshold) {
    Harness h;
    Object* o = Object::create("written");
    auto* writer = o->addComponent<loading_text>();
    // The event reaches the component by handler name. A true result means that the name was
    // known, and the next check shows that the number arrived.
    EXPECT_TRUE(o->getComponent<loading_text>()->invokeHandler(loading_text::kThresholdHandler, 120));
    EXPECT_EQ(writer->a, 120);
}

TEST(LoadingOverlay, TakesItsPicturesFromTheLoadingAtlasWhenThereIsOne) {
    {
        // A first stage without the atlas hook, closed before the second one starts, shows the
        // pictures that the template brings along.
        Stage s;
        s.loading->startLoading(false, 0);
        auto* obj = s.overlay()->getComponent<loading_obj>();
        ASSERT_TRUE(obj->rotate_text.get() && obj->horse.get());
        EXPECT_EQ(obj->rotate_text->sprite->name, "Loading_Circle") << "without an atlas the template's pictures stay";
        EXPECT_TRUE(obj->rotate_text->sprite->texture);
    }
    Stage s;
    LogCapture logs;
    auto atlas = std::make_shared<eng::SpriteAtlas>("loading");
    auto circle = std::make_shared<eng::Sprite>("Loading_Circle", std::make_shared<eng::Texture>(4, 4));
    // The atlas holds the circle but not the horse, so one test covers both a replaced picture and
    // a missing one.
    atlas->add(circle);
    std::vector<std::string> asked;
    // Has to be in place before startLoading, which creates the overlay and fetches its pictures.
    // The list of asked names shows that the atlas is requested exactly once.
    ShellHooks::of(s.h.engine()).loadSpriteAtlas = [&](const std::string& name) {
        asked.push_back(name);
        return name == "loading" ? atlas : nullptr;
    };
    s.loading->startLoading(false, 0);
    auto* obj = s.overlay()->getComponent<loading_obj>();
    EXPECT_EQ(asked, Lines{"loading"});
    EXPECT_EQ(obj->rotate_text->sprite, circle);
    ASSERT_TRUE(obj->horse->sprite) << "a sprite the atlas lacks keeps the template's";
    EXPECT_EQ(obj->horse->sprite->name, "Loading_horse");
    // The missing sprite is logged by name, while the overlay goes on with the template's picture.
    EXPECT_TRUE(logs.contains("Loading_horse"));
}

TEST(LoadingOverlay, CoversTheReferenceScreenWithTheSpinnerCentred) {
    Stage s;
    s.loading->startLoading(false, 0);
    Object* overlay = s.overlay();
    const eng::Rect screen = overlay->findChild("black_block")->getComponent<eng::RectTransform>()->worldBounds();
    // The backdrop has to match the reference screen exactly, since a smaller one would leave a
    // strip uncovered. The centres below are allowed half a unit of rounding.
    EXPECT_EQ(screen, (eng::Rect{0, 0, eng::kReferenceWidth, eng::kReferenceHeight}));
    const eng::Rect spinner = overlay->findChild("rotate_text")->getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_NEAR(spinner.center().x, eng::kReferenceWidth / 2, 0.5f);
    const eng::Rect label = overlay->findChild("loading_label")->getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_NEAR(label.center().x, eng::kReferenceWidth / 2, 0.5f);
    // The y axis points up, so y + h is the top edge of the label. It has to lie more than 60
    // units below the centre of the spinner.
    EXPECT_LT(label.y + label.h, spinner.center().y - 60) << "the label sits under the spinner";
    EXPECT_EQ(overlay->findChild("loading_label")->getComponent<eng::Text>()->text, "載入中…");
}

}  // namespace
