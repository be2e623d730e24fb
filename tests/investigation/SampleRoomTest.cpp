// The sample season's room search in its episode-1 chapter, played against
// the stand-in frame by frame as a player would, to the chapter's next block.

#include <fstream>

#include "tests/investigation/SearchRoomFixture.h"

namespace room_test {
namespace {

using story_test::Json;
using story_test::sampleEventFile;
using story_test::sourceRoot;

Json readJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Json::parse(in, nullptr, false);
}

// The sample's scenario pictures of series 100 at the sizes generate.json
// gives them, its item-bar atlas, and the room's music.
void addSamplePictures(shell_test::FakeLookup& lookup) {
    const Json described = readJson(sourceRoot() / "content/sample/generate.json");
    ASSERT_TRUE(described.is_object());
    const std::string prefix = "packages/advsprite100/texture/";
    shell_test::PackageBuilder adv("advsprite100");
    for (const Json& p : described["pictures"]) {
        const std::string path = p["path"];
        if (path.rfind(prefix, 0) != 0) continue;
        const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - 4);
        EXPECT_TRUE(adv.writer().addTexture(name, picture(p["width"], p["height"], {0.6f, 0.5f, 0.4f, 1})));
    }
    lookup.add(adv);
    const Json atlas = readJson(sourceRoot() / "content/sample/packages/spriteatlas/spriteatlas/advSearchRoom.json");
    std::vector<eng::AtlasSpriteRect> sprites;
    for (const Json& s : atlas["sprites"]) sprites.push_back({s["name"], s["x"], s["y"], s["w"], s["h"], 0.5f, 0.5f});
    shell_test::PackageBuilder atlasPackage("spriteatlas");
    EXPECT_TRUE(atlasPackage.writer().addSpriteAtlas(ModeMurkleSearchRoom::kAtlas, picture(192, 64, {0.9f, 0.8f, 0.2f, 1}), sprites));
    lookup.add(atlasPackage);
    lookup.add(std::move(shell_test::PackageBuilder("bgm").audio(ModeMurkleSearchRoom::kMusic, 5)));
}

TEST(SampleRoom, TheCafeIsSearchedToTheEndAndTheChapterGoesOn) {
    RoomStage s({{"10001001", sampleEventFile("10001001")}, {"ep1_cafe_room", sampleEventFile("ep1_cafe_room")}},
                RoomStage::Pictures::None);
    addSamplePictures(*s.lookup);
    s.start(10001001);
    // The chapter talks up to the room; the room opens with a line of its own.
    ASSERT_TRUE(s.pumpUntil([&] {
        if (s.in->isWaitEnter && !s.message().isBusy() && s.in->gameMode == GameInterpreter::kAdvMode) s.touch();
        return s.roomShown() && s.talking();
    }));
    ModeMurkleSearchRoom& room = s.room();
    EXPECT_EQ(s.played().back(), "music bgm07");
    EXPECT_TRUE(room.btnExit->interactable);
    EXPECT_EQ(s.count(), "<color=red>0</color> / 2");
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(s.pumpUntil([&] { return room.canControl; }));
    const auto idle = [&] { return s.pumpUntil([&] { return room.canControl; }); };

    // The counter: a talk with a stand, then a banner.
    s.tap(s.obj("cafe_cup"));
    ASSERT_TRUE(s.talking());
    EXPECT_TRUE(s.shown(s.ev->stand.at("chara_lin_01.png").get()));
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(idle());
    // The receipt: a talk, the receipt found, its picture.
    s.tap(s.obj("cafe_receipt"));
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>1</color> / 2");
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(s.control("showImgUI")); }));
    s.tap("showImgUI");
    ASSERT_TRUE(idle());

    // Down into the back room, whose board shows a help page and sends the player back at once.
    s.tap("arrowDown");
    ASSERT_TRUE(idle());
    EXPECT_EQ(s.currentPart(), "cafe_backroom");
    s.tap(s.obj("cafe_board"));
    ASSERT_TRUE(s.shown(s.control("helpUI")));
    s.tap("helpUI");
    EXPECT_EQ(s.currentPart(), "cafe_counter");
    ASSERT_TRUE(idle());

    // The seats: under the bag lies the key, which ends the search.
    s.tap("arrowRight");
    ASSERT_TRUE(idle());
    EXPECT_EQ(s.currentPart(), "cafe_seats");
    EXPECT_FALSE(s.shown(s.obj("cafe_key")));
    s.tap(s.obj("cafe_bag"));
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(s.shown(s.obj("cafe_key")));
    EXPECT_FALSE(s.obj("cafe_bag")->getComponent<eng::Button>()->interactable);
    s.tap(s.obj("cafe_key"));
    ASSERT_TRUE(s.waitItemGet());
    EXPECT_EQ(s.count(), "<color=red>2</color> / 2");
    ASSERT_TRUE(s.pumpUntil([&] { return s.talking(); }));
    ASSERT_TRUE(s.closeTalk());

    ASSERT_TRUE(s.pumpUntil([&] { return s.log.has("comp anime complete"); }));
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->gameMode == GameInterpreter::kAdvMode && !s.typed().empty() &&
                                         !s.message().isBusy(); }));
    EXPECT_EQ(s.typed(), "收據和鑰匙……到底是誰留下的？");
    EXPECT_FALSE(s.roomShown());
}

}  // namespace
}  // namespace room_test
