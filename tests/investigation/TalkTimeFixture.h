#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleTalkTime.h"
#include "investigation/PrefabTalkTime.h"
#include "investigation/templates/TalkTimeTemplates.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "scenario/TutorialManager.h"
#include "scenario/templates/TutorialTemplates.h"
#include "tests/investigation/SearchRoomFixture.h"
#include "tests/scenario/StoryServerFixture.h"

namespace chat_test {

using namespace story_test;

using room_test::picture;

inline constexpr eng::Color kLinColor{0.23f, 0.35f, 0.60f, 1};
inline constexpr eng::Color kPhotoColor{0.80f, 0.30f, 0.50f, 1};
inline constexpr eng::Color kStampColor{0.95f, 0.75f, 0.20f, 1};

// The chat's pictures: the partners' icons, a photo and its thumbnail, a
// sticker, the item-get pictures, the timeline's item icons, the helps of the
// first chat and timeline and the timeline's touch mask; the heroine's icon
// in the chat's atlas; the chat's music.
inline void addChatPictures(shell_test::FakeLookup& lookup) {
    shell_test::PackageBuilder adv("advsprite100");
    auto add = [&](const char* name, int w, int h, eng::Color c) { EXPECT_TRUE(adv.writer().addTexture(name, picture(w, h, c))); };
    for (const char* old : {"item_key", "rain_drop01", "murkle_start"}) adv.texture(old);
    add("chara_lin_icon", 64, 64, kLinColor);
    add("chara_zhou_icon", 64, 64, {0.60f, 0.23f, 0.29f, 1});
    add("chara_chen_icon", 64, 64, {0.23f, 0.54f, 0.35f, 1});
    add("chat_photo", 360, 480, kPhotoColor);
    add("chat_photo_thum", 120, 90, kPhotoColor);
    add("stamp_shh", 128, 128, kStampColor);
    add("item_chat_photo", 96, 64, kPhotoColor);
    // The item bar's icons of the timeline's three pieces of evidence.
    add("icon_photo", 52, 52, kPhotoColor);
    add("icon_comment", 52, 52, {0.23f, 0.54f, 0.35f, 1});
    add("icon_profile", 52, 52, kLinColor);
    add("tutorial_tt1", 480, 640, {0.95f, 0.90f, 0.90f, 1});
    for (const char* help : {"tutorial_ff0", "tutorial_ff1", "tutorial_ff2"}) add(help, 480, 640, {0.90f, 0.95f, 0.90f, 1});
    add("bg_tutorial_mask_ff1", 720, 1280, {0, 0, 0, 0.5f});
    lookup.add(adv);
    shell_test::PackageBuilder atlas("spriteatlas");
    EXPECT_TRUE(atlas.writer().addSpriteAtlas(ModeMurkleTalkTime::kAtlas, picture(64, 64, {0.98f, 0.55f, 0.70f, 1}),
                                              {{"object_tt_icon_heroin", 0, 0, 64, 64, 0.5f, 0.5f}}));
    lookup.add(atlas);
    lookup.add(std::move(shell_test::PackageBuilder("bgm").audio("bgm03", 5).audio(ModeMurkleTalkTime::kMusic, 5)));
}

// A chapter whose first block opens the chat file `chat` and whose second
// block follows the chat.
inline Json chatChapter(const std::string& chat = "chat") {
    return chapter(Json::array({{{"SetModeDataNames", {{"ttDataName", chat + ".chat"}}}, {"BG", "bg_room"},
                                 {"StartTalk", "[1]手機響了。"}, {"GameMode", "TalkTime"}},
                                {{"BG", "bg_room"}, {"StartTalk", "[1]聊完了。"}},
                                {{"EndEvent", 1}}}));
}

// A chapter that names the chat `chat` without playing it, for the footer's review.
inline Json chatReviewChapter(const std::string& chat = "chat") {
    return chapter(Json::array({{{"SetModeDataNames", {{"ttDataName", chat + ".chat"}}}, {"StartTalk", "[1]看看訊息。"}},
                                {{"EndEvent", 1}}}));
}

inline void buildRealChat(Object& layer, GameInterpreter& interpreter) { buildTalkTimeMode(layer, interpreter); }

// The story page with the real chat, reporting to the stand-in, a player
// logged in past the prologue.
struct ChatStage : StoryServerStage {
    explicit ChatStage(const std::map<std::string, Json>& files) : StoryServerStage(files, &buildRealChat) {
        addChatPictures(*lookup);
        registerTutorialTemplates(engine().service<eng::Templates>());
        login();
        inEpisodeOne({});
    }

    ModeMurkleTalkTime& chat() { return *static_cast<ModeMurkleTalkTime*>(in->ttMode.get()); }
    bool chatShown() { return in->ttMode && shown(&chat().object()); }
    Object* control(const std::string& name) { return chat().object().findDescendant(name); }
    bool press(const std::string& name) {
        Object* o = control(name);
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        return b && b->interactable && shown(o) && b->click();
    }
    // The chat open and its opening fade over.
    bool openChat(int chapterID = 10001001) {
        start(chapterID);
        return pumpUntil([&] {
            if (in->isWaitEnter && !message().isBusy() && in->gameMode == GameInterpreter::kAdvMode) touch();
            return chatShown() && !screen().isBusy();
        });
    }
    bool idle() { return pumpUntil([&] { return !screen().isBusy(); }); }
    // The chapter's first block typed out, then the footer's review of its chat.
    bool openReview(int chapterID = 10001001) {
        start(chapterID);
        if (!typeOut()) return false;
        in->OpenTalkTime();
        return idle();
    }
    // A row's tap, then the page change.
    bool openRow(size_t i) {
        PrefabTalkTimeChara* row = chat().rows().at(i).get();
        auto* b = row->object().getComponent<eng::Button>();
        if (!b || !b->click()) return false;
        return pumpUntil([&] { return chat().step == ModeMurkleTalkTime::kChat && !screen().isBusy(); });
    }
    DataTalkTimeMsg& msg(size_t partner, size_t i) { return chat().data->charaList.at(partner).messagesRaw.at(i); }
    PrefabTalkTimeMessage* bubble(size_t partner, size_t i) { return chat().BubbleOf(&msg(partner, i)); }
    bool bubbleShown(size_t partner, size_t i) {
        PrefabTalkTimeMessage* b = bubble(partner, i);
        return b && shown(&b->object());
    }
    bool readMark(size_t partner, size_t i) {
        PrefabTalkTimeMessage* b = bubble(partner, i);
        return b && b->readed && b->readed->activeSelf();
    }
    bool openPhotoOf(size_t partner, size_t i) {
        PrefabTalkTimeMessage* b = bubble(partner, i);
        if (!b || !b->photoThum->click()) return false;
        return pumpUntil([&] { return chat().step == ModeMurkleTalkTime::kPhoto; });
    }
    // A monologue typed out, then the tap on its mask.
    bool endMonologue() {
        if (!pumpUntil([&] { return chat().isOSActive() && !chat().gameMessage->isBusy(); })) return false;
        chat().osMask->getComponent<eng::Button>()->click();
        return !chat().isOSActive();
    }
    bool waitItemGet() {
        return pumpUntil([&] { return in->itemGetObj && !shown(in->itemGetObj.get()); });
    }
    // The heroine's line typed into the input box, then Send.
    bool sendLine() {
        if (!pumpUntil([&] { return chat().canSendMsg; })) return false;
        return press("talktime_send");
    }
    std::string header() { return chat().headerText->text; }
    std::string total() { return chat().backBtnUnreadCount->text; }
    // A button of the small question by its name ("GoMyPage", "KeepGoing").
    bool pressQuestionButton(const std::string& name) {
        Object* q = question();
        Object* button = q ? q->findDescendant(name) : nullptr;
        auto* b = button ? button->getComponent<eng::Button>() : nullptr;
        return b && b->click();
    }
};

}  // namespace chat_test
