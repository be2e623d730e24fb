// The timeline's rows: posts with their comments, profile entries, friend
// entries, the header card, and the triggers that start their lists.

#include "investigation/PrefabFF.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxTrigger2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleFindFriend.h"
#include "scenario/GameMessageMini.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "shell/widgets/CustomSizeFilter.h"

namespace {

std::string markup(const std::string& text) { return GameMessageMini::ConvertEscapeCharForTTmsg(text); }

// Without a sprite the image turns clear, so no plain rectangle is drawn. The colour has to be
// chosen before the sprite is moved out, because the moved-from pointer could no longer tell
// whether there was a picture.
void setPicture(eng::Image* image, eng::SpritePtr sprite) {
    if (!image) return;
    image->color = sprite ? eng::Color::white() : eng::Color::clear();
    image->sprite = std::move(sprite);
}

// Replaces the first "{0}" only: kCommentCount with 3 gives "3 則回應". A format without the mark
// comes back unchanged.
std::string filled(std::string format, int value) {
    const size_t at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, std::to_string(value));
    return format;
}

// A copied button still calls for the template's row: each row binds its own.
template <class Row>
void bind(const eng::Handle<eng::Button>& button, Row* row, void (Row::*op)()) {
    eng::Button* b = button.get();
    if (!b) return;
    // Clearing first also keeps a repeated Init from stacking a second call on the same click. The
    // new handler holds a handle, so a click after the row has gone does nothing.
    b->onClick.removeAll();
    const eng::Handle<Row> target(row);
    b->onClick.add([target, op] {
        if (Row* r = target.get()) (r->*op)();
    });
}

// True only when the mode still exists, so callers may use the mode's handle without a null check
// once this has passed.
bool inputOn(const eng::Handle<ModeMurkleFindFriend>& mode) {
    const ModeMurkleFindFriend* m = mode.get();
    return m && m->canControl;
}

void refresh(const eng::Handle<CustomSizeFilter>& filter) {
    if (CustomSizeFilter* f = filter.get()) f->RefreshSize();
}

// Gives texts and pictures set in this frame two frame ends to be laid out before the rows refresh
// their sizes. The row may go during the wait, so each caller looks itself up again through a
// handle afterwards.
eng::Routine twoFrameEnds() {
    co_await eng::endOfFrame();
    co_await eng::endOfFrame();
}

}  // namespace

void AlignBoxToRect(eng::BoxTrigger2D& box) {
    const auto* rt = box.object().getComponent<eng::RectTransform>();
    if (!rt) return;
    // The old offset has to go first: this runs again and again, and measuring a box that is
    // already shifted would make the next correction wrong.
    box.setOffset({0, 0});
    const eng::Rect naive = box.worldBox();
    const eng::Rect shown = rt->worldBounds();
    // World units per local unit, needed because the offset is set in the box's own units. A box
    // 100 wide that measures 50 in the world gives 0.5, so a centre lying 20 world units off needs
    // an offset of 40. A box of no size counts as scale 1, and a scale of 0 gives offset 0 instead
    // of a division by zero.
    const float sx = box.size().x != 0 ? naive.w / std::abs(box.size().x) : 1;
    const float sy = box.size().y != 0 ? naive.h / std::abs(box.size().y) : 1;
    const float dx = (shown.x + shown.w / 2) - (naive.x + naive.w / 2);
    const float dy = (shown.y + shown.h / 2) - (naive.y + naive.h / 2);
    box.setOffset({sx != 0 ? dx / sx : 0, sy != 0 ? dy / sy : 0});
}

// Repeated every frame, since the row's rectangle can move or change size after the box was last
// placed.
void FFevTrigger::lateUpdate() {
    if (eng::BoxTrigger2D* box = boxcol.get()) AlignBoxToRect(*box);
}

// Takes the box on its own object if none was assigned, and leaves it switched off. The row arms
// it later through SetCanEventFlag, once its size has been refreshed.
void FFevTrigger::Setup(ModeMurkleFindFriend* owner) {
    mode = owner;
    if (!boxcol) boxcol = object().getComponent<eng::BoxTrigger2D>();
    SwitchTrigger(false);
}

void FFevTrigger::SwitchTrigger(bool on) {
    if (eng::BoxTrigger2D* box = boxcol.get()) box->setEnabled(on);
}

bool FFevTrigger::armed() const {
    // A box takes part in the physics steps only while its row is shown too.
    const eng::BoxTrigger2D* box = boxcol.get();
    return box && box->enabled() && box->object().activeInHierarchy();
}

// Entering and staying both end here, so a row that already lies in the zone when input comes back
// still offers its list on a later step. A row whose list is accepted switches the box off, which
// ends the repeats.
void FFevTrigger::touched(eng::BoxTrigger2D& other) {
    if (!armed() || other.object().name() != kZoneName || !inputOn(mode)) return;
    if (PrefabFFBase* row = ffBase.get()) row->StartEvent();
}

void FFevTrigger::remapReferences(const eng::CloneMap& map) {
    map.remap(ffBase);
    map.remap(mode);
    map.remap(boxcol);
}

// Posts.

void PrefabFFPost::Init(ModeMurkleFindFriend* owner, DataFindFriendPost* post) {
    mode = owner;
    data = post;
    const DataFindFriendChara* poster = owner->CharaOf(post->linkID, false);
    // Kept for OpenPhoto, which passes it to the photo screen. An unknown poster gives an empty
    // name.
    charaName = poster ? markup(poster->charaName) : std::string();
    setPicture(icon.get(), owner->LoadImg(post->iconName));
    if (eng::Text* t = title.get()) t->text = markup(post->title);
    if (eng::Text* t = date.get()) t->text = post->date;
    if (eng::Text* t = msgBox.get()) t->text = markup(post->content);
    // The photo object is only ever switched on here; a post without a thumbnail leaves it in the
    // template's state.
    if (!post->thumPhoto.empty()) {
        setPicture(photoImg.get(), owner->LoadImg(post->thumPhoto));
        if (eng::Object* photo = photoObj.get()) photo->setActive(true);
    }
    if (post->commentCount > 0) {
        if (eng::Object* count = commentCountObj.get()) count->setActive(true);
        if (eng::Text* t = commentCount.get()) {
            t->text = filled(kCommentCount, post->commentCount);
            if (auto* rt = t->object().getComponent<eng::RectTransform>()) rt->setSize({rt->size().x, 22});
        }
    }
    // Comments become siblings of the post, not children, so they are rows of the same list. The
    // post must already sit under its holder when Init runs, or no comments are made.
    eng::Object* holder = object().parent();
    const eng::Object* prefab = owner->prefabComment.get();
    for (DataFindFriendComment& c : post->comments) {
        if (!prefab || !holder) break;
        eng::Object* row = prefab->clone(holder);
        row->setLocalScale({1, 1, 1});
        row->setActive(true);
        if (auto* comment = row->getComponent<PrefabFFComment>()) {
            // The row keeps this address, so the post's comments must stay where they are in
            // memory for as long as the rows live.
            comment->Init(owner, &c);
            allComments.emplace_back(comment);
        }
    }
    // Setup leaves the trigger off; the sizing routine started by SizeFix at the end of Init arms
    // it.
    if (FFevTrigger* t = evTrigger.get()) {
        t->ffBase = this;
        t->Setup(owner);
    }
    if (auto* b = object().getComponent<eng::Button>()) {
        b->onClick.removeAll();
        const eng::Handle<PrefabFFPost> self(this);
        b->onClick.add([self] {
            if (PrefabFFPost* p = self.get()) p->OpenPost();
        });
    }
    if (eng::Image* i = icon.get()) bind(eng::Handle<eng::Button>(i->object().getComponent<eng::Button>()), this, &PrefabFFPost::OpenTimeline);
    if (eng::Image* i = photoImg.get()) bind(eng::Handle<eng::Button>(i->object().getComponent<eng::Button>()), this, &PrefabFFPost::OpenPhoto);
    SizeFix();
}

void PrefabFFPost::onEnable() {
    // Enabling can come before Init, while there is no mode yet, and is then ignored. Later,
    // showing the row again refits it and checks anew whether its trigger may be armed.
    if (mode) SizeFix();
}

void PrefabFFPost::SizeFix() {
    // Started on the mode, so hiding this row does not cut the wait short. While the mode itself
    // is hidden nothing is started, and the row gets its next fit from a later SizeFix.
    if (ModeMurkleFindFriend* m = mode.get(); m && m->object().activeInHierarchy()) m->startRoutine(sizing());
}

eng::Routine PrefabFFPost::sizing() {
    // The routine runs on the mode; this row may have gone by the time it goes on.
    const eng::Handle<PrefabFFPost> self(this);
    co_await twoFrameEnds();
    PrefabFFPost* p = self.get();
    if (!p) co_return;
    refresh(p->sizeFilter);
    // Arming comes after the refresh, so the trigger does not go live over a row that still has
    // its old size.
    p->SetCanEventFlag(true);
}

// Unfolded comments take the place of the count label, and each one arms its own trigger as it
// appears. The post is then fitted again, because losing the label changes its height.
void PrefabFFPost::OpenComment() {
    for (auto& c : allComments)
        if (PrefabFFComment* comment = c.get()) comment->Appear();
    if (eng::Object* count = commentCountObj.get()) count->setActive(false);
    SizeFix();
}

void PrefabFFPost::CloseComment() {
    for (auto& c : allComments)
        if (PrefabFFComment* comment = c.get()) comment->Hide();
    // A post without comments never showed the count label, so there is nothing to bring back or
    // refit.
    if (!data || data->commentCount <= 0) return;
    if (eng::Object* count = commentCountObj.get()) count->setActive(true);
    // A hidden post can skip this: onEnable fits it when it is shown again.
    if (object().activeInHierarchy()) SizeFix();
}

void PrefabFFPost::SetCanEventFlag(bool flag) {
    FFevTrigger* t = evTrigger.get();
    ModeMurkleFindFriend* m = mode.get();
    if (!t) return;
    // Disarming needs neither mode nor data, so this path also serves a row that was not fully set
    // up.
    if (!flag || !m || !data) {
        t->SwitchTrigger(false);
        return;
    }
    const MurkleEventSet* set = m->EventSetOf(data);
    // A list with trigger type 1 is started from the photo in OpenPhoto, so scrolling over the
    // post must not start it as well. Outside the game part no list is armed.
    t->SwitchTrigger(set && !set->empty() && data->triggerType != 1 && m->isGame);
}

void PrefabFFPost::StartEvent() {
    ModeMurkleFindFriend* m = mode.get();
    // Disarms only if the mode took the list. After a refusal the box stays on, and the next step
    // in the zone offers the list again.
    if (m && data && m->StartEvent(m->EventSetOf(data))) SetCanEventFlag(false);
}

void PrefabFFPost::OpenTimeline() {
    if (inputOn(mode) && data) mode->OpenTimeline(data->linkID);
}

void PrefabFFPost::OpenPost() {
    if (inputOn(mode) && data) mode->OpenPost(data->linkID, this);
}

void PrefabFFPost::OpenPhoto() {
    ModeMurkleFindFriend* m = mode.get();
    if (!inputOn(mode) || !data) return;
    MurkleEventSet* set = m->EventSetOf(data);
    // The counterpart of the test in SetCanEventFlag: type 1 hands its list to the photo screen,
    // every other type passes null here and starts from the zone. A post's list therefore has one
    // way to start, not two.
    const bool starts = m->isGame && set && !set->empty() && data->triggerType == 1;
    m->OpenPhotoScreen(charaName, data->zoomPhoto, this, starts ? set : nullptr);
}

void PrefabFFPost::remapReferences(const eng::CloneMap& map) {
    map.remap(icon);
    map.remap(title);
    map.remap(date);
    map.remap(msgBox);
    map.remap(photoObj);
    map.remap(photoImg);
    map.remap(commentCountObj);
    map.remap(commentCount);
    map.remap(sizeFilter);
    map.remap(evTrigger);
    map.remap(mode);
}

// Comments.

void PrefabFFComment::Init(ModeMurkleFindFriend* owner, DataFindFriendComment* comment) {
    mode = owner;
    data = comment;
    setPicture(icon.get(), owner->LoadImg(comment->iconName));
    if (eng::Text* t = charaName.get()) t->text = markup(comment->charaName);
    if (eng::Text* t = msgbox.get()) t->text = markup(comment->content);
    bind(iconBtn, this, &PrefabFFComment::OpenTimeline);
    bind(nameBtn, this, &PrefabFFComment::OpenTimeline);
    // A link of 0 means there is no timeline to open. The buttons are made inactive, and
    // OpenTimeline tests the link again for calls that do not come through them.
    if (comment->linkID == 0) {
        if (eng::Button* b = iconBtn.get()) b->interactable = false;
        if (eng::Button* b = nameBtn.get()) b->interactable = false;
    }
    if (FFevTrigger* t = evTrigger.get()) {
        t->ffBase = this;
        t->Setup(owner);
    }
    // The routine runs on the mode because the row hides itself at the end of it.
    owner->startRoutine(sizing());
}

eng::Routine PrefabFFComment::sizing() {
    const eng::Handle<PrefabFFComment> self(this);
    co_await twoFrameEnds();
    PrefabFFComment* c = self.get();
    if (!c) co_return;
    refresh(c->sizeFilter);
    // Comments begin folded, but only after the refresh: the row stays active for two frame ends
    // so that its size can be worked out first.
    c->Hide();
}

void PrefabFFComment::Appear() {
    object().setActive(true);
    SetCanEventFlag(true);
}

// Disarms before hiding, so showing the object by other means does not bring back a live trigger.
void PrefabFFComment::Hide() {
    SetCanEventFlag(false);
    object().setActive(false);
}

void PrefabFFComment::SetCanEventFlag(bool flag) {
    FFevTrigger* t = evTrigger.get();
    ModeMurkleFindFriend* m = mode.get();
    if (!t) return;
    // The set is null whenever the mode or the data is missing, so the test below reaches
    // m->isGame only with a mode at hand.
    const MurkleEventSet* set = m && data ? m->EventSetOf(data) : nullptr;
    t->SwitchTrigger(flag && set && !set->empty() && m->isGame);
}

void PrefabFFComment::StartEvent() {
    ModeMurkleFindFriend* m = mode.get();
    // As with posts, a refused list leaves the trigger armed for another try.
    if (m && data && m->StartEvent(m->EventSetOf(data))) SetCanEventFlag(false);
}

void PrefabFFComment::OpenTimeline() {
    if (inputOn(mode) && data && data->linkID != 0) mode->OpenTimeline(data->linkID);
}

void PrefabFFComment::remapReferences(const eng::CloneMap& map) {
    map.remap(icon);
    map.remap(charaName);
    map.remap(msgbox);
    map.remap(iconBtn);
    map.remap(nameBtn);
    map.remap(sizeFilter);
    map.remap(evTrigger);
    map.remap(mode);
}

// Profile entries.

void PrefabFFProfile::Init(ModeMurkleFindFriend* owner, DataFindFriendProfile* entry) {
    mode = owner;
    data = entry;
    // The file check makes every entry hold its three texts.
    const auto at = [entry](size_t i) { return i < entry->category.size() ? entry->category[i] : std::string(); };
    // The entry's texts are read by place: 0 is the label, 1 the picture's name and 2 the content.
    // {"A", "b", "C"} shows A and C beside picture b. A place beyond the end reads as an empty
    // string.
    setPicture(icon.get(), owner->LoadImg(at(1)));
    if (eng::Text* t = itemName.get()) t->text = at(0);
    if (eng::Text* t = itemContent.get()) t->text = at(2);
    if (FFevTrigger* t = evTrigger.get()) {
        t->ffBase = this;
        t->Setup(owner);
    }
    owner->startRoutine(sizing());
}

eng::Routine PrefabFFProfile::sizing() {
    const eng::Handle<PrefabFFProfile> self(this);
    co_await twoFrameEnds();
    PrefabFFProfile* p = self.get();
    if (!p) co_return;
    refresh(p->sizeFilter);
    if (ModeMurkleFindFriend* m = p->mode.get())
        if (eng::Object* profile = m->contentProfile.get()) {
            // The row was built in the post list, where it could be laid out while active, and
            // moves to the profile holder only after its size is refreshed. The scale is set again
            // because the new parent may change it.
            p->object().setParent(profile);
            p->object().setLocalScale({1, 1, 1});
        }
    // Entries wait hidden and disarmed until Appear is called.
    p->Hide();
}

void PrefabFFProfile::Appear() {
    object().setActive(true);
    SetCanEventFlag(true);
}

void PrefabFFProfile::Hide() {
    SetCanEventFlag(false);
    object().setActive(false);
}

void PrefabFFProfile::SetCanEventFlag(bool flag) {
    FFevTrigger* t = evTrigger.get();
    ModeMurkleFindFriend* m = mode.get();
    if (!t) return;
    // Same rule as for comments: a missing mode or data gives a null set, which disarms the row
    // before the mode is used.
    const MurkleEventSet* set = m && data ? m->EventSetOf(data) : nullptr;
    t->SwitchTrigger(flag && set && !set->empty() && m->isGame);
}

void PrefabFFProfile::StartEvent() {
    ModeMurkleFindFriend* m = mode.get();
    if (m && data && m->StartEvent(m->EventSetOf(data))) SetCanEventFlag(false);
}

void PrefabFFProfile::remapReferences(const eng::CloneMap& map) {
    map.remap(icon);
    map.remap(itemName);
    map.remap(itemContent);
    map.remap(sizeFilter);
    map.remap(evTrigger);
    map.remap(mode);
}

// Friend entries and the header card.

void PrefabFFCharaLink::Init(ModeMurkleFindFriend* owner, DataFindFriendCharaLink* link) {
    mode = owner;
    data = link;
    setPicture(icon.get(), owner->LoadImg(link->iconName));
    if (eng::Text* t = charaName.get()) t->text = markup(link->charaName);
    // With no common friends the label keeps the template's text; 5 of them gives "5 位共同朋友".
    if (link->commonFriends > 0)
        if (eng::Text* t = friendCount.get()) t->text = filled(kCommonFriends, link->commonFriends);
    if (auto* b = object().getComponent<eng::Button>()) {
        b->onClick.removeAll();
        const eng::Handle<PrefabFFCharaLink> self(this);
        b->onClick.add([self] {
            if (PrefabFFCharaLink* l = self.get()) l->OpenTimeline();
        });
    }
    // Friend entries start hidden at once. They have no size filter to wait for and no trigger to
    // arm, so StartEvent stays the base's empty one.
    object().setActive(false);
}

void PrefabFFCharaLink::OpenTimeline() {
    if (inputOn(mode) && data) mode->OpenTimeline(data->linkID);
}

void PrefabFFCharaLink::remapReferences(const eng::CloneMap& map) {
    map.remap(icon);
    map.remap(charaName);
    map.remap(friendCount);
    map.remap(mode);
}

void WindowFFTimelineTop::Init(ModeMurkleFindFriend* owner, DataFindFriendChara* chara) {
    mode = owner;
    data = chara;
    // Without a character the card keeps its current pictures and buttons, though the mode and the
    // null data are already stored.
    if (!chara) return;
    setPicture(faceImg.get(), owner->LoadImg(chara->profileImg));
    setPicture(profileBtnImg.get(), owner->LoadImg(chara->profileLinkImg));
    setPicture(friendBtnImg.get(), owner->LoadImg(chara->friendLinkImg));
    if (eng::Text* t = charaName.get()) t->text = markup(chara->charaName);
    // The button is looked up on the same object as its picture; a picture without one is simply
    // not clickable.
    if (eng::Image* i = profileBtnImg.get()) bind(eng::Handle<eng::Button>(i->object().getComponent<eng::Button>()), this, &WindowFFTimelineTop::OpenProfile);
    if (eng::Image* i = friendBtnImg.get()) bind(eng::Handle<eng::Button>(i->object().getComponent<eng::Button>()), this, &WindowFFTimelineTop::OpenFriendList);
}

void WindowFFTimelineTop::OpenProfile() {
    if (inputOn(mode)) mode->OpenProfile();
}

void WindowFFTimelineTop::OpenFriendList() {
    if (inputOn(mode)) mode->OpenFriendList();
}

void WindowFFTimelineTop::remapReferences(const eng::CloneMap& map) {
    map.remap(faceImg);
    map.remap(charaName);
    map.remap(profileBtnImg);
    map.remap(friendBtnImg);
    map.remap(mode);
}

// The character must not be null. Each row keeps a pointer into its profile or friend list, so
// those lists must not be moved or resized while the rows exist.
void PrefabFFChara::Init(ModeMurkleFindFriend* owner, DataFindFriendChara* chara) {
    mode = owner;
    data = chara;
    eng::Object* posts = owner->contentPostList.get();
    eng::Object* friends = owner->contentFriendList.get();
    if (const eng::Object* prefab = owner->prefabProfileItem.get(); prefab && posts)
        for (DataFindFriendProfile& entry : chara->profile) {
            eng::Object* row = prefab->clone(posts);
            row->setLocalScale({1, 1, 1});
            // Shown at first so that its size can be worked out; the entry's own routine moves it
            // to the profile holder and hides it.
            row->setActive(true);
            if (auto* p = row->getComponent<PrefabFFProfile>()) {
                p->Init(owner, &entry);
                allprofiles.emplace_back(p);
            }
        }
    if (const eng::Object* prefab = owner->prefabCharalink.get(); prefab && friends)
        for (DataFindFriendCharaLink& link : chara->linkFriends) {
            // Unlike the profile rows these are not switched on here, as their Init ends by hiding
            // them.
            eng::Object* row = prefab->clone(friends);
            row->setLocalScale({1, 1, 1});
            if (auto* f = row->getComponent<PrefabFFCharaLink>()) {
                f->Init(owner, &link);
                allfriends.emplace_back(f);
            }
        }
}
