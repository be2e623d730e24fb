/*
 * Checks how a story command starts, restarts and ends a particle layer. StartParticleEffect()
 * takes a layer and up to four texts: picture, drawing order, amount and speed. It looks the three
 * tags up in the layer's ParticleParams and passes the results to the sorting Canvas and the
 * ParticleEmitter. The tests read those two components back, or run frames and inspect the
 * particles themselves. A layer is built hidden and becomes active through its command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "scenario/Particles.h"
#include "scenario/templates/StageTemplates.h"
#include "tests/scenario/StageFixture.h"

using scenario_test::LogCapture;
using stage_test::solid;
using stage_test::StageWorld;

namespace {

// The story stage with the particle pictures of series 100 and one layer of each kind.
struct ParticleWorld : StageWorld {
    // There is no "ef_001" in the package, so a command with that old name finds a picture only if
    // the name is turned into "rain_drop01".
    ParticleWorld() {
        addPackage("advsprite100", {{"rain_drop01", solid(4, 16, eng::Color::white())},
                                    {"smoke01", solid(16, 16, eng::Color(0.7f, 0.7f, 0.7f))}});
    }
    eng::Object* layer(ParticleKind kind) { return buildParticleLayer(*root, kind); }
    // Dereferences the component without a check, so it is only for layers known to have an
    // emitter; order() below needs a Canvas in the same way.
    static eng::ParticleEmitter& emitter(eng::Object* o) { return *o->getComponent<eng::ParticleEmitter>(); }
    static int order(eng::Object* o) { return o->getComponent<eng::Canvas>()->sortingOrder; }
};

}  // namespace

TEST(Particles, TagsChooseOrderAmountAndSpeedFromTheLayersParams) {
    struct Case {
        const char* name;
        std::vector<std::string> data;
        int order;
        float rate;
        float gravity;
        const char* texture;  // nullptr: none
    };
    // With the stock params, FRONT picks 151 from {120, 151}, LITTLE picks 10 from {80, 40, 10}
    // and SLOW picks 0.5 from {1.5, 1.0, 0.5}. An empty or unknown tag falls back to the back
    // order and to the middle entry of the other two lists: 120, 40 and 1.0.
    const Case cases[] = {
        {"front, little, slow, with the old rain name", {"ef_001.png", "FRONT", "LITTLE", "SLOW"}, 151, 10, 0.5f,
         "rain_drop01"},
        {"empty tags give the defaults", {"rain_drop01", "", "", ""}, 120, 40, 1.0f, "rain_drop01"},
        {"back, much, fast", {"smoke01.png", "BACK", "MUCH", "FAST"}, 120, 80, 1.5f, "smoke01"},
        {"normal and middle", {"smoke01", "FRONT", "NORMAL", "MIDDLE"}, 151, 40, 1.0f, "smoke01"},
        {"tags are case-sensitive", {"smoke01", "front", "much", "fast"}, 120, 40, 1.0f, "smoke01"},
        {"a missing picture leaves the layer without one", {"nowhere.png", "FRONT", "MUCH", "FAST"}, 151, 80, 1.5f,
         nullptr},
        // Fewer than four texts read as empty ones.
        {"a short command", {"rain_drop01"}, 120, 40, 1.0f, "rain_drop01"},
        {"no texts at all", {}, 120, 40, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so a texture or order left by the case before can't satisfy
        // the checks.
        ParticleWorld w;
        // One kind serves all the cases, rain pictures included, because the picture comes from
        // the command and not from the kind of layer.
        eng::Object* o = w.layer(ParticleKind::Smoke);
        LogCapture log;
        StartParticleEffect(*o->getComponent<ParticleBase>(), c.data);
        EXPECT_TRUE(log.has("粒子特效開始"));
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(ParticleWorld::order(o), c.order);
        // Exact comparison is fine here: the expected values are copied from the params, and all
        // of them have an exact float form.
        EXPECT_EQ(ParticleWorld::emitter(o).rate(), c.rate);
        EXPECT_EQ(ParticleWorld::emitter(o).gravityScale(), c.gravity);
        const eng::TexturePtr& t = ParticleWorld::emitter(o).texture();
        if (c.texture) {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->name, c.texture);
        } else {
            EXPECT_FALSE(t);
        }
    }
}

TEST(Particles, ALayerWithoutParamsGetsTheStockOnesAndATemplateMaySetItsOwn) {
    ParticleWorld w;
    // A bare layer: an emitter and a sorting group, nothing else.
    eng::Object* bare = eng::Object::create("bare", w.root);
    bare->setActive(false);
    bare->addComponent<eng::Canvas>()->overrideSorting = true;
    bare->addComponent<eng::ParticleEmitter>();
    auto* layer = bare->addComponent<ParticleBase>();
    StartParticleEffect(*layer, {"rain_drop01", "FRONT", "LITTLE", "FAST"});
    // Nothing above added ParticleParams, so finding them here shows that the start put them on
    // the object.
    const ParticleParams* added = bare->getComponent<ParticleParams>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->layer, (std::array<int, 2>{120, 151}));
    EXPECT_EQ(added->vol, (std::array<int, 3>{80, 40, 10}));
    EXPECT_EQ(added->speed, (std::array<float, 3>{1.5f, 1.0f, 0.5f}));
    EXPECT_EQ(ParticleWorld::order(bare), 151);
    EXPECT_EQ(ParticleWorld::emitter(bare).rate(), 10);
    EXPECT_EQ(ParticleWorld::emitter(bare).gravityScale(), 1.5f);

    eng::Object* own = w.layer(ParticleKind::Fire);
    auto* params = own->getComponent<ParticleParams>();
    // The params are changed after the layer was built and before its command, so the start has to
    // read them at that moment. BACK takes the first order, 5, MUCH the first amount, 300, and the
    // empty speed tag the middle speed, 2.
    params->layer = {5, 6};
    params->vol = {300, 200, 100};
    params->speed = {3, 2, 1};
    StartParticleEffect(*own->getComponent<ParticleBase>(), {"smoke01", "BACK", "MUCH", ""});
    EXPECT_EQ(ParticleWorld::order(own), 5);
    EXPECT_EQ(ParticleWorld::emitter(own).rate(), 300);
    EXPECT_EQ(ParticleWorld::emitter(own).gravityScale(), 2);
}

TEST(Particles, AnActiveLayerKeepsItsParticlesWhenItsCommandComesAgain) {
    ParticleWorld w;
    eng::Object* rain = w.layer(ParticleKind::Rain);
    auto* layer = rain->getComponent<ParticleBase>();
    ASSERT_TRUE(dynamic_cast<ParticleRain*>(layer));
    EXPECT_FALSE(rain->activeSelf()) << "a layer waits hidden for its command";

    StartParticleEffect(*layer, {"ef_001.png", "BACK", "NORMAL", "MIDDLE"});
    w.h.step(30);
    // About 20 particles are expected after 30 frames; the limit of 10 leaves room for how the
    // emitter spreads them.
    const int before = ParticleWorld::emitter(rain).particleCount();
    EXPECT_GT(before, 10) << "40 a second for half a second";

    // The next block names the same effect with other tags.
    StartParticleEffect(*layer, {"ef_001.png", "FRONT", "MUCH", "FAST"});
    // No frame runs between the second command and this check, so the count must match exactly. A
    // restart would have brought it down to 0.
    EXPECT_EQ(ParticleWorld::emitter(rain).particleCount(), before) << "the particles in the air stay";
    EXPECT_TRUE(ParticleWorld::emitter(rain).isPlaying());
    EXPECT_EQ(ParticleWorld::order(rain), 151);
    w.h.step(1);
    // At 80 a second one frame is worth 80 / 60, about 1.3 particles, so at least one is added.
    // The old rate of 40 gives only about 0.7 and might add none.
    EXPECT_GT(ParticleWorld::emitter(rain).particleCount(), before) << "and it goes on emitting at the new rate";

    layer->EndEffect();
    EXPECT_FALSE(rain->activeSelf());
    EXPECT_EQ(ParticleWorld::emitter(rain).particleCount(), 0) << "ending removes the particles";

    // All tags are empty on purpose: showing a layer again must not depend on any of them.
    StartParticleEffect(*layer, {"ef_001.png", "", "", ""});
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_TRUE(ParticleWorld::emitter(rain).isPlaying()) << "a hidden layer starts afresh";
    w.h.step(30);
    EXPECT_GT(ParticleWorld::emitter(rain).particleCount(), 0);
}

TEST(Particles, EveryKindOfLayerIsBuiltReadyForItsCommand) {
    struct Case {
        ParticleKind kind;
        const char* name;
    };
    const Case cases[] = {{ParticleKind::Rain, "rainObj"},
                          {ParticleKind::Drop, "dropObj"},
                          {ParticleKind::Smoke, "smokeObj"},
                          {ParticleKind::Fire, "fireObj"},
                          {ParticleKind::Spark, "sparkObj"}};
    // The five layers share one world and exist side by side, as they do on a stage.
    ParticleWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* o = w.layer(c.kind);
        EXPECT_EQ(o->name(), c.name);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_TRUE(o->getComponent<eng::Canvas>()->overrideSorting) << "its own drawing order";
        // Comparing two truth values checks both directions: a rain layer must carry a
        // ParticleRain, and the other kinds must not. Smoke, fire and spark fail both casts, this
        // one and the one for drops.
        EXPECT_EQ(c.kind == ParticleKind::Rain, dynamic_cast<ParticleRain*>(o->getComponent<ParticleBase>()) != nullptr);
        EXPECT_EQ(c.kind == ParticleKind::Drop, dynamic_cast<ParticleDrop*>(o->getComponent<ParticleBase>()) != nullptr);
        auto* layer = o->getComponent<ParticleBase>();
        StartParticleEffect(*layer, {"smoke01", "FRONT", "", ""});
        EXPECT_TRUE(layer->particleSystem);
        EXPECT_TRUE(layer->sortingGroup);
        EXPECT_EQ(ParticleWorld::order(o), 151);
    }
}

// The layer has only its ParticleBase, so the missing parts must be reported in the log while the
// object still becomes active. The emitter() and order() helpers can't be used on it, as both
// would dereference null.
TEST(Particles, ALayerWithoutEmitterOrGroupIsLoggedAndStillShown) {
    ParticleWorld w;
    eng::Object* o = eng::Object::create("empty", w.root);
    o->setActive(false);
    auto* layer = o->addComponent<ParticleBase>();
    LogCapture log;
    StartParticleEffect(*layer, {"smoke01", "FRONT", "MUCH", "FAST"});
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(log.contains("no particle emitter"));
    EXPECT_TRUE(log.contains("no sorting group"));
}

// The looks of the layers are the template's choice; what must hold for each
// at every speed tag is that a particle never vanishes in plain sight: by the
// last frame it is drawn it has left the screen or faded out. Rain and drops
// also fall from the top across the whole width.
TEST(Particles, EveryLayersParticlesLeaveTheScreenOrFadeBeforeTheyVanish) {
    struct Case {
        ParticleKind kind;
        const char* name;
        bool fallsFromTheTop;
    };
    const Case kinds[] = {{ParticleKind::Rain, "rain", true},
                          {ParticleKind::Drop, "drop", true},
                          {ParticleKind::Smoke, "smoke", false},
                          {ParticleKind::Fire, "fire", false},
                          {ParticleKind::Spark, "spark", false}};
    // Particle positions are measured from the middle of the screen, so its edges lie at plus and
    // minus these halves.
    constexpr float kHalfW = eng::kReferenceWidth / 2, kHalfH = eng::kReferenceHeight / 2;
    constexpr double kDt = 1.0 / 60;
    for (const Case& c : kinds) {
        for (const char* speed : {"FAST", "MIDDLE", "SLOW"}) {
            SCOPED_TRACE(std::string(c.name) + " " + speed);
            ParticleWorld w;
            eng::Object* o = w.layer(c.kind);
            // MUCH gives the highest rate and so the most particles to judge in the time
            // available.
            StartParticleEffect(*o->getComponent<ParticleBase>(), {"rain_drop01", "BACK", "MUCH", speed});
            const eng::ParticleEmitter& e = ParticleWorld::emitter(o);
            int vanished = 0, visibleWhenGone = 0;
            float lowest = kHalfH;
            bool left = false, right = false;
            // 300 frames of 1/60 make five seconds, which must be enough for more than 50
            // particles to reach the end of their lives.
            for (int frame = 0; frame < 300; ++frame) {
                w.h.step(1, kDt);
                for (const eng::Particle& p : e.particles()) {
                    const eng::Vec2 size = e.sizeOf(p);
                    if (c.fallsFromTheTop) {
                        EXPECT_LE(std::abs(p.position.x), kHalfW) << "within the width";
                        EXPECT_LT(p.velocity.y, 0) << "falling";
                        // A particle may start above the top edge, by up to 60 plus its own
                        // height.
                        EXPECT_LE(p.position.y, kHalfH + 60 + size.y);
                        lowest = std::min(lowest, p.position.y);
                        // A particle counts for a side only in the outer quarter of the screen, so
                        // a narrow shower in the middle sets neither flag.
                        left = left || p.position.x < -kHalfW / 2;
                        right = right || p.position.x > kHalfW / 2;
                    }
                    // A particle that will still be alive one frame later is skipped. With a
                    // lifetime of 1 second, an age of 0.98 gives 0.997 and is skipped, while 0.985
                    // gives 1.002 and is judged. The 1e-9 makes a sum that falls a hair short of
                    // the lifetime through rounding count as the last frame.
                    if (p.age + kDt + 1e-9 < e.lifetime()) continue;  // not its last frame
                    ++vanished;
                    // The position is the particle's middle, so half its size is added or taken
                    // away: a drop 16 high is gone at the bottom once its middle is more than 8
                    // below the edge.
                    const bool offScreen = p.position.y + size.y / 2 < -kHalfH || p.position.y - size.y / 2 > kHalfH ||
                                           std::abs(p.position.x) - size.x / 2 > kHalfW;
                    // An alpha of up to 0.05 passes as faded out.
                    if (!offScreen && e.colorOf(p).a > 0.05f) ++visibleWhenGone;
                }
            }
            // Without this, a layer that lets no particle reach its end would pass the next check
            // with nothing tested.
            EXPECT_GT(vanished, 50);
            EXPECT_EQ(visibleWhenGone, 0);
            if (c.fallsFromTheTop) {
                EXPECT_LT(lowest, -kHalfH) << "reaches the bottom";
                EXPECT_TRUE(left && right) << "over the whole width";
            }
        }
    }
}

TEST(Particles, RainIsThinStreaksAndDropsAreBigger) {
    ParticleWorld w;
    eng::Object* rain = w.layer(ParticleKind::Rain);
    eng::Object* drop = w.layer(ParticleKind::Drop);
    // Both layers get the same picture and the same empty tags, so a difference in size can come
    // only from how the layers were built.
    StartParticleEffect(*rain->getComponent<ParticleBase>(), {"ef_001.png", "", "", ""});
    StartParticleEffect(*drop->getComponent<ParticleBase>(), {"ef_001.png", "", "", ""});
    w.h.step(60);
    float widestStreak = 0, narrowestDrop = 1e9f;
    for (const eng::Particle& p : ParticleWorld::emitter(rain).particles()) {
        const eng::Vec2 s = ParticleWorld::emitter(rain).sizeOf(p);
        EXPECT_GE(s.y, 8 * s.x) << "a streak";
        widestStreak = std::max(widestStreak, s.x);
    }
    for (const eng::Particle& p : ParticleWorld::emitter(drop).particles())
        narrowestDrop = std::min(narrowestDrop, ParticleWorld::emitter(drop).sizeOf(p).x);
    EXPECT_LE(widestStreak, 6);
    // The narrowest drop is held against the widest streak, so the rule covers every pair: with
    // streaks up to 6 wide, each drop must be wider than 12.
    EXPECT_GT(narrowestDrop, 2 * widestStreak);
}
