/*
 * Tests the shell's small interface components one at a time, mostly by setting their public
 * fields, running frames and reading back the picture, size or colour. Each test makes its own
 * Harness first, since the objects, input and templates it uses live with that engine. Time passes
 * only through step calls, so the frame counts decide which timed change has already come.
 * Pictures are told apart by sprite name through small helpers at the top, and messages are read
 * from a log capture. The touch tests share a stage that registers the effect templates before the
 * component is added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/FileManager.h"
#include "shell/WindowPopupBase.h"
#include "shell/popUP_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/EffectTemplates.h"
#include "shell/widgets/AnimeImageAlpha.h"
#include "shell/widgets/AnimeImageSwitch.h"
#include "shell/widgets/CustomSizeFilter.h"
#include "shell/widgets/ImageChanger.h"
#include "shell/widgets/ImageSizeByTextSize.h"
#include "shell/widgets/TestScript.h"
#include "shell/widgets/UtilityExtensions.h"
#include "shell/widgets/img_Marquee.h"
#include "shell/widgets/touchEffect.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

using eng::Object;
using eng::Vec2;

namespace {

Object* uiElement(Object* parent, const char* name, Vec2 size) {
    Object* o = Object::create(name, parent);
    o->addComponent<eng::RectTransform>()->sizeDelta = size;
    return o;
}

// The sprite has no texture, which is enough because the tests compare names and draw nothing.
eng::SpritePtr sprite(const std::string& name) { return std::make_shared<eng::Sprite>(name, nullptr); }

// A missing image and an image without a sprite both give "none", so a test can compare text
// without checking pointers first.
std::string shown(const Object* o) {
    const auto* img = o->getComponent<eng::Image>();
    return img && img->sprite ? img->sprite->name : "none";
}

// The touch feedback on a screen of its own.
struct TouchStage {
    testing_support::Harness h;
    touchEffect* effect = nullptr;

    // The component is added only after the templates and the canvas exist, and one frame has run
    // by the time a test looks at canvas_root or the trails.
    TouchStage() {
        registerEffectTemplates(h.engine().service<eng::Templates>());
        Object* o = Object::create("touchEffect");
        o->addComponent<eng::RectTransform>();
        o->addComponent<eng::Canvas>();
        effect = o->addComponent<touchEffect>();
        h.step();
    }
    eng::Input& input() { return h.engine().service<eng::Input>(); }
    Object* layer() { return effect->canvas_root.get(); }
    Vec2 at(const eng::Handle<Object>& o) { return o->getComponent<eng::RectTransform>()->anchoredPosition(); }
    // Counts the layer's direct children by name on each call, so an effect that has been removed
    // drops out of the number.
    int taps() {
        int n = 0;
        for (size_t i = 0; i < layer()->childCount(); ++i) n += layer()->child(i)->name() == "TapEffect";
        return n;
    }
};

TEST(TouchEffect, ATapLeavesTheTrailWhereTheFingerWasAndItsEffectForOneSecond) {
    TouchStage s;
    ASSERT_TRUE(s.layer());
    EXPECT_TRUE(s.layer()->persistent());
    EXPECT_TRUE(s.effect->object().persistent());
    EXPECT_EQ(s.layer()->getComponent<eng::Canvas>()->overlayLayer, eng::OverlayLayer::TopMost);
    EXPECT_FALSE(s.effect->trail_Effect_1->activeSelf()) << "hidden until a finger comes";

    s.input().pointerDown({360, 640});
    // Down and up both come before the next frame, so the tap has to be noticed although the
    // finger is already gone when the frame runs.
    s.input().pointerUp({360, 640});
    s.h.step();
    EXPECT_TRUE(s.effect->trail_Effect_1->activeSelf());
    EXPECT_EQ(s.at(s.effect->trail_Effect_1), (Vec2{360, 640}));
    EXPECT_EQ(s.taps(), 1);
    s.h.step(30);
    EXPECT_TRUE(s.effect->trail_Effect_1->activeSelf()) << "a trail stays where the finger left it";
    EXPECT_EQ(s.effect->trail_Effect_1->getComponent<eng::Image>()->color.a, 0) << "but its mark has faded";
    EXPECT_EQ(s.taps(), 1);
    // The effect was still there 31 frames after the touch, counting the tap's own frame. These 32
    // bring the total to 63, just past its second.
    s.h.step(32);
    EXPECT_EQ(s.taps(), 0) << "the tap effect went after a second";
}

TEST(TouchEffect, OnlyTheFirstTwoFingersHaveTrailsAndATrailFollowsItsFinger) {
    TouchStage s;
    s.input().pointerDown({100, 200}, 0);
    s.input().pointerDown({300, 400}, 1);
    s.input().pointerDown({500, 600}, 2);
    s.h.step();
    EXPECT_EQ(s.at(s.effect->trail_Effect_1), (Vec2{100, 200}));
    EXPECT_EQ(s.at(s.effect->trail_Effect_2), (Vec2{300, 400}));
    EXPECT_EQ(s.taps(), 2) << "the third finger gets nothing";
    // Thirty frames let the marks fade, as the test above shows, so an alpha over 0.5 afterwards
    // can only come from the move.
    s.h.step(30);
    s.input().pointerMove({150, 260}, 0);
    s.h.step();
    EXPECT_EQ(s.at(s.effect->trail_Effect_1), (Vec2{150, 260}));
    EXPECT_GT(s.effect->trail_Effect_1->getComponent<eng::Image>()->color.a, 0.5f) << "a moved trail shows again";
    EXPECT_EQ(s.taps(), 2) << "moving makes no new tap effect";
}

TEST(PictureShow, TheNextPictureComesEveryFiveSecondsUnlessPressed) {
    testing_support::Harness h(0.5);
    Object* o = uiElement(nullptr, "marquee", {100, 100});
    o->addComponent<eng::Image>();
    // The component is added while the object is inactive, so imgs is filled before activation
    // shows the first picture. On an active object it would start at once with an empty list.
    o->setActive(false);
    auto* show = o->addComponent<img_Marquee>();
    show->imgs = {sprite("a"), sprite("b"), sprite("c")};
    o->setActive(true);
    EXPECT_EQ(shown(o), "a");
    // A step is half a second here, so ten steps gather exactly 5 seconds. The switch is made by
    // the eleventh, and from then on a new picture comes every eleven frames.
    h.step(10);
    EXPECT_EQ(shown(o), "a") << "five seconds gathered";
    h.step();
    EXPECT_EQ(shown(o), "b") << "and the switch in the frame after";
    h.step(11);
    EXPECT_EQ(shown(o), "c");

    show->touch();
    // Without the press the switch would have come in the eleventh of these twenty frames.
    h.step(20);
    EXPECT_EQ(shown(o), "c") << "held for ten seconds";
    show->unTouch();
    // Picture c has index 2 of three, so the next index wraps to 0. No frame runs in between,
    // which shows that unTouch itself makes the switch.
    EXPECT_EQ(shown(o), "a") << "the release shows the next at once, round to the first";
    h.step(10);
    EXPECT_EQ(shown(o), "a") << "the clock starts from 0";
    h.step();
    EXPECT_EQ(shown(o), "b");
}

TEST(PictureShow, FromThePackageItCountsThroughTheAtlasAndWithoutPicturesItSaysSo) {
    testing_support::Harness h(0.5);
    shell_test::LogCapture log;
    auto store = std::make_shared<shell_test::FakeLookup>();
    store->add(shell_test::PackageBuilder("spriteatlas")
                   .atlas("DL_page", {{"downloadPage_0", 0, 0, 4, 4}, {"downloadPage_1", 4, 0, 4, 4},
                                      {"downloadPage_2", 8, 0, 4, 4}}));
    // The lookup has to be installed before the object is activated, because the first atlas
    // picture is read right after activation.
    FileManager::SetAssetLookup(store);
    Object* o = uiElement(nullptr, "marquee", {100, 100});
    o->addComponent<eng::Image>();
    o->setActive(false);
    o->addComponent<img_Marquee>()->useBundle = true;
    o->setActive(true);
    std::vector<std::string> seen{shown(o)};
    // Switches fall in frames 11, 22 and 33, so 33 steps show three changes and the last one is
    // the wrap back to downloadPage_0. Only changes are recorded, which leaves four names in the
    // list.
    for (int i = 0; i < 33; ++i) {
        h.step();
        if (seen.back() != shown(o)) seen.push_back(shown(o));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"downloadPage_0", "downloadPage_1", "downloadPage_2", "downloadPage_0"}));

    // This marquee has neither pictures nor useBundle. It is active when the component is added,
    // so the message is logged before any frame runs, and twelve frames then pass the moment of
    // the first switch with an empty list.
    Object* empty = uiElement(nullptr, "empty", {100, 100});
    empty->addComponent<eng::Image>();
    empty->addComponent<img_Marquee>();
    EXPECT_TRUE(log.contains("若不使用bundle 請拖入圖檔"));
    h.step(12);
    EXPECT_EQ(shown(empty), "none") << "nothing to switch to";
}

TEST(SizeFilter, StacksTheActiveChildrenWithGapsAndMargins) {
    testing_support::Harness h;
    struct Case {
        const char* name;
        int type;
        Vec2 expected;
    };
    // Children of 60x100, 90x50 and 70x50 and an inactive one; gaps 7 wide and
    // 10 high; margins 1 left, 3 right, 12 top, 8 bottom.
    const Case cases[] = {
        // Heights 100 + 50 + 50, two gaps and the margins: 240. The gaps running
        // into the width's comparison (7 + 7 + 60 + 4 = 78) stay below the widest child.
        {"vertical", 1, {90 + 4, 240}},
        // The gaps run into the height's maximum: 10 + 10 + 100 + 20.
        {"horizontal", 0, {60 + 90 + 70 + 2 * 7 + 4, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* box = uiElement(nullptr, "box", {0, 0});
        auto* filter = box->addComponent<CustomSizeFilter>();
        filter->type = c.type;
        filter->spacingH = 10;
        filter->spacingW = 7;
        filter->top = 12;
        filter->bot = 8;
        filter->left = 1;
        filter->right = 3;
        for (Vec2 size : {Vec2{60, 100}, Vec2{90, 50}, Vec2{70, 50}, Vec2{500, 500}})
            filter->rectComp.emplace_back(uiElement(box, "child", size)->getComponent<eng::RectTransform>());
        // Counted in, the 500 by 500 child would decide the maximum and swell the sum, so neither
        // expected size could be met.
        filter->rectComp[3]->object().setActive(false);
        filter->RefreshSize();
        EXPECT_EQ(box->getComponent<eng::RectTransform>()->size(), c.expected);
    }
}

TEST(SizeFilter, AChildWithAFilterOfItsOwnIsSizedFirst) {
    testing_support::Harness h;
    Object* outer = uiElement(nullptr, "outer", {0, 0});
    auto* outerFilter = outer->addComponent<CustomSizeFilter>();
    Object* inner = uiElement(outer, "inner", {0, 0});
    auto* innerFilter = inner->addComponent<CustomSizeFilter>();
    innerFilter->rectComp.emplace_back(uiElement(inner, "leaf", {40, 30})->getComponent<eng::RectTransform>());
    innerFilter->bot = 10;
    outerFilter->rectComp.emplace_back(inner->getComponent<eng::RectTransform>());
    // Only the outer filter is refreshed. It must refresh the inner one first, which becomes 40
    // wide and 30 + 10 = 40 high; measured too early, the inner box would still be 0 by 0.
    outerFilter->RefreshSize();
    EXPECT_EQ(outer->getComponent<eng::RectTransform>()->size(), (Vec2{40, 40}));
}

TEST(SubtreeAlpha, ANewAlphaFadesTheActiveElementsCollectedOnceKeepingTheirColour) {
    testing_support::Harness h;
    Object* root = uiElement(nullptr, "root", {100, 100});
    auto* own = root->addComponent<eng::Image>();
    own->color = {1, 0, 0, 0.5f};
    Object* child = uiElement(root, "label", {10, 10});
    auto* label = child->addComponent<eng::Text>();
    label->color = {0, 0, 1, 1};
    Object* hidden = uiElement(root, "hidden", {10, 10});
    auto* hiddenImage = hidden->addComponent<eng::Image>();
    hidden->setActive(false);
    auto* fader = root->addComponent<AnimeImageAlpha>();
    // The fader took 0.5 from the root's own image, and while alpha keeps that value no elements
    // are collected.
    h.step(3);
    EXPECT_EQ(fader->alpha, 0.5f) << "it starts from its own image";
    EXPECT_TRUE(fader->imageChilds.empty()) << "an unchanged value touches nothing";

    Object* late = uiElement(root, "late", {10, 10});
    // The first change of alpha makes the collection. At that moment "late" has no image yet and
    // "hidden" is inactive, so the second change reaches neither of them.
    fader->alpha = 0.2f;
    h.step();
    auto* lateImage = late->addComponent<eng::Image>();
    fader->alpha = 0.1f;
    h.step();
    // The new alpha replaces the old one and is not multiplied in: 0.5 on the image and 1 on the
    // label both end at 0.1, with red, green and blue untouched.
    EXPECT_EQ(own->color, (eng::Color{1, 0, 0, 0.1f}));
    EXPECT_EQ(label->color, (eng::Color{0, 0, 1, 0.1f}));
    EXPECT_EQ(hiddenImage->color.a, 1.f) << "an inactive element is not collected";
    EXPECT_EQ(lateImage->color.a, 1.f) << "added after the collection";
}

TEST(PictureSwitch, AnimationEventsSwitchTheImageAndAChangerPicksByIndex) {
    testing_support::Harness h;
    shell_test::LogCapture log;
    Object* o = uiElement(nullptr, "switch", {10, 10});
    auto* img = o->addComponent<eng::Image>();
    auto* sw = o->addComponent<AnimeImageSwitch>();
    sw->img1 = sprite("one");
    sw->img2 = sprite("two");
    sw->imgObj = img;
    auto* anim = o->addComponent<eng::FrameAnimation>();
    eng::AnimationClip clip;
    clip.name = "blink";
    clip.length = 0.5f;
    // The events lie at 0.1 and 0.3 seconds. The first twelve frames have to end between them and
    // the next twelve after the second.
    clip.events = {{0.1f, AnimeImageSwitch::kSwitchImg2, {}}, {0.3f, AnimeImageSwitch::kSwitchImg1, {}}};
    anim->addClip(clip);
    ASSERT_TRUE(anim->play("blink"));
    h.step(12);
    EXPECT_EQ(shown(o), "two");
    h.step(12);
    EXPECT_EQ(shown(o), "one");

    auto* changer = o->addComponent<ImageChanger>();
    changer->sprites = {sprite("rank1"), sprite("rank2")};
    changer->ChangeSprite(1);
    EXPECT_EQ(shown(o), "rank2") << "the image on its own object";
    // With two sprites the valid indexes are 0 and 1. Both 2 and -1 leave the picture as it is,
    // and the log is checked for the first of them.
    changer->ChangeSprite(2);
    changer->ChangeSprite(-1);
    EXPECT_EQ(shown(o), "rank2");
    EXPECT_TRUE(log.contains("no picture 2 of 2"));
}

TEST(TextBox, GrowsToItsTextEveryFrame) {
    testing_support::Harness h;
    Object* box = uiElement(nullptr, "box", {300, 10});
    Object* text = uiElement(box, "text", {280, 100});
    // The box takes the text's height plus 45 and keeps its own width: 100 gives 145, and 40 gives
    // 85, so it shrinks as well as grows.
    box->addComponent<ImageSizeByTextSize>()->textTransform = text->getComponent<eng::RectTransform>();
    h.step();
    EXPECT_EQ(box->getComponent<eng::RectTransform>()->size(), (Vec2{300, 145}));
    text->getComponent<eng::RectTransform>()->sizeDelta = {280, 40};
    h.step();
    EXPECT_EQ(box->getComponent<eng::RectTransform>()->size().y, 85);
}

TEST(UtilityExtensions, FindsComponentsOnTheDirectChildrenOnly) {
    testing_support::Harness h;
    Object* root = uiElement(nullptr, "root", {10, 10});
    auto* own = root->addComponent<eng::Image>();
    Object* a = uiElement(root, "a", {10, 10});
    Object* b = uiElement(root, "b", {10, 10});
    Object* deep = uiElement(a, "deep", {10, 10});
    deep->addComponent<eng::Image>();
    auto* ia = a->addComponent<eng::Image>();
    auto* ib = b->addComponent<eng::Image>();
    const std::vector<eng::Image*> found = UtilityExtensions::GetComponentsOnlyInChildren<eng::Image>(*own);
    // The result leaves out the root's own image and the grandchild's, and follows the order of
    // the children.
    EXPECT_EQ(found, (std::vector<eng::Image*>{ia, ib}));
}

TEST(TestScript, TheDeveloperButtonOpensTheHuntWindowOrSaysItCannot) {
    testing_support::Harness h;
    shell_test::LogCapture log;
    eng::Templates& templates = h.engine().service<eng::Templates>();
    registerDialogTemplates(templates);
    auto* button = Object::create("dev")->addComponent<TestScript>();
    // The dialog templates do not include the hunt window, so the first press finds nothing to
    // build and must only log.
    button->BtnShowPopup();
    EXPECT_TRUE(log.contains("no window WindowPopupHunt"));
    templates.add(TestScript::kWindow, [](Object& parent) {
        Object* w = uiElement(&parent, TestScript::kWindow, {200, 200});
        w->addComponent<WindowPopupBase>();
        // The template hands the window over inactive, so finding it active at the end proves that
        // the button opened it and did not merely create it.
        w->setActive(false);
        return w;
    });
    button->BtnShowPopup();
    auto* window = popUP_manager::GetInstance()->CheckPopupExistAndGet<WindowPopupBase>(TestScript::kWindow);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isActive());
}

}  // namespace
