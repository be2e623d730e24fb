#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

TEST(ParticleEmitter, BurstDecaysOverItsLifetimeOnTheScaledClock) {
    struct Case {
        double timeScale;
        int aliveUntilFrame;  // the last frame with particles; -1: never gone
    };
    // 60 frames per second, lifetime 1 s.
    const std::vector<Case> cases = {{1, 59}, {2, 29}, {0.5, 119}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Harness h;
        h.engine().setTimeScale(c.timeScale);
        auto* p = Object::create("rain")->addComponent<ParticleEmitter>();
        p->stop();
        p->setLifetime(1);
        p->emit(12);
        EXPECT_EQ(p->particleCount(), 12);
        const int frames = c.aliveUntilFrame < 0 ? 300 : c.aliveUntilFrame;
        h.step(frames);
        EXPECT_EQ(p->particleCount(), 12);
        if (c.aliveUntilFrame < 0) continue;
        h.step();
        EXPECT_EQ(p->particleCount(), 0);
    }
}

TEST(ParticleEmitter, LiveCountFromTheRateDoesNotDependOnTheFrameRate) {
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        SCOPED_TRACE(dt);
        Harness h(dt);
        auto* p = Object::create("spark")->addComponent<ParticleEmitter>();
        p->setRate(40);
        // Not a whole number of frames at every rate, so births must be spread over each frame.
        p->setLifetime(0.45f);
        EXPECT_TRUE(p->isPlaying()) << "plays once enabled";
        h.step(int(3.0 / dt + 0.5));
        EXPECT_NEAR(p->particleCount(), 18, 1);
    }
}

TEST(ParticleEmitter, StopLetsParticlesLiveOutDeactivationClearsAndCapHolds) {
    Harness h(0.1);
    Object* o = Object::create("smoke");
    auto* p = o->addComponent<ParticleEmitter>();
    p->setRate(10);
    p->setLifetime(1);
    h.step(20);
    EXPECT_NEAR(p->particleCount(), 10, 1);
    p->stop();
    h.step(5);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LT(p->particleCount(), 10);
    h.step(5);
    EXPECT_EQ(p->particleCount(), 0);

    p->emit(5);
    o->setActive(false);
    EXPECT_EQ(p->particleCount(), 0) << "deactivating hides the particles";
    EXPECT_FALSE(p->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(p->isPlaying());

    p->setMaxParticles(50);
    p->emit(80);
    EXPECT_EQ(p->particleCount(), 50);
}

namespace {

// Where a particle born at `from` with velocity v under acceleration g is after `age` seconds.
Vec2 flown(Vec2 from, Vec2 v, Vec2 g, double age) {
    const float t = float(age);
    return from + v * t + g * (0.5f * t * t);
}

}  // namespace

TEST(ParticleEmitter, EveryParticleFliesTheSamePathWhateverTheFrameRate) {
    const Vec2 from{10, 20}, v{30, 100};
    const Vec2 g = Vec2{0, -200} * 0.5f;
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        SCOPED_TRACE(dt);
        Harness h(dt);
        auto* p = Object::create("drop")->addComponent<ParticleEmitter>();
        ParticleLook look;
        look.area = {from.x, from.y, 0, 0};
        look.velocityMin = look.velocityMax = v;
        look.gravity = {0, -200};
        p->setLook(look);
        p->setGravityScale(0.5f);
        p->setRate(7);
        p->setLifetime(2);
        p->emit(1);  // the burst flies from the very start
        h.step(int(1.5 / dt + 0.5));
        ASSERT_GT(p->particleCount(), 5);
        const Particle& first = p->particles().front();
        EXPECT_NEAR(first.age, 1.5, 1e-6);
        const Vec2 at = flown(from, v, g, 1.5);
        EXPECT_NEAR(first.position.x, at.x, 0.01);
        EXPECT_NEAR(first.position.y, at.y, 0.01);
        // Those born at the rate were born between frames and have flown since.
        double previousAge = 2;
        for (const Particle& q : p->particles()) {
            EXPECT_LE(q.age, previousAge) << "oldest first";
            previousAge = q.age;
            const Vec2 want = flown(from, v, g, q.age);
            EXPECT_NEAR(q.position.x, want.x, 0.01) << q.age;
            EXPECT_NEAR(q.position.y, want.y, 0.01) << q.age;
            EXPECT_NEAR(q.velocity.y, v.y + g.y * float(q.age), 0.01) << q.age;
        }
    }
}

TEST(ParticleEmitter, BirthsSpreadOverTheAreaAndSizeAndColourFollowTheLife) {
    Harness h(0.1);
    auto* p = Object::create("smoke")->addComponent<ParticleEmitter>();
    p->stop();
    p->setLifetime(2);
    ParticleLook look;
    look.area = {-50, 100, 100, 40};
    look.velocityMin = {-10, 5};
    look.velocityMax = {10, 15};
    look.sizeMin = {2, 10};
    look.sizeMax = {4, 20};
    look.endScale = 3;
    look.startColor = {1, 0.5f, 0, 0.8f};
    look.endColor = {0, 0.5f, 1, 0};
    p->setLook(look);
    p->emit(200);
    Rect seen{1e9f, 1e9f, -1e9f, -1e9f};  // as min x, min y, max x, max y
    for (const Particle& q : p->particles()) {
        EXPECT_TRUE(look.area.contains(q.position));
        EXPECT_GE(q.velocity.x, -10);
        EXPECT_LE(q.velocity.x, 10);
        EXPECT_GE(q.velocity.y, 5);
        EXPECT_LE(q.velocity.y, 15);
        EXPECT_GE(q.startSize.x, 2);
        EXPECT_LE(q.startSize.x, 4);
        EXPECT_NEAR(q.startSize.y, q.startSize.x * 5, 1e-3) << "every particle keeps the shape";
        seen = {std::min(seen.x, q.position.x), std::min(seen.y, q.position.y), std::max(seen.w, q.position.x),
                std::max(seen.h, q.position.y)};
    }
    EXPECT_LT(seen.x, -40);
    EXPECT_GT(seen.w, 40);
    EXPECT_LT(seen.y, 105);
    EXPECT_GT(seen.h, 135);

    const Particle& q = p->particles().front();
    EXPECT_EQ(p->sizeOf(q), q.startSize) << "born at the start size";
    EXPECT_EQ(p->colorOf(q), look.startColor);
    h.step(10);  // half the life
    const Vec2 half = p->sizeOf(q);
    EXPECT_NEAR(half.x, q.startSize.x * 2, 1e-4);
    EXPECT_NEAR(half.y, q.startSize.y * 2, 1e-4);
    const Color mid = p->colorOf(q);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(mid.g, 0.5f, 1e-4);
    EXPECT_NEAR(mid.b, 0.5f, 1e-4);
    EXPECT_NEAR(mid.a, 0.4f, 1e-4);
}

TEST(ParticleEmitter, ParticlesRepeatForTheSameSeedAndLeaveTheEnginesNumbersAlone) {
    // Two runs of a busy emitter and one where it stops at once: the engine's
    // own numbers afterwards must not depend on how many particles were made.
    struct Run {
        std::vector<Vec2> places;
        float nextNumber = 0;
    };
    auto run = [](bool emitting) {
        Harness h;
        auto* p = Object::create("spark")->addComponent<ParticleEmitter>();
        ParticleLook look;
        look.area = {0, 0, 720, 10};
        look.velocityMin = {-100, 100};
        look.velocityMax = {100, 300};
        p->setLook(look);
        p->setRate(100);
        if (!emitting) p->stop();
        h.step(30);
        Run r;
        for (const Particle& q : p->particles()) r.places.push_back(q.position);
        r.nextNumber = h.engine().random().range(0.f, 1.f);
        return r;
    };
    const Run a = run(true), b = run(true), still = run(false);
    ASSERT_GT(a.places.size(), 40u);
    EXPECT_EQ(a.places, b.places);
    EXPECT_EQ(a.nextNumber, still.nextNumber);
}
