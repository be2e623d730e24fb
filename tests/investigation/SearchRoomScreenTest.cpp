// The room search's screen: where the pictures go, and the moves between the
// parts by arrow, swipe and event, frame by frame.

#include "tests/investigation/SearchRoomFixture.h"

namespace room_test {
namespace {

using story_test::Json;
using Room = ModeMurkleSearchRoom;

// Checks the geometry of the room: the size functions on bare records, the bounds of pictures on
// screen, and the position, scale and parent of parts during a move. A part on screen hangs under
// roomRoot and the others under unuseRoomRoot; a move exchanges them, and the return of canControl
// marks its end. Each test that needs a stage opens its own here, inside the loop where there are
// cases, so no move leaves traces for the next. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::unique_ptr<RoomStage> openRoom(const Json& room) {
    auto stage = std::make_unique<RoomStage>(std::map<std::string, Json>{{"10001001", roomChapter()}, {"room", room}});
    EXPECT_TRUE(stage->openRoom());
    return stage;
}

TEST(SearchRoomScreen, SizesComeFromTheFileOrThePictureAndATurnedPartSwapsGivenOnes) {
    const auto sprite = std::make_shared<eng::Sprite>("p", std::make_shared<eng::Texture>(200, 100));
    struct Case {
        const char* name;
        float width, height, rotation;
        bool withPicture;
        Vec2 part, item;
    };
    // A size of 0 means not given, and the picture's 200 x 100 fills in. When a part is turned,
    // each given side takes the other field: 50 x 60 becomes 60 x 50, and 50 x 0 becomes 0 x 100,
    // because the width takes the height's 0 while the missing height keeps the picture's 100.
    // Items are never swapped.
    const Case cases[] = {
        {"the picture's own", 0, 0, 0, true, {200, 100}, {200, 100}},
        {"both given", 50, 60, 0, true, {50, 60}, {50, 60}},
        {"the width given", 50, 0, 0, true, {50, 100}, {50, 100}},
        {"turned, both given", 50, 60, 90, true, {60, 50}, {50, 60}},
        {"turned, the width given", 50, 0, 90, true, {0, 100}, {50, 100}},
        {"turned, none given", 0, 0, 90, true, {200, 100}, {200, 100}},
        {"no picture, none given", 0, 0, 0, false, {0, 0}, {0, 0}},
        {"no picture, sizes given", 30, 40, 0, false, {30, 40}, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataModeSearchBase record;
        record.width = c.width;
        record.height = c.height;
        record.rotation = c.rotation;
        // A null sprite is a valid argument; a side that is not given then comes out as 0.
        const eng::Sprite* s = c.withPicture ? sprite.get() : nullptr;
        EXPECT_EQ(Room::PartSize(record, s), c.part);
        EXPECT_EQ(Room::ItemSize(record, s), c.item);
    }
}

TEST(SearchRoomScreen, PartsFillTheScreenAndItemsSitAtTheirPixelsOnThem) {
    Json room = study();
    // Both additions must be made before the room is opened. "ghost" has a size but no picture,
    // "nothing" has neither, and with no x or y both sit at the part's top-left corner.
    room["child"][0]["child"].push_back({{"name", "ghost"}, {"img", "no_such.png"}, {"width", 50}, {"height", 40}});
    room["child"][0]["child"].push_back({{"name", "nothing"}, {"img", "no_such_either.png"}});
    auto stage = openRoom(room);
    RoomStage& s = *stage;
    const auto bounds = [&](const std::string& name) { return s.obj(name)->getComponent<eng::RectTransform>()->worldBounds(); };

    // A 480 x 853 picture at 1.5 times fills the 720 x 1280 screen, centred.
    const eng::Rect desk = bounds("desk");
    EXPECT_NEAR(desk.w, 720, 1);
    // 853 x 1.5 is 1279.5, half a pixel short of the screen, which is why the comparisons allow a
    // difference of 1.
    EXPECT_NEAR(desk.h, 1279.5, 1);
    EXPECT_NEAR(desk.x + desk.w / 2, 360, 1);
    EXPECT_NEAR(desk.y + desk.h / 2, 640, 1);
    // Items: top-left corner x pixels right of and y pixels below the part's, at 1.5 times.
    struct Case {
        const char* item;
        float x, y, w, h;
    };
    const Case items[] = {{"drawer", 100, 500, 120, 80}, {"lamp", 330, 200, 60, 90}, {"ghost", 0, 0, 50, 40}, {"nothing", 0, 0, 0, 0}};
    for (const Case& c : items) {
        SCOPED_TRACE(c.item);
        const eng::Rect r = bounds(c.item);
        EXPECT_NEAR(r.x, desk.x + c.x * 1.5f, 1);
        // World y grows upwards while the file's y counts down, so the top edges, y + h, are
        // compared. The drawer's 500 puts its top 750 below the desk's.
        EXPECT_NEAR(r.y + r.h, desk.y + desk.h - c.y * 1.5f, 1);
        EXPECT_NEAR(r.w, c.w * 1.5f, 1);
        EXPECT_NEAR(r.h, c.h * 1.5f, 1);
    }
    EXPECT_TRUE(s.log.has("找不到檔案：no_such.png"));
    EXPECT_EQ(s.obj("ghost")->getComponent<eng::Image>()->color.a, 0) << "an empty image, not a white box";
    // The other parts wait off screen under the spare root.
    EXPECT_EQ(s.obj("shelf")->parent(), s.room().unuseRoomRoot.get());
    // Being parked at kSpareY keeps a waiting part out of view, not merely under another parent.
    EXPECT_EQ(s.obj("shelf")->localPosition(), (eng::Vec3{0, Room::kSpareY, 0}));
    EXPECT_EQ(s.obj("desk")->parent(), s.room().roomRoot.get());
}

TEST(SearchRoomScreen, APressOnAnItemCountsOnlyOnItsOpaquePixels) {
    auto stage = openRoom(study());
    RoomStage& s = *stage;
    const eng::Rect drawer = s.obj("drawer")->getComponent<eng::RectTransform>()->worldBounds();
    // The drawer's outer 10 pixels (15 on screen) are see-through.
    s.tapAt({drawer.x + 5, drawer.y + drawer.h / 2});
    // 5 on screen is about 3 picture pixels, inside the see-through border, so the press falls
    // through and no set starts.
    EXPECT_FALSE(s.talking());
    EXPECT_TRUE(s.room().canControl);
    // 30 on screen is 20 picture pixels, well past the border of 10.
    s.tapAt({drawer.x + 30, drawer.y + drawer.h / 2});
    EXPECT_TRUE(s.talking());
}

TEST(SearchRoomScreen, ASlideMovesBothPartsATenthOfTheScreenInEachOfTenFrames) {
    struct Case {
        const char* arrow;
        const char* target;
        eng::Vec3 start, step;
    };
    // The target starts one full screen away on the arrow's side and each step is a tenth of that
    // the other way: south begins at -1280 and rises by 128, reaching 0 after ten.
    const Case cases[] = {
        {"arrowDown", "south", {0, -1280, 0}, {0, 128, 0}},
        {"arrowLeft", "west", {-720, 0, 0}, {72, 0, 0}},
        {"arrowRight", "east", {720, 0, 0}, {-72, 0, 0}},
        {"arrowUp", "north", {0, 1280, 0}, {0, -128, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        auto stage = openRoom(compass());
        RoomStage& s = *stage;
        Object* target = s.obj(c.target);
        Object* centre = s.obj("centre");
        // click() calls the handler without passing a frame, so the first check sees the step
        // taken by the press itself.
        s.control(c.arrow)->getComponent<eng::Button>()->click();
        // The first step is taken in the frame of the press.
        for (int k = 1; k <= Room::kSlideFrames; ++k) {
            EXPECT_EQ(target->localPosition(), c.start + c.step * float(k)) << "frame " << k;
            EXPECT_EQ(centre->localPosition(), c.step * float(k)) << "frame " << k;
            // During the slide the target still hangs under the spare root; it changes parent only
            // when the move ends, in the frame after the tenth step.
            EXPECT_EQ(target->parent(), s.room().unuseRoomRoot.get());
            EXPECT_FALSE(s.room().canControl);
            s.step();
        }
        EXPECT_TRUE(s.room().canControl);
        EXPECT_EQ(s.currentPart(), c.target);
        EXPECT_EQ(target->parent(), s.room().roomRoot.get());
        EXPECT_EQ(target->localPosition(), (eng::Vec3{}));
        EXPECT_EQ(centre->parent(), s.room().unuseRoomRoot.get());
        EXPECT_EQ(centre->localPosition(), (eng::Vec3{0, Room::kSpareY, 0}));
        // The arrows follow the part now on screen.
        EXPECT_EQ(s.shown(s.control("arrowLeft")), std::string(c.target) == "east");
        EXPECT_EQ(s.shown(s.control("arrowRight")), std::string(c.target) == "west");
        EXPECT_EQ(s.shown(s.control("arrowDown")), std::string(c.target) == "north");
        EXPECT_EQ(s.shown(s.control("arrowUp")), std::string(c.target) == "south");
    }
}

TEST(SearchRoomScreen, PopsGrowOrShrinkByTheirStepAndInstantMovesEndAtOnce) {
    struct Case {
        const char* type;
        int frames;  // from the press to the end of the move
    };
    // 0.05 to 1.5 by 0.08 takes 19 frames; the move ends in the frame after.
    const Case cases[] = {{"1", 20}, {"2", 20}, {"-1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type);
        auto stage = openRoom(compass({c.type, "0", "0", "0"}));
        RoomStage& s = *stage;
        Object* west = s.obj("west");
        Object* centre = s.obj("centre");
        s.room().MoveLeft();
        int frames = 0;
        // Starts above any scale in use, so the first reading replaces it.
        float smallest = 2;
        // The limit of 100 turns a move that never ends into a failed count instead of an endless
        // loop.
        for (; !s.room().canControl && frames < 100; ++frames) {
            smallest = std::min(smallest, std::string(c.type) == "1" ? west->localScale().x : centre->localScale().x);
            // A growing part is already under roomRoot during its move, unlike a sliding one,
            // which changes parent at the end.
            if (std::string(c.type) == "1") {
                EXPECT_EQ(west->parent(), s.room().roomRoot.get());
            }
            s.step();
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(s.currentPart(), "west");
        EXPECT_EQ(west->localScale().x, Room::kPictureScale);
        // An instant move never enters the loop, so it has no smallest scale to compare.
        if (c.frames) {
            EXPECT_NEAR(smallest, Room::kPopStartScale, 1e-4);
        }
        if (std::string(c.type) == "2") {
            // The part popped off lies shrunk under the spare root until the next move sets it back.
            EXPECT_EQ(centre->parent(), s.room().unuseRoomRoot.get());
            EXPECT_NEAR(centre->localScale().x, Room::kPopStartScale, 1e-4);
            s.room().MoveRight();
            // The full scale is back as soon as the move starts; otherwise the part would slide in
            // at the 0.05 it was left with.
            EXPECT_EQ(centre->localScale().x, Room::kPictureScale);
        }
    }
}

TEST(SearchRoomScreen, TheFingerDragsTheNeighbourIn) {
    struct Case {
        const char* name;
        Vec2 by;
        const char* part;
    };
    // The part follows the finger, so a drag to the right uncovers the west one. The longer axis
    // decides, {-100, 180} going south, and on a tie such as {150, 150} the horizontal one wins.
    const Case cases[] = {
        {"to the right", {200, 0}, "west"},  {"to the left", {-200, 0}, "east"},
        {"upwards", {0, 200}, "south"},      {"downwards", {0, -200}, "north"},
        {"exactly diagonal", {150, 150}, "west"}, {"diagonal, leftwards", {-150, -150}, "east"},
        {"mostly up", {-100, 180}, "south"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = openRoom(compass());
        RoomStage& s = *stage;
        s.drag({360, 640}, Vec2{360, 640} + c.by);
        // The move runs on after the finger is lifted, and the part on screen changes at its end.
        ASSERT_TRUE(s.pumpUntil([&] { return s.room().canControl; }));
        EXPECT_EQ(s.currentPart(), c.part);
    }
}

TEST(SearchRoomScreen, AMoveToZeroChangesAtOnceWhileTheArrowsZeroSlides) {
    Json room = compass();
    room["child"][0]["child"].push_back({{"name", "map"}, {"img", "item_book.png"}, {"x", 200}, {"y", 200}, {"eventSetID", 2}});
    // The set's single event names the target part and the type of move.
    room["eventSetList"]["2"] = {{{"moveTo", {"east", "0"}}}};
    auto stage = openRoom(room);
    RoomStage& s = *stage;
    s.tap(s.obj("map"));
    EXPECT_EQ(s.currentPart(), "east") << "changed in the frame of the press";
    EXPECT_TRUE(s.room().canControl);
    EXPECT_TRUE(s.room().currentEVSet) << "a set whose last event is a move stays current";
    // The way back, also of type 0, slides.
    s.control("arrowLeft")->getComponent<eng::Button>()->click();
    EXPECT_EQ(s.currentPart(), "east");
    // An arrow's type 0 needs the ten frames, where the same number in a moveTo event needed none.
    s.step(Room::kSlideFrames);
    EXPECT_EQ(s.currentPart(), "centre");
}

TEST(SearchRoomScreen, AMoveToThePartOnScreenKeepsItThere) {
    for (const char* type : {"0", "1", "2", "-1"}) {
        SCOPED_TRACE(std::string("type ") + type);
        Json room = compass();
        room["child"][0]["child"].push_back({{"name", "map"}, {"img", "item_book.png"}, {"x", 200}, {"y", 200}, {"eventSetID", 2}});
        room["eventSetList"]["2"] = {{{"moveTo", {"centre", type}}}};
        auto stage = openRoom(room);
        RoomStage& s = *stage;
        s.tap(s.obj("map"));
        // 30 frames outlast the longest move, the 20 of a pop.
        s.step(30);
        EXPECT_TRUE(s.room().canControl);
        EXPECT_EQ(s.currentPart(), "centre");
        // The part is both the one leaving and the one arriving. What is done to a leaving part,
        // the spare root, kSpareY or the shrunken scale, must not be what it ends up with.
        EXPECT_EQ(s.obj("centre")->parent(), s.room().roomRoot.get());
        EXPECT_EQ(s.obj("centre")->localPosition(), (eng::Vec3{}));
        EXPECT_EQ(s.obj("centre")->localScale().x, Room::kPictureScale);
    }
}

TEST(SearchRoomScreen, MovesAndTapsWaitForControl) {
    auto stage = openRoom(study());
    RoomStage& s = *stage;
    // Control is withdrawn by hand to stand for any moment when the room is busy.
    s.room().canControl = false;
    s.room().MoveRight();
    // One frame more than a slide takes, so a move that had started would have changed the part by
    // now.
    s.step(Room::kSlideFrames + 1);
    EXPECT_EQ(s.currentPart(), "desk");
    s.tap(s.obj("drawer"));
    EXPECT_FALSE(s.talking());
}

}  // namespace
}  // namespace room_test
