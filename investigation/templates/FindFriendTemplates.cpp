/*
 * Builds the timeline mode's object tree in code and hands its parts to the controller component
 * on the root. buildFindFriendMode lays out the fixed parts first (header, list pages, item bar,
 * footer, capture buttons, photo screen) and then adds the row templates. The row builders share a
 * few helpers: stacked sizes a card to its children, growing makes text that sets its own height,
 * and trigger adds the box that meets the list's zone. Buttons reach the controller through
 * handles. Order matters among siblings, because a later one draws over an earlier one.
 */
#include "investigation/templates/FindFriendTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/physics/BoxTrigger2D.h"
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
#include "investigation/ModeMurkleFindFriend.h"
#include "investigation/PrefabFF.h"
#include "investigation/templates/MonologueTemplate.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"
#include "scenario/templates/StageTemplates.h"
#include "shell/buttonEffect.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"
#include "shell/widgets/CustomSizeFilter.h"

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
using Timeline = ModeMurkleFindFriend;

constexpr eng::Color kPaper{0.93f, 0.94f, 0.96f, 1};
constexpr eng::Color kCard{1, 1, 1, 1};
constexpr eng::Color kCommentCard{0.96f, 0.95f, 0.97f, 1};
constexpr eng::Color kBar{0.12f, 0.20f, 0.32f, 1};
constexpr eng::Color kInk{0.13f, 0.13f, 0.16f, 1};
constexpr eng::Color kGrey{0.45f, 0.46f, 0.50f, 1};
constexpr eng::Color kAccent{0.93f, 0.47f, 0.66f, 1};
// The y of the page header's lower edge, measured from the middle of the screen. With a reference
// height of 1280 that is 640 minus the page header, so positions built on it assume a mode layer
// as tall as the reference screen.
constexpr float kTop = eng::kReferenceHeight / 2 - kPageHeaderHeight;
constexpr float kHeaderHeight = 90;
constexpr float kFooterHeight = 110;
constexpr float kItemBarHeight = 90;
constexpr float kCardWidth = 680;
// Equals kCardWidth less the 20 units of side padding that stacked puts on both sides, 680 - 2 *
// 20 = 640. Change the padding and this width together, or the rows no longer fit their card
// exactly.
constexpr float kTextWidth = 640;
// The picture drawn by unknownSlot is also 52 pixels square, so it fills a slot without scaling as
// long as the two numbers agree.
constexpr float kSlotSize = 52;
constexpr float kCompleteSeconds = 1.6f;

template <class T>
std::function<void()> on(T* target, void (T::*op)()) {
    // The callback keeps a handle instead of the raw pointer and asks it again at the moment of
    // the press. If the handle no longer yields an object, the press does nothing.
    const eng::Handle<T> h(target);
    return [h, op] {
        if (T* t = h.get()) (t->*op)();
    };
}

// Makes a standard button shape and then overrides its size, place and label size. It returns the
// shape's root, so callers can switch the whole button on and off or look up components on it.
Object* button(Object& parent, const char* name, const char* label, Vec2 size, Vec2 position, eng::Color colour,
               std::function<void()> onClick) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, label, colour);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    b.label->fontSize = 28;
    b.button->onClick.add(std::move(onClick));
    return b.root;
}

// Adds an image that starts fully transparent, so a row without a picture shows no white box;
// whoever sets the sprite must also set a visible colour. With tappable set, the object also gets
// a Button and catches touches. Callers that look the Button up afterwards depend on that.
eng::Image* picture(Object& o, bool tappable = false) {
    auto* image = o.addComponent<eng::Image>();
    image->preserveAspect = true;
    image->raycastTarget = tappable;
    image->color = eng::Color::clear();
    if (tappable) o.addComponent<eng::Button>()->targetGraphic = image;
    return image;
}

// A text that grows downwards with its lines.
eng::Text* growing(Object& parent, const char* name, float width, float size, eng::Color colour) {
    // The first height of size + 8 has room for one line, for example 34 for the post text of size
    // 26. After that the fitter takes the height from the text, while the width stays as given.
    Object* o = element(parent, name, {width, size + 8});
    eng::Text* t = template_parts::text(*o, "", size, eng::Alignment::UpperLeft, colour);
    o->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    return t;
}

// A card whose children stack from its top, sized to them by its filter.
// The filter's margins are the group's padding, so that the card keeps the
// room its children are centred in.
CustomSizeFilter* stacked(Object& card, float gap) {
    constexpr int kSide = 20, kEnd = 16;
    auto* group = card.addComponent<eng::VerticalLayoutGroup>();
    group->spacing = gap;
    group->padding = {float(kSide), float(kSide), float(kEnd), float(kEnd)};
    group->childAlignment = eng::Alignment::UpperCenter;
    // The group places the children and the filter sizes the card, so both need the same margins
    // and gap. The caller still has to fill rectComp with the children to be measured, because
    // they do not exist yet when this runs.
    auto* filter = card.addComponent<CustomSizeFilter>();
    filter->type = 1;
    filter->left = filter->right = kSide;
    filter->top = filter->bot = kEnd;
    // The filter takes a whole number here. The gaps in use, 10 and 6, convert without loss; a
    // fractional gap would be cut off and the filter would disagree with the group's spacing.
    filter->spacingH = int(gap);
    return filter;
}

// Gives a row the box that is tested against the list's zone and links the trigger to the row's
// own component through ffBase. The box starts disabled, so a row does not take part in the test
// until its box is enabled.
FFevTrigger* trigger(Object& row, PrefabFFBase* base) {
    row.addComponent<eng::BoxTrigger2D>(Vec2{600, 40})->setEnabled(false);
    auto* t = row.addComponent<FFevTrigger>();
    t->ffBase = base;
    t->boxcol = row.getComponent<eng::BoxTrigger2D>();
    return t;
}

// The template of a post: a head with icon, title and date, then the text, an optional photo and
// an optional comment count. The whole card is a button, and the icon and the photo carry buttons
// of their own on top of it. It stays inactive, as a pattern for the list's rows.
Object* buildPost(Object& root) {
    Object* card = element(root, "prefabPost", {kCardWidth, 200});
    eng::Image* back = template_parts::image(*card, kCard, Touches::Catch);
    card->addComponent<eng::Button>()->targetGraphic = back;
    auto* p = card->addComponent<PrefabFFPost>();
    CustomSizeFilter* filter = stacked(*card, 10);
    Object* head = element(*card, "head", {kTextWidth, 76});
    // The head is 640 wide, so its left edge lies at -320. An icon 70 wide centred at -285 starts
    // exactly there and ends at -250, and the title, 540 wide around 50, begins at -220, which
    // leaves a gap of 30.
    p->icon = picture(*element(*head, "icon", {70, 70}, {-285, 0}), true);
    p->title = template_parts::text(*element(*head, "title", {540, 40}, {50, 16}), "", 28, eng::Alignment::MiddleLeft, kInk);
    p->date = template_parts::text(*element(*head, "date", {540, 30}, {50, -22}), "", 20, eng::Alignment::MiddleLeft, kGrey);
    p->msgBox = growing(*card, "msgBox", kTextWidth, 26, kInk);
    Object* photo = element(*card, "photoObj", {kTextWidth, 300});
    p->photoImg = picture(*filling(*photo, "photoImg"), true);
    // The photo and the count row start hidden, so a post shows neither unless the code that fills
    // it switches them on through photoObj and commentCountObj.
    photo->setActive(false);
    p->photoObj = photo;
    Object* count = element(*card, "commentCountObj", {kTextWidth, 36});
    // The row gives the count text a height of 22.
    p->commentCount = template_parts::text(*element(*count, "commentCount", {kTextWidth, 30}), "", 20, eng::Alignment::MiddleRight, kGrey);
    p->commentCount->verticalOverflow = eng::VerticalOverflow::Overflow;
    count->setActive(false);
    p->commentCountObj = count;
    // The entries follow the order of the children in the card. A new child row has to be listed
    // here too, otherwise the filter does not know about its height.
    filter->rectComp = {head->getComponent<RectTransform>(), p->msgBox->object().getComponent<RectTransform>(),
                        photo->getComponent<RectTransform>(), count->getComponent<RectTransform>()};
    p->sizeFilter = filter;
    p->evTrigger = trigger(*card, p);
    card->setActive(false);
    return card;
}

// The template of a comment, 60 units narrower than a post so that it reads as belonging to the
// post above it. Its text widths shrink by the same 60, which keeps the side padding of 20 intact.
// Both the icon and the name can be pressed, but the card itself has no button.
Object* buildComment(Object& root) {
    Object* card = element(root, "prefabComment", {kCardWidth - 60, 120});
    template_parts::image(*card, kCommentCard, Touches::Catch);
    auto* c = card->addComponent<PrefabFFComment>();
    CustomSizeFilter* filter = stacked(*card, 6);
    Object* head = element(*card, "head", {kTextWidth - 60, 50});
    c->icon = picture(*element(*head, "icon", {48, 48}, {-262, 0}), true);
    // picture adds this Button because tappable is true in the line above. Without that flag there
    // would be no button here for the lines below to set up.
    c->iconBtn = c->icon->object().getComponent<eng::Button>();
    Object* name = element(*head, "charaName", {500, 40}, {30, 0});
    c->charaName = template_parts::text(*name, "", 24, eng::Alignment::MiddleLeft, kInk);
    // The name is a plain text, so it has to accept touches itself before the Button on the same
    // object can be pressed.
    c->charaName->raycastTarget = true;
    c->nameBtn = name->addComponent<eng::Button>();
    c->nameBtn->targetGraphic = c->charaName.get();
    // A commenter who links nowhere is not pressable, but shows the same.
    c->iconBtn->transition = eng::Transition::None;
    c->nameBtn->transition = eng::Transition::None;
    c->msgbox = growing(*card, "msgbox", kTextWidth - 60, 24, kInk);
    filter->rectComp = {head->getComponent<RectTransform>(), c->msgbox->object().getComponent<RectTransform>()};
    c->sizeFilter = filter;
    c->evTrigger = trigger(*card, c);
    card->setActive(false);
    return card;
}

// The template of one profile entry, a small head with the entry's name above its content. Nothing
// in it can be pressed, so its icon is made without a button, but it carries a trigger like the
// posts and comments.
Object* buildProfileItem(Object& root) {
    Object* card = element(root, "prefabProfileItem", {kCardWidth, 120});
    template_parts::image(*card, kCard, Touches::Catch);
    auto* p = card->addComponent<PrefabFFProfile>();
    CustomSizeFilter* filter = stacked(*card, 6);
    Object* head = element(*card, "head", {kTextWidth, 50});
    p->icon = picture(*element(*head, "icon", {48, 48}, {-296, 0}));
    p->itemName = template_parts::text(*element(*head, "itemName", {560, 40}, {30, 0}), "", 24, eng::Alignment::MiddleLeft, kGrey);
    p->itemContent = growing(*card, "itemContent", kTextWidth, 28, kInk);
    filter->rectComp = {head->getComponent<RectTransform>(), p->itemContent->object().getComponent<RectTransform>()};
    p->sizeFilter = filter;
    p->evTrigger = trigger(*card, p);
    card->setActive(false);
    return card;
}

// The template of a friend list row. Its height is fixed at 110, so it needs neither the size
// filter nor a growing text, and it has no trigger. The whole row is one button across the full
// reference width.
Object* buildCharaLink(Object& root) {
    Object* row = element(root, "prefabCharalink", {eng::kReferenceWidth, 110});
    eng::Image* back = template_parts::image(*row, kCard, Touches::Catch);
    row->addComponent<eng::Button>()->targetGraphic = back;
    auto* l = row->addComponent<PrefabFFCharaLink>();
    l->icon = picture(*element(*row, "icon", {80, 80}, {-300, 0}));
    l->charaName = template_parts::text(*element(*row, "charaName", {500, 40}, {20, 16}), "", 30, eng::Alignment::MiddleLeft, kInk);
    l->friendCount = template_parts::text(*element(*row, "friendCount", {500, 30}, {20, -24}), "", 22, eng::Alignment::MiddleLeft, kGrey);
    row->setActive(false);
    return row;
}

// The card at the head of a timeline, with a fixed height and without a trigger. The two picture
// buttons carry their labels as children, so moving or hiding a picture takes its label along.
Object* buildTimelineTop(Object& root) {
    Object* card = element(root, "prefabTimelineTop", {kCardWidth, 260});
    template_parts::image(*card, kBar, Touches::Catch);
    auto* t = card->addComponent<WindowFFTimelineTop>();
    t->faceImg = picture(*element(*card, "faceImg", {160, 160}, {-230, 20}));
    t->charaName = template_parts::text(*element(*card, "charaName", {380, 60}, {110, 60}), "", 36, eng::Alignment::MiddleLeft);
    t->profileBtnImg = picture(*element(*card, "profileBtn", {180, 70}, {20, -50}), true);
    template_parts::text(*filling(t->profileBtnImg->object(), "label"), "個人資料", 26, eng::Alignment::MiddleCenter, kInk);
    t->friendBtnImg = picture(*element(*card, "friendBtn", {180, 70}, {220, -50}), true);
    template_parts::text(*filling(t->friendBtnImg->object(), "label"), "好友", 26, eng::Alignment::MiddleCenter, kInk);
    // The pictures stand behind their labels; without a picture the button still shows.
    for (eng::Image* i : {t->profileBtnImg.get(), t->friendBtnImg.get()}) {
        Object* plate = element(i->object(), "plate", {180, 70});
        // The plate lets touches through, so a press on it still reaches the button's picture
        // underneath.
        template_parts::image(*plate, {1, 1, 1, 0.9f}, Touches::PassThrough);
        // The plate is created after the label and would cover it; as first sibling it is drawn
        // before the label.
        plate->setAsFirstSibling();
    }
    card->setActive(false);
    return card;
}

// A scroll view over `height` whose content is placed by its top-left corner.
Object* listView(Object& root, const char* name, const char* contentName, float height, float centreY, eng::Handle<eng::ScrollRect>& scroll,
                 eng::Handle<Object>& content) {
    // The view masks whatever reaches beyond its rectangle, and its backing catches touches, so a
    // drag can also begin in the gaps between rows. The scroll view and the content are handed
    // back through the last two parameters, and the return value is the view itself.
    Object* view = element(root, name, {eng::kReferenceWidth, height}, {0, centreY});
    template_parts::image(*view, kPaper, Touches::Catch);
    view->addComponent<eng::RectMask2D>();
    Object* c = element(*view, contentName, {eng::kReferenceWidth, 0});
    auto* rt = c->getComponent<RectTransform>();
    // The anchor is the middle of the view's top edge while the pivot is the content's own
    // top-left corner. An x of -360 would therefore line the 720 wide content up with the view,
    // and a larger y scrolls down the list.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0, 1};
    rt->setAnchoredPosition(Timeline::kFreshPosition);
    auto* group = c->addComponent<eng::VerticalLayoutGroup>();
    group->spacing = 12;
    group->padding = {0, 0, 12, 12};
    group->childAlignment = eng::Alignment::UpperCenter;
    // The content starts with a height of 0 and takes its height from the rows in the group, so
    // the scroll range follows when rows are added or removed.
    c->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* s = view->addComponent<eng::ScrollRect>();
    s->content = rt;
    s->horizontal = false;
    scroll = s;
    content = c;
    return view;
}

// Draws the picture for a slot whose item is not known yet: a pale square with a brighter rim,
// made in memory so that it needs no image file.
eng::SpritePtr unknownSlot() {
    constexpr int n = 52;
    auto texture = std::make_shared<eng::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The rim is three pixels wide on each side. Columns 0 to 2 and 49 to 51 belong to it,
            // so pixel (2, 20) gets 0.7 and pixel (3, 20) gets 0.25.
            const bool rim = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            template_parts::putWhite(*texture, x, y, rim ? 0.7f : 0.25f);
        }
    return std::make_shared<eng::Sprite>("ff_unknown", texture);
}

// The banner shown when the investigation is complete. The clip grows it from 0.3 to 1.1 within
// 0.25 seconds and settles it at 1 by 0.4, so it then rests at full size for another 1.2 seconds
// before the clip ends.
Object* buildCompletion(Object& root) {
    Object* done = element(root, "compAnimePrefab", {560, 200}, {0, 60});
    template_parts::image(*done, kBar, Touches::Catch);
    template_parts::text(*filling(*done, "text"), "調查完成", 64, eng::Alignment::MiddleCenter, kAccent);
    eng::AnimationClip clip;
    clip.name = "complete";
    clip.length = kCompleteSeconds;
    clip.tracks.push_back(track("", AnimatedProperty::ScaleX, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ScaleY, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    // The event sits at the very end of the clip and is named by AnimeADVuse, the component added
    // to the same object below. Without it nothing here would report that the banner has finished.
    clip.events.push_back({clip.length, AnimeADVuse::kAnimeEnd, {}});
    auto* anim = done->addComponent<eng::FrameAnimation>();
    anim->addClip(clip);
    anim->defaultClip = "complete";
    done->addComponent<AnimeADVuse>();
    done->setActive(false);
    return done;
}

}  // namespace

// Builds the mode hidden and returns its root. The controller and the interpreter are linked in
// both directions before the children are made, because the button callbacks and the monologue
// screen need the controller.
Object* buildFindFriendMode(Object& modeLayer, GameInterpreter& interpreter) {
    Object* root = filling(modeLayer, kFindFriendModeName);
    root->setActive(false);
    template_parts::image(*root, kPaper, Touches::Catch);
    auto* mode = root->addComponent<Timeline>();
    mode->interpreter = &interpreter;
    // Read once, at this moment, so the interpreter must have its gameScreen before the mode is
    // built.
    mode->gameScreen = interpreter.gameScreen;
    interpreter.ffMode = mode;

    Object* header = element(*root, "header", {eng::kReferenceWidth, kHeaderHeight}, {0, kTop - kHeaderHeight / 2});
    template_parts::image(*header, kBar, Touches::Catch);
    mode->headerText = template_parts::text(*filling(*header, "headerText"), "", 34, eng::Alignment::MiddleCenter);
    mode->backBtn = button(*header, "ff_back", "＜", {90, 70}, {-eng::kReferenceWidth / 2 + 60, 0}, kBar, on(mode, &Timeline::BackBtn));
    // The home and friend buttons occupy the same spot at the right end of the header, so showing
    // both at once would put one on top of the other. All three header buttons start hidden below.
    mode->homeBtn = button(*header, "ff_home", "首頁", {110, 64}, {eng::kReferenceWidth / 2 - 70, 0}, kAccent, on(mode, &Timeline::BtnOpenBase));
    mode->friendBtn = button(*header, "ff_friend", "好友", {110, 64}, {eng::kReferenceWidth / 2 - 70, 0}, kAccent,
                             on(mode, &Timeline::BtnOpenFriendList));
    for (auto* h : {&mode->backBtn, &mode->homeBtn, &mode->friendBtn}) (*h)->setActive(false);

    // The lists fill the space between the header and the item bar. With the lower edge at -640 +
    // 110 + 90 = -440 and, say, a page header 100 high, listTop is 450, the height 890 and the
    // centre 5.
    const float bottom = -eng::kReferenceHeight / 2 + kFooterHeight + kItemBarHeight;
    const float listTop = kTop - kHeaderHeight;
    const float height = listTop - bottom;
    const float centre = (listTop + bottom) / 2;
    Object* posts = listView(*root, "postView", "contentPostList", height, centre, mode->scollPostList, mode->contentPostList);
    // The zone a row's trigger must meet to count as seen: the view itself,
    // so that a row counts once it shows (the first rows never scroll lower).
    Object* zone = element(*posts, FFevTrigger::kZoneName, {eng::kReferenceWidth, height});
    // The zone is a child of the view and not of the scrolled content, so it stays in place while
    // the rows move through it.
    zone->addComponent<eng::BoxTrigger2D>(Vec2{eng::kReferenceWidth, height});
    mode->triggerZone = zone;

    // The friend and profile pages cover the same rectangle as the posts and have opaque backings.
    // They come later among the siblings, so an active one hides the posts without the post list
    // having to be switched off.
    Object* friends = listView(*root, "objFriendList", "contentFriendList", height, centre, mode->scollFriendList,
                               mode->contentFriendList);
    friends->setActive(false);
    mode->objFriendList = friends;
    Object* profile = element(*root, "objProfileList", {eng::kReferenceWidth, height}, {0, centre});
    template_parts::image(*profile, kPaper, Touches::Catch);
    // Unlike the two lists, the profile does not scroll: its content has a fixed height, 10 units
    // short of the page at the top and at the bottom.
    Object* profileContent = element(*profile, "contentProfile", {kCardWidth, height - 20});
    auto* profileGroup = profileContent->addComponent<eng::VerticalLayoutGroup>();
    profileGroup->spacing = 10;
    profileGroup->childAlignment = eng::Alignment::UpperCenter;
    mode->contentProfile = profileContent;
    profile->setActive(false);
    mode->objProfileList = profile;
    // An inactive holder: rows moved under it disappear from view without being destroyed.
    Object* spare = element(*root, "contentUnuse", {10, 10});
    spare->setActive(false);
    mode->contentUnuse = spare;

    Object* bar = element(*root, "itemArea", {eng::kReferenceWidth, kItemBarHeight},
                          {0, -eng::kReferenceHeight / 2 + kFooterHeight + kItemBarHeight / 2});
    template_parts::image(*bar, {0.08f, 0.10f, 0.16f, 0.95f}, Touches::Catch);
    mode->itemCountText = template_parts::text(*element(*bar, "itemCountText", {120, 50}, {-290, 0}), "", 30,
                                               eng::Alignment::MiddleCenter);
    Object* slots = element(*bar, "contentItem", {kSlotSize, kSlotSize}, {-190, 0});
    mode->contentItem = slots;
    // The slot pattern hangs beside contentItem and not inside it, so contentItem starts without
    // children and can be filled or emptied freely.
    Object* slot = element(*bar, "itemPrefab", {kSlotSize, kSlotSize});
    template_parts::image(*slot, eng::Color::white(), Touches::PassThrough)->preserveAspect = true;
    slot->setActive(false);
    mode->itemPrefab = slot;
    mode->unknownImg = unknownSlot();
    bar->setActive(false);
    mode->itemArea = bar;

    Object* footer = element(*root, "footer", {eng::kReferenceWidth, kFooterHeight}, {0, -eng::kReferenceHeight / 2 + kFooterHeight / 2});
    template_parts::image(*footer, kBar, Touches::Catch);
    Object* exit = button(*footer, "ff_exit", "離開", {160, 72}, {-eng::kReferenceWidth / 2 + 110, 0}, {0.34f, 0.36f, 0.42f, 1},
                          on(mode, &Timeline::PrepareExitMode));
    // This works because the shape's Button sits on the root that button returns.
    mode->btnExit = exit->getComponent<eng::Button>();
    mode->footer = footer;
    footer->setActive(false);

    // Placed at -360 with a height of 80, the button spans -400 to -320 and floats 40 units above
    // the item bar.
    Object* shot = button(*root, "ff_shot", "擷取證據", {260, 80}, {0, bottom + 80}, kAccent, on(mode, &Timeline::StartScreenShot));
    shot->setActive(false);
    mode->commonSrcBtn = shot;

    // Reaches from the header's lower edge down to the bottom of the screen, so it covers the item
    // bar and the footer as well and catches their touches while it is open. The header stays
    // free. With listTop at 450 the height is 1090 and the centre -95.
    Object* photo = element(*root, "photoScreen", {eng::kReferenceWidth, listTop + eng::kReferenceHeight / 2},
                            {0, (listTop - eng::kReferenceHeight / 2) / 2});
    template_parts::image(*photo, {0, 0, 0, 0.88f}, Touches::Catch);
    auto* pop = photo->addComponent<buttonEffect>();
    pop->startScale = 0.05f;
    pop->doneScale = 1;
    // Opening the photo puts it back at the screen's centre; its height leaves
    // room for the capture button below it.
    mode->photoImg = picture(*element(*photo, "photoImg", {600, 760}));
    Object* photoShot = button(*photo, "ff_photo_shot", "擷取照片", {260, 80}, {0, -470}, kAccent, on(mode, &Timeline::SavePhoto));
    photoShot->setActive(false);
    mode->photoSrcBtn = photoShot;
    photo->setActive(false);
    mode->photoScreen = photo;

    // The banners, the monologue and the completion banner are made after the photo screen, so
    // they appear above it.
    mode->noteRoot = filling(*root, "noteRoot");
    mode->notePrefab = buildNotePrefab(*root);
    mode->gameMessage = buildMonologueScreen(*root, interpreter, *mode);
    mode->compAnimePrefab = buildCompletion(*root);

    // The row templates live under the root, so they exist as long as the mode does. Each builder
    // returns its object inactive, which keeps the patterns themselves off the screen.
    mode->prefabPost = buildPost(*root);
    mode->prefabComment = buildComment(*root);
    mode->prefabProfileItem = buildProfileItem(*root);
    mode->prefabCharalink = buildCharaLink(*root);
    mode->prefabTimelineTop = buildTimelineTop(*root);
    return root;
}
