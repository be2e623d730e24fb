// The room search's screen side: the pictures of the parts and items, the
// opening, the moves between parts, the help and picture views, the exit,
// the teardown and the developer start.

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "investigation/ModeMurkleSearchRoom.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/GameMsgLog.h"
#include "scenario/ItemSlideMove.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/modes/ModeRecordText.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec3;

// The picture, or an empty image when there is none, so that nothing white
// stands in for it.
eng::Image* picture(Object& o, eng::SpritePtr sprite) {
    // The sprite is tested before it is moved into the image, because the parameter cannot be
    // relied on after the move.
    auto* image = o.addComponent<eng::Image>();
    image->preserveAspect = true;
    if (!sprite) image->color = eng::Color::clear();
    image->sprite = std::move(sprite);
    return image;
}

// A missing picture counts as 0 by 0, so a part or item with neither a picture nor given sizes
// gets no area.
Vec2 pictureSize(const eng::Sprite* sprite) { return sprite ? sprite->size() : Vec2{}; }

// One step serves both parts, which keeps them edge to edge while they travel.
struct SlideStep {
    Vec3 start;
    Vec3 step;
};

// Where a slide's target starts and how far both parts move in each frame.
SlideStep slideStep(int dir) {
    // The step is an integer division, so the frames may not add up to the full distance. If the
    // width were 1000 and the frames 30, each step would be 33 and the sum 990; MoveEnd closes the
    // gap of 10 by setting the position to zero.
    constexpr float w = ModeMurkleSearchRoom::kScreenWidth, h = ModeMurkleSearchRoom::kScreenHeight;
    constexpr int n = ModeMurkleSearchRoom::kSlideFrames;
    switch (dir) {
        // The target starts one screen height below and both parts travel upwards, so the view
        // seems to go down. The other directions follow the same pattern.
        case ModeMurkleSearchRoom::kDown: return {{0, -h, 0}, {0, float(int(h) / n), 0}};
        case ModeMurkleSearchRoom::kLeft: return {{-w, 0, 0}, {float(int(w) / n), 0, 0}};
        case ModeMurkleSearchRoom::kRight: return {{w, 0, 0}, {-float(int(w) / n), 0, 0}};
        case ModeMurkleSearchRoom::kUp: return {{0, h, 0}, {0, -float(int(h) / n), 0}};
        // Without a known direction nothing would move at all, which is why StartMoveEV turns a
        // slide into an instant move.
        default: return {};
    }
}

void moveBy(Object* o, Vec3 d) {
    if (o) o->setLocalPosition(o->localPosition() + d);
}

}  // namespace

// Looks in the atlas first and then asks the file loader. A name found in neither is logged and
// gives null, which the callers in this file draw as a transparent image.
eng::SpritePtr ModeMurkleSearchRoom::LoadImg(const std::string& name) {
    std::string_view bare = name;
    // The atlas is asked for the name without its ending, so "door.png" is looked up as "door".
    // The test is case-sensitive, and other endings stay on the name.
    if (bare.ends_with(".png") || bare.ends_with(".jpg")) bare.remove_suffix(4);
    if (spriteAtlas)
        if (eng::SpritePtr s = spriteAtlas->getSprite(bare)) return s;
    const GameEvent* stage = gameEvent.get();
    // The loader gets the full name, ending included, and the series of the running event, or 0
    // when there is no event.
    if (eng::SpritePtr s = FileManager::LoadADVSprite(name, std::to_string(stage ? stage->seriesID : 0))) return s;
    eng::log::error("找不到檔案：", name);
    return nullptr;
}

// A given size of 0 means that the picture's own size is used on that axis.
Vec2 ModeMurkleSearchRoom::PartSize(const DataModeSearchBase& part, const eng::Sprite* sprite) {
    const Vec2 own = pictureSize(sprite);
    Vec2 size{part.width != 0 ? part.width : own.x, part.height != 0 ? part.height : own.y};
    // A turned part takes its given sizes the other way round.
    if (part.rotation != 0) {
        // A part given as 200 by 100 with a rotation of 90 comes out as 100 by 200. Sizes taken
        // from the picture itself are not swapped.
        if (part.width != 0) size.x = part.height;
        if (part.height != 0) size.y = part.width;
    }
    return size;
}

// Each axis falls back to the picture by itself: a width of 50 and a height of 0 on an 80 by 60
// picture give 50 by 60. Unlike PartSize, this swaps nothing for a turned item.
Vec2 ModeMurkleSearchRoom::ItemSize(const DataModeSearchBase& item, const eng::Sprite* sprite) {
    const Vec2 own = pictureSize(sprite);
    return {item.width != 0 ? item.width : own.x, item.height != 0 ? item.height : own.y};
}

// The part built while no part is current becomes the one on screen, under roomRoot at its origin.
// Later ones wait under unuseRoomRoot at kSpareY. A pointer to the record is kept, so the record
// must not move in memory while the room is in use.
Object* ModeMurkleSearchRoom::BuildPart(DataSearchRoomPart& part) {
    const bool first = currentRoomPartData == nullptr;
    Object* o = Object::create(part.name.value_or(""), (first ? roomRoot : unuseRoomRoot).get());
    auto* rt = o->addComponent<eng::RectTransform>();
    eng::SpritePtr sprite = part.img ? LoadImg(*part.img) : nullptr;
    // The size is read before the sprite is handed over to the image in the next step.
    const Vec2 size = PartSize(part, sprite.get());
    picture(*o, std::move(sprite));

    auto* drag = o->addComponent<ItemSlideMove>();
    // The swipe actions hold a handle rather than this, so a swipe that comes after the mode is
    // gone does nothing.
    const eng::Handle<ModeMurkleSearchRoom> self(this);
    auto bind = [&](ItemSlideMove::Action& action, const std::optional<std::vector<std::string>>& way,
                    void (ModeMurkleSearchRoom::*move)()) {
        // A direction that the part's record lacks keeps an empty action. The lambda copies the
        // handle and the member pointer, because bind's own parameters are gone when it runs.
        if (way) action = [self, move] {
            if (ModeMurkleSearchRoom* s = self.get()) (s->*move)();
        };
    };
    bind(drag->SlideDown, part.moveDown, &ModeMurkleSearchRoom::MoveDown);
    bind(drag->SlideUp, part.moveUp, &ModeMurkleSearchRoom::MoveUp);
    bind(drag->SlideLeft, part.moveLeft, &ModeMurkleSearchRoom::MoveLeft);
    bind(drag->SlideRight, part.moveRight, &ModeMurkleSearchRoom::MoveRight);
    // PopIn and PopOut wait for the scale to reach these same two constants, so the values set
    // here and the ones tested there must stay in step.
    auto* pop = o->addComponent<buttonEffect>();
    pop->startScale = kPopStartScale;
    pop->doneScale = kPictureScale;
    // This comes after the parent was chosen, and the position further down uses the saved flag,
    // since currentRoomPartData is no longer null from here on.
    if (first) currentRoomPartData = &part;

    o->setLocalScale({kPictureScale, kPictureScale, 1});
    o->setLocalEulerAngles({0, 0, -part.rotation});
    rt->sizeDelta = size;
    rt->pivot = {0, 1};
    o->setLocalPosition(first ? Vec3{} : Vec3{0, kSpareY, 0});
    // The items get the part's final size, after any swap for rotation, because their positions
    // are worked out from its centre.
    for (DataSearchRoomItem& item : part.child) BuildItem(*o, item, size);
    // The picture now lies centred on its root; the items, anchored to its
    // centre, stay where they are on it.
    rt->pivot = {0.5f, 0.5f};
    return o;
}

Object* ModeMurkleSearchRoom::BuildItem(Object& part, DataSearchRoomItem& item, Vec2 partSize) {
    Object* o = Object::create(item.name.value_or(""), &part);
    auto* rt = o->addComponent<eng::RectTransform>();
    eng::SpritePtr sprite = item.img ? LoadImg(*item.img) : nullptr;
    const Vec2 size = ItemSize(item, sprite.get());
    eng::Image* image = picture(*o, std::move(sprite));
    image->alphaHitTestMinimumThreshold = kItemHitAlpha;
    o->setLocalScale({1, 1, 1});
    o->setLocalEulerAngles({0, 0, -item.rotation});
    rt->sizeDelta = size;
    // With the pivot at the top left, the position below is that of the item's corner. On a part
    // of 400 by 300, an item at (50, 40) lands at (50 - 200, 150 - 40), which is (-150, 110) from
    // the centre.
    rt->pivot = {0, 1};
    // (x, -y) from the part's top-left corner, written from its centre.
    o->setLocalPosition({item.x - partSize.x / 2, partSize.y / 2 - item.y, 0});
    // An item that starts hidden is still built and registered; it is only inactive.
    o->setActive(item.visible);
    RegisterItem(*o, item);
    return o;
}

// Plays the opening effect, then shows the banner for a time and closes it unless that has already
// happened.
eng::Routine ModeMurkleSearchRoom::ReadyToStart() {
    if (GameEvent* stage = gameEvent.get()) stage->StartAcc2(openLWF);
    co_await eng::waitSeconds(kOpeningSeconds);
    if (Object* banner = startUI.get()) banner->setActive(true);
    co_await eng::waitSeconds(kBannerSeconds);
    const Object* banner = startUI.get();
    // CloseStartUI and Dispose both hide the banner. Finding it hidden here means one of them ran
    // during the wait, and closing again would start the room's opening event a second time or
    // give control in a room that has ended.
    if (!banner || !banner->activeSelf()) co_return;
    CloseStartUI();
    if (isTutorialRoom()) ShowTutorialHelp(kFirstHelp, 0);
}

// Ends the opening and hands the room to the player. The opening event comes last, when control,
// the item bar and the arrows are already in place.
void ModeMurkleSearchRoom::CloseStartUI() {
    if (GameEvent* stage = gameEvent.get()) stage->EndAcc2();
    if (Object* banner = startUI.get()) banner->setActive(false);
    canControl = true;
    MakeItemBar();
    SetupMoveArrow();
    // An eventSetID of -1 means that the room has no opening event.
    if (data && data->eventSetID != -1) StartEvent(roomRoot.get());
}

// The tutorial's help comes in a fixed order kept by a counter. The first help needs 0 and leaves
// 1, the move help needs 1 and leaves 2, so neither shows twice or too early.
void ModeMurkleSearchRoom::ShowTutorialHelp(const char* help, int expected) {
    // This is a reference into the shared tutorial state, so the assignment at the end is what
    // advances it. When there is no coach the function returns before that, and the step stays
    // open.
    int& step = TutorialStates::current().searchroom1;
    if (!isTutorialRoom() || step != expected) return;
    TutorialManager* coach = TutorialManager::instance();
    if (!coach) return;
    coach->ShowHelpCommon(help, 0, {}, 0, 0, kHelpSeason);
    step = expected + 1;
}

// Must run after currentRoomPartData changes, because the arrows are worked out from that part.
// With no current part they are all hidden.
void ModeMurkleSearchRoom::SetupMoveArrow() {
    const DataSearchRoomPart* part = currentRoomPartData;
    const std::pair<const eng::Handle<Object>*, const std::optional<std::vector<std::string>> DataSearchRoomPart::*>
        arrows[] = {{&arrowLeft, &DataSearchRoomPart::moveLeft},
                    {&arrowRight, &DataSearchRoomPart::moveRight},
                    {&arrowDown, &DataSearchRoomPart::moveDown},
                    {&arrowUp, &DataSearchRoomPart::moveUp}};
    for (const auto& [arrow, way] : arrows) {
        Object* a = arrow->get();
        if (!a) continue;
        // Move uses the same test, so an arrow shows exactly when the current part has a way in
        // that direction.
        const bool has = part && bool(part->*way);
        a->setActive(has);
        if (auto* anim = a->getComponent<eng::FrameAnimation>()) {
            anim->stop();
            // An arrow without its clip has logged it and still works, standing still.
            if (has) (void)anim->play(anim->defaultClip);
        }
    }
}

// These four take no arguments so that BuildPart can bind them to the swipe actions through a
// plain member pointer.
void ModeMurkleSearchRoom::MoveLeft() { Move(kLeft); }
void ModeMurkleSearchRoom::MoveRight() { Move(kRight); }
void ModeMurkleSearchRoom::MoveDown() { Move(kDown); }
void ModeMurkleSearchRoom::MoveUp() { Move(kUp); }

// Ignored while control is withdrawn, which keeps a second swipe from starting a move on top of
// one that is still running.
void ModeMurkleSearchRoom::Move(int dir) {
    if (!canControl || !currentRoomPartData) return;
    const DataSearchRoomPart& part = *currentRoomPartData;
    const std::optional<std::vector<std::string>>* way = dir == kLeft    ? &part.moveLeft
                                                         : dir == kRight ? &part.moveRight
                                                         : dir == kDown  ? &part.moveDown
                                                                         : &part.moveUp;
    if (!*way) return;
    // The first entry of a way is the name of the part to go to and the second is the move type as
    // text. A way to the left of "hall" and "2" calls StartMove with "hall", 2 and kLeft.
    StartMove(mode_record::entry(**way, 0), mode_record::decimal(mode_record::entry(**way, 1)), dir);
}

// Moves started by an event carry no direction. A slide would have no step to take, so it becomes
// an instant move, while the other types pass through unchanged.
void ModeMurkleSearchRoom::StartMoveEV(const std::string& name, int type) {
    canControl = false;
    StartMove(name, type == kSlide ? kInstant : type, kNoDirection);
}

// The part's object is found by name, so part names must be unique among the keys of allobjs. The
// result is null when no part is current or its object is gone.
Object* ModeMurkleSearchRoom::CurrentPartObject() const {
    if (!currentRoomPartData) return nullptr;
    auto it = allobjs.find(currentRoomPartData->name.value_or(""));
    return it != allobjs.end() ? it->second.get() : nullptr;
}

// Control is withdrawn first and comes back in MoveEnd, once the target is in place. The refusals
// in this function give it back themselves.
void ModeMurkleSearchRoom::StartMove(const std::string& targetName, int type, int dir) {
    canControl = false;
    auto found = allobjs.find(targetName);
    Object* target = found != allobjs.end() ? found->second.get() : nullptr;
    Object* current = CurrentPartObject();
    if (!target || !current) {
        eng::log::error("room search: no part \"", targetName, "\" to move to");
        canControl = true;
        return;
    }
    // A part that left by PopOut is still shrunk. Without this reset it would come back at that
    // small scale.
    target->setLocalScale({kPictureScale, kPictureScale, 1});
    current->setLocalScale({kPictureScale, kPictureScale, 1});
    // A move to the part on screen has nothing to slide or pop; it would
    // send that very part away.
    if (target == current) {
        MoveEnd(*target);
        return;
    }
    switch (type) {
        case kSlide:
            // The animated moves set this flag and MoveEnd or Dispose clears it. An instant move
            // ends within the same call and does not need it.
            m_moving = true;
            startRoutine(Slide(target, current, dir));
            break;
        case kPopIn:
            m_moving = true;
            startRoutine(PopIn(target));
            break;
        case kPopOut:
            m_moving = true;
            startRoutine(PopOut(target, current));
            break;
        case kInstant:
            MoveEnd(*target);
            break;
        default:
            // The file check refuses such types; control comes back rather than never.
            eng::log::error("room search: unknown move type ", type);
            canControl = true;
            break;
    }
}

// Both parts are held by handles and looked up again in each frame, since the room can be torn
// down between frames. A part that is gone is skipped.
eng::Routine ModeMurkleSearchRoom::Slide(eng::Handle<Object> target, eng::Handle<Object> current, int dir) {
    const SlideStep s = slideStep(dir);
    if (Object* t = target.get()) t->setLocalPosition(s.start);
    for (int i = 0; i < kSlideFrames; ++i) {
        moveBy(target.get(), s.step);
        moveBy(current.get(), s.step);
        co_await eng::nextFrame();
    }
    if (Object* t = target.get()) MoveEnd(*t);
}

eng::Routine ModeMurkleSearchRoom::PopIn(eng::Handle<Object> target) {
    Object* t = target.get();
    auto* pop = t ? t->getComponent<buttonEffect>() : nullptr;
    if (!pop) co_return;
    // As the last child of roomRoot the growing target is drawn over the current part, which stays
    // where it is until MoveEnd sends it away.
    t->setParent(roomRoot.get());
    t->setAsLastSibling();
    t->setLocalPosition({});
    pop->popUp(kPopSpeed);
    // A target that has been destroyed counts as grown, because the wait would otherwise never
    // end. MoveEnd is then skipped.
    auto grown = [target] {
        const Object* o = target.get();
        return !o || o->localScale().x >= kPictureScale;
    };
    co_await eng::waitUntil(grown);
    if (Object* o = target.get()) MoveEnd(*o);
}

eng::Routine ModeMurkleSearchRoom::PopOut(eng::Handle<Object> target, eng::Handle<Object> current) {
    Object* c = current.get();
    auto* pop = c ? c->getComponent<buttonEffect>() : nullptr;
    if (!pop) co_return;
    // The target is put at its root's origin before the shrinking starts, so it is in place while
    // the current part gets smaller.
    if (Object* t = target.get()) t->setLocalPosition({});
    pop->popOff(kPopSpeed);
    // The comparison is negated, so a scale that is not a number ends the wait as well.
    auto shrunk = [current] {
        const Object* o = current.get();
        return !o || !(o->localScale().x > kPopStartScale);
    };
    co_await eng::waitUntil(shrunk);
    if (Object* t = target.get()) MoveEnd(*t);
}

// The common end of the moves: puts the target on screen, sends the old part to the spare root and
// gives control back. The room's data must be set, as it is read without a check.
void ModeMurkleSearchRoom::MoveEnd(Object& target) {
    // The old part has to be looked up before currentRoomPartData changes below; afterwards the
    // lookup would find the target.
    Object* current = CurrentPartObject();
    target.setParent(roomRoot.get());
    target.setLocalPosition({});
    // When the target is already the current part it must stay on screen, so nothing is sent away.
    if (current && current != &target) {
        current->setParent(unuseRoomRoot.get());
        current->setLocalPosition({0, kSpareY, 0});
    }
    for (const DataSearchRoomPart& part : data->child)
        if (part.name.value_or("") == target.name()) currentRoomPartData = &part;
    SetupMoveArrow();
    canControl = true;
    m_moving = false;
    // Takes effect only after the first help was shown, so in the tutorial room the move help
    // follows the first move completed after it.
    ShowTutorialHelp(kMoveHelp, 1);
}

// Sets isBtnHelp, which makes CloseShowHelp turn the pages of helpName instead of closing at once.
void ModeMurkleSearchRoom::BtnHelp() {
    // A room without help pages has nothing to show.
    if (!data || data->helpName.empty()) return;
    ADVDatabase::Sound::PlaySE_OK();
    isBtnHelp = true;
    helpIndex = 0;
    StartShowHelp(data->helpName[0]);
}

void ModeMurkleSearchRoom::StartShowHelp(const std::string& helpName) {
    Object* view = helpUI.get();
    if (!view) return;
    if (auto* image = view->getComponent<eng::Image>()) {
        image->sprite = LoadImg(helpName);
        // The colour is set on each call, because an earlier page without a picture may have left
        // the image transparent.
        image->color = image->sprite ? eng::Color::white() : eng::Color::clear();
    }
    view->setActive(true);
}

void ModeMurkleSearchRoom::CloseShowHelp() {
    // With three pages the first two closes show pages 1 and 2, and the third hides the view. The
    // size is cast to int before the subtraction so that an empty list gives -1 rather than a huge
    // unsigned number.
    if (isBtnHelp && data && helpIndex < int(data->helpName.size()) - 1) {
        ++helpIndex;
        StartShowHelp(data->helpName[size_t(helpIndex)]);
        return;
    }
    // The flag is saved because it is reset before the choice at the end needs it.
    const bool byButton = isBtnHelp;
    helpIndex = 0;
    isBtnHelp = false;
    if (Object* view = helpUI.get()) view->setActive(false);
    if (!currentEVSet) return;
    // The help button's view ends whatever event runs; an event's own help
    // ends only the set that opened it.
    if (byButton)
        EndCurrentEvent();
    else
        EndEventOf(m_helpRun);
}

void ModeMurkleSearchRoom::StartShowImg(const std::string& img) {
    if (eng::Image* image = showImgObj.get()) {
        image->sprite = LoadImg(img);
        image->color = image->sprite ? eng::Color::white() : eng::Color::clear();
        image->object().setActive(true);
    }
    if (Object* frame = showImgUI.get()) frame->setActive(true);
}

// Like an event's own help, closing the picture ends only the set whose run number was kept in
// m_imgRun.
void ModeMurkleSearchRoom::CloseShowImg() {
    if (eng::Image* image = showImgObj.get()) image->object().setActive(false);
    if (Object* frame = showImgUI.get()) frame->setActive(false);
    if (currentEVSet) EndEventOf(m_imgRun);
}

void ModeMurkleSearchRoom::PrepareExitMode() {
    ADVDatabase::Sound::PlaySE_OK();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    const eng::Handle<ModeMurkleSearchRoom> self(this);
    dialogs->show_small_popUp(
        std::string(ADVDatabase::Vocab::ReturnTitleCommon), popUP_setting::buttonType::goMypage_keepGoing,
        [self](Object*) {
            ModeMurkleSearchRoom* s = self.get();
            if (!s) return;
            // The interpreter's handle is copied before ExitMode, so the step back to the title
            // does not need the mode any more.
            const eng::Handle<GameInterpreter> in = s->interpreter;
            s->ExitMode();
            if (GameInterpreter* i = in.get()) i->ReturnMyPage();
        },
        nullptr);
}

void ModeMurkleSearchRoom::ExitMode() {
    Dispose();
    object().setActive(false);
}

// Brings the mode back to an empty state: gives the click area and footer back, destroys the
// objects that were built and drops the pointers into the record. Missing handles are skipped.
void ModeMurkleSearchRoom::Dispose() {
    // Whatever is still under way belongs to the room that ends here.
    ++m_session;
    m_setRun = 0;
    m_talkOpen = false;
    m_moving = false;
    m_pendingItem = {};
    GameInterpreter* in = interpreter.get();
    if (in) {
        if (eng::Image* area = in->clickArea.get()) {
            if (auto* touch = area->getComponent<eng::Button>()) touch->interactable = true;
            in->SetFooterVisible(true);
            area->raycastTarget = true;
        } else {
            in->SetFooterVisible(true);
        }
    }
    // The index runs forward, so a destroy that shortened the child list at once would make this
    // loop pass over children.
    for (const eng::Handle<Object>* root : {&roomRoot, &unuseRoomRoot})
        if (Object* r = root->get())
            for (size_t i = 0; i < r->childCount(); ++i) r->child(i)->destroy();
    itemImages.clear();
    if (Object* content = contentItem.get())
        for (size_t i = 0; i < content->childCount(); ++i) content->child(i)->destroy();
    allobjs.clear();
    evObjsData.clear();
    evSetHaveItem.clear();
    currentEVObjData = nullptr;
    currentEVSet = nullptr;
    currentEV = nullptr;
    currentEVObj.reset();
    // A null here is what makes the next room's first BuildPart put its part on screen.
    currentRoomPartData = nullptr;
    if (in) in->EraseStand();
    for (const eng::Handle<Object>* o : {&footer, &startUI, &showImgUI, &helpUI, &arrowLeft, &arrowRight, &arrowDown, &arrowUp})
        if (Object* p = o->get()) p->setActive(false);
    if (eng::Image* image = showImgObj.get()) image->object().setActive(false);
    if (GameMessageSearchRoom* message = gameMessage.get()) message->object().setActive(false);
    // Control stays off until the next opening ends in CloseStartUI.
    canControl = false;
}

void ModeMurkleSearchRoom::onEnable() {
    if (autoStart) DeveloperStart();
}

void ModeMurkleSearchRoom::DeveloperStart() {
    eng::log::info("debug auto start");
    // Cleared before the setup, so enabling the object again does not restart the room.
    autoStart = false;
    if (GameInterpreter* in = interpreter.get()) {
        in->ChangePauseMode(1);
        in->gameMode = "SearchRoom";
        if (GameMsgLog* log = in->gameMsgLog.get()) log->ClearLog();
        in->StopAutoAndForward();
        in->EndTalk();
        in->EndAcc();
        in->EraseStand();
    }
    Setup(nullptr);
}
