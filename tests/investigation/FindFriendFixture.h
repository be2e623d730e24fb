#pragma once

// The social-network timeline on the story page against the stand-in: a
// small network and the stage that opens it.

#include <map>
#include <string>

#include "investigation/ModeMurkleFindFriend.h"
#include "investigation/templates/FindFriendTemplates.h"
#include "tests/investigation/TalkTimeFixture.h"

namespace chat_test {

inline Json evidence(const char* img, const char* icon) {
    return {{"type", 3}, {"itemName", img}, {"itemImgName", img}, {"itemIconName", icon}, {"itemType", 0}, {"autoflag", false}};
}

// The home feed shows posts 1 and 2; 林以辰 (3) has post 3 and a profile
// entry with evidence; post 2 starts with its photo and has a comment; the
// home character's friends are 林以辰 and 店員 (5), who has no timeline.
inline Json network() {
    return {
        {"postList",
         {{{"postID", 1}, {"linkID", 1}, {"title", "今天"}, {"content", "咖啡店好多人。"}, {"date", "09:00"}, {"iconName", "chara_chen_icon"},
           {"eventRaw", {{{"type", 1}, {"note", "MEMO"}}}}},
          {{"postID", 2}, {"linkID", 3}, {"title", "照片"}, {"content", "昨晚拍到的。"}, {"date", "22:00"}, {"iconName", "chara_lin_icon"},
           {"thumPhoto", "chat_photo_thum"}, {"zoomPhoto", "chat_photo"}, {"triggerType", 1}, {"commentCount", 1},
           {"eventRaw", {evidence("item_chat_photo", "icon_photo")}},
           {"comments", {{{"charaName", "路人"}, {"iconName", "chara_chen_icon"}, {"content", "好可怕"}, {"linkID", 0},
                          {"eventRaw", {evidence("item_chat_photo", "icon_comment")}}}}}},
          {{"postID", 3}, {"linkID", 3}, {"title", "日常"}, {"content", "上班。"}, {"date", "08:00"}}}},
        {"charaList",
         {{{"charaID", 1}, {"charaName", "我"}, {"pagePostsID", {1, 2}},
           {"linkFriends", {{{"linkID", 3}, {"charaName", "林以辰"}, {"iconName", "chara_lin_icon"}, {"commonFriends", 2}},
                            {{"linkID", 5}, {"charaName", "店員"}, {"iconName", "chara_zhou_icon"}}}}},
          {{"charaID", 3}, {"charaName", "林以辰"}, {"pagePostsID", {2, 3}}, {"profileImg", "chara_lin_icon"},
           {"profile", {{{"category", {"興趣", "", "攝影"}}, {"eventRaw", {evidence("item_chat_photo", "icon_profile")}}}}}},
          {{"charaID", 5}, {"charaName", "店員"}, {"mobflag", 1}}}}};
}

inline void buildRealTimeline(Object& layer, GameInterpreter& interpreter) { buildFindFriendMode(layer, interpreter); }

struct TimelineStage : StoryServerStage {
    explicit TimelineStage(const std::map<std::string, Json>& files) : StoryServerStage(files, &buildRealTimeline) {
        addChatPictures(*lookup);
        registerTutorialTemplates(engine().service<eng::Templates>());
        login();
        inEpisodeOne({});
    }
    ModeMurkleFindFriend& ff() { return *static_cast<ModeMurkleFindFriend*>(in->ffMode.get()); }
    bool idle() { return pumpUntil([&] { return ff().canControl && !screen().isBusy(); }); }
    // The chapter played up to the timeline; a chat before it (a fake here) is over at once.
    bool open(int chapterID = 10001001) {
        start(chapterID);
        return pumpUntil([&] {
            if (in->isWaitEnter && !message().isBusy() && in->gameMode == GameInterpreter::kAdvMode) touch();
            if (in->gameMode == "TalkTime") {
                in->ttMode->object().setActive(false);
                in->CloseTalkTime();
                in->EndTalkTimeMode();
            }
            return in->ffMode && shown(&ff().object()) && ff().canControl;
        }, 1200);
    }
    // The chapter's first block typed out, then the footer's review of its timeline.
    bool openReview(int chapterID = 10001001) {
        start(chapterID);
        if (!typeOut()) return false;
        in->OpenFindFriend();
        return pumpUntil([&] { return in->ffMode && shown(&ff().object()) && ff().canControl; });
    }
    std::string header() { return ff().headerText->text; }
    bool press(const std::string& name) {
        Object* o = ff().object().findDescendant(name);
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        return b && shown(o) && b->click();
    }
    std::string count() { return ff().itemCountText->text; }
};

inline Json timelineChapter(const std::string& sns = "sns") {
    return chapter(Json::array({{{"SetModeDataNames", {{"ffDataName", sns + ".sns"}}}, {"BG", "bg_room"},
                                 {"StartTalk", "[1]看看動態。"}, {"GameMode", "FindFriend"}},
                                {{"BG", "bg_room"}, {"StartTalk", "[1]看完了。"}},
                                {{"EndEvent", 1}}}));
}

// A chapter that names the timeline `sns` without playing it, for the footer's review.
inline Json timelineReviewChapter(const std::string& sns = "sns") {
    return chapter(Json::array({{{"SetModeDataNames", {{"ffDataName", sns + ".sns"}}}, {"StartTalk", "[1]看看動態。"}},
                                {{"EndEvent", 1}}}));
}

}  // namespace chat_test
