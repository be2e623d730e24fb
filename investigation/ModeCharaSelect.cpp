/*
 * Runs the screen on which the player picks a character and confirms the choice. Setup resets the
 * layout, loads the pictures and starts the opening routine, which waits out the fade and enters
 * SetOPStep(0). Steps 0 to 2 each start a clip, whose end event comes back through
 * CharaSelectAnime with a step number; step 3 sets canCtrl, and only then do SelectChara and
 * ConfirmOK respond. ConfirmOK closes the mode and reports the index and its penalty score to the
 * interpreter.
 */
#include "investigation/ModeCharaSelect.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "investigation/FeaturePicture.h"
#include "investigation/ModeFooter.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameScreen.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/footer_Game_controller.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"

namespace {

void setLocalX(eng::Object& o, float x) {
    const eng::Vec3 p = o.localPosition();
    o.setLocalPosition({x, p.y, p.z});
}

// Whether the clip started; a missing one has logged itself.
bool play(const eng::Handle<eng::FrameAnimation>& animation, const char* clip) {
    eng::FrameAnimation* a = animation.get();
    return a && a->play(clip);
}

// An image without a sprite is made transparent instead of inactive, so the next sprite only has
// to turn it white again.
void show(eng::Image* image, eng::SpritePtr sprite) {
    if (!image) return;
    image->sprite = std::move(sprite);
    image->color = image->sprite ? eng::Color::white() : eng::Color::clear();
}

}  // namespace

// Counts other than 3, 4 and 5 share the clip for two, including 0 when there is no data.
const char* ModeCharaSelect::ButtonClip(size_t characters) {
    switch (characters) {
        case 3: return "ExamineCharaIconsThree";
        case 4: return "ExamineCharaIconsFour";
        case 5: return "ExamineCharaIconsFive";
        default: return "ExamineCharaIconsTwo";
    }
}

eng::SpritePtr ModeCharaSelect::picture(const std::string& name) const {
    return FeaturePicture(itemImageSrc, name, interpreter.get());
}

void ModeCharaSelect::Setup(std::shared_ptr<DataModeCharaSelect> data, std::string) {
    AudioManager::PlayBGM("bgm07");
    opStep = 0;
    canCtrl = false;
    index = 0;
    if (eng::Object* confirm = ConfirmBtn.get()) confirm->setActive(false);
    // The interpreter refuses a file without a record before it opens the
    // mode, so no stand-in record is needed here.
    datas = std::move(data);
    // Without data the mode stops here, before its object is activated and with input already
    // locked.
    if (!datas) return;

    // The moving parts go back to fixed start positions, because an earlier choice has left the
    // cursor at the picked button.
    if (eng::Object* c = cursor.get()) setLocalX(*c, -884);
    for (const auto& b : charaBtns) {
        if (eng::Button* button = b.get()) setLocalX(button->object(), -370);
    }
    if (eng::Image* heroine = heroineImg.get()) {
        setLocalX(heroine->object(), -450);
        if (eng::Image* caption = whoIsMurkleImg.get()) {
            // The caption takes its height and depth from the heroine's picture, so the two stay
            // aligned wherever the template puts her.
            const eng::Vec3 p = heroine->object().localPosition();
            caption->object().setLocalPosition({-450, p.y, p.z});
        }
    }
    if (eng::Image* hero = heroImg.get()) {
        setLocalX(hero->object(), 422);
        if (eng::Image* name = heroName.get()) {
            const eng::Vec3 p = hero->object().localPosition();
            name->object().setLocalPosition({422, p.y, p.z});
        }
    }

    footer_Game_controller* footer = OpenModeFooter(interpreter.get(), selfFooter, kFooterName);
    footerController = footer;
    if (footer) footer->ActivateBtns({footer_Game_controller::kMenu, footer_Game_controller::kEvidence, footer_Game_controller::kEndInfo});

    // The atlas has to be loaded before the pictures below, since picture() searches itemImageSrc
    // first.
    itemImageSrc = FileManager::LoadSpriteAtlas(kAtlas);
    // The cast size picks the cursor frame: three characters get the large one, four the small
    // one.
    const size_t cast = datas->items.size();
    if (eng::Image* frame = cursorImg.get())
        frame->sprite = FileManager::LoadAtlasSprite(
            itemImageSrc, cast > 3 ? "object_examine_selectflame_small" : "object_examine_selectflame_large");
    for (size_t i = 0; i < charaBtns.size(); ++i) {
        eng::Button* button = charaBtns[i].get();
        if (!button) continue;
        // With a cast of 3, buttons 0 to 2 stay and later ones are hidden. Data entries are read
        // only for the buttons that stay.
        button->object().setActive(i < cast);
        if (i < cast) show(button->object().getComponent<eng::Image>(), picture(datas->ItemEntry(i, DataModeCharaSelect::kButtonIcon)));
    }
    show(heroineImg.get(), picture(datas->heroineName));
    show(upImg.get(), picture(datas->upName));
    show(lowImg.get(), picture(datas->lowName));
    // Nobody is chosen yet, although index is already 0, so the portrait and the name start out
    // empty.
    show(heroImg.get(), nullptr);
    show(heroName.get(), nullptr);

    object().setActive(true);
    object().setAsLastSibling();
    wait = kFadeFrames;
    // The overlay is made after the modes on the story page.
    if (!gameScreen) {
        if (const GameInterpreter* in = interpreter.get()) gameScreen = in->gameScreen;
    }
    if (GameScreen* screen = gameScreen.get()) screen->FadeInCommon(eng::Color::black(), kFadeFrames);
    // A routine left from an earlier Setup would count down the same `wait` and enter step 0 a
    // second time.
    stopAllRoutines();
    startRoutine(opening());
}

eng::Routine ModeCharaSelect::opening() {
    // One frame passes per count, so the first clip starts after kFadeFrames frames, the same
    // length that the overlay's fade was given.
    while (wait > 0) {
        --wait;
        co_await eng::nextFrame();
    }
    SetOPStep(0);
}

// Enters one step of the opening. If none of the three clips can play, the calls nest from 0 to 3
// at once and opStep ends at 3, because each call sets it before going deeper.
void ModeCharaSelect::SetOPStep(int step) {
    opStep = step;
    // The opening goes on from each clip's end event; a clip that cannot play
    // goes on at once, so the choice still opens.
    switch (step) {
        case 0:
            if (!play(opAnime, kOpClip)) SetOPStep(1);
            break;
        case 1:
            if (!play(upAnime, kUpClip)) SetOPStep(2);
            break;
        case 2:
            if (!play(charaBtnAnime, ButtonClip(datas ? datas->items.size() : 0))) SetOPStep(3);
            break;
        case 3: {
            const GameInterpreter* in = interpreter.get();
            const GameEvent* stage = in ? in->gameEvent.get() : nullptr;
            // This is a reference, so the increment below writes to the shared tutorial state and
            // the help is not shown again at a later opening.
            int& shown = TutorialStates::current().charaselect1;
            if (stage && stage->chID == kTutorialChapter && shown == 0) {
                if (TutorialManager* coach = TutorialManager::instance())
                    coach->ShowHelpCommon(kHelpName, 0, {}, 0, 0, GameInterpreter::kTutorialSeason);
                ++shown;
            }
            canCtrl = true;
            break;
        }
        default: break;
    }
}

void ModeCharaSelect::SelectChara(int button) {
    // Presses are ignored before step 3, after a confirmation and outside the cast: with three
    // characters, 0 to 2 pass and 3 does not.
    if (!canCtrl || !datas || button < 0 || size_t(button) >= datas->items.size()) return;
    index = button;
    ADVDatabase::Sound::PlaySE_OK();
    eng::Object* c = cursor.get();
    // The button list is checked apart from the cast, as it may be shorter; the cursor then stays
    // where it is while the pictures still change.
    const eng::Button* picked = size_t(button) < charaBtns.size() ? charaBtns[size_t(button)].get() : nullptr;
    if (c && picked) setLocalX(*c, picked->object().localPosition().x);
    show(heroImg.get(), picture(datas->ItemEntry(size_t(button), DataModeCharaSelect::kPicture)));
    show(heroName.get(), picture(datas->ItemEntry(size_t(button), DataModeCharaSelect::kNamePicture)));
    // The confirm button appears only with a choice; shown earlier, it would report index 0
    // without one.
    if (eng::Object* confirm = ConfirmBtn.get()) confirm->setActive(true);
    // Only a flourish: without its clip the picture still changes.
    (void)play(downAnime, kDownClip);
}

void ModeCharaSelect::ConfirmOK() {
    if (!canCtrl || !datas) return;
    // Input is locked before anything else, so a second press cannot report the choice twice.
    canCtrl = false;
    ADVDatabase::Sound::PlaySE_OK();
    // The index, the score and the interpreter's handle are copied before Dispose, so the report
    // sent after closing reads no member of this mode.
    const int picked = index;
    const int score = datas->PenaltyScore(size_t(picked));
    const eng::Handle<GameInterpreter> target = interpreter;
    Dispose();
    if (GameInterpreter* in = target.get()) in->EndCharaSelectMode(picked, score);
}

void ModeCharaSelect::Dispose() {
    canCtrl = false;
    // Stopping the routine keeps an opening that is still waiting from entering step 0 after the
    // mode has closed.
    stopAllRoutines();
    if (eng::Object* footer = selfFooter.get()) footer->setActive(false);
    object().setActive(false);
}

// Redirects the handles of a cloned mode to the clone's own parts. A handle left out would go on
// pointing at the source object, so new fields belong here as well.
void ModeCharaSelect::remapReferences(const eng::CloneMap& map) {
    map.remap(opAnime);
    map.remap(upAnime);
    map.remap(charaBtnAnime);
    map.remap(downAnime);
    map.remap(upImg);
    map.remap(lowImg);
    map.remap(heroineImg);
    map.remap(whoIsMurkleImg);
    map.remap(heroImg);
    map.remap(heroName);
    map.remap(cursor);
    map.remap(cursorImg);
    for (auto& b : charaBtns) map.remap(b);
    map.remap(ConfirmBtn);
    map.remap(selfFooter);
    map.remap(footerController);
    map.remap(interpreter);
    map.remap(gameScreen);
}

void CharaSelectAnime::awake() {
    const eng::Handle<CharaSelectAnime> self(this);
    // The clips' end events arrive through this handler with an integer. It holds a handle, so an
    // event after this component is gone does nothing.
    registerHandlerInt(kAnimeEnd, [self](int step) {
        if (CharaSelectAnime* a = self.get()) a->AnimeEnd(step);
    });
}

// The event's number is passed on unchanged, so the value stored in the clip decides which step
// follows.
void CharaSelectAnime::AnimeEnd(int step) {
    if (ModeCharaSelect* mode = charaSelectMode.get()) mode->SetOPStep(step);
}

void CharaSelectAnime::remapReferences(const eng::CloneMap& map) { map.remap(charaSelectMode); }
