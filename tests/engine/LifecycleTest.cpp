#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    ENG_COMPONENT(Probe)
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void rec(const char* what) {
        if (g_log) g_log->push_back(tag + ":" + what);
    }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void lateUpdate() override { rec("late"); }
    void onDestroy() override { rec("destroy"); }
};

struct LogScope {
    std::vector<std::string> entries;
    LogScope() { g_log = &entries; }
    ~LogScope() { g_log = nullptr; }
    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, HooksRunInOrderAcrossAFrameAndOnDestroy) {
    Harness h;
    LogScope log;
    Object* o = Object::create("a");
    o->addComponent<Probe>("a");
    EXPECT_EQ(log.take(), (Lines{"a:awake", "a:enable"}));
    h.step();
    EXPECT_EQ(log.take(), (Lines{"a:start", "a:update", "a:late"}));
    h.step();
    EXPECT_EQ(log.take(), (Lines{"a:update", "a:late"}));
    o->destroy();
    EXPECT_EQ(log.take(), Lines{}) << "destroy waits for the end of the frame";
    h.step();
    EXPECT_EQ(log.take(), (Lines{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    Harness h;
    LogScope log;
    Object* o = Object::create("a");
    o->setActive(false);
    o->addComponent<Probe>("a");
    h.step();
    EXPECT_EQ(log.take(), Lines{});
    o->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"a:awake", "a:enable"}));
    o->setActive(false);
    EXPECT_EQ(log.take(), (Lines{"a:disable"}));
}

TEST(Lifecycle, ParentDeactivationFollowsToChildrenButKeepsTheirOwnFlag) {
    Harness h;
    LogScope log;
    Object* parent = Object::create("p");
    Object* child = Object::create("c", parent);
    child->addComponent<Probe>("c");
    log.take();
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log.take(), (Lines{"c:disable"}));
    parent->setActive(true);
    EXPECT_EQ(log.take(), (Lines{"c:enable"}));
}

TEST(Lifecycle, DisablingTheComponentIsSeparateFromTheObject) {
    Harness h;
    LogScope log;
    Object* o = Object::create("a");
    auto* p = o->addComponent<Probe>("a");
    h.step();
    log.take();
    p->setEnabled(false);
    h.step();
    EXPECT_EQ(log.take(), (Lines{"a:disable"}));
    EXPECT_TRUE(o->activeInHierarchy());
    p->setEnabled(true);
    h.step();
    EXPECT_EQ(log.take(), (Lines{"a:enable", "a:update", "a:late"}));
}

namespace {
struct Spawner : Component {
    ENG_COMPONENT(Spawner)
    bool spawned = false;
    void update() override {
        if (!spawned) {
            spawned = true;
            Object::create("late")->addComponent<Probe>("new");
            if (Object* victim = Object::create("x")) victim->destroy();
        }
    }
};
}  // namespace

TEST(Lifecycle, NewObjectFromUpdateStartsAndUpdatesOnlyNextFrame) {
    Harness h;
    LogScope log;
    Object::create("s")->addComponent<Spawner>();
    h.step();
    EXPECT_EQ(log.take(), (Lines{"new:awake", "new:enable"}));
    h.step();
    EXPECT_EQ(log.take(), (Lines{"new:start", "new:update", "new:late"}));
}

TEST(Handles, ReadAsGoneAfterDestructionEvenWhenMemoryIsReused) {
    Harness h;
    Object* o = Object::create("a");
    Handle<Object> ho = o->handle();
    Handle<Probe> hp = o->addComponent<Probe>();
    o->destroy();
    EXPECT_TRUE(ho) << "still there until the end of the frame";
    h.step();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    // New objects of the same size may land in the freed memory; the old handles stay gone.
    for (int i = 0; i < 100; ++i) Object::create("b")->addComponent<Probe>();
    EXPECT_EQ(ho.get(), nullptr);
    EXPECT_EQ(hp.get(), nullptr);
}

TEST(Handles, DestroyingAParentInvalidatesHandlesToItsChildren) {
    Harness h;
    Object* p = Object::create("p");
    Handle<Object> c = Object::create("c", p)->handle();
    Handle<Probe> comp = c->addComponent<Probe>();
    p->destroy();
    h.step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(comp);
}

TEST(Tree, ChildrenOrderSiblingMovesAndLookup) {
    Harness h;
    Object* root = Object::create("root");
    Object* a = Object::create("a", root);
    Object* b = Object::create("b", root);
    Object* c = Object::create("c", b);
    EXPECT_EQ(root->child(0), a);
    EXPECT_EQ(root->child(9), nullptr);
    EXPECT_EQ(root->findChild("b/c"), c);
    EXPECT_EQ(root->findChild("b/x"), nullptr);
    a->setAsLastSibling();
    EXPECT_EQ(root->child(1), a);
    EXPECT_EQ(a->siblingIndex(), 1u);
    c->setParent(a);
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
    root->setParent(c);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->findDescendant("c"), c);
}

namespace {
struct Base : Component {
    ENG_COMPONENT(Base)
};
struct Derived : Base {
    ENG_COMPONENT(Derived)
};
}  // namespace

TEST(Components, LookupByBaseTypeAndGetOrAdd) {
    Harness h;
    Object* o = Object::create("a");
    auto* d = o->addComponent<Derived>();
    EXPECT_EQ(o->getComponent<Base>(), d);
    EXPECT_EQ(o->getOrAddComponent<Derived>(), d);
    EXPECT_EQ(o->getComponents<Base>().size(), 1u);
    Object* child = Object::create("c", o);
    auto* p = child->addComponent<Probe>();
    EXPECT_EQ(o->getComponentInChildren<Probe>(), p);
    EXPECT_EQ(child->getComponentInParent<Derived>(), d);
    child->setActive(false);
    EXPECT_EQ(o->getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(o->getComponentInChildren<Probe>(true), p);
}

namespace {
struct Linker : Component {
    ENG_COMPONENT(Linker)
    Handle<Object> target;
    std::function<void()> callback;
    void remapReferences(const CloneMap& m) override { m.remap(target); }
};
}  // namespace

TEST(Clone, CopiesTreeAndComponentsRemapsInnerReferencesAndRunsHooksInside) {
    Harness h;
    LogScope log;
    Object* src = Object::create("row");
    Object* label = Object::create("label", src);
    label->addComponent<Probe>("orig");
    auto* link = src->addComponent<Linker>();
    link->target = label;
    log.take();
    Object* copy = src->clone();
    EXPECT_EQ(log.take(), (Lines{"orig:awake", "orig:enable"}));
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->getComponent<Linker>()->target.get(), copy->child(0));
    EXPECT_NE(copy->child(0), label);
}

TEST(Messages, NamedHandlersAnswerMessagesByName) {
    Harness h;
    Object* o = Object::create("a");
    auto* p = o->addComponent<Probe>();
    int got = -1;
    std::string text;
    p->registerHandlerInt("SetValue", [&](int v) { got = v; });
    p->registerHandlerText("Say", [&](const std::string& s) { text = s; });
    EXPECT_TRUE(o->sendMessage("SetValue", 7));
    EXPECT_TRUE(o->sendMessage("Say", std::string("hi")));
    EXPECT_FALSE(o->sendMessage("Nothing"));
    EXPECT_EQ(got, 7);
    EXPECT_EQ(text, "hi");
}

TEST(TemplatesTest, CopyRunsItsHooksInsideTheInstantiateCall) {
    Harness h;
    LogScope log;
    auto& t = h.engine().service<Templates>();
    t.add("dialog", [](Object& parent) {
        Object* root = Object::create("dialog", &parent);
        root->addComponent<Probe>("root");
        Object::create("button", root)->addComponent<Probe>("button");
        EXPECT_TRUE(g_log->empty()) << "nothing runs while the tree is built";
        return root;
    });
    Object* layer = Object::create("layer");
    Object* made = t.instantiate("dialog", layer);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), layer);
    EXPECT_EQ(log.take(), (Lines{"root:awake", "root:enable", "button:awake", "button:enable"}));
    EXPECT_EQ(t.instantiate("missing", layer), nullptr);
}
