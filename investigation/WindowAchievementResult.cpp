// The episode result window and its score lines.

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "investigation/AchievementManager.h"
#include "investigation/AchievementPictures.h"
#include "investigation/roles/EpisodeEndInfoPopup.h"
#include "scenario/ADVDatabase.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "scenario/TutorialManager.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"

namespace {

// Objects in a UI layout are placed relative to their anchor; one without a rectangle takes the
// same numbers as a local position at depth 0.
void place(eng::Object* o, eng::Vec2 at) {
    if (!o) return;
    if (auto* rt = o->getComponent<eng::RectTransform>())
        rt->setAnchoredPosition(at);
    else
        o->setLocalPosition({at.x, at.y, 0});
}

// A missing picture leaves the image empty rather than a plain rectangle.
using achievement_pictures::lower;
using achievement_pictures::setPicture;

bool hasFlag(const std::string& flag) {
    const auto& flags = ServerResCache::FlagData();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// A score line

void AchievementScore::awake() {
    // The handler can outlast the line, so it holds a handle and does nothing once the line has
    // gone.
    const eng::Handle<AchievementScore> self(this);
    registerHandler(kPlaySEHandler, [self] {
        if (AchievementScore* s = self.get()) s->PlaySE();
    });
}

void AchievementScore::ShowScore(const std::string& score, std::function<void()> callback) {
    if (eng::Text* t = windowScore.get()) t->text = score;
    auto* receiver = object().getComponent<AnimeADVuse>();
    auto* animation = object().getComponent<eng::FrameAnimation>();
    // Has to be set before the clip starts, so that even a very short clip finds its end callback
    // in place.
    if (receiver) receiver->SetEndCallback(callback);
    if (!receiver || !animation || !animation->play(kShowClip)) {
        // Without its clip the line would never hand over; the score shows at once.
        eng::log::warn("episode result: the line ", objectName(), " cannot play ", kShowClip);
        if (eng::Text* t = windowScore.get()) t->object().setActive(true);
        // The callback is about to be called directly; clearing it here keeps a later clip end
        // from calling it a second time and moving the sequence on twice.
        if (receiver) receiver->callback = nullptr;
        if (callback) callback();
    }
}

void AchievementScore::PlaySE() {
    if (!audioSource.empty()) AudioManager::PlaySE_FromResources(audioSource);
}

void AchievementScore::remapReferences(const eng::CloneMap& map) {
    map.remap(windowText);
    map.remap(windowScore);
}

// ---------------------------------------------------------------------------
// The window

void WindowAchievementResult::awake() {
    const eng::Handle<WindowAchievementResult> self(this);
    // These handlers are found by name, so a name changed only here would cut off whatever raises
    // it. PlaySE is the one that also takes a number, its place in audioSources.
    registerHandler("ShowRankBG", [self] {
        if (WindowAchievementResult* w = self.get()) w->ShowRankBG();
    });
    registerHandler("ShowEndinfoBtn", [self] {
        if (WindowAchievementResult* w = self.get()) w->ShowEndinfoBtn();
    });
    registerHandler("TutorialEvent", [self] {
        if (WindowAchievementResult* w = self.get()) w->TutorialEvent();
    });
    registerHandlerInt("PlaySE", [self](int index) {
        if (WindowAchievementResult* w = self.get()) w->PlaySE(index);
    });
}

// The window steps the screen and the message box itself. The box is stepped only while a title is
// being written, from ShowResult until MessageFinish clears textProcessing.
void WindowAchievementResult::update() {
    if (GameScreen* screen = gameScreen.get()) screen->CustomUpdate();
    if (textProcessing)
        if (GameMessageMini* box = gameMessageMini.get()) box->CustomUpdate();
}

std::string WindowAchievementResult::Ordinal(int episode) {
    switch (episode) {
        case 1: return "1st Murkle";
        case 2: return "2nd Murkle";
        case 3: return "3rd Murkle";
        default: return std::to_string(episode) + "th Murkle";
    }
}

// Step 2 has no title and gives nullopt, which is why Setup queues 0, 1, 3 and 4. Step 3 in
// episode 2 gives "2nd Murkle判斷力".
std::optional<std::string> WindowAchievementResult::TitleOf(int step, int episode) {
    switch (step) {
        case 0: return std::string("懷疑階段成績");
        case 1: return std::string("快速通關獎勵");
        case 3: return Ordinal(episode) + "判斷力";
        case 4: return Ordinal(episode) + "\n   通關時的魅力值";
        default: return std::nullopt;
    }
}

// Episode 1 gives "object_achievement_1stmurkle" and episode 4 "object_achievement_4thmurkle"; the
// names have to match the sprites in the atlas.
std::string WindowAchievementResult::MurkleSpriteName(int episode) {
    switch (episode) {
        case 1: return "object_achievement_1stmurkle";
        case 2: return "object_achievement_2ndmurkle";
        case 3: return "object_achievement_3rdmurkle";
        default: return "object_achievement_" + std::to_string(episode) + "thmurkle";
    }
}

bool WindowAchievementResult::Setup() {
    if (GameScreen* screen = gameScreen.get()) screen->SetColor(eng::Color::black());
    const std::optional<int> episode = AchievementManager::CurrentEpisode();
    resultData = ServerResCache::StoryResultData();
    // Both the episode and the story result are needed, as the later steps read resultData
    // unchecked. On false nothing has been queued or started, and the caller has to deal with a
    // window that did not open.
    if (!episode || !resultData) {
        eng::log::error("episode result: ", resultData ? "no main series record" : "no story result",
                        "; the window is not opened");
        return false;
    }
    epID = *episode;
    // Clears what an earlier showing may have left, so a finished title or an old line cannot leak
    // into this one.
    textProcessing = false;
    nowEndResult = nullptr;
    if (eng::Object* b = btnEndinfo.get()) b->setActive(false);
    place(popUPWindow.get(), {-492, 44});
    place(btnNext.get(), {0, -478});

    // The episode number and the atlas have to be ready first: the two sprite steps below build
    // names from the one and load from the other.
    spriteAtlas = FileManager::LoadSpriteAtlas(AchievementManager::kAtlas);
    SetMurkleSprite();
    SetRankSprite();
    SetScore();

    if (AnimeADVuse* events = aniController.get()) {
        // Emptied first, so setting the window up twice does not queue the lines twice.
        events->ClearEVList();
        // The queue holds the four score lines and then the closing clip. Each line calls PlayEV
        // when its score has been shown, which leads on to the next entry.
        for (int step : {0, 1, 3, 4}) {
            const eng::Handle<WindowAchievementResult> self(this);
            events->AddEV([self, step] {
                if (WindowAchievementResult* w = self.get()) w->ShowResult(step);
            });
        }
        const eng::Handle<WindowAchievementResult> self(this);
        events->AddEV([self] {
            if (WindowAchievementResult* w = self.get()) w->PlayAnime2();
        });
    }
    AudioManager::PlayBGM(kMusic);
    // The fade has to begin before the routine below, which waits only while the screen is busy
    // and would otherwise start the first clip over a black screen.
    if (GameScreen* screen = gameScreen.get()) screen->FadeInCommon(eng::Color::black(), kFadeSteps);
    startRoutine(WaitStartFading());
    return true;
}

void WindowAchievementResult::SetMurkleSprite() {
    const eng::SpritePtr sprite = AchievementManager::LoadImg(spriteAtlas, MurkleSpriteName(epID));
    for (const eng::Handle<eng::Image>& image : murkleImg) setPicture(image.get(), sprite);
}

// Reads resultData directly, so Setup must have stored it. A rank of "A" loads
// "object_achievement_rank_a" and, for the background, "object_achievement_rank_a_pattern". Both
// stay hidden at first, with the unknown heart shown in their place.
void WindowAchievementResult::SetRankSprite() {
    const std::string name = "object_achievement_rank_" + lower(resultData->gainRank);
    if (eng::Object* heart = unknownHeart.get()) {
        place(heart, {3, 140});
        heart->setActive(true);
    }
    if (eng::Image* rank = rankImg.get()) {
        setPicture(rank, AchievementManager::LoadImg(spriteAtlas, name));
        rank->object().setActive(false);
    }
    if (eng::Image* pattern = rankBGImg.get()) {
        setPicture(pattern, AchievementManager::LoadImg(spriteAtlas, name + "_pattern"));
        pattern->object().setActive(false);
    }
}

void WindowAchievementResult::SetScore() {
    if (eng::Text* t = missText.get()) t->text = std::to_string(resultData->penalyScore);
    if (eng::Text* t = mirumeText.get()) t->text = std::to_string(resultData->mirumeMurkle);
    if (eng::Text* t = earlyText.get()) t->text = std::to_string(resultData->mirumeQuick);
    // All lines start hidden; ShowResult switches each one on when its turn comes.
    for (const eng::Handle<AchievementScore>& line : endResults)
        if (AchievementScore* l = line.get()) l->object().setActive(false);
}

void WindowAchievementResult::PlayAnime1() {
    auto* animation = object().getComponent<eng::FrameAnimation>();
    // The first episode has an opening clip of its own; all others share one.
    const char* clip = epID == 1 ? kStartClipFirst : kStartClip;
    if (!animation || !animation->play(clip)) {
        // The clip raises the first line; without it the lines start at once.
        eng::log::warn("episode result: the window cannot play ", clip);
        if (AnimeADVuse* events = aniController.get()) events->PlayEV();
    }
}

void WindowAchievementResult::PlayAnime2() {
    auto* animation = object().getComponent<eng::FrameAnimation>();
    if (!animation || !animation->play(kResultClip)) {
        eng::log::warn("episode result: the window cannot play ", kResultClip);
        // Does by hand what is left to show when the clip cannot play: the rank, its pattern and
        // the end-info button, the last two still under their own conditions.
        if (eng::Image* rank = rankImg.get()) rank->object().setActive(true);
        ShowRankBG();
        ShowEndinfoBtn();
    }
}

eng::Routine WindowAchievementResult::WaitStartFading() {
    const eng::Handle<GameScreen> screen = gameScreen;
    auto fading = [screen] {
        GameScreen* s = screen.get();
        // A screen that is missing or has gone counts as idle, so the window goes on instead of
        // waiting for ever.
        return s && s->isBusy();
    };
    co_await eng::waitWhile(fading);
    PlayAnime1();
}

void WindowAchievementResult::ShowResult(int step) {
    const std::optional<std::string> title = TitleOf(step, epID);
    // The step is used directly as the place in endResults, so step 4 needs at least five lines
    // even though step 2 is never queued.
    AchievementScore* line = step >= 0 && size_t(step) < endResults.size() ? endResults[size_t(step)].get() : nullptr;
    if (!title || !line || !resultData) {
        if (title && !line) eng::log::error("episode result: the template has no score line ", step);
        textProcessing = true;
        return;
    }
    int score = 0;
    switch (step) {
        case 0: score = resultData->mirumeMurkle; break;
        case 1: score = resultData->mirumeQuick; break;
        // The sum of the first two lines: 300 and 50 give 350. Step 4 falls to the default and
        // shows the total.
        case 3: score = resultData->mirumeMurkle + resultData->mirumeQuick; break;
        default: score = resultData->totalMotedo; break;
    }
    // Stored before the title starts, because MessageFinish has no other way to know which line
    // the score belongs to.
    nowEndResult = line;
    line->object().setActive(true);
    // The score stays hidden while the title is being written; ShowScore brings it in afterwards.
    if (eng::Text* s = line->windowScore.get()) s->object().setActive(false);
    GameMessageMini* box = gameMessageMini.get();
    // Without a message box the title is skipped and the score comes at once, so the sequence
    // still moves on.
    if (!box) {
        MessageFinish(std::to_string(score));
        return;
    }
    // One box serves all the lines, so it is pointed at this line's text before each title.
    box->windowMsg = line->windowText;
    const eng::Handle<WindowAchievementResult> self(this);
    const std::string text = std::to_string(score);
    box->initMsg(*title, [self, text] {
        if (WindowAchievementResult* w = self.get()) w->MessageFinish(text);
    });
    textProcessing = true;
}

void WindowAchievementResult::MessageFinish(const std::string& score) {
    // Stops stepping the box before the score begins. The line then gets a callback that plays the
    // next queued entry, closing the loop that starts with PlayEV and ShowResult.
    textProcessing = false;
    AchievementScore* line = nowEndResult.get();
    if (!line) return;
    const eng::Handle<AnimeADVuse> events = aniController;
    line->ShowScore(score, [events] {
        if (AnimeADVuse* e = events.get()) e->PlayEV();
    });
}

void WindowAchievementResult::ShowRankBG() {
    eng::Image* pattern = rankBGImg.get();
    if (!pattern || !resultData) return;
    // Only the ranks listed in canShowRankBG get the pattern; for others it is switched off even
    // if it was showing.
    const bool shown =
        std::find(canShowRankBG.begin(), canShowRankBG.end(), resultData->gainRank) != canShowRankBG.end();
    pattern->object().setActive(shown);
}

void WindowAchievementResult::ShowEndinfoBtn() {
    // The end-info button is offered from the second episode on.
    if (eng::Object* b = btnEndinfo.get()) b->setActive(epID > 1);
}

void WindowAchievementResult::TutorialEvent() {
    // Runs only in the first episode and only until the flag is set.
    if (hasFlag(kTutorialFlag) || epID != 1) return;
    TutorialManager* tutorial = TutorialManager::instance();
    if (!tutorial) return;
    tutorial->ShowHelpCommon("tutorial_clear1", 0, [] {
        TutorialManager* t = TutorialManager::instance();
        if (!t) return;
        // The second page opens from the first one's callback, and the flag is set from the second
        // one's. A player who leaves in between has no flag yet and sees both pages again. The
        // manager is fetched anew here because it may have gone while the first page was up.
        t->ShowHelpCommon("tutorial_clear2", 0, [] { ServerAPIManager::GetInstance()->SetFlag(kTutorialFlag); }, 0, 0,
                          100);
    }, 0, 0, 100);
}

void WindowAchievementResult::PlaySE(int index) {
    // The index comes from outside the code, so one beyond the list is logged and ignored.
    if (index < 0 || size_t(index) >= audioSources.size()) {
        eng::log::warn("episode result: no sound ", index);
        return;
    }
    AudioManager::PlaySE_FromResources(audioSources[size_t(index)]);
}

void WindowAchievementResult::BtnEndinfo() {
    ADVDatabase::Sound::PlaySE_OK();
    if (EpisodeEndInfoPopup* popUp = eng::role<EpisodeEndInfoPopup>())
        popUp->showEndInfoPopup(epID);
    else
        eng::log::warn("episode result: there is no end-info pop-up to open");
}

void WindowAchievementResult::BtnNextWindow() {
    ADVDatabase::Sound::PlaySE_OK();
    // Blackens the screen before the manager sets up the selection, so the change between the two
    // is covered.
    if (GameScreen* screen = gameScreen.get()) screen->SetColor(eng::Color::black());
    if (AchievementManager* host = AchievementManager::GetInstance()) host->SetupSelect();
}

void WindowAchievementResult::remapReferences(const eng::CloneMap& map) {
    map.remap(aniController);
    // The lists are remapped entry by entry, so a copied window works on its own pictures and
    // score lines and not on the template's.
    for (auto& image : murkleImg) map.remap(image);
    map.remap(popUPWindow);
    map.remap(unknownHeart);
    map.remap(rankImg);
    map.remap(rankBGImg);
    map.remap(missText);
    map.remap(mirumeText);
    map.remap(earlyText);
    map.remap(btnEndinfo);
    map.remap(btnNext);
    map.remap(gameMessageMini);
    for (auto& line : endResults) map.remap(line);
    map.remap(gameScreen);
    map.remap(nowEndResult);
}
