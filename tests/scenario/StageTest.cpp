/*
 * Checks how GameEvent changes the story stage: stands, background, overlays, item animation and
 * banners. Each test builds a StageWorld from the fixture, prepares named objects as a chapter
 * start would, calls GameEvent directly and reads the result from the objects' positions, active
 * flags, sprites and tints. Hiding takes two forms, which the tests keep apart: stands and ".swf"
 * overlays are moved to the parked position and stay active, while pictures and banners are
 * deactivated. Tests of missing names or clips also capture the log, and those with animations
 * step the engine until a callback or a hidden object shows the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Text.h"
#include "engine/vectoranim/VectorAnimationPlayer.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameEvent.h"
#include "tests/scenario/StageFixture.h"

using scenario_test::LogCapture;
using stage_test::solid;
using stage_test::StageWorld;

namespace {

constexpr float kL = GameEvent::kStandLeft, kC = GameEvent::kStandCentre, kR = GameEvent::kStandRight;
// Stands for "parked" in the lists of expected x values, so one float per stand is enough to tell
// where it is.
constexpr float kOff = GameEvent::kParked.y;

// Where a stand stands: its x, or kOff when it is parked.
float standX(const eng::Object* o) {
    // A stand must be either exactly at the parked position or on the stage with y and z at 0;
    // anything between fails here. The checks are EXPECT and not ASSERT because gtest's ASSERT
    // macros can only be used in functions that return void.
    const eng::Vec3 p = o->localPosition();
    if (p == GameEvent::kParked) return kOff;
    EXPECT_EQ(p.y, 0.f) << o->name();
    EXPECT_EQ(p.z, 0.f) << o->name();
    return p.x;
}

struct StandWorld : StageWorld {
    std::vector<eng::Object*> stands;
    // The package has to be in the store before addStand, which loads each picture by name. The
    // pictures are all plain white, as these tests look at positions only.
    StandWorld() {
        addPackage("lwffiles100", {{"a", solid(4, 8, eng::Color::white())},
                                   {"b", solid(4, 8, eng::Color::white())},
                                   {"c", solid(4, 8, eng::Color::white())},
                                   {"d", solid(4, 8, eng::Color::white())}});
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) stands.push_back(addStand(name));
    }
    // Positions in the fixed order a, b, c, d, whatever order the stands entered in.
    std::vector<float> xs() const {
        std::vector<float> out;
        for (const eng::Object* o : stands) out.push_back(standX(o));
        return out;
    }
};

}  // namespace

TEST(Stage, StandsArePlacedByTheirNumberOnStage) {
    struct Case {
        const char* name;
        std::vector<const char*> entering;
        std::vector<float> x;  // a, b, c, d afterwards
    };
    // Places follow the order of entry, not the name: when c enters before a, c goes left and a
    // goes right, so the row reads kR for a and kL for c.
    const Case cases[] = {
        {"none", {}, {kOff, kOff, kOff, kOff}},
        {"one in the centre", {"b.png"}, {kOff, kC, kOff, kOff}},
        {"two left and right in the order they entered", {"c.png", "a.png"}, {kR, kOff, kL, kOff}},
        {"three left, centre, right", {"a.png", "b.png", "c.png"}, {kL, kC, kR, kOff}},
        {"four: only the first moves, to the centre", {"a.png", "b.png", "c.png", "d.png"}, {kC, kOff, kOff, kOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandWorld w;
        for (const char* name : c.entering) w.event->SetStand(name, 0);
        EXPECT_EQ(w.xs(), (std::vector<float>{kOff, kOff, kOff, kOff})) << "nothing moves before AdjustStand";
        w.event->AdjustStand();
        EXPECT_EQ(w.xs(), c.x);
        // Counts those on stage, not those in view: with four entered the size is 4, although b, c
        // and d are still parked.
        EXPECT_EQ(w.event->inStageStand.size(), c.entering.size());
    }
}

TEST(Stage, AStandAddedLaterInTheBlockRearrangesTheStage) {
    StandWorld w;
    w.event->SetStand("a.png", 0);
    w.event->SetStand("b.png", 0);
    w.event->AdjustStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kL, kR, kOff, kOff}));

    // The third stand changes the layout from two places to three, so b moves from the right to
    // the centre and c takes the right.
    w.event->SetStand("c.png", 1);
    w.event->AdjustStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kL, kC, kR, kOff}));

    // A fourth moves the first to the centre; the others stay where the
    // last placement left them.
    w.event->SetStand("d.png", 2);
    // Only a is moved, so it now shares the centre with b, c keeps the right and d stays parked
    // although it is on stage.
    w.event->AdjustStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kC, kC, kR, kOff}));
}

TEST(Stage, EraseStandParksEveryStandAndEmptiesTheStage) {
    StandWorld w;
    // This position would fail the y and z checks in standX, so the test passes only if EraseStand
    // parks every prepared stand and not just the two that entered.
    w.stands[3]->setLocalPosition({50, 20, 1});  // moved by someone else, not on stage
    w.event->SetStand("a.png", 0);
    w.event->SetStand("b.png", 0);
    w.event->AdjustStand();
    w.event->EraseStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kOff, kOff, kOff, kOff}));
    EXPECT_TRUE(w.event->inStageStand.empty());

    // If a were still counted, b would be the second of two and go to the right instead of the
    // centre.
    w.event->SetStand("b.png", 0);
    w.event->AdjustStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kOff, kC, kOff, kOff})) << "the next block starts from an empty stage";
}

TEST(Stage, NamesThatWereNotPreparedAreLoggedAndChangeNothing) {
    StandWorld w;
    eng::Object* frame = w.addOverlay(w.event->acc1, *w.imgLayer1, "frame.png");
    // Shows a picture on the lower layer first, so the calls below can tell a layer that was
    // cleared from one that was left alone.
    w.event->StartAcc1("frame.png");
    w.event->SetStand("a.png", 0);
    w.event->AdjustStand();
    w.addNote("獲得證據通知");

    // Capturing starts after the setup, so the lines found below come from the calls under test.
    LogCapture log;
    w.event->SetStand("nobody.png", 0);
    EXPECT_EQ(w.event->inStageStand.size(), 1u);
    w.event->AdjustStand();
    EXPECT_EQ(w.xs(), (std::vector<float>{kC, kOff, kOff, kOff}));
    EXPECT_TRUE(log.contains("nobody.png"));

    w.event->StartAcc2("nothing.png");
    EXPECT_TRUE(log.contains("nothing.png"));
    EXPECT_TRUE(frame->activeSelf()) << "the other layer is left alone";
    // The layer is cleared before the name is looked up, so an unknown name still hides the
    // picture that was showing.
    w.event->StartAcc1("nothing.swf");
    EXPECT_TRUE(log.contains("nothing.swf"));
    EXPECT_FALSE(frame->activeSelf()) << "the layer was still cleared first";

    log.lines.clear();
    // With a single banner only index 0 is valid: -1 lies below the range, 1 is just past its end
    // and 7 is well outside. The log is emptied after each round so that a line from an earlier
    // index cannot satisfy the check.
    for (int index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        w.event->StartNote(index, "");
        EXPECT_TRUE(log.contains("banner " + std::to_string(index)));
        log.lines.clear();
    }
    EXPECT_FALSE(w.event->notes[0]->activeSelf());
}

TEST(Stage, ChangeBGShowsThePictureOrABlackBackground) {
    struct Case {
        const char* name;
        std::string bg;
        bool logged;
        bool newSprite;
        eng::Color tint;
    };
    // The series is 101, so bg_room comes from its own package bg101 and bg_street from bg100, the
    // package of its hundred. The empty name also gives black, but unlike a missing picture it is
    // not logged.
    const Case cases[] = {
        {"a picture of the series", "bg_room.png", false, true, eng::Color::white()},
        {"a picture of the series' hundred", "bg_street", false, true, eng::Color::white()},
        {"a missing picture", "bg_nowhere", true, false, eng::Color::black()},
        {"the empty name", "", false, false, eng::Color::black()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld w(101);
        w.addPackage("bg101", {{"bg_room", solid(8, 8, eng::Color(0.2f, 0.4f, 0.6f))}});
        w.addPackage("bg100", {{"bg_street", solid(8, 8, eng::Color(0.6f, 0.4f, 0.2f))},
                               {"bg_first", solid(8, 8, eng::Color(0.1f, 0.1f, 0.1f))}});
        // Gives the background a sprite first, since the black cases are told by that sprite
        // staying in place.
        w.event->ChangeBG("bg_first");
        const eng::SpritePtr before = w.bgImage()->sprite;
        ASSERT_TRUE(before);

        LogCapture log;
        w.event->ChangeBG(c.bg);
        EXPECT_EQ(w.bgImage()->color, c.tint);
        if (c.newSprite) {
            ASSERT_TRUE(w.bgImage()->sprite);
            EXPECT_NE(w.bgImage()->sprite, before);
            // The picture is asked for as bg_room.png but stored as bg_room, so the names are
            // compared in their short form.
            EXPECT_EQ(w.bgImage()->sprite->texture->name, FileManager::ShortName(c.bg));
        } else {
            EXPECT_EQ(w.bgImage()->sprite, before) << "black is the old picture tinted black";
        }
        EXPECT_EQ(log.has("找不到檔案：" + c.bg), c.logged);
    }
}

TEST(Stage, OverlaysShowAndHideByTheKindOfTheirName) {
    struct Layer {
        const char* name;
        bool upper;
    };
    // The same steps run once for each layer, with the table, parent and calls swapped, so both
    // layers are held to the same rules.
    for (const Layer layer : {Layer{"lower", false}, Layer{"upper", true}}) {
        SCOPED_TRACE(layer.name);
        StageWorld w;
        auto& table = layer.upper ? w.event->acc2 : w.event->acc1;
        auto& other = layer.upper ? w.event->acc1 : w.event->acc2;
        eng::Object& parent = layer.upper ? *w.imgLayer3 : *w.imgLayer1;
        auto start = [&](const std::string& n) { layer.upper ? w.event->StartAcc2(n) : w.event->StartAcc1(n); };
        auto end = [&] { layer.upper ? w.event->EndAcc2() : w.event->EndAcc1(); };

        eng::Object* picture = w.addOverlay(table, parent, "frame.png");
        eng::Object* anim = w.addOverlay(table, parent, "rain.swf");
        // Neither ".png" nor ".swf": made an animation, shown like a picture.
        eng::Object* odd = w.addOverlay(table, parent, "smoke");
        eng::Object* elsewhere = w.addOverlay(other, layer.upper ? *w.imgLayer1 : *w.imgLayer3, "glow.png");
        // addOverlay leaves a picture hidden; it is switched on by hand so that a clear reaching
        // into the other layer would show.
        elsewhere->setActive(true);

        start("frame.png");
        EXPECT_TRUE(picture->activeSelf());
        EXPECT_EQ(anim->localPosition(), GameEvent::kParked);
        EXPECT_TRUE(anim->activeSelf()) << "an animation stays active while hidden";

        start("rain.swf");
        EXPECT_FALSE(picture->activeSelf()) << "the layer shows one overlay at a time";
        EXPECT_EQ(anim->localPosition(), (eng::Vec3{0, 0, 0}));
        EXPECT_TRUE(anim->getComponent<eng::VectorAnimationPlayer>()->isPlaying());

        // A name without ".swf" is shown by activating the object alone, and nothing moves it from
        // the parked position where addOverlay put it.
        start("smoke");
        EXPECT_EQ(anim->localPosition(), GameEvent::kParked);
        EXPECT_TRUE(odd->activeSelf());
        EXPECT_EQ(odd->localPosition(), GameEvent::kParked) << "so it stays out of sight";

        // Ending follows the name again: the ".swf" animation is parked and stays active, while
        // the other two end up inactive.
        end();
        EXPECT_FALSE(odd->activeSelf()) << "hiding it deactivates it";
        EXPECT_FALSE(picture->activeSelf());
        EXPECT_EQ(anim->localPosition(), GameEvent::kParked);
        EXPECT_TRUE(anim->activeSelf());
        EXPECT_TRUE(elsewhere->activeSelf()) << "the other layer is not touched";
    }
}

TEST(Stage, StartingAnAnimatedOverlayAgainRestartsItsAnimation) {
    StageWorld w;
    eng::Object* anim = w.addOverlay(w.event->acc1, *w.imgLayer1, "shock.swf", 1.0);
    auto* player = anim->getComponent<eng::VectorAnimationPlayer>();
    int rounds = 0;
    player->setOnComplete([&rounds](const std::string&) { ++rounds; });

    w.event->StartAcc1("shock.swf");
    w.h.step(7, 0.1);
    EXPECT_EQ(rounds, 0);
    w.event->StartAcc1("shock.swf");
    w.h.step(7, 0.1);
    EXPECT_EQ(rounds, 0) << "1.4 s after the first start, but only 0.7 s after the second";
    // Now 1.2 s have passed since the second start: more than one length of the 1 s animation and
    // less than two, so exactly one completion is due.
    w.h.step(5, 0.1);
    EXPECT_EQ(rounds, 1);
}

TEST(Stage, ItemGetWithAMissingPictureCallsBackBeforeReturning) {
    StageWorld w;
    LogCapture log;
    int calls = 0;
    w.event->StartItemGet("key_missing.png", [&calls] { ++calls; });
    // The callback has to run inside StartItemGet itself, as no frame has been stepped yet. The
    // 200 frames further down show that it does not come a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.has("找不到檔案：key_missing"));
    // The callback ran first, then the line.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().text, "找不到檔案：key_missing");
    EXPECT_FALSE(w.itemPlayer->activeSelf());
    w.h.step(200);
    EXPECT_EQ(calls, 1);
}

TEST(Stage, ItemGetPlaysWithThePictureAndCallsBackOnceAtTheEnd) {
    // The extension does not matter: all four names lead to the stored picture "key".
    for (const char* name : {"key.png", "key.jpg", "key.swf", "key"}) {
        SCOPED_TRACE(name);
        StageWorld w;
        w.addPackage("advsprite100", {{"key", solid(8, 8, eng::Color(0.9f, 0.8f, 0.1f))}});
        int calls = 0;
        w.event->StartItemGet(name, [&calls] { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(w.itemPlayer->activeInHierarchy());
        auto* use = w.itemPlayer->getComponent<AnimeADVuse>();
        ASSERT_TRUE(use->setImage);
        ASSERT_TRUE(use->setImage->sprite);
        EXPECT_EQ(use->setImage->sprite->texture->name, "key");
        EXPECT_TRUE(w.itemPlayer->getComponent<eng::FrameAnimation>()->isPlaying(kItemGetClip));

        ASSERT_TRUE(w.h.stepUntil([&] { return calls > 0; }, 600));
        EXPECT_EQ(calls, 1);
        // The callback here only counts, so the player stays active; hiding it is left to whoever
        // passed the callback.
        EXPECT_TRUE(w.itemPlayer->activeSelf()) << "shown until the callback hides it";
        w.h.step(200);
        // Calls the end of the animation once more by hand, which must find no callback left to
        // run.
        use->AnimeEnd();
        EXPECT_EQ(calls, 1) << "the callback is forgotten once it ran";
    }
}

// A caller that waits for the end of the item animation would wait for good
// if nothing can play it.
TEST(Stage, ItemGetWithoutAPlayerCallsBackAtOnce) {
    StageWorld w;
    w.addPackage("advsprite100", {{"key", solid(8, 8, eng::Color::white())}});
    // The picture is in the store, so the missing player is the only reason the animation cannot
    // start.
    w.event->ItemPlayer = nullptr;
    LogCapture log;
    int calls = 0;
    w.event->StartItemGet("key.png", [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("item-get player"));
}

TEST(Stage, ABannerShowsPlaysAndHidesItself) {
    StageWorld w;
    eng::Object* first = w.addNote("獲得證據通知");
    eng::Object* second = w.addNote("您有新訊息");
    EXPECT_EQ(second->findChild(kNoteTextPath)->getComponent<eng::Text>()->text, "您有新訊息");

    // The index follows the order in which banners were added, so 1 is the second one and the
    // first must stay hidden.
    w.event->StartNote(1, "LINE");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(second->getComponent<eng::FrameAnimation>()->isPlaying(kNoteClip));
    w.h.step(60);
    EXPECT_TRUE(second->activeSelf()) << "still showing after a second";
    EXPECT_EQ(second->localPosition().x, 0.f) << "in its place";
    // Nothing in the test hides the banner: it has to switch itself off within another 240 frames.
    EXPECT_TRUE(w.h.stepUntil([&] { return !second->activeSelf(); }, 240)) << "its animation hides it";
}

TEST(Stage, ABannerWhoseClipCannotPlayDoesNotStayOnTheStage) {
    StageWorld w;
    LogCapture log;
    eng::Object* note = w.addNote("獲得證據通知");
    // Names a clip that does not exist, so StartNote has a valid banner to show but no animation
    // that could later end and hide it.
    note->getComponent<eng::FrameAnimation>()->defaultClip = "no such clip";
    w.event->StartNote(0, "EVIDENCE");
    EXPECT_FALSE(note->activeSelf()) << "only its clip would have hidden it";
    EXPECT_TRUE(log.contains("no such clip"));
}
