/*
 * Exercises the interactive widgets, both through direct calls and through scripted taps that
 * travel the input path over several frames. Input fields and dropdowns correct a value before
 * they store it, and listeners hear only about real changes. Toggles in a group switch each other
 * off, and buttons show their state through a tint kept apart from the image's own colour. The
 * clone and signal tests pin down what a copy takes along: settings and references, but no
 * listeners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::box;
using testing_support::makeCanvas;

namespace {

using Lines = std::vector<std::string>;

// Builds a field with its two labels as children that fill it. The field reaches them only through
// the two pointers set here, so both must be assigned before a test reads the shown text or the
// placeholder. The caller gets a plain pointer, and the object belongs to the tree under parent.
InputField* field(Object* parent) {
    Object* o = box(parent, "field", {0, 0, 300, 80});
    auto* f = o->addComponent<InputField>();
    Object* label = Object::create("text", o);
    label->addComponent<RectTransform>()->stretchToFill();
    f->textComponent = label->addComponent<Text>();
    Object* hint = Object::create("placeholder", o);
    hint->addComponent<RectTransform>()->stretchToFill();
    f->placeholder = hint->addComponent<Text>();
    return f;
}

}  // namespace

TEST(UiInputField, TheLimitCountsCharactersNotBytes) {
    Harness h;
    InputField* f = field(makeCanvas());
    f->characterLimit = 5;
    int changes = 0;
    f->onValueChanged.add([&](const std::string&) { ++changes; });
    f->typeText("你好");
    // Two of the five places are taken, so three of these four characters fit and the last is
    // dropped. The input is cut to fit, not refused as a whole.
    f->typeText("世界和平");
    EXPECT_EQ(f->text(), "你好世界和");
    // Five characters of three bytes each. A limit counted in bytes would have stopped after the
    // first one.
    EXPECT_EQ(f->text().size(), 15u);
    f->typeText("多");
    EXPECT_EQ(f->text(), "你好世界和");
    EXPECT_EQ(changes, 2) << "nothing taken, nothing changed";
    f->backspace();
    EXPECT_EQ(f->text(), "你好世界") << "backspace takes a whole character";
    f->setText("一二三四五六七");
    EXPECT_EQ(f->text(), "一二三四五") << "text set by code is cut the same way";
    // The visible label is updated within the call, with no frame in between.
    EXPECT_EQ(f->textComponent->text, "一二三四五");
}

TEST(UiInputField, ContentTypesFilterWhatIsTyped) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        bool multiLine;
        // Each entry is a separate typeText call, which lets a case check how new input is judged
        // against text already in the field.
        std::vector<std::string> typed;
        // "-12a3" loses only its letter. A minus typed after "1" is no longer at the start of the
        // field, so "1" and "-2" give "12".
        std::string result;
    };
    const Case cases[] = {
        {"integer keeps digits and a leading minus", InputField::ContentType::IntegerNumber, false, {"-12a3"}, "-123"},
        {"integer refuses a later minus", InputField::ContentType::IntegerNumber, false, {"1", "-2"}, "12"},
        {"alphanumeric keeps ascii letters and digits", InputField::ContentType::Alphanumeric, false, {"ab c!1中Z"}, "abc1Z"},
        {"standard keeps any character but control ones", InputField::ContentType::Standard, false, {"名 a\tb\nc"}, "名 abc"},
        {"multi-line keeps line feeds", InputField::ContentType::Standard, true, {"a\nb"}, "a\nb"},
        {"malformed bytes are dropped", InputField::ContentType::Standard, false, {"a\xFF" "b\xE4\xBD"}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        InputField* f = field(makeCanvas());
        // Type and line mode are set before typing, because the filter acts on characters as they
        // come in.
        f->contentType = c.type;
        f->multiLine = c.multiLine;
        for (const auto& t : c.typed) f->typeText(t);
        EXPECT_EQ(f->text(), c.result);
    }
}

TEST(UiInputField, TheFieldIgnoresTypingWhenItCannotBeUsedAndShowsItsPlaceholderWhenEmpty) {
    Harness h;
    InputField* f = field(makeCanvas());
    // An empty field shows its hint. The first accepted character hides it at once, without a
    // frame.
    EXPECT_TRUE(f->placeholder->enabled());
    f->typeText("a");
    EXPECT_FALSE(f->placeholder->enabled());
    f->interactable = false;
    f->typeText("b");
    // Usable again by its own flag, so only the group added next can block the following input.
    f->interactable = true;
    // The group sits on the parent, so a field also has to respect the groups above it and not
    // just its own flag.
    f->object().parent()->addComponent<CanvasGroup>()->interactable = false;
    f->typeText("c");
    EXPECT_EQ(f->text(), "a");
}

TEST(UiDropdown, TheValueStaysWithinTheOptions) {
    struct Case {
        const char* name;
        // Runs on a dropdown that holds a, b and c with value 0. The last three columns are the
        // state expected afterwards.
        std::function<void(Dropdown*)> act;
        int value;
        std::string caption;
        // Counts changes of the stored value, not calls: -1 is clamped to 0, which it already was,
        // so nothing is reported, while 5 becomes 2 and is reported once.
        int notifications;
    };
    const Case cases[] = {
        {"past the end", [](Dropdown* d) { d->setValue(5); }, 2, "c", 1},
        {"below zero", [](Dropdown* d) { d->setValue(-1); }, 0, "a", 0},
        {"within", [](Dropdown* d) { d->setValue(1); }, 1, "b", 1},
        {"options shrink under the value",
         [](Dropdown* d) {
             // Set silently, so the one expected notification can only come from setOptions
             // pulling 2 back to 1, the last index of two options.
             d->setValueWithoutNotify(2);
             d->setOptions({"x", "y"});
         },
         1, "y", 1},
        {"options cleared",
         [](Dropdown* d) {
             // Starting from 2 makes the fall to 0 a real change, which is reported once even
             // though no option is left.
             d->setValueWithoutNotify(2);
             d->clearOptions();
         },
         0, "", 1},
        {"without notifying", [](Dropdown* d) { d->setValueWithoutNotify(9); }, 2, "c", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* o = box(makeCanvas(), "dropdown", {0, 0, 300, 80});
        auto* d = o->addComponent<Dropdown>();
        Object* caption = Object::create("caption", o);
        caption->addComponent<RectTransform>();
        d->captionText = caption->addComponent<Text>();
        // Options are filled in before the listener is added, so the count covers only what the
        // case itself does.
        d->setOptions({"a", "b", "c"});
        int notified = 0;
        d->onValueChanged.add([&](int) { ++notified; });
        c.act(d);
        EXPECT_EQ(d->value(), c.value);
        // The caption follows the value even when the change is silent.
        EXPECT_EQ(d->captionText->text, c.caption);
        EXPECT_EQ(notified, c.notifications);
    }
}

TEST(UiDropdown, TappingOpensTheListAndTappingAnItemChoosesIt) {
    Harness h;
    Object* canvas = makeCanvas();
    Object* o = box(canvas, "dropdown", {0, 1000, 300, 80});
    auto* d = o->addComponent<Dropdown>();
    Object* list = box(o, "list", {0, -300, 300, 300});
    auto* rt = list->getComponent<RectTransform>();
    // Pivot at the top and offset zero hang the list from the dropdown's lower edge, so it covers
    // y 700 to 1000.
    rt->pivot = {0, 1};
    rt->setAnchoredPosition({0, 0});
    // Gives every copied item its own place. Three 60-high rows take 180 of the 300.
    list->addComponent<VerticalLayoutGroup>();
    Object* item = box(list, "item", {0, 0, 300, 60});
    auto* itemButton = item->addComponent<Button>();
    Object* label = Object::create("label", item);
    label->addComponent<RectTransform>()->stretchToFill();
    label->addComponent<Text>();
    // The template stays inactive, so it takes no room in the list and cannot be tapped. The
    // copies made from it have to be switched on.
    item->setActive(false);
    list->setActive(false);
    d->listRoot = list;
    d->itemTemplate = itemButton;
    d->setOptions({"新到舊", "舊到新", "稀有度"});
    // No option has index -1, so it shows whether the listener ran at all.
    int chosen = -1;
    d->onValueChanged.add([&](int v) { chosen = v; });

    scriptedTap(h.engine(), *o);
    h.step(2);
    ASSERT_TRUE(d->isExpanded());
    // The template and one copy per option. The template stays at index 0, which puts option i at
    // child i + 1.
    ASSERT_EQ(list->childCount(), 4u);
    Object* third = list->child(3);
    EXPECT_EQ(third->getComponentInChildren<Text>()->text, "稀有度");
    scriptedTap(h.engine(), *third);
    h.step(2);
    // Child 3 is the third option, so the reported index is 2.
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_FALSE(list->activeSelf());
    EXPECT_EQ(list->childCount(), 1u) << "the copies are gone, the template stays";
}

TEST(UiToggle, AGroupKeepsOneToggleOn) {
    struct Case {
        const char* name;
        // When false, a tap on the toggle that is on has no effect, so the group cannot be emptied
        // by tapping. When true, the same tap leaves all three off.
        bool allowSwitchOff;
        std::vector<int> taps;  // which toggle is tapped, in order
        std::vector<bool> on;
    };
    const Case cases[] = {
        {"tapping another moves the choice", false, {1}, {false, true, false}},
        {"tapping the one that is on keeps it on", false, {0}, {true, false, false}},
        {"with switch-off allowed it turns off", true, {0}, {false, false, false}},
        {"two taps elsewhere", false, {2, 1}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* canvas = makeCanvas();
        auto* group = canvas->addComponent<ToggleGroup>();
        group->allowSwitchOff = c.allowSwitchOff;
        std::vector<Toggle*> toggles;
        for (int i = 0; i < 3; ++i) {
            // Placed 200 apart and 100 wide, so the toggles do not overlap and each tap can only
            // hit one.
            auto* t = box(canvas, "toggle", {float(i) * 200, 0, 100, 100})->addComponent<Toggle>();
            t->setGroup(group);
            toggles.push_back(t);
        }
        // Every case starts with the first toggle on. All three have joined the group by now, so
        // the rule applies from here on.
        toggles[0]->setIsOn(true);
        for (int i : c.taps) {
            scriptedTap(h.engine(), toggles[size_t(i)]->object());
            h.step(2);
        }
        // All three are compared, not just the tapped one, as the point is that the others went
        // off. Taps on 2 and then 1 move the choice from 0 to 2 to 1.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(toggles[i]->isOn(), c.on[i]) << "toggle " << i;
    }
}

TEST(UiToggle, TheCheckMarkShowsOnlyWhileOn) {
    Harness h;
    Object* o = box(makeCanvas(), "toggle", {0, 0, 100, 100});
    auto* t = o->addComponent<Toggle>();
    auto* mark = box(o, "mark", {0, 0, 50, 50})->getComponent<Image>();
    t->graphic = mark;
    Lines seen;
    t->onValueChanged.add([&](bool on) { seen.push_back(on ? "on" : "off"); });
    t->setIsOn(true);
    // The mark is hidden through the alpha of its tint, and its object stays active. The change is
    // there right after the call.
    EXPECT_FLOAT_EQ(mark->transitionTint().a, 1);
    t->setIsOn(false);
    EXPECT_FLOAT_EQ(mark->transitionTint().a, 0);
    t->setIsOnWithoutNotify(true);
    // The silent third change adds no entry.
    EXPECT_EQ(seen, (Lines{"on", "off"}));
}

TEST(UiButton, TintFollowsPressedAndDisabledStates) {
    Harness h;
    Object* o = box(makeCanvas(), "b", {0, 0, 100, 100});
    auto* b = o->addComponent<Button>();
    auto* img = o->getComponent<Image>();
    b->targetGraphic = img;
    Input& in = h.engine().service<Input>();
    // The tint is brought up to date during a frame, so each change of state below is followed by
    // a step before it is checked.
    h.step();
    EXPECT_EQ(img->transitionTint(), b->colors.normalColor);
    in.pointerDown({50, 50});
    h.step();
    EXPECT_EQ(img->transitionTint(), b->colors.pressedColor);
    in.pointerUp({50, 50});
    h.step();
    EXPECT_EQ(img->transitionTint(), b->colors.normalColor);
    // Disables the button from its parent while its own flag stays untouched.
    o->parent()->addComponent<CanvasGroup>()->interactable = false;
    h.step();
    EXPECT_EQ(img->transitionTint(), b->colors.disabledColor);
    // The state colours go into a separate tint, so a colour set on the image survives all of the
    // changes above.
    EXPECT_EQ(img->color, Color::white()) << "the game's own colour is untouched";
}

TEST(UiClone, ACopiedButtonKeepsItsSettingsButNoListenersAndPointsAtItsOwnGraphic) {
    Harness h;
    Object* canvas = makeCanvas();
    Object* o = box(canvas, "ok", {0, 0, 100, 100});
    auto* b = o->addComponent<Button>();
    Object* icon = box(o, "icon", {10, 10, 20, 20});
    // Points at a child, not at the button's own image, so the copy can be tested for finding the
    // matching child in its own subtree.
    b->targetGraphic = icon->getComponent<Image>();
    b->colors.pressedColor = Color::black();
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    b->onPress.add([&] { ++clicks; });

    Object* copy = o->clone(canvas);
    auto* cb = copy->getComponent<Button>();
    ASSERT_NE(cb, nullptr);
    // Listeners capture the original's surroundings, so a copy that kept them would run the
    // original's actions when clicked.
    EXPECT_EQ(cb->onClick.listenerCount(), 0u);
    EXPECT_EQ(cb->onPress.listenerCount(), 0u);
    EXPECT_EQ(cb->colors.pressedColor, Color::black());
    ASSERT_NE(cb->targetGraphic.get(), nullptr);
    // A reference copied as it stands would tint the original's icon.
    EXPECT_EQ(&cb->targetGraphic->object(), copy->findChild("icon"));
    // The click is accepted even with nobody listening, and the counter shows that the original's
    // listeners did not run.
    EXPECT_TRUE(cb->click());
    EXPECT_EQ(clicks, 0);
}

TEST(UiClone, ACopiedToggleJoinsTheGroupItWasIn) {
    Harness h;
    Object* canvas = makeCanvas();
    auto* group = canvas->addComponent<ToggleGroup>();
    Object* row = box(canvas, "row", {0, 0, 100, 100});
    auto* t = row->addComponent<Toggle>();
    t->setGroup(group);
    Object* copy = row->clone(canvas);
    auto* ct = copy->getComponent<Toggle>();
    // The group lies outside the cloned subtree, so this reference is kept as it is and not
    // redirected.
    EXPECT_EQ(ct->group(), group);
    ct->setIsOn(true);
    t->setIsOn(true);
    // Tested in both directions: the group has to know the copy as a member, and the copy's
    // pointer alone would not switch it off.
    EXPECT_FALSE(ct->isOn());
    ct->setIsOn(true);
    EXPECT_FALSE(t->isOn());
}

TEST(UiSignal, ACopyHasNoListenersAndListenersMayRemoveEachOtherMidCall) {
    Signal<int> s;
    Lines log;
    // Filled in only once the second listener exists. The first one captures it by reference and
    // so reads the real id when it is called.
    int second = 0;
    s.add([&](int v) {
        log.push_back("first " + std::to_string(v));
        s.remove(second);
    });
    second = s.add([&](int) { log.push_back("second"); });
    s.add([&](int) { log.push_back("third"); });
    // Copied while three listeners are attached, so a count of 0 shows that they were left behind.
    Signal<int> copy(s);
    EXPECT_EQ(copy.listenerCount(), 0u);
    s.invoke(1);
    // The removed listener is skipped within the same call although its turn had not come yet, and
    // the removal does not make the loop miss the third.
    EXPECT_EQ(log, (Lines{"first 1", "third"}));
}
