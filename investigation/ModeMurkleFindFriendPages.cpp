// The timeline's pages: the home feed, a character's timeline, a post, the
// profile, the friend list and the photo screen, and the back stack.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "investigation/ModeMurkleFindFriend.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "shell/buttonEffect.h"
#include "shell/templates/TemplateParts.h"

namespace {

// Switches between the timeline's pages, which share one set of post rows shown or hidden per
// page. Most page routines follow one pattern: Cover fades to black and turns input off, Push
// saves the page being left, the content is swapped, a few frames pass, the list is placed,
// Uncover fades in and input returns. The photo screen instead pops up over the current page. Back
// closes a photo or profile directly and otherwise pops lastPageStates, handing the saved state to
// the same open methods used for going forward.
void setShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* object = o.get()) object->setActive(shown);
}

std::string markup(const std::string& text) { return GameMessageMini::ConvertEscapeCharForTTmsg(text); }

}  // namespace

eng::Routine ModeMurkleFindFriend::Frames(int endsOfFrame) {
    for (int i = 0; i < endsOfFrame; ++i) co_await eng::endOfFrame();
}

// Leaves input off when it returns; the calling routine must set canControl once its page is
// uncovered.
eng::Routine ModeMurkleFindFriend::Cover() {
    canControl = false;
    const eng::Handle<GameScreen> overlay = gameScreen;
    if (GameScreen* s = overlay.get()) s->FadeOutCommon(eng::Color::black(), kFadeSteps);
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    co_await eng::waitWhile(fading);
}

// Does not touch canControl, so callers can still do something between the fade's end and the
// return of input.
eng::Routine ModeMurkleFindFriend::Uncover() {
    const eng::Handle<GameScreen> overlay = gameScreen;
    if (GameScreen* s = overlay.get()) s->FadeInCommon(eng::Color::black(), kFadeSteps);
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    co_await eng::waitWhile(fading);
}

void ModeMurkleFindFriend::Header(const std::string& text) {
    if (eng::Text* header = headerText.get()) header->text = text;
}

// A given lastState means the player is going back, and then nothing is saved; otherwise two pages
// would send the player back and forth forever. From home to a character and on to a post, the
// stack holds home and the timeline; one back leaves just home. Call it before nowChara, nowPost,
// the flags or the scroll position change, as it records the page still open.
void ModeMurkleFindFriend::Push(std::optional<PageState>& lastState) {
    if (lastState) return;
    PageState state;
    state.charaID = nowChara ? nowChara->charaID : 0;
    if (eng::Object* content = contentPostList.get())
        if (auto* rt = content->getComponent<eng::RectTransform>()) state.pos = rt->anchoredPosition();
    state.nowPost = nowPost;
    state.baseFlag = baseFlag;
    state.friendListFlag = friendListFlag;
    lastPageStates.push_back(state);
}

void ModeMurkleFindFriend::PlacePostList(const std::optional<PageState>& lastState) {
    // Going back restores the saved scroll position; a page opened anew starts at kFreshPosition.
    if (eng::Object* content = contentPostList.get())
        if (auto* rt = content->getComponent<eng::RectTransform>()) rt->setAnchoredPosition(lastState ? lastState->pos : kFreshPosition);
}

// Rows keep the order of the record's post list; pagePostsID only decides which are shown. A null
// character hides the rows. Open comments are closed as well, so a post seen on its own returns to
// its short form.
void ModeMurkleFindFriend::FilterPosts(const DataFindFriendChara* chara) {
    for (auto& handle : allposts) {
        PrefabFFPost* post = handle.get();
        if (!post || !post->data) continue;
        post->CloseComment();
        const bool listed = chara && std::find(chara->pagePostsID.begin(), chara->pagePostsID.end(), post->data->postID) !=
                                         chara->pagePostsID.end();
        post->object().setActive(listed);
    }
}

// Works on nowChara's rows, so it must run before nowChara is changed.
void ModeMurkleFindFriend::HideProfile() {
    setShown(objProfileList, false);
    if (!nowChara) return;
    for (auto& builder : allcharas)
        if (builder->data == nowChara)
            for (auto& row : builder->allprofiles)
                if (PrefabFFProfile* p = row.get()) p->Hide();
}

void ModeMurkleFindFriend::OpenBase(std::optional<PageState> lastState) { startRoutine(OpenBaseRoutine(std::move(lastState))); }

eng::Routine ModeMurkleFindFriend::OpenBaseRoutine(std::optional<PageState> lastState) {
    canControl = false;
    GameScreen* screen = gameScreen.get();
    const auto* picture = screen ? screen->screenImage.get() : nullptr;
    // A see-through overlay means another page is visible and has to be faded out. On the first
    // opening Setup has already made the overlay black, so a few frames of waiting take the fade's
    // place.
    if (picture && picture->color.a < 1) {
        screen->SetColor(eng::Color::clear());
        co_await Cover();
    } else {
        co_await Frames(3);
    }
    // Home is the root of the back stack. When reached by going back, its scroll position is still
    // at hand in lastState, which is a copy.
    lastPageStates.clear();
    if (WindowFFTimelineTop* top = timelineTop.get()) top->object().setActive(false);
    // The home feed is the post list of the character with ID 1, looked up regardless of mobflag.
    DataFindFriendChara* home = CharaOf(1, false);
    FilterPosts(home);
    // The shown rows have just changed; the frames give the content time to take its new size
    // before the scroll position is set.
    co_await Frames(2);
    PlacePostList(lastState);
    // Both clean-ups read step, friendListFlag and nowChara as the old page left them, so they
    // come before the new values.
    if (step == StepName::profile) HideProfile();
    if (friendListFlag) CloseFriendList();
    step = StepName::timeline;
    baseFlag = true;
    friendListFlag = false;
    nowChara = home;
    nowPost.reset();
    setShown(backBtn, false);
    setShown(homeBtn, false);
    setShown(friendBtn, true);
    Header(kHomeHeader);
    co_await Uncover();
    Tutorial(1);
    canControl = true;
}

// A link to an unknown character, or to one whose mobflag is not 0, leaves the current page as it
// is. For ID 12 the log line names 12 in place of the marker.
void ModeMurkleFindFriend::OpenTimeline(int linkID, std::optional<PageState> lastState) {
    DataFindFriendChara* chara = CharaOf(linkID, true);
    if (!chara) {
        std::string line = kNoCharacter;
        line.replace(line.find("{0}"), 3, std::to_string(linkID));
        eng::log::info(line);
        return;
    }
    startRoutine(OpenTimelineRoutine(chara, std::move(lastState)));
}

eng::Routine ModeMurkleFindFriend::OpenTimelineRoutine(DataFindFriendChara* chara, std::optional<PageState> lastState) {
    co_await Cover();
    setShown(friendBtn, false);
    setShown(homeBtn, true);
    // Has to precede CloseFriendList, which clears friendListFlag; in the other order, back would
    // not know that the player came from the friend list.
    Push(lastState);
    if (friendListFlag) CloseFriendList();
    SetupTimelineTop(chara);
    FilterPosts(chara);
    co_await Frames(3);
    // Leftover scrolling momentum would otherwise carry the list away from the position set next.
    if (eng::ScrollRect* view = scollPostList.get()) view->stopMovement();
    PlacePostList(lastState);
    nowChara = chara;
    setShown(backBtn, true);
    baseFlag = false;
    friendListFlag = false;
    nowPost.reset();
    step = StepName::timeline;
    Header(kTimelineHeader);
    co_await Uncover();
    canControl = true;
}

void ModeMurkleFindFriend::SetupTimelineTop(DataFindFriendChara* chara) {
    WindowFFTimelineTop* top = timelineTop.get();
    if (!top) return;
    top->object().setActive(true);
    // The card shares its parent with the post rows, so it is moved to the front to stand above
    // them.
    top->object().setAsFirstSibling();
    top->Init(this, chara);
}

// Unlike a timeline, a post opens even if its poster is not found; the header is then empty.
void ModeMurkleFindFriend::OpenPost(int linkID, PrefabFFPost* currentPost, std::optional<PageState> lastState) {
    startRoutine(OpenPostRoutine(CharaOf(linkID, false), eng::Handle<PrefabFFPost>(currentPost), std::move(lastState)));
}

eng::Routine ModeMurkleFindFriend::OpenPostRoutine(DataFindFriendChara* poster, eng::Handle<PrefabFFPost> post,
                                                   std::optional<PageState> lastState) {
    co_await Cover();
    setShown(friendBtn, false);
    setShown(homeBtn, true);
    Push(lastState);
    if (WindowFFTimelineTop* top = timelineTop.get()) top->object().setActive(false);
    for (auto& handle : allposts)
        if (PrefabFFPost* p = handle.get()) {
            // Comments are closed on each row first, the wanted one included, and opened again on
            // that one alone below.
            p->CloseComment();
            p->object().setActive(handle.sameTarget(post));
        }
    if (PrefabFFPost* p = post.get()) p->OpenComment();
    co_await Frames(3);
    if (eng::ScrollRect* view = scollPostList.get()) view->stopMovement();
    PlacePostList(lastState);
    nowChara = poster;
    setShown(backBtn, true);
    baseFlag = false;
    friendListFlag = false;
    // Tells Push that this page is a single post, and lets PhotoOut restore the post's header.
    nowPost = post;
    step = StepName::timeline;
    Header(poster ? markup(poster->charaName) : std::string());
    co_await Uncover();
    canControl = true;
}

void ModeMurkleFindFriend::OpenProfile() { startRoutine(OpenProfileRoutine()); }

// Nothing is pushed: the profile lies over the current page, and step alone tells BackBtn to close
// it. nowChara selects the entries and stays unchanged.
eng::Routine ModeMurkleFindFriend::OpenProfileRoutine() {
    co_await Cover();
    setShown(friendBtn, false);
    setShown(homeBtn, true);
    setShown(objProfileList, true);
    Header(nowChara ? markup(nowChara->charaName) : std::string());
    // The notice is made on first use and kept, so later openings only switch it on or off.
    if (!textProfileNoData)
        if (eng::Object* page = objProfileList.get()) {
            eng::Object* o = template_parts::element(*page, "textProfileNoData", {eng::kReferenceWidth, eng::kReferenceHeight});
            textProfileNoData = template_parts::text(*o, kNoProfile, 66, eng::Alignment::MiddleCenter, eng::Color::black());
            o->setActive(false);
        }
    bool any = false;
    for (auto& builder : allcharas)
        if (builder->data == nowChara)
            for (auto& row : builder->allprofiles)
                if (PrefabFFProfile* p = row.get()) {
                    p->Appear();
                    any = true;
                }
    // Shown only when the character has no profile row.
    if (eng::Text* none = textProfileNoData.get()) none->object().setActive(!any);
    step = StepName::profile;
    co_await Uncover();
    canControl = true;
}

void ModeMurkleFindFriend::CloseProfile() { startRoutine(CloseProfileRoutine()); }

eng::Routine ModeMurkleFindFriend::CloseProfileRoutine() {
    co_await Cover();
    HideProfile();
    step = StepName::timeline;
    Header(kTimelineHeader);
    co_await Uncover();
    canControl = true;
}

void ModeMurkleFindFriend::OpenFriendList(std::optional<PageState> lastState) {
    startRoutine(OpenFriendListRoutine(std::move(lastState)));
}

eng::Routine ModeMurkleFindFriend::OpenFriendListRoutine(std::optional<PageState> lastState) {
    co_await Cover();
    setShown(friendBtn, false);
    setShown(homeBtn, true);
    Push(lastState);
    if (lastState)
        if (DataFindFriendChara* c = CharaOf(lastState->charaID, false)) nowChara = c;
    setShown(objFriendList, true);
    for (auto& builder : allcharas)
        if (builder->data == nowChara)
            for (auto& row : builder->allfriends)
                if (PrefabFFCharaLink* f = row.get()) f->object().setActive(true);
    if (eng::Object* content = contentFriendList.get())
        if (auto* rt = content->getComponent<eng::RectTransform>()) rt->setAnchoredPosition(kFreshPosition);
    if (eng::ScrollRect* view = scollFriendList.get()) view->stopMovement();
    Header(kFriendsHeader);
    // The two flags exclude each other, which ToLastPage relies on to tell the pages apart.
    baseFlag = false;
    friendListFlag = true;
    co_await Uncover();
    canControl = true;
}

// Hides the rows of each character, not just nowChara's, because nowChara may no longer be the one
// the list was opened for.
void ModeMurkleFindFriend::CloseFriendList() {
    for (auto& builder : allcharas)
        for (auto& row : builder->allfriends)
            if (PrefabFFCharaLink* f = row.get()) f->object().setActive(false);
    setShown(objFriendList, false);
    friendListFlag = false;
}

void ModeMurkleFindFriend::BtnOpenFriendList() {
    // The friend button shows the list of the record's first character. This is set before the
    // page is pushed, but back from here still reaches home, since the saved baseFlag decides.
    nowChara = data && !data->charaList.empty() ? &data->charaList.front() : nullptr;
    OpenFriendList();
}

void ModeMurkleFindFriend::BtnOpenBase() { OpenBase(); }

void ModeMurkleFindFriend::OpenPhotoScreen(const std::string& charaName, const std::string& photoName,
                                           PrefabFFPost* currentPost, MurkleEventSet* eventSet) {
    startRoutine(PhotoIn(charaName, photoName, eng::Handle<PrefabFFPost>(currentPost), eventSet));
}

eng::Routine ModeMurkleFindFriend::PhotoIn(std::string charaName, std::string photoName, eng::Handle<PrefabFFPost> post,
                                           MurkleEventSet* eventSet) {
    Tutorial(2);
    canControl = false;
    if (eng::Image* photo = photoImg.get()) {
        photo->sprite = LoadImg(photoName);
        // An image without a sprite would be drawn as a plain white area, so it is made
        // transparent.
        photo->color = photo->sprite ? eng::Color::white() : eng::Color::clear();
        photo->object().setLocalPosition({0, 0, 0});
        photo->object().setLocalScale({1, 1, 1});
    }
    eng::Object* screen = photoScreen.get();
    if (!screen) co_return;
    screen->setActive(true);
    if (auto* pop = screen->getComponent<buttonEffect>()) {
        pop->popUp(kPopSpeed);
        const eng::Handle<eng::Object> held(screen);
        const float done = pop->doneScale;
        // Waits until the horizontal scale reaches doneScale, or until the screen object is gone.
        auto growing = [held, done] {
            const eng::Object* s = held.get();
            return s && s->localScale().x < done;
        };
        co_await eng::waitWhile(growing);
    }
    step = StepName::photo;
    setShown(friendBtn, false);
    setShown(homeBtn, false);
    setShown(backBtn, true);
    Header(charaName);
    canControl = true;
    // Input must be on before this point, because the mode's StartEvent refuses a list while
    // canControl is false. The list pointer serves only as a yes or no; the post starts its own.
    if (eventSet)
        if (PrefabFFPost* p = post.get()) p->StartEvent();
}

void ModeMurkleFindFriend::ClosePhotoScreen() { startRoutine(PhotoOut()); }

eng::Routine ModeMurkleFindFriend::PhotoOut() {
    canControl = false;
    eng::Object* screen = photoScreen.get();
    if (auto* pop = screen ? screen->getComponent<buttonEffect>() : nullptr) {
        pop->popOff(kPopSpeed);
        const eng::Handle<eng::Object> held(screen);
        const float start = pop->startScale;
        auto shrinking = [held, start] {
            const eng::Object* s = held.get();
            return s && s->localScale().x > start;
        };
        co_await eng::waitWhile(shrinking);
    }
    setShown(photoScreen, false);
    step = StepName::timeline;
    // The page below was never closed, so baseFlag and nowPost still describe it: home gets its
    // friend button back and loses the back button, a post gets its character's name, and a
    // timeline its general header.
    if (baseFlag) {
        setShown(friendBtn, true);
        setShown(backBtn, false);
        Header(kHomeHeader);
    } else {
        const PrefabFFPost* open = nowPost.get();
        Header(open ? open->charaName : std::string(kTimelineHeader));
        setShown(homeBtn, true);
    }
    canControl = true;
}

void ModeMurkleFindFriend::BackBtn() {
    // Ignores taps during fades and running event lists, so a page change cannot begin inside
    // another.
    if (!canControl) return;
    Tutorial(6);
    canControl = false;
    switch (step) {
        case StepName::profile: CloseProfile(); break;
        case StepName::photo: ClosePhotoScreen(); break;
        default:
            // On home there is nowhere to go, so the input switched off above is given back.
            if (lastPageStates.empty())
                canControl = true;
            else
                ToLastPage();
            break;
    }
}

// Expects a saved page; with an empty stack it returns with input off, which is why BackBtn tests
// for that first.
void ModeMurkleFindFriend::ToLastPage() {
    canControl = false;
    if (lastPageStates.empty()) return;
    // Copied out, because pop_back destroys the stored entry.
    PageState state = lastPageStates.back();
    lastPageStates.pop_back();
    // The friend list is tested before nowPost, since opening the list does not reset nowPost and
    // a saved list page may still carry one. A state with neither flag nor a living post is a
    // character's timeline.
    if (state.friendListFlag) {
        OpenFriendList(state);
        eng::log::info("return friendlist");
    } else if (state.baseFlag) {
        OpenBase(state);
        eng::log::info("return base");
    } else if (PrefabFFPost* post = state.nowPost.get()) {
        OpenPost(state.charaID, post, state);
        eng::log::info("return post");
    } else {
        OpenTimeline(state.charaID, state);
        eng::log::info("return timeline");
    }
}
