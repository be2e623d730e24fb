#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Image;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng
class ModeMurkleTalkTime;
struct DataTalkTimeChara;
struct DataTalkTimeMsg;

class PrefabTalkTimeChatScreen;

// A row of the chat's friend list: one partner.
class PrefabTalkTimeChara final : public eng::Component {
public:
    ENG_COMPONENT(PrefabTalkTimeChara)

    eng::Handle<eng::Object> unreadMark;
    eng::Handle<eng::Text> unreadCountText;
    eng::Handle<eng::Image> charaIcon;
    eng::Handle<eng::Text> charaName;
    // The partner's script flag in game.
    bool actionFlag = false;
    eng::Handle<PrefabTalkTimeChatScreen> chatScreen;
    // The partner's sortNum: its place in the file, from 1.
    int sortIndex = 0;
    eng::Handle<ModeMurkleTalkTime> mode;


    // Finds the chat mode in the scene.
    void Init();
    // The row's control: opens its chat.
    void Trigger();

    void remapReferences(const eng::CloneMap& map) override;
};

// One chat: a scroll view of bubbles that scrolls a new bubble into view
// over ten frames.
class PrefabTalkTimeChatScreen final : public eng::Component {
public:
    ENG_COMPONENT(PrefabTalkTimeChatScreen)

    static constexpr int kScrollFrames = 10;
    // The frame ends waited after a change before the holder is measured.
    static constexpr int kSettleFrames = 3;

    eng::Handle<eng::RectTransform> msgContent;
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<ModeMurkleTalkTime> mode;
    std::vector<const DataTalkTimeMsg*> msgDatas;
    float lastY = 0;
    float deltaY = 0;
    int autoScroll = 0;


    // The scroll view's value change (and a bubble put at the end).
    void OnValueChange();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;

private:
    eng::Routine measureLater();
};

// A bubble: the sender's name and icon, the text, sticker or photo, the time
// and the read mark.
class PrefabTalkTimeMessage final : public eng::Component {
public:
    ENG_COMPONENT(PrefabTalkTimeMessage)

    eng::Handle<eng::Text> charaName;
    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Text> msg;
    eng::Handle<eng::Text> time;
    eng::Handle<eng::Object> readed;
    eng::Handle<eng::Image> stamp;
    eng::Handle<eng::Button> photoThum;
    std::string photoLargeName;
    eng::Handle<eng::Object> msgBlock, stampBlock, photoBlock, timeBlock;


    // Does nothing: the mode fills the bubble.
    void CreateMsg(const DataTalkTimeChara& chara, const DataTalkTimeMsg& message);

    void remapReferences(const eng::CloneMap& map) override;
};

// The layout of a bubble, every frame: the message box grows with its text,
// the time label takes the height and x of the block it stands beside, and
// the bubble the time label's height.
class MurkleTalkTimeBlock final : public eng::Component {
public:
    ENG_COMPONENT(MurkleTalkTimeBlock)

    static constexpr float kTextMargin = 45;
    static constexpr float kBubbleMargin = 60;

    eng::Handle<eng::RectTransform> selfRect, msgBlockRect, msgboxRect, textRect, timeRect, stampRect, photoRect;
    eng::Handle<eng::Object> charaName, readedObj;


    void Layout();
    // Once, when the bubble is filled: the text's width follows its line up
    // to the template's width, the box and block follow the text, and the
    // time label takes the width of the block it stands beside.
    void FitWidth();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override { Layout(); }
};
