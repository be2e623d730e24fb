/*
 * Builds the investigation modes under the story page's mode layer and registers them with the
 * interpreter. The choice window, the culprit selection, the evidence box and the opening splash
 * are made here, while three further modes come from their own builders. Each local builder
 * creates an object tree, puts the controlling component on its top object, fills in that
 * component's references and returns the object, hidden in whole or in part. Presses reach the
 * controllers through handles, and the culprit selection's clips report their end through numbered
 * events.
 */
#include "investigation/templates/InvestigationTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/FrameAnimation.h"
#include "investigation/ModeCharaSelect.h"
#include "investigation/ModeMurkleEvidence.h"
#include "investigation/MurkleStartOpen.h"
#include "investigation/WindowMurkleSelect.h"
#include "investigation/templates/FindFriendTemplates.h"
#include "investigation/templates/SearchRoomTemplates.h"
#include "investigation/templates/TalkTimeTemplates.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameScreen.h"
#include "scenario/modes/DataModeCharaSelect.h"
#include "scenario/modes/DataModeSelect.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kSplashShade{0, 0, 0, 0.85f};
constexpr eng::Color kPanel{0.10f, 0.07f, 0.13f, 0.92f};
constexpr eng::Color kPanelEdge{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kLine{0.93f, 0.47f, 0.66f, 0.28f};
constexpr eng::Color kConfirm{0.62f, 0.22f, 0.42f, 1};
constexpr eng::Color kTitleColor{1, 0.86f, 0.93f, 1};

template <class T>
std::function<void()> on(T* target, void (T::*op)()) {
    // The handle is asked for its object at the time of the press, so a button that outlives its
    // target does nothing instead of calling through an old pointer.
    const eng::Handle<T> h(target);
    return [h, op] {
        if (T* t = h.get()) (t->*op)();
    };
}

// A panel with a thin bright rim.
Object* panel(Object& parent, const char* name, eng::Vec2 size, eng::Vec2 position) {
    // The inner plate is 6 units smaller in both directions, which leaves a rim of 3 on each side.
    // The rim catches the touches for the whole panel. Callers add their content to the returned
    // rim, where it comes after the plate and is drawn over it.
    Object* rim = element(parent, name, size, position);
    template_parts::image(*rim, kPanelEdge, Touches::Catch);
    Object* inner = element(*rim, "panel", {size.x - 6, size.y - 6});
    template_parts::image(*inner, kPanel, Touches::PassThrough);
    return rim;
}

// The opening picture over a dark shade. The shade fills the layer and is the button's graphic, so
// a press anywhere closes the splash.
Object* buildSplash(Object& layer, GameInterpreter& interpreter) {
    Object* root = filling(layer, kMurkleStartName);
    eng::Image* shade = template_parts::image(*root, kSplashShade, Touches::Catch);
    auto* splash = root->addComponent<MurkleStartOpen>();
    auto* button = root->addComponent<eng::Button>();
    button->targetGraphic = shade;
    const eng::Handle<MurkleStartOpen> target(splash);
    button->onClick.add([target] {
        if (MurkleStartOpen* s = target.get()) s->Close();
    });
    auto* picture = filling(*root, "img")->addComponent<eng::Image>();
    picture->preserveAspect = true;
    // The picture lies over the shade, so it must let touches pass to the button behind it.
    picture->raycastTarget = false;
    splash->img = picture;
    splash->interpreter = &interpreter;
    root->setActive(false);
    return root;
}

// The choice window over the lower half of the stage, above the footer: the
// title, the drum of answers behind a centre line and the confirm control.
Object* buildSelectWindow(Object& layer, GameInterpreter& interpreter) {
    Object* holder = filling(layer, kSelectModeName);
    // The component sits on the holder, which stays active; just the inner root is switched off at
    // the end. The window can therefore keep working while its panel is hidden.
    auto* window = holder->addComponent<WindowMurkleSelect>();
    // The root's local y is the slide-in offset; the panel rests below the stage's middle.
    Object* root = filling(*holder, "root");
    window->rootObj = root;
    Object* box = panel(*root, "box", {660, 450}, {0, -255});

    Object* title = element(*box, "title", {600, 64}, {0, 172});
    window->title = template_parts::text(*title, "", 34, eng::Alignment::MiddleCenter, kTitleColor);

    // The view is three rows high and the choice line is centred in it, so one answer shows above
    // and one below the selected one. The clear image is invisible but gives drags something to
    // land on.
    Object* view = element(*box, "scroll", {600, 3 * WindowMurkleSelect::kRowHeight}, {0, 8});
    template_parts::image(*view, eng::Color::clear(), Touches::Catch);
    view->addComponent<eng::RectMask2D>();
    // Made before the content so that the answers are drawn over the line.
    Object* line = element(*view, "choiceLine", {600, WindowMurkleSelect::kRowHeight});
    template_parts::image(*line, kLine, Touches::PassThrough);
    window->choiceLine = line;
    Object* content = element(*view, "content", {600, WindowMurkleSelect::kRowHeight});
    auto* scroll = view->addComponent<eng::ScrollRect>();
    scroll->content = content->getComponent<eng::RectTransform>();
    scroll->horizontal = false;
    // The scroll view neither pulls the content back at its ends nor lets it glide on after the
    // release. Bringing a row to rest on the choice line is therefore not done by the scroll view.
    scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    window->scrollField = content->getComponent<eng::RectTransform>();
    window->scorllRect = scroll;
    Object* texts = filling(*content, "objTexts");
    window->objTexts = texts;
    // The rows are made in advance for the largest number of answers and start with empty text, so
    // opening the window needs no new objects.
    for (size_t i = 0; i < DataModeSelect::kMaxAnswers; ++i) {
        // Row i lies CentreY(i) below the middle of the content, and y grows upwards, hence the
        // minus. Since the content and the choice line share the view's centre, moving the content
        // up by CentreY(i) puts row i on the line.
        Object* row = element(*texts, "row" + std::to_string(i), {580, WindowMurkleSelect::kRowHeight},
                              {0, -WindowMurkleSelect::CentreY(int(i))});
        template_parts::text(*row, "", 40, eng::Alignment::MiddleCenter);
    }

    eng::shapes::ButtonShape confirm = eng::shapes::makeButton(*box, "select_confirm", "確定", kConfirm);
    auto* confirmRect = confirm.root->getComponent<eng::RectTransform>();
    confirmRect->sizeDelta = {280, 70};
    confirmRect->setAnchoredPosition({0, -168});
    confirm.label->fontSize = 32;
    confirm.button->onClick.add(on(window, &WindowMurkleSelect::ComfirmSelect));

    // Points at the confirm button from its right. The button ends at x = 140 and the marker, 70
    // wide around 190, begins at 155.
    Object* marker = element(*box, "tutorialObj", {70, 70}, {190, -168});
    template_parts::text(*marker, "◀", 48, eng::Alignment::MiddleCenter, kPanelEdge);
    marker->setActive(false);
    window->tutorialObj = marker;

    window->interpreter = &interpreter;
    // Taken over once at build time, so the interpreter needs its gameBG before this runs.
    window->gameBG = interpreter.gameBG;
    // Starts at the hidden end of the slide, so the first opening has its full way to travel.
    root->setLocalPosition({0, WindowMurkleSelect::kHiddenY, 0});
    root->setActive(false);
    return holder;
}

// A clip of `seconds` that ends with the event AnimeEnd(endStep) (none for 0).
eng::AnimationClip clipEnding(const char* name, float seconds, int endStep, std::vector<eng::AnimationTrack> tracks) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = seconds;
    clip.tracks = std::move(tracks);
    if (endStep > 0) clip.events.push_back({seconds, CharaSelectAnime::kAnimeEnd, endStep});
    return clip;
}

// Adds a new FrameAnimation with its first clip, and the receiver for the clip's end event on the
// same object. Call it once per object; further clips for that object go to the returned animation
// through addClip.
eng::FrameAnimation* animated(Object& o, ModeCharaSelect& mode, eng::AnimationClip clip) {
    auto* animation = o.addComponent<eng::FrameAnimation>();
    animation->addClip(std::move(clip));
    o.getOrAddComponent<CharaSelectAnime>()->charaSelectMode = &mode;
    return animation;
}

// A picture of the culprit selection, empty until the file names one.
eng::Image* picture(Object& parent, const char* name, eng::Vec2 size, eng::Vec2 position) {
    auto* image = element(parent, name, size, position)->addComponent<eng::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->color = eng::Color::clear();
    return image;
}

// The four kinds of clip share this length, and it is also the time of their last key, so the
// movement and the end event fall on the same moment.
constexpr float kOpeningSeconds = 0.4f;
constexpr float kButtonRowY = -300;
// A button is 120 wide, so a slot of 136 leaves a gap of 16. Five buttons take 4 * 136 + 120 = 664
// units and still fit the 720 wide row.
constexpr float kButtonSlot = 136;

// The culprit selection over the whole stage. The opening clip brings the
// heroine in from the left, the upper clip lowers the upper picture, the
// button clips spread the buttons from their stack into a row, and the lower
// clip brings the picked man in from the right.
Object* buildCharaSelect(Object& layer, GameInterpreter& interpreter) {
    Object* root = filling(layer, kCharaSelectModeName);
    template_parts::image(*root, kPanel, Touches::Catch);
    auto* mode = root->addComponent<ModeCharaSelect>();

    Object* up = element(*root, "upRoot", {720, 300}, {0, 560});
    mode->upImg = picture(*up, "upImg", {720, 300}, {});
    Object* upTitle = element(*up, "upTitle", {660, 80}, {0, -60});
    template_parts::text(*upTitle, "說謊的人是誰？", 44, eng::Alignment::MiddleCenter, kTitleColor);
    // The end event carries step 2 here, 1 for the opening clip and 3 for the button clips, which
    // is how the mode tells them apart. The track sets the position outright, so its first key
    // repeats the y of 560 that upRoot was built with.
    mode->upAnime = animated(*up, *mode, clipEnding(ModeCharaSelect::kUpClip, kOpeningSeconds, 2,
                                                    {template_parts::track("", eng::AnimatedProperty::PositionY,
                                                                           {{0, 560}, {kOpeningSeconds, 380}})}));
    mode->lowImg = picture(*root, "lowImg", {720, 360}, {0, -330});

    Object* heroine = element(*root, "heroineRoot", {720, 700}, {0, 40});
    mode->heroineImg = picture(*heroine, "heroineImg", {340, 640}, {-450, 0});
    Object* caption = element(*heroine, "whoIsMurkleImg", {300, 64}, {-450, 0});
    mode->whoIsMurkleImg = template_parts::image(*caption, {0, 0, 0, 0.55f}, Touches::PassThrough);
    template_parts::text(*filling(*caption, "label"), "誰在說謊？", 30, eng::Alignment::MiddleCenter, kTitleColor);
    // The clip moves the parent, so the picture and its caption travel together. From x = -450
    // they end at -450 + 270 = -180, the mirror image of the man's final place.
    mode->opAnime = animated(*heroine, *mode, clipEnding(ModeCharaSelect::kOpClip, kOpeningSeconds, 1,
                                                         {template_parts::track("", eng::AnimatedProperty::PositionX,
                                                                                {{0, 0}, {kOpeningSeconds, 270}})}));

    Object* hero = element(*root, "heroRoot", {720, 700}, {0, 40});
    mode->heroImg = picture(*hero, "heroImg", {340, 640}, {422, 0});
    mode->heroName = picture(*hero, "heroName", {300, 80}, {422, 0});
    // An end step of 0 means that this clip sends no event. The picture and the name move with
    // their parent from 422 to 422 - 242 = 180.
    mode->downAnime = animated(*hero, *mode, clipEnding(ModeCharaSelect::kDownClip, kOpeningSeconds, 0,
                                                        {template_parts::track("", eng::AnimatedProperty::PositionX,
                                                                               {{0, 0}, {kOpeningSeconds, -242}})}));

    Object* row = element(*root, "charaBtnRoot", {720, 150}, {0, kButtonRowY});
    // At x = -884 the cursor waits far outside the 720 wide screen until it is placed on a button.
    // It is made before the buttons and is 10 units larger, so it shows as a rim of 5 around the
    // chosen one.
    Object* frame = element(*row, "cursor", {130, 130}, {-884, 0});
    mode->cursorImg = frame->addComponent<eng::Image>();
    mode->cursorImg->raycastTarget = false;
    mode->cursorImg->color = kPanelEdge;
    mode->cursor = frame;
    for (size_t i = 0; i < DataModeCharaSelect::kMaxCharacters; ++i) {
        // The names matter: the spread clips below find the buttons by them. The buttons start
        // stacked at x = -370, the first key of those clips.
        Object* b = element(*row, "chara_btn" + std::to_string(i), {120, 120}, {-370, 0});
        auto* image = b->addComponent<eng::Image>();
        image->preserveAspect = true;
        auto* button = b->addComponent<eng::Button>();
        button->targetGraphic = image;
        const eng::Handle<ModeCharaSelect> target(mode);
        // The index is captured by value, so each button reports its own number. It is also the
        // button's place in charaBtns, and the two have to stay the same.
        const int index = int(i);
        button->onClick.add([target, index] {
            if (ModeCharaSelect* m = target.get()) m->SelectChara(index);
        });
        mode->charaBtns.emplace_back(button);
    }
    // One name per number of characters, from two to five, read as names[n - 2]. If kMaxCharacters
    // grows beyond five, this list must grow with it, or the loop reads past its end. A single
    // character has no clip.
    const char* names[] = {"ExamineCharaIconsTwo", "ExamineCharaIconsThree", "ExamineCharaIconsFour", "ExamineCharaIconsFive"};
    eng::FrameAnimation* spread = nullptr;
    for (size_t n = 2; n <= DataModeCharaSelect::kMaxCharacters; ++n) {
        std::vector<eng::AnimationTrack> tracks;
        for (size_t i = 0; i < n; ++i) {
            // Centres n buttons around 0. For two the places are -68 and 68, for five they are
            // -272, -136, 0, 136 and 272. The division must be done in float: in whole numbers (2
            // - 1) / 2 would be 0 and an even row would sit off centre.
            const float x = (float(i) - float(n - 1) / 2) * kButtonSlot;
            tracks.push_back(template_parts::track(("chara_btn" + std::to_string(i)).c_str(), eng::AnimatedProperty::PositionX,
                                                   {{0, -370}, {kOpeningSeconds, x}}));
        }
        eng::AnimationClip clip = clipEnding(names[n - 2], kOpeningSeconds, 3, std::move(tracks));
        // The first clip creates the animation on the row and the rest join it, so one component
        // holds the clips for each number of characters. Calling animated every time would add a
        // second FrameAnimation to the same object.
        if (!spread)
            spread = animated(*row, *mode, std::move(clip));
        else
            spread->addClip(std::move(clip));
    }
    mode->charaBtnAnime = spread;

    eng::shapes::ButtonShape confirm = eng::shapes::makeButton(*root, "chara_confirm", "就是他！", kConfirm);
    auto* confirmRect = confirm.root->getComponent<eng::RectTransform>();
    confirmRect->sizeDelta = {320, 76};
    confirmRect->setAnchoredPosition({0, -450});
    confirm.label->fontSize = 34;
    confirm.button->onClick.add(on(mode, &ModeCharaSelect::ConfirmOK));
    mode->ConfirmBtn = confirm.root;

    mode->interpreter = &interpreter;
    root->setActive(false);
    return root;
}

constexpr eng::Color kCell{0.20f, 0.15f, 0.24f, 1};
constexpr eng::Color kArrow{0.45f, 0.25f, 0.40f, 1};

// Makes a button of the given size and place and returns its root. The evidence box keeps these
// roots so that it can show and hide its controls.
eng::Object* pressable(Object& parent, const char* name, const char* label, eng::Vec2 size, eng::Vec2 position,
                       eng::Color colour, std::function<void()> onClick) {
    eng::shapes::ButtonShape b = eng::shapes::makeButton(parent, name, label, colour);
    auto* rect = b.root->getComponent<eng::RectTransform>();
    rect->sizeDelta = size;
    rect->setAnchoredPosition(position);
    b.label->fontSize = 30;
    b.button->onClick.add(std::move(onClick));
    return b.root;
}

// The evidence box over the stage: the title, the large view with its
// caption, the masked strip of pages with the cursor, the arrows, the
// confirm or return control, and the zoom page over all of it.
Object* buildEvidenceBox(Object& layer, GameInterpreter& interpreter) {
    Object* root = filling(layer, kEvidenceModeName);
    template_parts::image(*root, {0, 0, 0, 0.6f}, Touches::Catch);
    auto* box = root->addComponent<ModeMurkleEvidence>();
    const eng::Handle<ModeMurkleEvidence> target(box);
    // Turns a method of the box without parameters into a press callback. The handle is copied
    // into each callback, so none of them refers to this function's locals after it has returned.
    auto call = [target](void (ModeMurkleEvidence::*op)()) {
        return [target, op] {
            if (ModeMurkleEvidence* b = target.get()) (b->*op)();
        };
    };

    Object* frame = panel(*root, "box", {680, 880}, {0, 0});
    Object* title = element(*frame, "title", {620, 64}, {0, 395});
    box->title = template_parts::text(*title, "", 36, eng::Alignment::MiddleCenter, kTitleColor);

    Object* view = element(*frame, "bigBox", {420, 300}, {0, 205});
    template_parts::image(*view, kCell, Touches::PassThrough);
    auto* big = filling(*view, "bigBoxImage")->addComponent<eng::Image>();
    big->preserveAspect = true;
    box->bigBoxImage = big;
    auto* zoomButton = view->addComponent<eng::Button>();
    // The backing lets touches through, so the press that opens the zoom has to land on the
    // picture inside it, whose raycastTarget is left at its default.
    zoomButton->onClick.add(call(&ModeMurkleEvidence::OpenItemZoom));
    Object* caption = element(*frame, "bigBoxName", {620, 56}, {0, 25});
    box->bigBoxName = template_parts::text(*caption, "", 32, eng::Alignment::MiddleCenter);

    // The strip's pages lie side by side; the view shows one.
    Object* viewport = element(*frame, "listView", {ModeMurkleEvidence::kPageWidth, 270}, {0, -150});
    viewport->addComponent<eng::RectMask2D>();
    // The strip is what moves when the page changes; the viewport around it stays and cuts off the
    // neighbouring pages.
    Object* strip = element(*viewport, "listScollRoot", {ModeMurkleEvidence::kPageWidth, 270});
    box->listScollRoot = strip;
    // The cursor belongs to the viewport and not to the strip, so it does not move along with the
    // pages. It is 12 units larger than a cell and shows as a rim of 6.
    Object* cursorObj = element(*viewport, "cursor", {128, 128});
    auto* cursorImage = cursorObj->addComponent<eng::Image>();
    cursorImage->color = kPanelEdge;
    cursorImage->raycastTarget = false;
    box->cursor = cursorObj;
    // Behind the cells, so that it rims the selected one.
    cursorObj->setAsFirstSibling();

    // The pattern of one page with eight cells. It hangs under the root and not in the strip, so
    // the strip starts without pages.
    Object* prefab = element(*root, "listPrefab", {ModeMurkleEvidence::kPageWidth, 270});
    for (int c = 0; c < 8; ++c) {
        // Four columns in two rows. Cell 5, for example, is in column 1 of the lower row, at x =
        // -196 + kCellWidth and y = -65. The rows are 130 apart, and even the cursor around a cell
        // ends at 65 + 64 = 129, inside the viewport's half height of 135.
        const float x = -196 + float(c % 4) * ModeMurkleEvidence::kCellWidth;
        const float y = c < 4 ? 65 : -65;
        Object* cell = element(*prefab, "cell" + std::to_string(c), {116, 116}, {x, y});
        eng::Image* back = template_parts::image(*cell, kCell, Touches::Catch);
        auto* thumb = filling(*cell, ModeMurkleEvidence::kThumbName)->addComponent<eng::Image>();
        thumb->preserveAspect = true;
        // The thumbnail covers the cell, so it lets touches through to the backing that belongs to
        // the cell's button.
        thumb->raycastTarget = false;
        // Each copy's press is MouseClick with the copy's name, set when the box opens.
        cell->addComponent<eng::Button>()->targetGraphic = back;
    }
    prefab->setActive(false);
    box->listPrefab = prefab;

    box->leftArrow = pressable(*frame, "evidence_left", "◀", {60, 120}, {-315, -150}, kArrow, call(&ModeMurkleEvidence::PageBack));
    box->rightArrow = pressable(*frame, "evidence_right", "▶", {60, 120}, {315, -150}, kArrow, call(&ModeMurkleEvidence::PageNext));
    // The confirm and return buttons share one place, so just one of them should be visible at a
    // time. Both are left active here, and the choice falls to the code that opens the box.
    box->confirmBtn = pressable(*frame, "evidence_confirm", "出示證據", {300, 72}, {0, -360}, kConfirm,
                                call(&ModeMurkleEvidence::ConfirmSelect));
    // Returning goes through the interpreter and not through the box, so this button needs a
    // handle of its own.
    const eng::Handle<GameInterpreter> story(&interpreter);
    box->returnBtn = pressable(*frame, "evidence_return", "返回", {300, 72}, {0, -360}, kArrow, [story] {
        if (GameInterpreter* in = story.get()) in->CloseEvidence();
    });
    box->hintBtn = pressable(*frame, "evidence_hint", "提示", {120, 60}, {250, 395}, kArrow, [] {});

    // Made after the frame so that it lies over the whole box. Its shade catches touches, which
    // keeps the controls underneath from being pressed while the zoom is open.
    Object* zoomPage = filling(*root, "itemZoomPage");
    eng::Image* shade = template_parts::image(*zoomPage, {0, 0, 0, 0.9f}, Touches::Catch);
    auto* closeZoom = zoomPage->addComponent<eng::Button>();
    closeZoom->targetGraphic = shade;
    closeZoom->onClick.add(call(&ModeMurkleEvidence::CloseItemView));
    Object* zoomRect = element(*zoomPage, "itemZoomRect", {700, 1000});
    auto* zoom = filling(*zoomRect, "itemZoomImage")->addComponent<eng::Image>();
    zoom->preserveAspect = true;
    // A press on the enlarged picture passes to the shade, so it closes the zoom just like a press
    // beside it.
    zoom->raycastTarget = false;
    // The picture fills this rectangle, so moving or scaling the rectangle moves or scales the
    // picture with it.
    box->itemZoomRect = zoomRect;
    box->itemZoomImage = zoom;
    box->itemZoomPage = zoomPage;
    zoomPage->setActive(false);

    box->interpreter = &interpreter;
    root->setActive(false);
    return root;
}

}  // namespace

// Expects an interpreter whose gameBG and gameScreen are already set, since the builders copy
// them. The order of the calls is the order of the siblings in the layer: the evidence box lies
// over the choice window and the culprit selection, and the splash over those three.
void buildInvestigationModes(Object& modeLayer, GameInterpreter& interpreter) {
    // The lookup succeeds because each of these four builders puts the component on the very
    // object it returns. Moving a component to a child would leave the interpreter without its
    // mode.
    interpreter.selectModeObj = buildSelectWindow(modeLayer, interpreter)->getComponent<WindowMurkleSelect>();
    interpreter.charaSelectModeObj = buildCharaSelect(modeLayer, interpreter)->getComponent<ModeCharaSelect>();
    interpreter.eviMode = buildEvidenceBox(modeLayer, interpreter)->getComponent<ModeMurkleEvidence>();
    interpreter.murkleStartObj = buildSplash(modeLayer, interpreter)->getComponent<MurkleStartOpen>();
    buildSearchRoomMode(modeLayer, interpreter);
    buildTalkTimeMode(modeLayer, interpreter);
    // Sets the interpreter's ffMode itself, so the returned root is not needed here.
    buildFindFriendMode(modeLayer, interpreter);
}
