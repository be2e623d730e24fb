/*
 * Drives a story chapter from its opened file to its end. GameStart opens the chapter through
 * GameEvent, resets the stage with Dispose, builds the new objects with Preload and then raises
 * isRunning. From there update works frame by frame: waits, the item-get animation, another mode,
 * the message and the pause can hold a frame back, in that order, before runCommands works on the
 * current block. ToNextBlock and JumpLabel set scenarioBlockIndex and then clear the stage for the
 * block entered. A chapter that cannot go on ends in StopWithBrokenChapter, which lowers
 * isRunning.
 */
#include "scenario/GameInterpreter.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "boot/LWFPlayerADV.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ADVManager.h"
#include "scenario/GameBackground.h"
#include "scenario/GameEvent.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/modes/ChatMode.h"
#include "scenario/modes/CulpritSelectionMode.h"
#include "scenario/modes/DeductionChoiceWindow.h"
#include "scenario/modes/EvidenceBoxMode.h"
#include "scenario/modes/InvestigationSplash.h"
#include "scenario/modes/MemoService.h"
#include "scenario/modes/RoomSearchMode.h"
#include "scenario/modes/TimelineMode.h"
#include "scenario/roles/LoveGauge.h"
#include "scenario/templates/StageTemplates.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackComp.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/PageManager.h"
#include "shell/buttonEffect.h"
#include "shell/header_controller.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/HomeNavigation.h"
#include "shell/roles/HomeStoryTables.h"
#include "shell/roles/LoveStoryPage.h"

namespace {

// The interpreter's statics: one set per running engine.
struct InterpreterStore final : eng::EngineService {
    explicit InterpreterStore(eng::Engine&) {}
    std::vector<std::string> testScenarioNames;
};

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Cuts the suffix only at the very end: "rain.swf" gives "rain", while a name without it, or
// shorter than it, comes back whole.
std::string withoutSuffix(std::string name, std::string_view suffix) {
    if (name.size() >= suffix.size() && std::string_view(name).substr(name.size() - suffix.size()) == suffix)
        name.resize(name.size() - suffix.size());
    return name;
}

void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

eng::RectTransform* fullStage(eng::Object& o) {
    auto* rt = o.addComponent<eng::RectTransform>();
    rt->sizeDelta = {GameInterpreter::kStageWidth, GameInterpreter::kStageHeight};
    return rt;
}

// A picture of the stage, its shape kept. A missing picture leaves an empty
// image rather than a white sheet.
void addStagePicture(eng::Object& o, eng::SpritePtr sprite) {
    auto* image = o.addComponent<eng::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    if (!sprite) image->color = eng::Color::clear();
    image->sprite = std::move(sprite);
}

// A vector animation of the stage, loaded from the chapter's series when the
// player starts and playing round and round wherever it stands.
void addStageAnimation(eng::Object& o, const std::string& path, int seriesID) {
    o.addComponent<LWFPlayerADV>()->SetLoadParam(path, seriesID);
}

}  // namespace

std::vector<std::string>& GameInterpreter::testScenarioNames() {
    return eng::Engine::current().service<InterpreterStore>().testScenarioNames;
}

// Gives an empty list when no chapter is loaded or the chapter has no blocks, so callers can take
// size() without a null check. The static list exists because a reference is returned.
const std::vector<GameScenarioBlock>& GameInterpreter::scenarios() const {
    static const std::vector<GameScenarioBlock> none;
    return advData && advData->scenario ? *advData->scenario : none;
}

// The component is looked up in the backlog window once and then cached; the result is null while
// there is no window.
GameMsgLog* GameInterpreter::msgLog() {
    if (GameMsgLog* log = gameMsgLog.get()) return log;
    if (eng::Object* window = windowLog.get()) gameMsgLog = window->getComponent<GameMsgLog>();
    return gameMsgLog.get();
}

bool GameInterpreter::ReturnKeyDown() const { return engine().service<eng::Input>().keyDown(eng::Key::Return); }

// ---------------------------------------------------------------------------
// Chapter start

void GameInterpreter::ShowPage() {
    // The page is the nearest ADVManager above this object; without one the interpreter's own
    // object is activated.
    ADVManager* page = object().getComponentInParent<ADVManager>();
    eng::Object& pageObject = page ? page->object() : object();
    pageObject.setActive(true);
}

void GameInterpreter::SetTouchArea(bool receives) {
    if (eng::Image* area = clickArea.get()) area->raycastTarget = receives;
}

void GameInterpreter::GameStart(int chID, const std::string& label) {
    EndRun();
    if (HomeNavigation* home = eng::role<HomeNavigation>()) home->closePageAndPopup();
    AudioManager::StopBGM();
    // Only a love-story page that was made can be open; asking for one here
    // would make it at every chapter start.
    if (LoveStoryPage* love = eng::existingRole<LoveStoryPage>(); love && love->isActive())
        love->Close({}, {});
    ShowPage();

    GameEvent* ev = gameEvent.get();
    if (!ev) {
        eng::log::error("the story page has no stage; chapter ", chID, " cannot start");
        endOverlay();
        return;
    }
    // The file is opened before the old stage is torn down, and advData is replaced only by a
    // chapter that opened well.
    ChapterLoad load = ev->OpenChapter(chID);
    // Ended before the result is looked at, so the loading overlay goes away for a broken chapter
    // too.
    endOverlay();
    if (!load.ok()) {
        StopWithBrokenChapter(std::string("the chapter file is ") + DataFileErrorName(load.error));
        return;
    }
    advData = std::move(load.value);

    isRunning = false;
    labeledScenarios.clear();
    // Must come before Preload: it destroys everything on the stage layers and empties the tables
    // that Preload fills.
    Dispose();
    modeDataNames = ModeDataNames{};
    if (footer_Game_controller* footer = footerController.get()) footer->RefreshModeBtn();

    // Dropping the cached component makes msgLog() look it up afresh in windowLog.
    gameMsgLog = nullptr;
    if (GameMsgLog* log = msgLog()) log->ClearLog();
    if (eng::Object* window = windowLog.get()) window->setActive(false);

    // The banners are numbered from 0 in every chapter; the count of the
    // chapter before must not carry into this one's numbers.
    nowNoteIndex = 0;
    // Needs the ids set by OpenChapter, since the series decides where stands and animations are
    // loaded from.
    Preload();

    gameMode = kAdvMode;
    ADVDatabase::setLeftDeltatime(0);
    endNumber = 0;
    scenarioBlockIndex = 0;
    cmdIndex = 0;
    // Preload counted this up to the number of banners in the chapter; it goes back to 0 before
    // the first block runs.
    nowNoteIndex = 0;
    ignoreWaitEnter = false;
    SetTouchArea(true);
    labelPlan.reset();
    selectIndexPlan = -1;

    const ResStoryStartData* start = ServerResCache::StoryStartData().get();
    // A true answer implies that `start` is not null, which the use of it below relies on.
    if (NeedLovepartGauge(start, label, ev->storyType)) {
        ChangeAutoMode(-1);
        ChangeForwardMode(-1);
        if (LoveGauge* gauge = eng::role<LoveGauge>()) gauge->Show(start->currentPenaltyScore);
    }

    PageManager::SetPage(PageManager::NowPage::AdventureGame, headerController.get());
    if (GameMsgLog* log = msgLog()) log->UnLockWarp();

    // Raised only when the stage, tables and indices are ready; until then runScenarioFrame drops
    // touches and does nothing else.
    isRunning = true;
    if (GameScreen* screen = gameScreen.get()) screen->RemoveBlack();
    OpenBar();

    const auto& flags = ServerResCache::FlagData();
    // Flag and event are sent only while the flag is absent from the server's flag data, so
    // replaying this chapter with the flag present sends neither.
    if (ev->chID == kFirstPrologueChapter && std::find(flags.begin(), flags.end(), kTutorialFlag) == flags.end()) {
        StoryProgressHooks::SetFlag(kTutorialFlag);
        StoryProgressHooks::LogSdkEvent(kTutorialFlag);
    }

    // Comes last because an unknown label stops the chapter through Dispose; were isRunning raised
    // after this, the stopped chapter would be running again.
    if (!label.empty()) JumpLabel(label);
}

// The one way out for a chapter that cannot continue: it logs the reason, tears the stage down and
// leads the player home through a dialog. On return isRunning is false, so a caller in the middle
// of a frame has to stop there.
void GameInterpreter::StopWithBrokenChapter(const std::string& why) {
    // Read before the teardown, for the log line; 0 stands for a page without a stage.
    const int chapter = gameEvent ? gameEvent->chID : 0;
    eng::log::error("chapter ", chapter, " cannot go on: ", why);
    // Nothing of the chapter may run on behind the dialog, and nothing may
    // ever report it as played.
    EndRun();
    Dispose();
    endOverlay();
    const eng::Handle<GameInterpreter> self(this);
    // The dialog may be answered after the interpreter is gone, so the callback goes through a
    // handle.
    auto goHome = [self](eng::Object*) {
        if (GameInterpreter* i = self.get()) i->ReturnMyPage();
    };
    popUP_manager* dialogs = popUP_manager::GetInstance();
    const bool shown = dialogs && dialogs->show_small_popUp_super(std::string(ChapterFile::kBrokenChapterText),
                                                                  popUP_setting::buttonType::onlyOK, goHome, false);
    // A dialog that cannot be shown would never be answered.
    if (!shown) ReturnMyPage();
}

void GameInterpreter::MakeFooterLayers() {
    // Both layers are kept or both are made anew: if one is lost, the survivor is destroyed in the
    // loop so that the pair stays in order.
    if (footerLayers[0] && footerLayers[1]) return;
    footer_Game_controller* footer = footerController.get();
    eng::Object* parent = footer ? footer->object().parent() : nullptr;
    if (!parent) {
        eng::log::warn("the story footer has no parent for its layers");
        return;
    }
    // With the footer at sibling index 4, the layers land at 5 and 6.
    size_t at = footer->object().siblingIndex();
    for (size_t i = 0; i < footerLayers.size(); ++i) {
        if (eng::Object* old = footerLayers[i].get()) old->destroy();
        eng::Object* layer = eng::Object::create("FooterLayer" + std::to_string(i + 1), parent);
        layer->addComponent<eng::RectTransform>()->stretchToFill();
        layer->setLocalScale({1, 1, 1});
        // Right after the footer, so what they hold draws over it.
        layer->setSiblingIndex(++at);
        footerLayers[i] = layer;
    }
}

// Walks every block once and creates the objects its commands will show, so play itself only moves
// and toggles them. A name used by several blocks gives one object, while each block with a Note
// gets a banner of its own.
void GameInterpreter::Preload() {
    MakeFooterLayers();
    ADVDatabase::CharaName() = advData->chara;
    if (!advData->scenario) return;
    for (GameScenarioBlock& block : *advData->scenario) {
        if (block.Stand) PreloadStand(*block.Stand);
        if (block.Stand2) PreloadStand(*block.Stand2);
        if (block.Note) PreloadNote(block);
        if (block.Acc1) PreloadOverlay(*block.Acc1, false);
        if (block.Acc2) PreloadOverlay(*block.Acc2, true);
    }
    // Taken from the chapter just loaded; JumpLabel finds its block indices here.
    labeledScenarios = advData->LabelTable();
}

void GameInterpreter::PreloadStand(const std::string& name) {
    GameEvent* ev = gameEvent.get();
    eng::Object* layer = imgLayer2.get();
    if (!ev || !layer) return;
    // A known name is skipped only while its object still exists; an entry whose object is gone is
    // made again.
    if (auto it = ev->stand.find(name); it != ev->stand.end() && it->second) return;
    const std::string series = std::to_string(ev->seriesID);
    eng::Object* o = eng::Object::create(name, layer);
    fullStage(*o);
    // A name with ".png" in it is a picture, and everything else is loaded as a vector animation
    // without its ".swf". The table key stays the full name, because GameEvent looks stands up by
    // the name in the chapter file.
    if (contains(name, ".png"))
        addStagePicture(*o, FileManager::LoadStand(name, series));
    else
        addStageAnimation(*o, withoutSuffix(name, ".swf"), ev->seriesID);
    o->setLocalScale({1, 1, 1});
    // Stands wait far above the stage and stay active, so bringing one on is just a move.
    o->setLocalPosition({0, kParkedY, 0});
    ev->stand[name] = o;
}

// Lower overlays go to imgLayer1 and acc1, upper ones to imgLayer3 and acc2. Pictures stand in
// place but inactive, animations are active but parked. GameEvent's startAcc and endAcc show and
// hide them on the same split, so the two must change together.
void GameInterpreter::PreloadOverlay(const std::string& name, bool upper) {
    GameEvent* ev = gameEvent.get();
    eng::Object* layer = (upper ? imgLayer3 : imgLayer1).get();
    if (!ev || !layer) return;
    auto& table = upper ? ev->acc2 : ev->acc1;
    if (auto it = table.find(name); it != table.end() && it->second) return;
    eng::Object* o = eng::Object::create(name, layer);
    fullStage(*o);
    o->setLocalScale({1, 1, 1});
    if (contains(name, ".png")) {
        addStagePicture(*o, FileManager::LoadAcc2Image(name));
        o->setLocalPosition({0, 0, 0});
        o->setActive(false);
    } else {
        addStageAnimation(*o, "Effect/" + withoutSuffix(name, ".swf"), ev->seriesID);
        o->setLocalPosition({0, kParkedY, 0});
    }
    table[name] = o;
}

// Adds an animation to the upper overlays under its full name, so EndAcc2 parks it and Dispose
// clears it like the others. Unlike in PreloadOverlay the path gets no "Effect/" prefix, and the
// caller picks the parking height. A name already there is left as it is, at its old height.
void GameInterpreter::PreloadUpperAnimation(const std::string& name, float parkedY) {
    GameEvent* ev = gameEvent.get();
    eng::Object* layer = imgLayer3.get();
    if (!ev || !layer) return;
    if (auto it = ev->acc2.find(name); it != ev->acc2.end() && it->second) return;
    eng::Object* o = eng::Object::create(name, layer);
    fullStage(*o);
    o->setLocalScale({1, 1, 1});
    addStageAnimation(*o, withoutSuffix(name, ".swf"), ev->seriesID);
    o->setLocalPosition({0, parkedY, 0});
    ev->acc2[name] = o;
}

void GameInterpreter::PreloadNote(GameScenarioBlock& block) {
    GameEvent* ev = gameEvent.get();
    if (!ev) return;
    // The number is the banner's position in ev->notes, so every path below must add exactly one
    // entry. The first banner gets 0, the second 1.
    block.NoteIndex = nowNoteIndex++;
    eng::Object* prefab = NotePrefab.get();
    eng::Object* mother = noteMother.get();
    if (!prefab || !mother) {
        eng::log::error("the story page has no banner template; banner ", block.NoteIndex, " is left out");
        // The place is kept, so the later banners keep their numbers.
        ev->notes.emplace_back();
        return;
    }
    eng::Object* copy = prefab->clone(mother);
    const auto& texts = ADVDatabase::NoteText();
    const auto text = texts.find(*block.Note);
    // An unknown key still makes a banner, with empty text, and keeps the numbering intact.
    if (text == texts.end()) eng::log::error("no banner text for the key ", *block.Note);
    if (eng::Object* child = copy->findChild(kNoteTextPath))
        if (auto* t = child->getComponent<eng::Text>()) t->text = text == texts.end() ? std::string() : text->second;
    copy->setLocalPosition({0, 0, 0});
    copy->setLocalScale({1, 1, 1});
    // Stays hidden until GameEvent::StartNote activates it by its number.
    copy->setActive(false);
    ev->notes.push_back(copy);
}

// True when a love story is started without a label at the first chapter of one of its episode's
// parts, leaving out parts whose name contains GoodEND or HappyEND. The series table is loosely
// shaped JSON, so every level is checked for its type; anything unexpected skips that part or
// answers false.
bool GameInterpreter::NeedLovepartGauge(const ResStoryStartData* storyStartData, const std::string& label,
                                        int storyType) {
    if (!storyStartData || storyType != int(StoryType::Love) || !label.empty()) return false;
    const auto& user = ServerResCache::UserData();
    if (!user || user->tutorialProgress < 2) return false;
    const HomeStoryTables::StoryTable table = HomeStoryTables::SeriesStoryData(storyStartData->seriesID);
    if (!table) return false;
    const int episode = storyStartData->episodeID;
    // The episode is used directly as an index into "episodes", and only even ones qualify: 4
    // passes if the list has at least five entries, 3 never does.
    if (episode % 2 != 0 || episode < 0) return false;
    const auto episodes = table->find("episodes");
    if (episodes == table->end() || !episodes->is_array() || size_t(episode) >= episodes->size()) return false;
    const nlohmann::json& ep = (*episodes)[size_t(episode)];
    const auto parts = ep.is_object() ? ep.find("parts") : ep.end();
    if (!ep.is_object() || parts == ep.end() || !parts->is_array()) return false;
    for (const nlohmann::json& part : *parts) {
        if (!part.is_object()) continue;
        const auto name = part.find("part_name");
        if (name != part.end() && name->is_string()) {
            const std::string& n = name->get_ref<const std::string&>();
            if (contains(n, "GoodEND") || contains(n, "HappyEND")) continue;
        }
        const auto chapters = part.find("chapters");
        if (chapters == part.end() || !chapters->is_array() || chapters->empty()) continue;
        const nlohmann::json& first = chapters->front();
        const auto id = first.is_object() ? first.find("chapter_id") : first.end();
        if (!first.is_object() || id == first.end()) continue;
        int chapter = 0;
        // The id may be a JSON number or a text of digits. A text that does not start with a
        // number, or whose number does not fit an int, skips the part.
        if (id->is_number_integer()) {
            chapter = id->get<int>();
        } else if (id->is_string()) {
            const std::string& s = id->get_ref<const std::string&>();
            if (std::from_chars(s.data(), s.data() + s.size(), chapter).ec != std::errc()) continue;
        } else {
            continue;
        }
        if (chapter == storyStartData->chapterID) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The per-frame loop

void GameInterpreter::update() {
    // Lowered before the restart, so one request restarts the story once and not on every frame.
    if (startTestStory) {
        startTestStory = false;
        DeveloperRestart();
    }
    // These run before the scenario frame and whether or not a chapter is running, so a fade or
    // flash goes on during waits and pauses.
    if (GameScreen* screen = gameScreen.get()) screen->CustomUpdate();
    if (GameBackground* bg = gameBG.get()) bg->CustomUpdate();
    if (EvidenceBoxMode* m = eviMode.get(); m && m->object().activeInHierarchy()) m->CustomUpdate();
    if (ChatMode* m = ttMode.get(); m && m->object().activeInHierarchy()) m->CustomUpdate();
    if (TimelineMode* m = ffMode.get(); m && m->object().activeInHierarchy()) m->CustomUpdate();
    runScenarioFrame();
}

// A chain of gates: the first one that holds ends the frame. They drop the touch as they do so, so
// a tap made during a wait is not remembered and does not skip the text that follows.
void GameInterpreter::runScenarioFrame() {
    if (!isRunning) {
        screenTouchFlag = false;
        return;
    }
    const bool returnKey = ReturnKeyDown();
    // Read ahead of the gates, so Return switches auto and forward off even during a wait.
    if (returnKey) StopAutoAndForward();

    const float dt = float(engine().time().deltaTime);
    // Counts down to exactly 0: with 0.15 left and frames of 0.1 it goes to 0.05 and then 0. The
    // frame that reaches 0 still returns, so the story moves on in the next one. Touch and forward
    // mode cannot shorten it.
    if (absoluteWait > 0) {
        screenTouchFlag = false;
        absoluteWait = std::max(0.f, absoluteWait - dt);
        return;
    }
    if (wait > 0) {
        screenTouchFlag = false;
        wait = std::max(0.f, wait - dt);
        return;
    }
    if (isWaitItemGet) {
        screenTouchFlag = false;
        const eng::Object* player = itemGetObj.get();
        if (player && !player->isBeingDestroyed()) return;
        // A player that went mid-animation takes its end callback with it.
        eng::log::error("GameInterpreter: the item-get player is gone; the story goes on");
        EndItemGet();
        return;
    }
    if (gameMode != kAdvMode) {
        UpdateOtherMode();
        screenTouchFlag = false;
        return;
    }
    // A busy message gets the touch first, so that tap is used up here and cannot also turn the
    // block.
    if (GameMessage* message = gameMessage.get(); message && message->isBusy()) {
        message->CustomUpdate(screenTouchFlag);
        screenTouchFlag = false;
        return;
    }
    // Tested after the waits, the modes and the message, so a pause does not freeze those; it
    // keeps the story from leaving a block or running further commands.
    if (pauseFlag) {
        screenTouchFlag = false;
        return;
    }
    if (isWaitEnter) {
        // The block is finished, and any one of these turns it. In forward mode that happens in
        // the first frame after the end-of-block wait, in auto mode once no voice is playing.
        if (returnKey || screenTouchFlag || forwardMode || CanMsgAutoEnd() || ignoreWaitEnter) {
            ToNextBlock();
        } else {
            screenTouchFlag = false;
            return;
        }
    }
    screenTouchFlag = false;
    // Leaving the block may have stopped the chapter (a label it lacks).
    if (!isRunning) return;
    // Running past the last block is the normal end of a chapter. A chapter without blocks would
    // get here in its first frame.
    if (scenarioBlockIndex >= int(scenarios().size())) {
        EndEvent(1);
        return;
    }
    if (scenarioBlockIndex < 0) {
        StopWithBrokenChapter("there is no block " + std::to_string(scenarioBlockIndex));
        return;
    }
    // Also reached in the frame that turned the block, so the new block's commands start without
    // an idle frame.
    runCommands();
}

// Marks the current block as finished, so the next frames wait for the player and not for
// commands. Blocks with an upper overlay get kOverlayBlockEndWait, except for the two pictures
// named here, which count as no overlay.
void GameInterpreter::ScenarioBlockEnd() {
    cmdIndex = 0;
    const GameScenarioBlock* block = currentBlock();
    const bool longWait = block && block->Acc2 && *block->Acc2 != "voice_fr.png" && *block->Acc2 != "moya.png";
    absoluteWait = longWait ? kOverlayBlockEndWait : kBlockEndWait;
    isWaitEnter = true;
}

// A planned label takes precedence over the following block; an empty one counts as no plan.
void GameInterpreter::ToNextBlock() {
    if (labelPlan && !labelPlan->empty()) {
        // Copied out because the plan is reset before the jump, which leaves it used up even if
        // the label turns out to be missing.
        const std::string label = *labelPlan;
        labelPlan.reset();
        JumpLabel(label);
        return;
    }
    labelPlan.reset();
    cmdIndex = 0;
    // Must move before the clearing: EndParticle looks at currentBlock() to see whether the block
    // being entered wants the same effect.
    ++scenarioBlockIndex;
    ClaerScenarioBlock();
}

// Goes to the block with this label and clears the stage for it. An unknown label stops the whole
// chapter, so code that continues afterwards has to check isRunning first.
void GameInterpreter::JumpLabel(const std::string& label) {
    const auto it = labeledScenarios.find(label);
    if (it == labeledScenarios.end()) {
        StopWithBrokenChapter("the chapter has no label \"" + label + "\"");
        return;
    }
    scenarioBlockIndex = it->second;
    cmdIndex = 0;
    ClaerScenarioBlock();
}

// Starts the current block over. As the index does not change, particle effects named by this
// block keep running through the restart.
void GameInterpreter::ReplaySenarioBlock() {
    cmdIndex = 0;
    ClaerScenarioBlock();
}

// Null without a loaded chapter, so callers test the result before using it.
const GameScenarioBlock* GameInterpreter::currentBlock() const {
    return advData ? advData->Block(scenarioBlockIndex) : nullptr;
}

// `effect` selects the field of the block that belongs to `layer`, which lets the five effects
// share one rule. Without a current block the effect ends.
void GameInterpreter::EndParticle(ParticleBase* layer, GameScenarioBlock::Texts GameScenarioBlock::*effect) {
    // A block that names the same effect keeps the particles in the air.
    const GameScenarioBlock* block = currentBlock();
    if (layer && !(block && block->*effect)) layer->EndEffect();
}

void GameInterpreter::EndRainEffect() { EndParticle(rainObj.get(), &GameScenarioBlock::RainEffect); }

void GameInterpreter::EndDropEffect() { EndParticle(dropObj.get(), &GameScenarioBlock::DropEffect); }

void GameInterpreter::EndSmokeEffect() { EndParticle(smokeObj.get(), &GameScenarioBlock::SmokeEffect); }

void GameInterpreter::EndFireEffect() { EndParticle(fireObj.get(), &GameScenarioBlock::FireEffect); }

void GameInterpreter::EndSparkEffect() { EndParticle(sparkObj.get(), &GameScenarioBlock::SparkEffect); }

void GameInterpreter::EndAllEffect() {
    EndRainEffect();
    EndDropEffect();
    EndSmokeEffect();
    EndFireEffect();
    EndSparkEffect();
}

// Empties the stage between two blocks. scenarioBlockIndex must already name the block being
// entered. Music, running waits and a planned label are left alone, so a caller that must drop
// those does it itself, as WarpLog does.
void GameInterpreter::ClaerScenarioBlock() {
    EraseStand();
    ChangeBG("");
    if (GameScreen* screen = gameScreen.get()) screen->RemoveBlack();
    EndAcc();
    isWaitEnter = false;
    ignoreWaitEnter = false;
    EndTalk();
    EndAllEffect();
    AudioManager::StopAllVoice();
}

// Takes the chapter off the stage: routines, modes, windows, stage objects, particles and sound.
// It leaves advData and the block index as they were, and GameStart sets both for the next
// chapter. It is run when a chapter starts as well as when one breaks, so it has to cope with a
// stage that is already empty.
void GameInterpreter::Dispose() {
    // A pick waiting for the server, or a mode's ending fade, belongs to the
    // chapter being reset; it must not jump or hand back into what follows.
    stopAllRoutines();
    if (GameMsgLog* log = msgLog()) log->ClearLog();
    EndItemGet();
    ClaerScenarioBlock();
    modeDataNames = ModeDataNames{};

    if (DeductionChoiceWindow* select = selectModeObj.get()) select->Dispose();
    if (CulpritSelectionMode* chara = charaSelectModeObj.get()) chara->Dispose();
    if (InvestigationSplash* splash = murkleStartObj.get()) splash->Close();
    CloseEvidence();
    gameMode = kAdvMode;

    if (ADVChoiceManager* choices = ADVChoiceManager::instance()) choices->Dispose();
    if (LoveGauge* gauge = eng::existingRole<LoveGauge>(); gauge && gauge->object().activeSelf())
        gauge->object().setActive(false);

    for (const auto* layer : {&imgLayer1, &imgLayer2, &imgLayer3, &noteMother}) {
        eng::Object* o = layer->get();
        if (!o) continue;
        for (size_t i = 0; i < o->childCount(); ++i) o->child(i)->destroy();
    }
    // Ended outright, since ClaerScenarioBlock above may have spared an effect that the block at
    // the current index names.
    for (ParticleBase* layer : {static_cast<ParticleBase*>(rainObj.get()), static_cast<ParticleBase*>(dropObj.get()),
                                smokeObj.get(), fireObj.get(), sparkObj.get()})
        if (layer) layer->EndEffect();
    // The objects behind these handles were just destroyed. The banner list in particular must be
    // empty, or the next chapter's numbers from 0 would point at old entries.
    if (GameEvent* ev = gameEvent.get()) {
        ev->stand.clear();
        ev->notes.clear();
        ev->acc1.clear();
        ev->acc2.clear();
        ev->inStageStand.clear();
    }
    AudioManager::StopBGM();
    AudioManager::StopAllSE();
    AudioManager::StopAllVoice();

    isRunning = false;
    // The screen stays black until GameStart removes it once the next chapter is ready.
    if (GameScreen* screen = gameScreen.get()) screen->SetColor(eng::Color::black());

    if (MemoService* memo = eng::existingSingleton<MemoService>())
        if (MemoView* view = memo->note(); view && view->object().activeInHierarchy()) view->closeNote();
    FileManager::DisposeSprite("ADVsprite", true);
}

// In auto mode a block is held until its voice has finished.
bool GameInterpreter::CanMsgAutoEnd() const { return autoMode && !AudioManager::IsVoicePlaying(); }

// ---------------------------------------------------------------------------
// Modes of play

void GameInterpreter::SetIndicator(const eng::Handle<eng::Object>& indicator, bool on) {
    eng::Object* o = indicator.get();
    if (!o) return;
    o->setActive(on);
    if (!on) return;
    // An indicator without its clip has logged it and shows standing still.
    if (auto* animation = o->getComponent<eng::FrameAnimation>())
        (void)animation->play(animation->defaultClip);
}

namespace {

// The flag convention of the Change...Mode methods: -1 turns off, 0 toggles and any other value
// turns on. With 0 a mode that is on goes off; with 1 it stays on.
bool flagValue(int flag, bool current) { return flag == -1 ? false : flag == 0 ? !current : true; }

}  // namespace

// Changes auto mode alone; forward mode is separate, and both can be on together.
void GameInterpreter::ChangeAutoMode(int flag) {
    autoMode = flagValue(flag, autoMode);
    SetIndicator(msgAutoObj, autoMode);
}

void GameInterpreter::ChangeForwardMode(int flag) {
    forwardMode = flagValue(flag, forwardMode);
    SetIndicator(msgForwardObj, forwardMode);
}

void GameInterpreter::UpdateDebugMode() {
    const eng::Input& input = engine().service<eng::Input>();
    // Either Control key toggles forward mode, as flag 0 inverts the current state.
    if (input.keyDown(eng::Key::LeftControl) || input.keyDown(eng::Key::RightControl)) ChangeForwardMode(0);
}

void GameInterpreter::ChangePauseMode(int flag) { pauseFlag = flagValue(flag, pauseFlag); }

void GameInterpreter::StopAutoAndForward() {
    ChangeAutoMode(-1);
    ChangeForwardMode(-1);
}

void GameInterpreter::TouchScreen() {
    if (footer_Game_controller* footer = footerController.get()) {
        footer->CloseMenuObj(true, false);
        footer->CloseOptionObj(true, false);
    }
    // Only recorded here; the next runScenarioFrame uses it or drops it.
    screenTouchFlag = true;
}

// ---------------------------------------------------------------------------
// Stage, backlog, header and footer

void GameInterpreter::EndTalk() {
    if (GameMessage* message = gameMessage.get()) message->EndTalk();
}

void GameInterpreter::EraseStand() {
    if (GameEvent* ev = gameEvent.get()) ev->EraseStand();
}

void GameInterpreter::ChangeBG(const std::string& name) {
    if (GameEvent* ev = gameEvent.get()) ev->ChangeBG(name);
}

void GameInterpreter::SetStand(const std::string& name, int index) {
    if (GameEvent* ev = gameEvent.get()) ev->SetStand(name, index);
}

void GameInterpreter::EndAcc() {
    if (GameEvent* ev = gameEvent.get()) {
        ev->EndAcc1();
        ev->EndAcc2();
    }
}

// Hides the player and releases the gate in runScenarioFrame. Dispose calls it as well, so it must
// work when no item is being shown.
void GameInterpreter::EndItemGet() {
    if (eng::Object* player = itemGetObj.get()) player->setActive(false);
    isWaitItemGet = false;
}

void GameInterpreter::StartBGFlash(int time) {
    if (GameBackground* bg = gameBG.get()) bg->StartFlash(time);
}

void GameInterpreter::OpenLog() {
    if (MemoService* memo = eng::existingSingleton<MemoService>())
        if (MemoView* view = memo->note(); view && view->object().activeInHierarchy()) view->closeNote();
    ADVDatabase::Sound::PlaySE_OK();
    // The story is held before the window is looked for, so the failure path below has to lift the
    // pause again.
    ChangePauseMode(1);
    eng::Object* window = windowLog.get();
    GameMsgLog* log = msgLog();
    if (!window || !log) {
        eng::log::error("the story page has no backlog window");
        ChangePauseMode(-1);
        return;
    }
    window->setActive(true);
    window->setAsLastSibling();
    if (eng::Object* body = window->findChild("body")) {
        body->getOrAddComponent<buttonEffect>()->popUp(buttonEffect::kDialogPopSpeed);
        if (eng::Object* root = body->findChild("root"))
            root->getOrAddComponent<buttonEffect>()->popShake(buttonEffect::kDialogShakeSpeed);
    }
    log->OpenWindow();
}

// Lifts the pause that OpenLog set; WarpLog ends here on both its paths, so the story cannot stay
// held behind a hidden window.
void GameInterpreter::CloseLog() {
    ADVDatabase::Sound::PlaySE_Cancel();
    ChangePauseMode(-1);
    if (eng::Object* window = windowLog.get()) window->setActive(false);
}

// Goes back to the block picked in the backlog and plays it from its first command.
void GameInterpreter::WarpLog() {
    ADVDatabase::Sound::PlaySE_OK();
    GameMsgLog* log = msgLog();
    const int block = log ? log->GetSenarioNum(-1) : -1;
    // Without a chapter the list is empty, so every number is refused here. An out-of-range index
    // let through would end or stop the chapter in the next frame.
    if (block < 0 || block >= int(scenarios().size())) {
        eng::log::error("the backlog has no block to go back to");
        CloseLog();
        return;
    }
    // What the block on screen had set up for its end belongs to it: a label
    // it planned would skip the replayed block, its waits would hold it, and
    // its fade would black it out.
    labelPlan.reset();
    wait = 0;
    absoluteWait = 0;
    if (GameScreen* screen = gameScreen.get()) screen->StopFade();
    scenarioBlockIndex = block;
    cmdIndex = 0;
    ClaerScenarioBlock();
    CloseLog();
}

// The first footer layer follows the footer, so a footer copied into it by CreateSelfFooter is
// hidden and shown along with it. The second layer is not touched.
void GameInterpreter::SetFooterVisible(bool visible) {
    if (footer_Game_controller* footer = footerController.get()) footer->object().setActive(visible);
    if (eng::Object* layer = footerLayers[0].get()) layer->setActive(visible);
}

void GameInterpreter::OpenBar() {
    if (header_controller* header = headerController.get()) header->object().setActive(true);
    SetFooterVisible(true);
}

void GameInterpreter::CloseBar() {
    if (header_controller* header = headerController.get()) header->object().setActive(false);
    SetFooterVisible(false);
}

// Gives a mode its own copy of the story footer in the first footer layer, stripped of the state
// the original had when it was copied. The result is null, with a log line, when the footer or the
// layer is absent, so callers have to check it.
footer_Game_controller* GameInterpreter::CreateSelfFooter(const std::string& name) {
    footer_Game_controller* footer = footerController.get();
    eng::Object* layer = footerLayers[0].get();
    if (!footer || !layer) {
        eng::log::error("the story page has no footer to copy");
        return nullptr;
    }
    eng::Object* copy = footer->object().clone(layer);
    copy->setLocalPosition({0, -575, 0});
    copy->setLocalScale({1, 1.05f, 1});
    if (!name.empty()) copy->setName(name);
    // The story footer's back-key entry came along without its action; left
    // on, it would take the back key from everything under the mode and do
    // nothing. A mode gives its footer an entry of its own where it needs one.
    if (AndroidBackComp* entry = copy->getComponent<AndroidBackComp>()) {
        // Disabled as well as destroyed, so the entry is out of action even if destruction takes
        // effect later.
        entry->setEnabled(false);
        entry->destroy();
    }
    auto* made = copy->getComponent<footer_Game_controller>();
    // Nothing of the story footer's taking over: no saved states, no open panel or end info.
    made->lastbtnsActive.clear();
    made->CloseMenuObj(true, true);
    made->CloseOptionObj(true, true);
    made->isOpen = false;
    made->isEventEndInfo = false;
    return made;
}

// Puts a footer in the second layer, which lies above the first and which SetFooterVisible does
// not hide.
void GameInterpreter::MoveToFooterLayer(eng::Object& footer) {
    if (eng::Object* layer = footerLayers[1].get())
        footer.setParent(layer);
    else
        eng::log::error("the story page has no second footer layer");
}

// Restarts from the test asset, whose name has to begin with the chapter id in digits: "20103005"
// starts chapter 20103005. With no asset or no such name the running story is left alone.
void GameInterpreter::DeveloperRestart() {
    if (!testStory) {
        eng::log::error("testStory不能是null");
        return;
    }
    int chapter = 0;
    const std::string& name = testStory->name;
    if (std::from_chars(name.data(), name.data() + name.size(), chapter).ec != std::errc()) {
        eng::log::error("testStory: ", name, " names no chapter");
        return;
    }
    Dispose();
    GameStart(chapter, "");
}

// Points the handles of a cloned page at the clone's own objects. A new handle to a scene object
// needs its line here, or the copy would go on using the original's object.
void GameInterpreter::remapReferences(const eng::CloneMap& map) {
    map.remap(gameScreen);
    map.remap(gameBG);
    map.remap(gameMessage);
    map.remap(gameEvent);
    map.remap(msgForwardObj);
    map.remap(msgAutoObj);
    map.remap(imgLayer1);
    map.remap(imgLayer2);
    map.remap(imgLayer3);
    map.remap(noteMother);
    map.remap(memoLayer);
    map.remap(popUPLayer);
    map.remap(itemGetObj);
    map.remap(windowLog);
    map.remap(NotePrefab);
    map.remap(rainObj);
    map.remap(dropObj);
    map.remap(smokeObj);
    map.remap(fireObj);
    map.remap(sparkObj);
    map.remap(selectModeObj);
    map.remap(charaSelectModeObj);
    map.remap(eviMode);
    map.remap(ttMode);
    map.remap(ffMode);
    map.remap(searchRoomMode);
    map.remap(murkleStartObj);
    map.remap(headerController);
    map.remap(footerController);
    map.remap(clickArea);
    for (auto& layer : footerLayers) map.remap(layer);
    map.remap(gameMsgLog);
}
