/*
 * Builds the room search screen and connects it with the interpreter in both directions. The
 * room's pictures go into a layer of the story page, while the controls, views and patterns go
 * under the mode's own root. Each helper builds one part, and the parts the mode works with are
 * stored in its fields. Taps call members of the mode through handles. Siblings are drawn in the
 * order they are built, so the views that must cover the controls come after them.
 */
#include "investigation/templates/SearchRoomTemplates.h"

#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "investigation/ModeMurkleSearchRoom.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/templates/MessageTemplates.h"
#include "scenario/templates/StageTemplates.h"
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
using Room = ModeMurkleSearchRoom;

constexpr eng::Color kBarColor{0.08f, 0.06f, 0.10f, 0.88f};
constexpr eng::Color kSlotColor{0.22f, 0.18f, 0.26f, 1};
constexpr eng::Color kArrowColor{0.10f, 0.08f, 0.12f, 0.55f};
constexpr eng::Color kAccent{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kShade{0, 0, 0, 0.72f};
// Five slots with four gaps of 12 take 468 of the 520 wide row in the footer.
constexpr float kSlotSize = 84;
constexpr float kArrowBlinkSeconds = 1.2f;
constexpr float kCompleteSeconds = 2.0f;
// The row of buttons below the page header.
constexpr float kTopRowY = eng::kReferenceHeight / 2 - kPageHeaderHeight - 50;

// Runs a member of the room when the button is tapped.
void onTap(eng::Button& button, Room* room, void (Room::*op)()) {
    // Looked up again at each tap, so a button that outlives the room does nothing.
    const eng::Handle<Room> target(room);
    button.onClick.add([target, op] {
        if (Room* r = target.get()) (r->*op)();
    });
}

// A full-screen clear area over `o` whose tap runs `op`.
void tapToClose(Object& o, Room* room, void (Room::*op)()) {
    // Starts as a dark shade. The help and start views replace this colour after the call, so they
    // depend on the image being on `o` itself.
    eng::Image* area = template_parts::image(o, kShade, Touches::Catch);
    auto* button = o.addComponent<eng::Button>();
    button->targetGraphic = area;
    // The button's graphic is the whole view, so a press effect would show across the entire
    // screen.
    button->transition = eng::Transition::None;
    onTap(*button, room, op);
}

// A way's arrow: a dark tab with a glyph that fades in and out.
Object* arrow(Object& parent, const char* name, const char* glyph, Vec2 size, Vec2 at, Room* room,
              void (Room::*move)()) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, glyph, kArrowColor);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    b.label->fontSize = 44;
    b.label->color = kAccent;
    // The blink track below finds its target by this name. Renaming one without the other leaves
    // the glyph still.
    b.label->object().setName("mark");
    onTap(*b.button, room, move);
    eng::AnimationClip blink;
    blink.name = kArrowClip;
    blink.length = kArrowBlinkSeconds;
    blink.loop = true;
    // The glyph's alpha falls from 1 to 0.3 at 0.6 seconds and is back at 1 after 1.2. Equal first
    // and last keys let the loop run on without a jump, and the tab behind the glyph keeps its own
    // alpha.
    blink.tracks.push_back(track("mark", AnimatedProperty::ColorA,
                                 {{0, 1}, {kArrowBlinkSeconds / 2, 0.3f}, {kArrowBlinkSeconds, 1}}));
    auto* anim = b.root->addComponent<eng::FrameAnimation>();
    anim->addClip(blink);
    anim->defaultClip = kArrowClip;
    // Hidden at first, since which ways exist depends on the part of the room being shown.
    b.root->setActive(false);
    return b.root;
}

// The picture of an empty slot: a dim square with a lighter rim.
eng::SpritePtr unknownSlot() {
    constexpr int n = 64;
    auto texture = std::make_shared<eng::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The rim is three pixels wide: columns and rows 0 to 2 and 61 to 63.
            const bool rim = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            template_parts::putWhite(*texture, x, y, rim ? 0.7f : 0.18f);
        }
    return std::make_shared<eng::Sprite>("search_unknown", texture);
}

Object* buildFooter(Object& root, Room* room) {
    // The centre lies at -(1280 - 140) / 2 = -570, so the bar fills -640 to -500, flush with the
    // bottom of the screen.
    Object* bar = element(root, "footer", {eng::kReferenceWidth, kSearchRoomFooterHeight},
                          {0, -(eng::kReferenceHeight - kSearchRoomFooterHeight) / 2});
    template_parts::image(*bar, kBarColor, Touches::Catch);
    Object* label = element(*bar, "itemLabel", {140, 40}, {-280, 30});
    template_parts::text(*label, "搜查物品", 26, eng::Alignment::MiddleCenter, kAccent);
    Object* count = element(*bar, "itemCountText", {140, 50}, {-280, -20});
    room->itemCountText = template_parts::text(*count, "", 34, eng::Alignment::MiddleCenter);
    Object* content = element(*bar, "contentItem", {520, kSlotSize}, {80, 0});
    // The row places its children itself, so slots added under contentItem need no position of
    // their own.
    auto* row = content->addComponent<eng::HorizontalLayoutGroup>();
    row->childAlignment = eng::Alignment::MiddleLeft;
    row->spacing = 12;
    room->contentItem = content;

    // The pattern slot hangs from the bar and not from contentItem, so the row's children are only
    // the slots put there later.
    Object* slot = element(*bar, "itemPrefab", {kSlotSize, kSlotSize});
    // White leaves the colours of the slot's picture unchanged.
    template_parts::image(*slot, eng::Color::white(), Touches::PassThrough)->preserveAspect = true;
    slot->setActive(false);
    room->itemPrefab = slot;
    room->unknownImg = unknownSlot();
    bar->setActive(false);
    return bar;
}

// The banner of a note: the story's banner, held at its place on this
// screen whatever position its copy was given.
Object* buildNote(Object& root) {
    Object* note = buildNotePrefab(root);
    auto* anim = note->getComponent<eng::FrameAnimation>();
    // Without an animation or the clip the banner is returned as it was built.
    if (const eng::AnimationClip* clip = anim ? anim->clip(kNoteClip) : nullptr) {
        // The clip can only be read through this pointer, so a copy is extended and then added
        // under the same name.
        eng::AnimationClip held = *clip;
        // The empty path means the animated object itself. Two keys of 0, at the start and the
        // end, keep y at 0 for the whole length; a track that ended earlier would not state the
        // value for the rest.
        held.tracks.push_back(track("", AnimatedProperty::PositionY, {{0, 0}, {held.length, 0}}));
        anim->addClip(std::move(held));
    }
    return note;
}

// The sign pops from 0.3 to 1.1 in a quarter of a second, settles at 1 after 0.4 and then stands
// still until the clip ends at 2 seconds.
Object* buildCompletion(Object& root) {
    Object* done = element(root, "compAnimePrefab", {560, 200}, {0, 60});
    template_parts::image(*done, kBarColor, Touches::Catch);
    Object* text = filling(*done, "text");
    template_parts::text(*text, "搜查完成！", 64, eng::Alignment::MiddleCenter, kAccent);
    eng::AnimationClip clip;
    clip.name = kCompleteClip;
    clip.length = kCompleteSeconds;
    // The keys for X and Y must stay the same, or the sign is distorted while it grows.
    clip.tracks.push_back(track("", AnimatedProperty::ScaleX, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ScaleY, {{0, 0.3f}, {0.25f, 1.1f}, {0.4f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ColorA, {{0, 0}, {0.25f, 1}}));
    // Placed at the clip's length, so the end is reported only after the sign has stood its full
    // time. Change the length through the constant and the event moves with it.
    clip.events.push_back({clip.length, AnimeADVuse::kAnimeEnd, {}});
    auto* anim = done->addComponent<eng::FrameAnimation>();
    anim->addClip(clip);
    anim->defaultClip = kCompleteClip;
    done->addComponent<AnimeADVuse>();
    // Only a pattern, so it must not play where it was built.
    done->setActive(false);
    return done;
}

// The page's layer of the room's pictures: right above the background, so
// that the stands, the overlays and the item-get display show over the room.
Object* partsLayer(Object& modeLayer) {
    // A mode layer without a parent holds the pictures itself.
    Object* page = modeLayer.parent();
    Object* layer = filling(page ? *page : modeLayer, "searchRoomParts");
    // The new layer is the last child, so moving it does not shift the flash: with the flash at
    // index 2 the layer takes 3 and the later siblings move up by one. If there is no flash, the
    // layer stays last.
    if (page)
        if (Object* flash = page->findChild("BGFlash")) layer->setSiblingIndex(flash->siblingIndex() + 1);
    return layer;
}

}  // namespace

Object* buildSearchRoomMode(Object& modeLayer, GameInterpreter& interpreter) {
    Object* root = filling(modeLayer, kSearchRoomModeName);
    // Built inactive, so that nothing of the room runs before a room opens.
    root->setActive(false);
    auto* room = root->addComponent<Room>();
    room->interpreter = &interpreter;
    // Read once here, so the interpreter must already have its game screen when this is called.
    room->gameScreen = interpreter.gameScreen;
    interpreter.searchRoomMode = room;

    // These pictures are not below the mode's root, so switching the root on or off does not show
    // or hide them.
    Object* parts = partsLayer(modeLayer);
    // The spare root comes first, so it is drawn behind the room root.
    room->unuseRoomRoot = filling(*parts, "unuseRoomRoot");
    room->roomRoot = filling(*parts, "roomRoot");

    const float sideY = 20;
    // The centre at -360 + 46 = -314 with a width of 76 leaves 8 units to the screen's edge. The
    // right arrow mirrors it.
    room->arrowLeft = arrow(*root, "arrowLeft", "◀", {76, 160}, {-(eng::kReferenceWidth / 2) + 46, sideY}, room, &Room::MoveLeft);
    room->arrowRight = arrow(*root, "arrowRight", "▶", {76, 160}, {eng::kReferenceWidth / 2 - 46, sideY}, room, &Room::MoveRight);
    // Shares its row with the exit and help buttons, which stand at the two sides of it.
    room->arrowUp = arrow(*root, "arrowUp", "▲", {160, 76}, {0, kTopRowY}, room, &Room::MoveUp);
    // The centre is -640 + 140 + 52 = -448, so the arrow's lower edge at -486 stays 14 above the
    // footer.
    room->arrowDown = arrow(*root, "arrowDown", "▼", {160, 76},
                            {0, -(eng::kReferenceHeight / 2) + kSearchRoomFooterHeight + 52}, room, &Room::MoveDown);
    room->footer = buildFooter(*root, room);

    room->noteRoot = filling(*root, "noteRoot");
    room->notePrefab = buildNote(*root);

    Object* message = buildSearchRoomMessageWindow(*root);
    auto* window = message->getComponent<GameMessageSearchRoom>();
    // The window and the room refer to each other, so both links are set here before the window is
    // hidden.
    window->interpreter = &interpreter;
    window->mode = room;
    room->gameMessage = window;
    message->setActive(false);

    shapes::ButtonShape exit = shapes::makeButton(*root, "btnExit", "離開", {0.34f, 0.36f, 0.42f, 1});
    exit.root->getComponent<RectTransform>()->sizeDelta = {150, 72};
    // Exit is centred at -265 and help at 298; with widths of 150 and 84 both end 20 units from
    // their edge of the screen.
    exit.root->getComponent<RectTransform>()->setAnchoredPosition({-(eng::kReferenceWidth / 2) + 95, kTopRowY});
    onTap(*exit.button, room, &Room::PrepareExitMode);
    room->btnExit = exit.button;
    shapes::ButtonShape help = shapes::makeButton(*root, "btnHelp", "?", shapes::kButtonColor);
    help.root->getComponent<RectTransform>()->sizeDelta = {84, 72};
    help.root->getComponent<RectTransform>()->setAnchoredPosition({eng::kReferenceWidth / 2 - 62, kTopRowY});
    onTap(*help.button, room, &Room::BtnHelp);

    // Built after the arrows and buttons, so while it is open it covers them and takes their taps.
    Object* pictureView = filling(*root, "showImgUI");
    tapToClose(*pictureView, room, &Room::CloseShowImg);
    Object* frame = element(*pictureView, "frame", {640, 820}, {0, 40});
    // The frame passes touches on to the shade behind it, so a tap on the picture closes the view
    // too.
    template_parts::image(*frame, kAccent, Touches::PassThrough);
    // The picture is 24 smaller than the frame both ways, which leaves an accent-coloured rim of
    // 12 on each side.
    Object* pictureObj = element(*frame, "showImgObj", {616, 796});
    eng::Image* picture = template_parts::image(*pictureObj, eng::Color::white(), Touches::PassThrough);
    picture->preserveAspect = true;
    room->showImgObj = picture;
    pictureView->setActive(false);
    room->showImgUI = pictureView;

    // The help view is its own picture, fitted to the screen; a tap anywhere pages or closes it.
    Object* helpView = filling(*root, "helpUI");
    tapToClose(*helpView, room, &Room::CloseShowHelp);
    eng::Image* helpPicture = helpView->getComponent<eng::Image>();
    // The image made by tapToClose now carries the help picture, so its dark shade has to give way
    // to white or the picture would be darkened.
    helpPicture->color = eng::Color::white();
    helpPicture->preserveAspect = true;
    helpView->setActive(false);
    room->helpUI = helpView;

    Object* start = filling(*root, "startUI");
    tapToClose(*start, room, &Room::CloseStartUI);
    // Clear but still catching: only the banner is seen, while a tap beside it closes the view as
    // well.
    start->getComponent<eng::Image>()->color = eng::Color::clear();
    Object* banner = element(*start, "banner", {eng::kReferenceWidth, 180}, {0, 60});
    template_parts::image(*banner, kBarColor, Touches::PassThrough);
    Object* title = filling(*banner, "text");
    template_parts::text(*title, "搜查開始", 64, eng::Alignment::MiddleCenter, kAccent);
    start->setActive(false);
    room->startUI = start;

    room->compAnimePrefab = buildCompletion(*root);
    return root;
}
