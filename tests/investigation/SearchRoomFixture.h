#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "engine/core/Input.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleSearchRoom.h"
#include "investigation/templates/SearchRoomTemplates.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/templates/TutorialTemplates.h"
#include "tests/scenario/StoryServerFixture.h"

namespace room_test {

using namespace story_test;
using eng::Vec2;

// A picture of one colour; `clearBorder` pixels around it are transparent.
inline std::vector<uint8_t> picture(int w, int h, eng::Color color, int clearBorder = 0) {
    eng::Texture t(w, h);
    t.fill(color);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < clearBorder || y < clearBorder || x >= w - clearBorder || y >= h - clearBorder) {
                uint8_t* p = &t.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[3] = 0;
            }
    return eng::encodePng(t);
}

inline constexpr eng::Color kDeskColor{0.55f, 0.35f, 0.20f, 1};
inline constexpr eng::Color kShelfColor{0.20f, 0.35f, 0.55f, 1};
inline constexpr eng::Color kHallColor{0.25f, 0.50f, 0.30f, 1};

// The room's pictures: three parts of 480 x 853 (the screen at 1.5 times),
// items, stands, help and picture-view pages, the bar's icons in the
// atlas, the tutorial's helps and the room's music.
inline void addRoomPictures(shell_test::FakeLookup& lookup) {
    shell_test::PackageBuilder adv("advsprite100");
    auto add = [&](const char* name, int w, int h, eng::Color c, int clear = 0) {
        EXPECT_TRUE(adv.writer().addTexture(name, picture(w, h, c, clear)));
    };
    for (const char* old : {"item_key", "rain_drop01", "murkle_start"}) adv.texture(old);
    add("part_desk", 480, 853, kDeskColor);
    add("part_shelf", 480, 853, kShelfColor);
    add("part_hall", 480, 853, kHallColor);
    add("part_wide", 200, 100, kHallColor);
    // An item whose outer 10 pixels are see-through.
    add("item_drawer", 120, 80, {0.85f, 0.75f, 0.30f, 1}, 10);
    add("item_lamp", 60, 90, {0.95f, 0.95f, 0.70f, 1});
    add("item_book", 70, 40, {0.70f, 0.20f, 0.25f, 1});
    add("get_key", 96, 64, {0.90f, 0.75f, 0.25f, 1});
    add("get_note", 96, 64, {0.95f, 0.95f, 0.95f, 1});
    add("chara_lin_01", 200, 400, {0.23f, 0.35f, 0.60f, 1});
    add("help_1", 480, 720, {0.95f, 0.92f, 0.85f, 1});
    add("help_2", 480, 720, {0.85f, 0.92f, 0.95f, 1});
    add("help_event", 480, 720, {0.88f, 0.95f, 0.85f, 1});
    add("photo", 360, 480, {0.80f, 0.30f, 0.50f, 1});
    add("tutorial_searchroom", 480, 640, {0.95f, 0.90f, 0.90f, 1});
    add("tutorial_searchroom1", 480, 640, {0.90f, 0.90f, 0.95f, 1});
    lookup.add(adv);

    shell_test::PackageBuilder atlas("spriteatlas");
    EXPECT_TRUE(atlas.writer().addSpriteAtlas(ModeMurkleSearchRoom::kAtlas, picture(128, 64, {0.95f, 0.80f, 0.20f, 1}),
                                              {{"icon_key", 0, 0, 64, 64, 0.5f, 0.5f},
                                               {"icon_note", 64, 0, 64, 64, 0.5f, 0.5f}}));
    lookup.add(atlas);
    lookup.add(std::move(shell_test::PackageBuilder("bgm").audio("bgm03", 5).audio(ModeMurkleSearchRoom::kMusic, 5)));
}

// A study of three parts: the desk, the shelf to its right (slide), the hall
// below (pop-in), back up from the hall by pop-out and from the shelf to the
// hall instantly. The drawer gives a key after a talk with a stand, the lamp
// shows a picture, the book gives a note after a banner and a help page.
inline Json study() {
    return Json::parse(R"({
      "name": "study", "roomName": "書房", "eventSetID": -1, "helpName": ["help_1", "help_2"],
      "child": [
        {"name": "desk", "img": "part_desk.png", "moveRight": ["shelf", "0"], "moveDown": ["hall", "1"],
         "child": [{"name": "drawer", "img": "item_drawer.png", "x": 100, "y": 500, "eventSetID": 1},
                   {"name": "lamp", "img": "item_lamp", "x": 330, "y": 200, "eventSetID": 2}]},
        {"name": "shelf", "img": "part_shelf.png", "moveLeft": ["desk", "0"], "moveDown": ["hall", "-1"],
         "child": [{"name": "book", "img": "item_book.png", "x": 200, "y": 300, "eventSetID": 3}]},
        {"name": "hall", "img": "part_hall.png", "moveUp": ["desk", "2"]}
      ],
      "eventSetList": {
        "1": [{"talk": ["林以辰", "抽屜裡有一把鑰匙。", "chara_lin_01.png"]}, {"itemGet": ["get_key.png", "icon_key"]}],
        "2": [{"showImg": "photo.png"}],
        "3": [{"note": "MEMO"}, {"showHelp": "help_event"}, {"itemGet": ["get_note.png", "icon_note"]}]
      }
    })");
}

// A chapter whose first block opens the room file `room` and whose second
// block follows the room.
inline Json roomChapter(const std::string& room = "room") {
    return chapter(Json::array({{{"SetModeDataNames", {{"searchRoomName", room}}}, {"GameMode", "SearchRoom"}},
                                {{"StartTalk", "[1]搜查之後"}}}));
}

inline void buildRealRoom(eng::Object& layer, GameInterpreter& interpreter) { buildSearchRoomMode(layer, interpreter); }

// The story page with the real room search, reporting to the stand-in, a
// player logged in past the prologue. `files` are chapters and room files.
struct RoomStage : StoryServerStage {
    enum class Pictures { Fixture, None };
    explicit RoomStage(const std::map<std::string, Json>& files, Pictures pictures = Pictures::Fixture)
        : StoryServerStage(files, &buildRealRoom) {
        if (pictures == Pictures::Fixture) addRoomPictures(*lookup);
        registerTutorialTemplates(engine().service<eng::Templates>());
        login();
        inEpisodeOne({});
    }

    ModeMurkleSearchRoom& room() { return *static_cast<ModeMurkleSearchRoom*>(in->searchRoomMode.get()); }
    bool roomShown() { return in->searchRoomMode && shown(&room().object()); }
    Object* obj(const std::string& name) {
        auto it = room().allobjs.find(name);
        return it != room().allobjs.end() ? it->second.get() : nullptr;
    }
    Object* control(const std::string& name) { return room().object().findDescendant(name); }
    std::string currentPart() {
        const DataSearchRoomPart* p = room().currentRoomPartData;
        return p ? p->name.value_or("") : std::string();
    }

    // Plays the chapter from its start until the room has opened and hands
    // control to the player (the opening takes 2.5 s).
    bool openRoom(int chapterID = 10001001) {
        start(chapterID);
        return pumpUntil([&] {
            if (in->isWaitEnter && !message().isBusy() && in->gameMode == GameInterpreter::kAdvMode) touch();
            return roomShown() && room().canControl;
        });
    }

    // Touches at reference-screen points (origin bottom-left).
    eng::Input& input() { return engine().service<eng::Input>(); }
    static Vec2 centreOf(const Object* o) {
        const auto* rt = o ? o->getComponent<eng::RectTransform>() : nullptr;
        if (!rt) return {};
        const eng::Rect b = rt->worldBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    void tapAt(Vec2 p) {
        input().pointerDown(p);
        frame();
        input().pointerUp(p);
        frame();
    }
    void tap(const Object* o) { tapAt(centreOf(o)); }
    void tap(const std::string& name) { tap(control(name)); }
    void drag(Vec2 from, Vec2 to) {
        input().pointerDown(from);
        frame();
        input().pointerMove(to);
        frame();
        input().pointerUp(to);
        frame();
    }
    // The message window's text typed out and closed by a touch on it.
    bool closeTalk() {
        GameMessageSearchRoom* w = room().gameMessage.get();
        if (!w || !shown(&w->object())) return false;
        if (!pumpUntil([&] { return !w->isBusy(); })) return false;
        tap(w->object().findChild("touchArea"));
        return !shown(&w->object());
    }
    bool talking() {
        GameMessageSearchRoom* w = room().gameMessage.get();
        return w && shown(&w->object());
    }
    std::string talkText() { return room().gameMessage->windowMsg->text; }
    std::string count() { return room().itemCountText->text; }
    // The item-get display's animation is left to end by itself.
    bool waitItemGet() {
        return pumpUntil([&] { return !shown(in->itemGetObj.get()); });
    }
    // A button of the small question by its name ("GoMyPage", "KeepGoing").
    bool pressQuestionButton(const std::string& name) {
        Object* q = question();
        Object* button = q ? q->findDescendant(name) : nullptr;
        auto* b = button ? button->getComponent<eng::Button>() : nullptr;
        return b && b->click();
    }
    bool coachShown(const std::string& help) {
        TutorialManager* t = TutorialManager::existing();
        const eng::Image* picture = t ? t->imageHelp.get() : nullptr;
        return picture && TutorialManager::IsShown() && picture->sprite &&
               picture->sprite == FileManager::LoadADVSprite(help, TutorialManager::kSeries);
    }
};

}  // namespace room_test

namespace room_test {

// A centre part with a way of each side, each leading to a part that slides
// back; `types` are the move types of the centre's ways left, right, down, up.
inline Json compass(const std::array<const char*, 4>& types = {"0", "0", "0", "0"}) {
    Json j = Json::parse(R"({
      "name": "compass", "helpName": ["help_1"],
      "child": [
        {"name": "centre", "img": "part_desk.png",
         "child": [{"name": "clock", "img": "item_lamp.png", "x": 20, "y": 20, "eventSetID": 1}]},
        {"name": "west", "img": "part_shelf.png", "moveRight": ["centre", "0"]},
        {"name": "east", "img": "part_shelf.png", "moveLeft": ["centre", "0"]},
        {"name": "south", "img": "part_hall.png", "moveUp": ["centre", "0"]},
        {"name": "north", "img": "part_hall.png", "moveDown": ["centre", "0"]}
      ],
      "eventSetList": {"1": [{"itemGet": ["get_key.png", "icon_key"]}]}
    })");
    Json& centre = j["child"][0];
    centre["moveLeft"] = {"west", types[0]};
    centre["moveRight"] = {"east", types[1]};
    centre["moveDown"] = {"south", types[2]};
    centre["moveUp"] = {"north", types[3]};
    return j;
}

}  // namespace room_test
