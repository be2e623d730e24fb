/*
 * Builds the chat mode: header, friend list, chat area, input bar, footer, photo view and
 * monologue, plus the inactive patterns for rows, chat screens and bubbles. buildTalkTimeMode
 * links the mode and the interpreter first, then stores each part in the mode's fields as it is
 * built. The heights of the areas are derived from one another, so that they meet without gaps.
 * The pattern builders fill in the components on the patterns, and buttons call the mode through
 * handles.
 */
#include "investigation/templates/TalkTimeTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "investigation/ModeMurkleTalkTime.h"
#include "investigation/PrefabTalkTime.h"
#include "investigation/templates/MonologueTemplate.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"
#include "scenario/templates/StageTemplates.h"
#include "shell/buttonEffect.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::AnimatedProperty;
using eng::Object;
using eng::RectTransform;
using eng::Vec2;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;
using template_parts::track;
using Chat = ModeMurkleTalkTime;

constexpr eng::Color kPaper{0.93f, 0.94f, 0.96f, 1};
constexpr eng::Color kBar{0.16f, 0.13f, 0.20f, 1};
constexpr eng::Color kRowLine{0.85f, 0.86f, 0.89f, 1};
constexpr eng::Color kInk{0.13f, 0.13f, 0.16f, 1};
constexpr eng::Color kGrey{0.45f, 0.46f, 0.50f, 1};
constexpr eng::Color kAccent{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kPartnerBubble{1, 1, 1, 1};
constexpr eng::Color kHeroineBubble{0.98f, 0.80f, 0.87f, 1};
constexpr eng::Color kUnread{0.90f, 0.22f, 0.25f, 1};
// The lower edge of the page header, measured from the screen's centre. The chat's own areas are
// stacked downwards from here.
constexpr float kTop = eng::kReferenceHeight / 2 - kPageHeaderHeight;
constexpr float kHeaderHeight = 90;
constexpr float kFooterHeight = 110;
constexpr float kInputHeight = 100;
constexpr float kRowHeight = 120;
constexpr float kIconSize = 80;
// Where a bubble's blocks start from its sender's edge, and below its top.
constexpr float kBlockInset = 110;
constexpr float kBlockTop = 40;
// The box adds 20 on each side, making 420. With the inset of 110 a bubble reaches 530 of the 720
// width, which leaves room for the time label beside it.
constexpr float kTextWidth = 380;
constexpr float kSendBlinkSeconds = 1.0f;
constexpr float kCompleteSeconds = 1.6f;

// Turns a member function into a button callback. The target is looked up through a handle at
// every call, so the callback does nothing once the target is gone.
template <class T>
std::function<void()> on(T* target, void (T::*op)()) {
    const eng::Handle<T> h(target);
    return [h, op] {
        if (T* t = h.get()) (t->*op)();
    };
}

// A child placed by its corner: anchor and pivot at that corner of the parent.
Object* cornered(Object& parent, std::string name, Vec2 corner, Vec2 size, Vec2 position) {
    Object* o = element(parent, std::move(name), size);
    auto* rt = o->getComponent<RectTransform>();
    // Positions now count from that corner. With the corner {1, 0.5}, a position of {-30, 0} puts
    // the right edge 30 inside the parent's right edge, at half height.
    rt->anchorMin = rt->anchorMax = rt->pivot = corner;
    rt->setAnchoredPosition(position);
    return o;
}

// Makes a labelled button placed from its parent's centre. It returns the object, so a caller that
// needs the Button itself has to fetch the component.
Object* button(Object& parent, const char* name, const char* label, Vec2 size, Vec2 position, eng::Color colour,
               std::function<void()> onClick) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, label, colour);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    b.label->fontSize = 30;
    b.button->onClick.add(std::move(onClick));
    return b.root;
}

// An image for a sprite that comes later. It is clear, so nothing shows until its colour is set as
// well, and it lets touches through to whatever lies behind it.
eng::Image* picture(Object& o) {
    auto* image = o.addComponent<eng::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->color = eng::Color::clear();
    return image;
}

Object* buildRow(Object& root) {
    Object* row = element(root, "charaPrefab", {eng::kReferenceWidth, kRowHeight});
    eng::Image* back = template_parts::image(*row, kPaper, Touches::Catch);
    // The row's button gets no callback here; the tap surface is its opaque background.
    row->addComponent<eng::Button>()->targetGraphic = back;
    auto* r = row->addComponent<PrefabTalkTimeChara>();
    // Starts 20 from the left and is 40 narrower than the row, so it ends 20 from the right, along
    // the bottom edge.
    Object* line = cornered(*row, "line", {0, 0}, {eng::kReferenceWidth - 40, 2}, {20, 0});
    template_parts::image(*line, kRowLine, Touches::PassThrough);
    r->charaIcon = picture(*cornered(*row, "charaIcon", {0, 0.5f}, {kIconSize + 10, kIconSize + 10}, {24, 0}));
    Object* name = cornered(*row, "charaName", {0, 0.5f}, {440, 50}, {140, 0});
    r->charaName = template_parts::text(*name, "", 32, eng::Alignment::MiddleLeft, kInk);
    Object* mark = cornered(*row, "unreadMark", {1, 0.5f}, {56, 56}, {-30, 0});
    auto* disc = mark->addComponent<eng::Image>();
    // The disc is drawn at 56 pixels, the size of the mark, so it is shown without scaling at the
    // reference size.
    disc->sprite = std::make_shared<eng::Sprite>("tt_unread", template_parts::disc(56, "tt_unread"));
    disc->color = kUnread;
    disc->raycastTarget = false;
    // Fills the mark, so the number stays centred on the disc whatever its digits.
    r->unreadCountText = template_parts::text(*filling(*mark, "unreadCountText"), "", 26, eng::Alignment::MiddleCenter);
    r->unreadMark = mark;
    mark->setActive(false);
    row->setActive(false);
    return row;
}

// Makes the pattern of one chat. The height comes from the caller and has to match the chat area
// for the view's bottom to meet the input bar.
Object* buildChatScreen(Object& root, float height) {
    // Opaque, so that the friend list does not show through an open chat.
    Object* screen = element(root, "chatScreenPrefab", {eng::kReferenceWidth, height});
    template_parts::image(*screen, kPaper, Touches::Catch);
    // Cuts off the messages scrolled past the view, which would otherwise be drawn over the header
    // and the input bar.
    screen->addComponent<eng::RectMask2D>();
    auto* s = screen->addComponent<PrefabTalkTimeChatScreen>();
    // Anchored at the view's bottom with its pivot on top: an anchored y of
    // its height puts its end at the bottom of the view.
    Object* content = element(*screen, "msgContent", {eng::kReferenceWidth, 0});
    auto* contentRect = content->getComponent<RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 0};
    // With 900 units of messages, a y of 900 lines the end of the last one up with the view's
    // bottom, while 0 would put them all below the view.
    contentRect->pivot = {0.5f, 1};
    auto* group = content->addComponent<eng::VerticalLayoutGroup>();
    group->spacing = 6;
    group->childAlignment = eng::Alignment::UpperCenter;
    // The height grows with each message shown, so a position that was at the end falls short of
    // it after a message is added.
    content->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = screen->addComponent<eng::ScrollRect>();
    scroll->content = content->getComponent<RectTransform>();
    scroll->horizontal = false;
    s->msgContent = content->getComponent<RectTransform>();
    s->scrollRect = scroll;
    screen->setActive(false);
    return screen;
}

// A bubble from the partner (left, `fromLeft`) or the heroine (right).
Object* buildBubble(Object& root, const char* name, bool fromLeft) {
    // One builder serves both senders by mirroring: side picks the upper corner, and dir turns
    // each inset inwards, so 110 becomes -110 for the heroine.
    const float side = fromLeft ? 0.0f : 1.0f;
    const float dir = fromLeft ? 1.0f : -1.0f;
    const Vec2 corner{side, 1};
    Object* bubble = element(root, name, {eng::kReferenceWidth, 150});
    auto* m = bubble->addComponent<PrefabTalkTimeMessage>();
    auto* layout = bubble->addComponent<MurkleTalkTimeBlock>();
    layout->selfRect = bubble->getComponent<RectTransform>();

    // The icon covers 20 to 100 from the sender's edge, 10 short of where the blocks begin.
    m->icon = picture(*cornered(*bubble, "icon", corner, {kIconSize, kIconSize}, {dir * 20, -6}));
    Object* nameObj = cornered(*bubble, "charaName", corner, {420, 30}, {dir * kBlockInset, -4});
    m->charaName = template_parts::text(*nameObj, "", 22, fromLeft ? eng::Alignment::MiddleLeft : eng::Alignment::MiddleRight, kGrey);
    // The name and all blocks start hidden, so a bubble shows only what is switched on for its
    // message.
    nameObj->setActive(false);

    Object* msgBlock = cornered(*bubble, "msgBlock", corner, {kTextWidth + 40, 80}, {dir * kBlockInset, -kBlockTop});
    Object* box = cornered(*msgBlock, "msgbox", corner, {kTextWidth + 40, 80}, {0, 0});
    template_parts::image(*box, fromLeft ? kPartnerBubble : kHeroineBubble, Touches::PassThrough);
    // Hangs from the upper left corner for both senders, so the heroine's text also starts at the
    // left of her box.
    Object* text = cornered(*box, "text", {0, 1}, {kTextWidth, 40}, {20, -22});
    m->msg = template_parts::text(*text, "", 28, eng::Alignment::UpperLeft, kInk);
    // Only the height follows the text. The width stays at 380, so long messages wrap and grow
    // downwards.
    text->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    msgBlock->setActive(false);

    // The blocks stand a little apart, so that the time label shows whose x it took.
    Object* stampBlock = cornered(*bubble, "stampBlock", corner, {160, 160}, {dir * (kBlockInset + 4), -kBlockTop});
    m->stamp = picture(*filling(*stampBlock, "stamp"));
    stampBlock->setActive(false);
    // Its inset is 112, against 114 for the stamp and 110 for the text. Keep the three different,
    // as the x alone tells them apart.
    Object* photoBlock = cornered(*bubble, "photoBlock", corner, {240, 180}, {dir * (kBlockInset + 2), -kBlockTop});
    Object* thumb = filling(*photoBlock, "photoThum");
    eng::Image* thumbImage = picture(*thumb);
    // picture() switched touches off; the button needs them on its graphic to be tapped.
    thumbImage->raycastTarget = true;
    auto* thumbButton = thumb->addComponent<eng::Button>();
    thumbButton->targetGraphic = thumbImage;
    m->photoThum = thumbButton;
    photoBlock->setActive(false);

    // Starts at the same place and size as the text block, so the labels below are placed against
    // the edge of a full-width bubble.
    Object* timeBlock = cornered(*bubble, "timeBlock", corner, {kTextWidth + 40, 80}, {dir * kBlockInset, -kBlockTop});
    const Vec2 outside{1 - side, 0};
    Object* time = cornered(*timeBlock, "time", outside, {90, 28}, {dir * 8, 0});
    auto* timeRect = time->getComponent<RectTransform>();
    // The anchor is the block's lower corner away from the sender, and the pivot is the label's
    // own corner on the sender's side, so the label hangs outside the block. For the partner the
    // block ends at 530 and the label starts at 538; for the heroine it is mirrored.
    timeRect->anchorMin = timeRect->anchorMax = {side == 0 ? 1.0f : 0.0f, 0};
    timeRect->pivot = {side, 0};
    m->time = template_parts::text(*time, "", 20, fromLeft ? eng::Alignment::LowerLeft : eng::Alignment::LowerRight, kGrey);
    // Uses the same corner as the time but sits 26 higher, which puts the read mark on a line
    // above it.
    Object* readed = cornered(*timeBlock, "readed", outside, {90, 28}, {dir * 8, 26});
    auto* readRect = readed->getComponent<RectTransform>();
    readRect->anchorMin = readRect->anchorMax = {side == 0 ? 1.0f : 0.0f, 0};
    readRect->pivot = {side, 0};
    template_parts::text(*readed, "已讀", 20, fromLeft ? eng::Alignment::LowerLeft : eng::Alignment::LowerRight, kGrey);
    readed->setActive(false);
    m->readed = readed;
    timeBlock->setActive(false);

    m->msgBlock = msgBlock;
    m->stampBlock = stampBlock;
    m->photoBlock = photoBlock;
    m->timeBlock = timeBlock;
    layout->msgBlockRect = msgBlock->getComponent<RectTransform>();
    layout->msgboxRect = box->getComponent<RectTransform>();
    layout->textRect = text->getComponent<RectTransform>();
    // This is the block around the labels and not the time label, so moving it carries the time
    // and the read mark together.
    layout->timeRect = timeBlock->getComponent<RectTransform>();
    layout->stampRect = stampBlock->getComponent<RectTransform>();
    layout->photoRect = photoBlock->getComponent<RectTransform>();
    layout->charaName = nameObj;
    layout->readedObj = readed;
    bubble->setActive(false);
    return bubble;
}

// The sign is at rest after 0.4 of its 1.6 seconds, which leaves 1.2 seconds to read it before the
// end is raised.
Object* buildCompletion(Object& root) {
    Object* done = element(root, "compAnimePrefab", {560, 200}, {0, 60});
    template_parts::image(*done, kBar, Touches::Catch);
    template_parts::text(*filling(*done, "text"), "對話結束", 64, eng::Alignment::MiddleCenter, kAccent);
    eng::AnimationClip clip;
    clip.name = kTalkTimeCompleteClip;
    clip.length = kCompleteSeconds;
    clip.tracks.push_back(track("", AnimatedProperty::ScaleX, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ScaleY, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ColorA, {{0, 0}, {0.25f, 1}}));
    // The event follows the clip's length; raised any earlier, it would report the end while the
    // sign still stands.
    clip.events.push_back({clip.length, AnimeADVuse::kAnimeEnd, {}});
    auto* anim = done->addComponent<eng::FrameAnimation>();
    anim->addClip(clip);
    anim->defaultClip = kTalkTimeCompleteClip;
    done->addComponent<AnimeADVuse>();
    done->setActive(false);
    return done;
}

}  // namespace

Object* buildTalkTimeMode(Object& modeLayer, GameInterpreter& interpreter) {
    Object* root = filling(modeLayer, kTalkTimeModeName);
    // Switched off before the mode component is added, so that nothing of the chat runs while its
    // parts are still unset.
    root->setActive(false);
    // Opaque and catching touches, so the story behind neither shows nor reacts.
    template_parts::image(*root, kPaper, Touches::Catch);
    auto* chat = root->addComponent<Chat>();
    chat->interpreter = &interpreter;
    // Taken once at this point, so the interpreter's game screen must be set beforehand.
    chat->gameScreen = interpreter.gameScreen;
    interpreter.ttMode = chat;

    // The header right below the page header.
    Object* header = element(*root, "header", {eng::kReferenceWidth, kHeaderHeight}, {0, kTop - kHeaderHeight / 2});
    template_parts::image(*header, kBar, Touches::Catch);
    chat->headerText = template_parts::text(*filling(*header, "headerText"), "", 34, eng::Alignment::MiddleCenter);
    Object* back = button(*header, "talktime_back", "＜", {90, 70}, {-eng::kReferenceWidth / 2 + 60, 0}, kBar,
                          on(chat, &Chat::BackStep));
    Object* total = element(*header, "backBtnUnreadCount", {90, 50}, {-eng::kReferenceWidth / 2 + 140, 0});
    chat->backBtnUnreadCount = template_parts::text(*total, "", 28, eng::Alignment::MiddleLeft, kAccent);
    back->setActive(false);
    chat->backBtn = back;

    // The footer's upper edge: -640 + 110 = -530. The list ends here, and the input bar stands on
    // it.
    const float bottom = -eng::kReferenceHeight / 2 + kFooterHeight;
    const float listTop = kTop - kHeaderHeight;
    // Hangs from the top of the screen. The offset is the distance down to the header's lower
    // edge, and the height then reaches exactly to the footer.
    Object* list = cornered(*root, "charaContent", {0.5f, 1}, {eng::kReferenceWidth, listTop - bottom},
                            {0, -(eng::kReferenceHeight / 2 - listTop)});
    list->addComponent<eng::VerticalLayoutGroup>()->childAlignment = eng::Alignment::UpperCenter;
    chat->charaContent = list;

    // The chats fill the room between the header and the input bar; parked
    // ones wait far above.
    const float chatHeight = listTop - bottom - kInputHeight;
    Object* chats = element(*root, "chatRoot", {eng::kReferenceWidth, chatHeight}, {0, bottom + kInputHeight + chatHeight / 2});
    chat->chatRoot = chats;

    Object* input = element(*root, "msgBox", {eng::kReferenceWidth, kInputHeight}, {0, bottom + kInputHeight / 2});
    template_parts::image(*input, {1, 1, 1, 1}, Touches::Catch);
    Object* field = element(*input, "field", {520, 70}, {-80, 0});
    template_parts::image(*field, kPaper, Touches::PassThrough);
    chat->msgInput = template_parts::text(*element(*field, "msgInput", {490, 60}), "", 26, eng::Alignment::MiddleLeft, kInk);
    input->setActive(false);
    chat->msgBox = input;
    // A child of the root and not of the input bar, so each can be shown without the other. Built
    // after the bar, it lies over it and starts at 200, 20 to the right of the field's end.
    Object* send = button(*root, "talktime_send", "傳送", {140, 70}, {270, bottom + kInputHeight / 2}, kAccent,
                          on(chat, &Chat::SendMsg));
    eng::AnimationClip blink;
    blink.name = kTalkTimeSendClip;
    blink.length = kSendBlinkSeconds;
    blink.loop = true;
    // The button swells to 1.12 at half a second and is back at 1 after a full one, so the loop
    // closes smoothly. The Y track has to match or the button is stretched.
    blink.tracks.push_back(track("", AnimatedProperty::ScaleX, {{0, 1}, {kSendBlinkSeconds / 2, 1.12f}, {kSendBlinkSeconds, 1}}));
    blink.tracks.push_back(track("", AnimatedProperty::ScaleY, {{0, 1}, {kSendBlinkSeconds / 2, 1.12f}, {kSendBlinkSeconds, 1}}));
    auto* sendAnim = send->addComponent<eng::FrameAnimation>();
    sendAnim->addClip(blink);
    sendAnim->defaultClip = kTalkTimeSendClip;
    send->setActive(false);
    chat->sendBtn = send;

    // Spans -640 to -530, so its upper edge is the `bottom` used above. A change of kFooterHeight
    // moves the list, chats and input bar along with it.
    Object* bar = element(*root, "footer", {eng::kReferenceWidth, kFooterHeight}, {0, -eng::kReferenceHeight / 2 + kFooterHeight / 2});
    template_parts::image(*bar, kBar, Touches::Catch);
    Object* exit = button(*bar, "talktime_exit", "離開", {160, 72}, {-eng::kReferenceWidth / 2 + 110, 0},
                          {0.34f, 0.36f, 0.42f, 1}, on(chat, &Chat::PrepareExitMode));
    chat->btnExit = exit->getComponent<eng::Button>();
    chat->footer = bar;
    bar->setActive(false);

    // Centred at -360 and 80 high, it floats over the chat, 30 above the input bar.
    Object* shot = button(*root, "talktime_shot", "擷取證據", {260, 80}, {0, bottom + kInputHeight + 70}, kAccent,
                          on(chat, &Chat::StartScreenShot));
    shot->setActive(false);
    chat->commonSrcBtn = shot;

    // Below the header, whose back control closes it.
    Object* photo = element(*root, "photoScreen", {eng::kReferenceWidth, listTop + eng::kReferenceHeight / 2},
                            {0, (listTop - eng::kReferenceHeight / 2) / 2});
    template_parts::image(*photo, {0, 0, 0, 0.88f}, Touches::Catch);
    auto* pop = photo->addComponent<buttonEffect>();
    pop->startScale = 0.05f;
    pop->doneScale = 1;
    // Opening the photo puts it back at the screen's centre; its height leaves
    // room for the capture button below it.
    chat->photoImg = picture(*element(*photo, "photoImg", {600, 760}));
    // The y counts from the photo view's centre, which lies below the screen's centre, since the
    // view leaves out the headers.
    Object* photoShot = button(*photo, "talktime_photo_shot", "擷取照片", {260, 80}, {0, -470}, kAccent,
                               on(chat, &Chat::SavePhoto));
    photoShot->setActive(false);
    chat->photoSrcBtn = photoShot;
    photo->setActive(false);
    chat->photoScreen = photo;

    chat->noteRoot = filling(*root, "noteRoot");
    chat->notePrefab = buildNotePrefab(*root);

    // The builder also sets the chat's own monologue parts, so gameMessage and osMessage are the
    // same typewriter. It is built after the photo view and therefore shows over it.
    chat->gameMessage = buildMonologueScreen(*root, interpreter, *chat);

    chat->compAnimePrefab = buildCompletion(*root);

    chat->charaPrefab = buildRow(*root);
    // Uses the same height as chatRoot, so a chat placed at its centre fills it exactly.
    chat->chatScreenPrefab = buildChatScreen(*root, chatHeight);
    // The two patterns differ only in side, alignment and bubble colour, so a change in
    // buildBubble reaches both.
    chat->otherPrefab = buildBubble(*root, "otherPrefab", true);
    chat->selfPrefab = buildBubble(*root, "selfPrefab", false);
    return root;
}
