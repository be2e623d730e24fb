// The chat's visible side: the friend list, the chat screens and their
// bubbles, the page steps and the photo screen.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleTalkTime.h"
#include "investigation/PrefabTalkTime.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "shell/buttonEffect.h"

namespace {

// An unset or destroyed reference is skipped, so callers can pass optional parts of a template
// without testing them first.
void setShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* object = o.get()) object->setActive(shown);
}

// Replaces the first {0} and nothing after it; a format without the mark comes back unchanged.
// With kFriendsHeader and 3 the result is "好友 3 人".
std::string filled(std::string format, int value) {
    const size_t at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, std::to_string(value));
    return format;
}

void setPicture(eng::Image* image, eng::SpritePtr sprite) {
    if (!image) return;
    // The colour has to be chosen before the next line moves the sprite away. A picture that
    // failed to load leaves the image transparent.
    image->color = sprite ? eng::Color::white() : eng::Color::clear();
    image->sprite = std::move(sprite);
}

// Screens are hidden by moving them to kParkedY and brought back with 0. They stay active
// meanwhile, so their layout can be measured before they are first opened.
void park(eng::Object& o, float y) {
    const eng::Vec3 p{0, y, 0};
    o.setLocalPosition(p);
}

}  // namespace

// Needs data to be set, and isGame too, since rows and bubbles are filled differently in play.
// Missing prefabs or holders are tolerated: that part is not built and the rest goes on.
void ModeMurkleTalkTime::BuildScreens() {
    if (eng::Image* mask = osMask.get()) {
        eng::Button* tap = mask->object().getOrAddComponent<eng::Button>();
        // Handlers already on the button are dropped so that one tap ends the monologue once. The
        // new one holds a handle instead of this, so a tap after the mode is destroyed does
        // nothing.
        tap->onClick.removeAll();
        const eng::Handle<ModeMurkleTalkTime> self(this);
        tap->onClick.add([self] {
            if (ModeMurkleTalkTime* m = self.get()) m->EndOS();
        });
    }
    if (eng::Text* header = headerText.get()) header->text = filled(kFriendsHeader, int(data->charaList.size()));
    eng::Object* rowPrefab = charaPrefab.get();
    eng::Object* screenPrefab = chatScreenPrefab.get();
    eng::Object* rowsHolder = charaContent.get();
    eng::Object* screensHolder = chatRoot.get();
    for (DataTalkTimeChara& partner : data->charaList) {
        // This reference is good for the current pass only: the next emplace_back may reallocate
        // the outer vector.
        std::deque<MessageState>& states = m_messages.emplace_back();
        PrefabTalkTimeChatScreen* screen = nullptr;
        if (screenPrefab && screensHolder) {
            eng::Object* made = screenPrefab->clone(screensHolder);
            made->setLocalScale({1, 1, 1});
            made->setActive(true);
            park(*made, kParkedY);
            screen = made->getComponent<PrefabTalkTimeChatScreen>();
            if (screen) {
                screen->mode = this;
                // A copied view still reports to the template's screen.
                if (eng::ScrollRect* view = screen->scrollRect.get()) {
                    view->onValueChanged.removeAll();
                    const eng::Handle<PrefabTalkTimeChatScreen> h(screen);
                    view->onValueChanged.add([h](eng::Vec2) {
                        if (PrefabTalkTimeChatScreen* sc = h.get()) sc->OnValueChange();
                    });
                }
            }
        }
        // Added even when no screen could be made, as a null handle, so that m_screens and
        // m_messages keep one entry per partner in the order of charaList.
        m_screens.emplace_back(screen);
        if (rowPrefab && rowsHolder) {
            eng::Object* made = rowPrefab->clone(rowsHolder);
            made->setLocalScale({1, 1, 1});
            made->setActive(true);
            if (auto* row = made->getComponent<PrefabTalkTimeChara>()) {
                row->chatScreen = screen;
                row->mode = this;
                if (auto* tap = made->getComponent<eng::Button>()) {
                    tap->onClick.removeAll();
                    const eng::Handle<PrefabTalkTimeChara> h(row);
                    tap->onClick.add([h] {
                        if (PrefabTalkTimeChara* r = h.get()) r->Trigger();
                    });
                }
                // Init looks for a mode among the parents only when none is set, so the assignment
                // above wins.
                row->Init();
                row->sortIndex = partner.sortNum;
                // The read-only view leaves the unread mark, the count and actionFlag as the
                // prefab has them; PreparePage also looks at actionFlag only in play.
                if (isGame) {
                    setShown(row->unreadMark, partner.unreadCount > 0);
                    if (eng::Text* count = row->unreadCountText.get()) count->text = std::to_string(partner.unreadCount);
                    row->actionFlag = partner.actionFlag;
                }
                setPicture(row->charaIcon.get(), LoadImg(partner.charaIcon));
                if (eng::Text* name = row->charaName.get()) name->text = partner.charaName;
                m_rows.emplace_back(row);
            }
        }
        for (DataTalkTimeMsg& message : partner.messagesRaw) {
            MessageState& state = states.emplace_back();
            // A pointer into the record, not a copy: the record's messages must stay in place for
            // as long as the states are used.
            state.message = &message;
            // The returned text is the error, empty on success. A message whose events fail is
            // logged and still gets its bubble.
            if (std::string why = AppendEventSet(state.eventSet, message.eventSetRaw); !why.empty())
                eng::log::error("a chat message's events: ", why);
            MakeBubble(partner, state, screen);
        }
        if (screen)
            if (eng::RectTransform* holder = screen->msgContent.get()) {
                // The layout is forced now so that lastY starts at the height of the bubbles
                // already shown. Otherwise measureLater would take the whole history for new
                // growth and scroll by all of it.
                eng::rebuildLayout(holder->object());
                screen->lastY = holder->size().y;
            }
    }
    Refresh();
}

// Clones the bubble for one message and fills it from the record. Each early return leaves
// state.ttMsg null, so whoever uses the bubble has to expect none.
void ModeMurkleTalkTime::MakeBubble(const DataTalkTimeChara& partner, MessageState& state, PrefabTalkTimeChatScreen* screen) {
    const DataTalkTimeMsg& m = *state.message;
    if (m.msg.empty() && m.stampName.empty() && m.photoName.empty()) return;
    // The record marks the heroine's own lines by an empty charaName; this picks the prefab, the
    // name label and the icon.
    const bool fromPartner = !m.charaName.empty();
    const eng::Object* prefab = fromPartner ? otherPrefab.get() : selfPrefab.get();
    eng::RectTransform* holder = screen ? screen->msgContent.get() : nullptr;
    if (!prefab || !holder) return;
    // The read-only view shows the whole history, play only what was read before. An unread
    // message in play therefore gets a finished but inactive bubble.
    const bool atOnce = !isGame || m.readFlag;
    eng::Object* o = prefab->clone(&holder->object());
    auto* bubble = o->getComponent<PrefabTalkTimeMessage>();
    if (!bubble) {
        o->destroy();
        return;
    }
    // A message with readWait 999 gets no read mark even when it is old; the others show it at
    // once if the bubble itself is shown at once.
    setShown(bubble->readed, atOnce && m.readWait != kNoReadMark);
    if (eng::Text* name = bubble->charaName.get()) {
        name->object().setActive(fromPartner);
        name->text = m.charaName;
    }
    // This block and the ones below are only ever switched on here. One the message does not use
    // keeps the state it has in the prefab.
    if (!m.time.empty()) {
        if (eng::Text* t = bubble->time.get()) {
            t->text = m.time;
            t->object().setActive(true);
        }
        setShown(bubble->timeBlock, true);
    }
    setPicture(bubble->icon.get(), LoadImg(fromPartner ? partner.charaIcon : std::string(kHeroineIcon)));
    if (!m.msg.empty()) {
        if (eng::Text* text = bubble->msg.get()) text->text = GameMessageMini::ConvertEscapeCharForTTmsg(m.msg);
        setShown(bubble->msgBlock, true);
    }
    if (!m.stampName.empty()) {
        setPicture(bubble->stamp.get(), LoadImg(m.stampName));
        setShown(bubble->stampBlock, true);
    }
    if (!m.photoName.empty()) {
        if (eng::Button* thumb = bubble->photoThum.get()) {
            // The thumbnail and the large picture are separate images: photoThumName is drawn
            // here, while the tap opens photoName.
            setPicture(thumb->object().getComponent<eng::Image>(), LoadImg(m.photoThumName));
            thumb->onClick.removeAll();
            const eng::Handle<ModeMurkleTalkTime> self(this);
            // Copied into the handler, so the tap does not depend on the message record.
            const std::string photo = m.photoName;
            thumb->onClick.add([self, photo] {
                if (ModeMurkleTalkTime* mode = self.get()) mode->OpenPhoto(photo);
            });
        }
        bubble->photoLargeName = m.photoName;
        setShown(bubble->photoBlock, true);
    }
    // Has to come after the text is written and the blocks are switched on, because both calls
    // read them. Width goes first, since Layout takes its heights from the text as FitWidth left
    // it.
    if (auto* layout = o->getComponent<MurkleTalkTimeBlock>()) {
        layout->FitWidth();
        layout->Layout();
    }
    o->setLocalScale({1, 1, 1});
    // A bubble the flow has still to send waits out of the chat.
    o->setActive(atOnce);
    state.ttMsg = bubble;
}

// Brings the header and the unread total in line with the current step and record. On the photo
// step the header keeps the partner's name.
void ModeMurkleTalkTime::Refresh() {
    eng::Text* header = headerText.get();
    if (header && step == kChat) {
        if (const DataTalkTimeChara* partner = PartnerOf(onWorkingChara.get())) header->text = partner->charaName;
    } else if (header && step == kList && data) {
        header->text = filled(kFriendsHeader, int(data->charaList.size()));
    }
    if (!isGame || !data) return;
    int total = 0;
    for (const DataTalkTimeChara& partner : data->charaList) total += partner.unreadCount;
    // Unread counts of 2, 0 and 3 show as "(5)"; a total of zero clears the text instead of
    // showing "(0)".
    if (eng::Text* count = backBtnUnreadCount.get()) count->text = total > 0 ? filled(kUnreadTotal, total) : std::string();
}

void ModeMurkleTalkTime::OpenCharaChat(PrefabTalkTimeChara* row) {
    // onWorkingChara stays set until the list page is prepared again, so a second tap during the
    // fade cannot open another chat.
    if (!row || onWorkingChara) return;
    if (PrefabTalkTimeChatScreen* screen = row->chatScreen.get())
        if (eng::RectTransform* holder = screen->msgContent.get()) {
            // Offsets the content by its full height, in the direction update() moves it for new
            // bubbles: content 1800 high gets y 1800. A negative size counts as 0.
            const float height = std::max(holder->size().y, 0.0f);
            holder->setAnchoredPosition({holder->anchoredPosition().x, height});
        }
    onWorkingChara = row;
    ChangeStep(kChat);
}

void ModeMurkleTalkTime::BackStep() {
    // Going back is ignored while the current message still has events running. On the list the
    // button has no effect.
    if (actionMsgData && !runningEvents().empty()) return;
    if (step == kPhoto)
        startRoutine(PhotoOut(session()));
    else if (step == kChat)
        ChangeStep(kList);
}

void ModeMurkleTalkTime::ChangeStep(int n) { startRoutine(ChangeStepRoutine(n)); }

// Fades to black, swaps the page while it is covered, then fades in. The list and the chat go this
// way; the photo opens over the chat through PhotoIn, without a fade.
eng::Routine ModeMurkleTalkTime::ChangeStepRoutine(int n) {
    const eng::Handle<GameScreen> overlay = gameScreen;
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        // A screen that is gone counts as not fading, so the waits end instead of hanging.
        return s && s->isBusy();
    };
    if (n <= kChat) {
        if (GameScreen* s = overlay.get()) s->FadeOutCommon(eng::Color::black(), kPageFadeSteps);
        co_await eng::waitWhile(fading);
    }
    // Set before the two calls below, as both branch on it. The old page stays the current step
    // until the screen is dark.
    step = n;
    PreparePage();
    Refresh();
    if (n <= kChat) {
        if (GameScreen* s = overlay.get()) s->FadeInCommon(eng::Color::black(), kPageFadeSteps);
        co_await eng::waitWhile(fading);
    }
}

void ModeMurkleTalkTime::PreparePage() {
    if (step == kChat) {
        const PrefabTalkTimeChara* row = onWorkingChara.get();
        if (PrefabTalkTimeChatScreen* screen = row ? row->chatScreen.get() : nullptr) park(screen->object(), 0);
        // In play a partner with actionFlag set keeps the player in the chat: no back button. The
        // read-only view always offers it.
        setShown(backBtn, !(isGame && row && row->actionFlag));
        setShown(msgBox, true);
        if (eng::Text* input = msgInput.get()) input->text.clear();
        setShown(sendBtn, true);
        setShown(photoScreen, false);
        return;
    }
    if (step != kList) return;
    // Parks all the screens, so it need not know which one was open.
    for (const auto& screen : m_screens)
        if (screen) park(screen->object(), kParkedY);
    setShown(backBtn, false);
    setShown(msgBox, false);
    setShown(sendBtn, false);
    if (eng::Text* input = msgInput.get()) input->text.clear();
    setShown(photoScreen, false);
    // Reopens the guard in OpenCharaChat; without this no further chat could be opened.
    onWorkingChara.reset();
}

void ModeMurkleTalkTime::OpenPhoto(const std::string& photoName) {
    // While a message's events run, a photo opens only if the flow has allowed it through
    // canOpenPhoto.
    if (isEventActioning && !canOpenPhoto) return;
    if (step == kPhoto) return;
    TutorialStep(1);
    if (eng::Image* photo = photoImg.get()) {
        setPicture(photo, LoadImg(photoName));
        photo->object().setLocalPosition({0, 0, 0});
        photo->object().setLocalScale({1, 1, 1});
    }
    startRoutine(PhotoIn(session()));
}

// Shows the photo screen and waits for it to grow to doneScale before the step changes. Without a
// buttonEffect it is there at once; without a screen nothing changes.
eng::Routine ModeMurkleTalkTime::PhotoIn(uint64_t session) {
    eng::Object* screen = photoScreen.get();
    buttonEffect* pop = screen ? screen->getComponent<buttonEffect>() : nullptr;
    if (!screen) co_return;
    screen->setActive(true);
    if (pop) {
        pop->popUp(kPopSpeed);
        // The wait spans frames in which the object may be destroyed, so the test goes through a
        // handle and a copied scale, and ends if the object is gone.
        const eng::Handle<eng::Object> held(screen);
        const float done = pop->doneScale;
        auto growing = [held, done] {
            const eng::Object* s = held.get();
            return s && s->localScale().x < done;
        };
        co_await eng::waitWhile(growing);
    }
    // The session may have ended during the wait; a stale routine must not change the step or the
    // controls.
    if (!IsLive(session)) co_return;
    step = kPhoto;
    // Shown even if the chat had hidden it, because it is the way out of the photo.
    setShown(backBtn, true);
    setShown(msgBox, false);
    setShown(sendBtn, false);
}

// Reverse of PhotoIn. The chat screen was never parked and onWorkingChara is still set, so setting
// the step back is enough and PreparePage is not run.
eng::Routine ModeMurkleTalkTime::PhotoOut(uint64_t session) {
    TutorialStep(5);
    setShown(backBtn, !isEventActioning);
    eng::Object* screen = photoScreen.get();
    buttonEffect* pop = screen ? screen->getComponent<buttonEffect>() : nullptr;
    if (screen && pop) {
        pop->popOff(kPopSpeed);
        const eng::Handle<eng::Object> held(screen);
        const float start = pop->startScale;
        auto shrinking = [held, start] {
            const eng::Object* s = held.get();
            return s && s->localScale().x > start;
        };
        co_await eng::waitWhile(shrinking);
    }
    if (!IsLive(session)) co_return;
    // Hidden only after the shrinking is over, or the animation would not be seen.
    setShown(photoScreen, false);
    step = kChat;
    setShown(msgBox, true);
    setShown(sendBtn, true);
}

void PrefabTalkTimeChara::Init() {
    if (!mode) mode = object().getComponentInParent<ModeMurkleTalkTime>();
}

void PrefabTalkTimeChara::Trigger() {
    if (ModeMurkleTalkTime* m = mode.get()) m->OpenCharaChat(this);
}

// After cloning, these handles are pointed at the copy's own parts. A handle left out would still
// refer to the template's, so a new one needs its line here.
void PrefabTalkTimeChara::remapReferences(const eng::CloneMap& map) {
    map.remap(unreadMark);
    map.remap(unreadCountText);
    map.remap(charaIcon);
    map.remap(charaName);
    map.remap(chatScreen);
    map.remap(mode);
}

void PrefabTalkTimeChatScreen::OnValueChange() { startRoutine(measureLater()); }

// Waits some frames for the layout to settle, then turns a change in content height into a scroll.
// From lastY 1200 to 1320, deltaY is 120 and update() spreads it over kScrollFrames frames.
eng::Routine PrefabTalkTimeChatScreen::measureLater() {
    for (int i = 0; i < kSettleFrames; ++i) co_await eng::endOfFrame();
    eng::RectTransform* holder = msgContent.get();
    if (!holder) co_return;
    const float height = holder->size().y;
    // Scrolling by itself also raises the value change but leaves the height as it was, so it ends
    // here. The same holds for further calls about a growth already handled.
    if (height == lastY || height <= 0) co_return;
    deltaY = height - lastY;
    lastY = height;
    autoScroll = kScrollFrames;
    if (eng::ScrollRect* view = scrollRect.get()) view->stopMovement();
}

// Moves the content by an equal share per frame until the counter is used up, so the speed follows
// the frame rate. The view's own movement is stopped each time so that it does not add to the
// shift.
void PrefabTalkTimeChatScreen::update() {
    if (autoScroll <= 0) return;
    if (eng::ScrollRect* view = scrollRect.get()) view->stopMovement();
    if (eng::RectTransform* holder = msgContent.get()) {
        const eng::Vec2 p = holder->anchoredPosition();
        holder->setAnchoredPosition({p.x, p.y + deltaY / float(kScrollFrames)});
    }
    --autoScroll;
}

void PrefabTalkTimeChatScreen::remapReferences(const eng::CloneMap& map) {
    map.remap(msgContent);
    map.remap(scrollRect);
    map.remap(mode);
}

void PrefabTalkTimeMessage::CreateMsg(const DataTalkTimeChara&, const DataTalkTimeMsg&) {}

void PrefabTalkTimeMessage::remapReferences(const eng::CloneMap& map) {
    map.remap(charaName);
    map.remap(icon);
    map.remap(msg);
    map.remap(time);
    map.remap(readed);
    map.remap(stamp);
    map.remap(photoThum);
    for (auto* h : {&msgBlock, &stampBlock, &photoBlock, &timeBlock}) map.remap(*h);
}

// Passes heights outward: text to box to block, then from the reference block to the time label,
// and from there to the whole bubble. Each size is read after it was set, so the order matters.
void MurkleTalkTimeBlock::Layout() {
    eng::RectTransform* text = textRect.get();
    eng::RectTransform* box = msgboxRect.get();
    eng::RectTransform* block = msgBlockRect.get();
    if (text && box) box->setSize({box->size().x, text->size().y + kTextMargin});
    if (box && block) block->setSize({block->size().x, box->size().y});
    // The time label lines up with the block that is showing: a sticker first, then a photo, else
    // the text block.
    eng::RectTransform* reference = block;
    if (eng::RectTransform* s = stampRect.get(); s && s->object().activeSelf())
        reference = s;
    else if (eng::RectTransform* p = photoRect.get(); p && p->object().activeSelf())
        reference = p;
    eng::RectTransform* t = timeRect.get();
    if (t && reference) {
        t->setSize({t->size().x, reference->size().y});
        const eng::Vec3 own = t->object().localPosition();
        t->object().setLocalPosition({reference->object().localPosition().x, own.y, 0});
    }
    // The bubble's height comes from the time label's rect, even if no time is written; without
    // that rect it keeps its size.
    if (eng::RectTransform* self = selfRect.get(); self && t) self->setSize({self->size().x, t->size().y + kBubbleMargin});
}

void MurkleTalkTimeBlock::FitWidth() {
    eng::RectTransform* text = textRect.get();
    eng::RectTransform* box = msgboxRect.get();
    eng::RectTransform* block = msgBlockRect.get();
    const eng::Text* written = text ? text->object().getComponent<eng::Text>() : nullptr;
    if (text && box && block && written) {
        // Taken before anything is resized, so the box keeps its padding around the narrower text.
        const float margin = box->size().x - text->size().x;
        // The present width is the upper limit, so text is narrowed and never widened; it must be
        // at least kTextMargin for the clamp to be valid. Text 300 in a box of 340 with a
        // preferred width of 198 becomes 200 in 240; a preferred width of 500 stays at 300.
        const float width = std::clamp(written->preferredWidth() + 2, kTextMargin, text->size().x);
        text->setSize({width, text->size().y});
        box->setSize({width + margin, box->size().y});
        block->setSize({width + margin, block->size().y});
    }
    eng::RectTransform* reference = block;
    if (eng::RectTransform* s = stampRect.get(); s && s->object().activeSelf())
        reference = s;
    else if (eng::RectTransform* p = photoRect.get(); p && p->object().activeSelf())
        reference = p;
    if (eng::RectTransform* t = timeRect.get(); t && reference) t->setSize({reference->size().x, t->size().y});
}

void MurkleTalkTimeBlock::remapReferences(const eng::CloneMap& map) {
    for (auto* h : {&selfRect, &msgBlockRect, &msgboxRect, &textRect, &timeRect, &stampRect, &photoRect}) map.remap(*h);
    map.remap(charaName);
    map.remap(readedObj);
}
