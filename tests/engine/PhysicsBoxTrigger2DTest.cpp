#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BoxTrigger2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

namespace {

using Lines = std::vector<std::string>;

// Records the contacts its object's trigger is told of, with the physics step.
struct ContactProbe : Component, TriggerListener {
    ENG_COMPONENT(ContactProbe)
    Lines* out = nullptr;
    void rec(const char* what, BoxTrigger2D& other) {
        if (!out) return;
        const auto* physics = engine().findService<Physics2D>();
        out->push_back(std::string(what) + ":" + other.objectName() + "@" + std::to_string(physics ? physics->stepCount() : 0));
    }
    void onTriggerEnter2D(BoxTrigger2D& other) override { rec("enter", other); }
    void onTriggerStay2D(BoxTrigger2D& other) override { rec("stay", other); }
    void onTriggerExit2D(BoxTrigger2D& other) override { rec("exit", other); }
};

struct TriggerScene {
    Harness h{0.02};
    Lines contacts;
    Object* zone = nullptr;
    Object* row = nullptr;

    TriggerScene() {
        zone = Object::create("FindFriendMode");
        zone->addComponent<BoxTrigger2D>(Vec2{2, 2});
        row = Object::create("row");
        row->addComponent<BoxTrigger2D>(Vec2{1, 1});
        row->addComponent<ContactProbe>()->out = &contacts;
        row->setLocalPosition({10, 0, 0});
    }
    Lines take() { return std::exchange(contacts, {}); }
};

}  // namespace

TEST(BoxTrigger2D, EntersStaysAndExitsAcrossFixedSteps) {
    TriggerScene s;
    s.h.step(2);
    EXPECT_EQ(s.take(), Lines{});
    s.row->setLocalPosition({1.2f, 0, 0});  // overlaps from the next step on
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@3"});
    s.h.step(2);
    EXPECT_EQ(s.take(), (Lines{"stay:FindFriendMode@4", "stay:FindFriendMode@5"}));
    s.row->setLocalPosition({1.5f, 0, 0});  // edges touch: no longer overlapping
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"exit:FindFriendMode@6"});
    s.h.step(3);
    EXPECT_EQ(s.take(), Lines{});
}

TEST(BoxTrigger2D, ALargeFrameRunsSeveralStepsAndSmallFramesAddUp) {
    struct Case {
        const char* name;
        double dt;
        int frames;
        double timeScale;
        uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"one step per frame", 0.02, 10, 1, 10},
        {"a 0.1 s frame", 0.1, 1, 1, 5},
        {"small frames carry their remainder", 0.008, 5, 1, 2},
        {"five 4 ms frames make one step", 0.004, 5, 1, 1},
        {"scaled time drives the steps", 0.02, 10, 0.5, 5},
        {"paused time runs no steps", 0.02, 10, 0, 0},
        {"a very long frame is capped", 5.0, 1, 1, uint64_t(Physics2D::kMaxStepsPerFrame)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.row->setLocalPosition({0, 0, 0});
        s.h.engine().setTimeScale(c.timeScale);
        s.h.step(c.frames, c.dt);
        const uint64_t steps = s.h.engine().service<Physics2D>().stepCount();
        EXPECT_EQ(steps, c.steps);
        Lines expected;
        for (uint64_t i = 1; i <= c.steps; ++i) expected.push_back((i == 1 ? "enter:FindFriendMode@" : "stay:FindFriendMode@") + std::to_string(i));
        EXPECT_EQ(s.take(), expected);
    }
}

TEST(BoxTrigger2D, BoxesSitInWorldSpaceThroughParentsPositionsAndScales) {
    struct Case {
        const char* name;
        float otherX;
        bool overlaps;
    };
    // The child box spans x 11..13: parent at 10 with scale 2, child at 1, size 1.
    const std::vector<Case> cases = {
        {"inside", 12.f, true},
        {"overlapping the right edge", 13.4f, true},
        {"touching the right edge", 13.5f, false},
        {"where the unscaled box would be", 10.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(0.02);
        Lines contacts;
        Object* parent = Object::create("scroll");
        parent->setLocalPosition({10, 0, 0});
        parent->setLocalScale({2, 2, 1});
        parent->setLocalEulerAngles({0, 0, 45});  // rotation plays no part
        Object* child = Object::create("row", parent);
        child->setLocalPosition({1, 0, 0});
        child->addComponent<BoxTrigger2D>(Vec2{1, 1});
        child->addComponent<ContactProbe>()->out = &contacts;
        Object* other = Object::create("zone");
        other->setLocalPosition({c.otherX, 0, 0});
        other->addComponent<BoxTrigger2D>(Vec2{1, 1});
        h.step();
        EXPECT_EQ(!contacts.empty(), c.overlaps);
    }
}

TEST(BoxTrigger2D, DisabledTriggerEndsItsContactsAndTakesNoPartUntilEnabled) {
    TriggerScene s;
    Lines zoneContacts;
    s.zone->addComponent<ContactProbe>()->out = &zoneContacts;
    s.row->setLocalPosition({0, 0, 0});
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@1"});
    EXPECT_EQ(zoneContacts, Lines{"enter:row@1"}) << "both sides are told";
    zoneContacts.clear();
    s.row->getComponent<BoxTrigger2D>()->setEnabled(false);
    s.h.step(3);
    EXPECT_EQ(s.take(), Lines{"exit:FindFriendMode@2"});
    EXPECT_EQ(zoneContacts, Lines{"exit:row@2"});
    s.row->getComponent<BoxTrigger2D>()->setEnabled(true);
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@5"});
}

TEST(BoxTrigger2D, ListenerThatDestroysTheOtherObjectDuringAStepIsSafe) {
    struct Destroyer : Component, TriggerListener {
        ENG_COMPONENT(Destroyer)
        int entered = 0;
        void onTriggerEnter2D(BoxTrigger2D& other) override {
            ++entered;
            other.object().destroy();
        }
    };
    TriggerScene s;
    auto* d = s.zone->addComponent<Destroyer>();
    s.row->setLocalPosition({0, 0, 0});
    s.h.step(1, 0.1);  // five steps in one frame; the row goes at the frame's end
    EXPECT_EQ(d->entered, 1);
    s.h.step(3);
    EXPECT_EQ(d->entered, 1);
    EXPECT_EQ(s.zone->getComponent<BoxTrigger2D>()->isActiveAndEnabled(), true);
}
