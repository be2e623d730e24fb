// The scenario commands: the fixed order of the 38 command places, how a
// block's field is found and run, and what each command does.

#include <filesystem>

#include "boot/DownLoad_manager.h"
#include "boot/video_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/device/Devices.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Text.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ADVManager.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/modes/DeductionChoiceWindow.h"
#include "scenario/modes/InvestigationSplash.h"
#include "shell/AudioManager.h"

namespace {

using Block = GameScenarioBlock;
// Runs the command when the block carries it; true lets the walk go on in this frame.
using Command = bool (*)(GameInterpreter&, const Block&);

// One row of the command table. Its position is the value cmdIndex counts through, so moving a row
// changes when its command runs. The name is a view of a string literal, which lives as long as
// the program.
struct CommandPlace {
    std::string_view name;
    Command run;
};

// Commands that are carried in the files but do nothing.
bool carried(GameInterpreter&, const Block&) { return true; }

// Cuts one ending, and only in lower case: "theme.mp3" becomes "theme", while "theme.MP3" and
// "theme.mp3.bak" stay as they are.
std::string withoutMp3(std::string name) {
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) name.resize(name.size() - 4);
    return name;
}

// Shared by the five particle commands. It returns true in every case, so an effect never holds up
// the walk. The data is tested before the layer, so a block without the effect logs no warning on
// a page that lacks the layer.
bool particle(GameInterpreter& in, ParticleBase* layer, const char* what, const Block::Texts& data) {
    if (!data) return true;
    if (!layer) {
        eng::log::warn("the story page has no ", what, " layer; the effect is left out");
        return true;
    }
    in.StartParticleEffect(*layer, *data);
    return true;
}

// The row order is the running order. A command that returns false ends the walk with cmdIndex
// untouched by runCommands, so one that is to be resumed behind must count cmdIndex on itself.
// There must be exactly kCommandCount rows: raising the count without adding a row still compiles,
// but leaves a place whose run is null.
constexpr std::array<CommandPlace, GameInterpreter::kCommandCount> kCommands{{
    {"EndEvent",
     [](GameInterpreter& in, const Block& b) {
         // Being the first place, an ending number keeps all other commands of its block from
         // running.
         if (b.EndEvent == 0) return true;
         in.EndEvent(b.EndEvent);
         return false;
     }},
    {"SetModeDataNames",
     [](GameInterpreter& in, const Block& b) {
         // Stands ahead of GameMode, so a block carrying both has its names merged before the mode
         // is opened.
         if (b.SetModeDataNames) in.ChangeModeDataNames(*b.SetModeDataNames);
         return true;
     }},
    {"BG",
     [](GameInterpreter& in, const Block& b) {
         if (b.BG) in.ChangeBG(*b.BG);
         return true;
     }},
    {"Acc1",
     [](GameInterpreter& in, const Block& b) {
         if (b.Acc1)
             if (GameEvent* ev = in.gameEvent.get()) ev->StartAcc1(*b.Acc1);
         return true;
     }},
    {"BGM",
     [](GameInterpreter& in, const Block& b) {
         if (b.BGM) in.PlayBGM(*b.BGM);
         return true;
     }},
    {"BGMFadeOut", carried},
    {"BGMFadeIn", carried},
    {"Movie",
     [](GameInterpreter& in, const Block& b) {
         // The film does not ask the walk to stop. StartTalk further down is handed the same film
         // name.
         if (b.Movie) in.PlayMovie(*b.Movie);
         return true;
     }},
    {"Trailer", carried},
    {"MsgMode", carried},  // the value is read by StartTalk
    {"OpenMurkleStart",
     [](GameInterpreter& in, const Block& b) {
         if (b.OpenMurkleStart) in.OpenMurkleStart(*b.OpenMurkleStart);
         return true;
     }},
    {"RainEffect",
     [](GameInterpreter& in, const Block& b) { return particle(in, in.rainObj.get(), "rain", b.RainEffect); }},
    {"DropEffect",
     [](GameInterpreter& in, const Block& b) { return particle(in, in.dropObj.get(), "drop", b.DropEffect); }},
    {"SmokeEffect",
     [](GameInterpreter& in, const Block& b) { return particle(in, in.smokeObj.get(), "smoke", b.SmokeEffect); }},
    {"FireEffect",
     [](GameInterpreter& in, const Block& b) { return particle(in, in.fireObj.get(), "fire", b.FireEffect); }},
    {"SparkEffect",
     [](GameInterpreter& in, const Block& b) { return particle(in, in.sparkObj.get(), "spark", b.SparkEffect); }},
    {"ChangeImg", carried},
    {"ScreenFlash", carried},
    {"ScreenEffect", carried},
    {"ScreenFadeIn",
     [](GameInterpreter& in, const Block& b) {
         if (!b.ScreenFadeIn) return true;
         if (*b.ScreenFadeIn != "FADE_IN" && *b.ScreenFadeIn != "WHITE_IN") {
             eng::log::error("unknown fade-in tag \"", *b.ScreenFadeIn, "\"; the fade is left out");
             return true;
         }
         // Without this count the next walk would start the same fade again. The fade is place 19,
         // so cmdIndex becomes 20 and the walk resumes at Stand.
         ++in.cmdIndex;
         in.StartScreenFadeInFromSenario(*b.ScreenFadeIn);
         return false;
     }},
    {"Stand",
     [](GameInterpreter& in, const Block& b) {
         GameEvent* ev = in.gameEvent.get();
         if (!b.Stand || !ev) return true;
         ev->SetStand(*b.Stand, 0);
         // With a second figure in the block the adjustment is left to Stand2, so it happens once,
         // after both figures are set.
         if (!b.Stand2) ev->AdjustStand();
         return true;
     }},
    {"Stand2",
     [](GameInterpreter& in, const Block& b) {
         GameEvent* ev = in.gameEvent.get();
         if (!b.Stand2 || !ev) return true;
         ev->SetStand(*b.Stand2, 1);
         ev->AdjustStand();
         return true;
     }},
    {"SE",
     [](GameInterpreter& in, const Block& b) {
         if (b.SE) in.PlaySE(*b.SE);
         return true;
     }},
    {"Voice",
     [](GameInterpreter& in, const Block& b) {
         if (b.Voice) in.PlayVoice(*b.Voice);
         return true;
     }},
    {"Acc2",
     [](GameInterpreter& in, const Block& b) {
         if (b.Acc2)
             if (GameEvent* ev = in.gameEvent.get()) ev->StartAcc2(*b.Acc2);
         return true;
     }},
    {"StartTalk",
     [](GameInterpreter& in, const Block& b) {
         if (!b.StartTalk) return true;
         in.StartTalk(*b.StartTalk, b.MsgMode, b.Movie);
         // Moves from place 25 to 26, so TalkAnime, Item and the later places run only when
         // runCommands is entered again.
         ++in.cmdIndex;
         return false;
     }},
    {"BGAnime", carried},
    {"TalkAnime",
     [](GameInterpreter& in, const Block& b) {
         if (b.TalkAnime) in.StartTalkAnime(*b.TalkAnime);
         return true;
     }},
    {"DeviceShake",
     [](GameInterpreter& in, const Block& b) {
         if (b.DeviceShake != 0) in.StartDeviceShake();
         return true;
     }},
    {"Item",
     [](GameInterpreter& in, const Block& b) {
         if (!b.Item) return true;
         // Counted before the call, so a callback that arrives during StartItemGet already finds
         // cmdIndex behind this place.
         ++in.cmdIndex;
         in.StartItemGet(*b.Item);
         return false;
     }},
    {"Note",
     [](GameInterpreter& in, const Block& b) {
         if (b.Note) in.StartNote(b.NoteIndex, *b.Note);
         return true;
     }},
    {"ScreenFadeOut",
     [](GameInterpreter& in, const Block& b) {
         if (!b.ScreenFadeOut) return true;
         if (*b.ScreenFadeOut != "FADE_OUT" && *b.ScreenFadeOut != "WHITE_OUT") {
             eng::log::error("unknown fade-out tag \"", *b.ScreenFadeOut, "\"; the fade is left out");
             return true;
         }
         ++in.cmdIndex;
         in.StartScreenFadeOutFromSenario(*b.ScreenFadeOut);
         return false;
     }},
    {"GameMode",
     [](GameInterpreter& in, const Block& b) {
         if (!b.GameMode) return true;
         // Only checks that the name is known; ChangeGameMode gets the text itself. An unknown
         // mode must return true, or the walk would stop with no mode opened.
         if (!ModeDataNames::ModeByName(*b.GameMode)) {
             eng::log::error("unknown game mode \"", *b.GameMode, "\"; the story goes on without it");
             return true;
         }
         in.ChangeGameMode(*b.GameMode);
         return false;
     }},
    {"ShowChoice",
     [](GameInterpreter& in, const Block& b) {
         if (!b.ShowChoice) return true;
         // An empty list is present, unlike a missing one. This case and a missing choice list are
         // passed over with true, because false would halt the story at a question nobody can
         // answer.
         if (b.ShowChoice->empty()) {
             eng::log::error("a choice without answers in block ", in.scenarioBlockIndex, "; the story goes on");
             return true;
         }
         if (!ADVChoiceManager::instance()) {
             eng::log::error("no choice list to ask with; the story goes on");
             return true;
         }
         in.ShowADVChoice(*b.ShowChoice);
         return false;
     }},
    {"JumpLabelWait",
     [](GameInterpreter& in, const Block& b) {
         // Only stores the label; no jump happens here. If the block also carries
         // LPselect_jumpLabelsWait, that command runs next and overwrites it.
         if (b.JumpLabelWait) in.labelPlan = *b.JumpLabelWait;
         return true;
     }},
    {"LPselect_jumpLabelsWait",
     [](GameInterpreter& in, const Block& b) {
         if (!b.LPselect_jumpLabelsWait) return true;
         // Depends on the endNumber held at this moment. Without a matching label the chapter is
         // stopped, so labelPlan never keeps an outdated target for this block.
         std::optional<std::string> label = b.LPselectLabelAt(in.endNumber);
         if (!label) {
             in.StopWithBrokenChapter("the ending labels of block " + std::to_string(in.scenarioBlockIndex) +
                                      " have no entry " + std::to_string(in.endNumber));
             return false;
         }
         in.labelPlan = std::move(label);
         return true;
     }},
    {"IgnoreWaitEnter",
     [](GameInterpreter& in, const Block& b) {
         // The flag is only ever raised here; a block with 0 does not lower it.
         if (b.IgnoreWaitEnter != 0) in.ignoreWaitEnter = true;
         return true;
     }},
    {"JumpLabel",
     [](GameInterpreter& in, const Block& b) {
         if (!b.JumpLabel) return true;
         in.JumpLabel(*b.JumpLabel);
         // Must be false even though this is the last place: after true, runCommands could count
         // on or end the block from the position the jump has just set.
         return false;
     }},
}};

constexpr std::array<std::string_view, GameInterpreter::kCommandCount> orderOf(
    const std::array<CommandPlace, GameInterpreter::kCommandCount>& commands) {
    // Value-initialized because a constexpr function could not leave the array uninitialized
    // before C++20.
    std::array<std::string_view, GameInterpreter::kCommandCount> names{};
    for (size_t i = 0; i < commands.size(); ++i) names[i] = commands[i].name;
    return names;
}

// Derived from kCommands at compile time, so the published order cannot drift from the order that
// is run.
constexpr std::array<std::string_view, GameInterpreter::kCommandCount> kOrder = orderOf(kCommands);

}  // namespace

const std::array<std::string_view, GameInterpreter::kCommandCount>& GameInterpreter::cmdOrder() { return kOrder; }

// Runs a single command by name, outside the walk. It leaves cmdIndex alone, but the fades,
// StartTalk and Item still count it on themselves. The result is the command's own: false means it
// asked the walk to stop.
bool GameInterpreter::ProcessCommand(std::string_view cmd, const GameScenarioBlock& block) {
    for (const CommandPlace& place : kCommands)
        if (place.name == cmd) return place.run(*this, block);
    // A name that is no command does nothing.
    return true;
}

// Continues from the current cmdIndex, so a block can be spread over several calls.
// ScenarioBlockEnd is reached only when the last place has been passed; all other exits leave the
// block unfinished.
void GameInterpreter::runCommands() {
    // A command may end or replace the chapter; the blocks stay alive until
    // this walk is done with them.
    const std::shared_ptr<ScenarioData> data = advData;
    while (cmdIndex < kCommandCount) {
        // Looked up anew on each turn. With no chapter or an index outside it, the walk leaves
        // quietly and does not report a block end.
        const GameScenarioBlock* block = data ? data->Block(scenarioBlockIndex) : nullptr;
        if (!block) return;
        const int blockBefore = scenarioBlockIndex;
        if (!kCommands[size_t(cmdIndex)].run(*this, *block)) return;
        // A command may return true and still have stopped the story or moved it. cmdIndex then
        // belongs to the new position: if that is place 0 of another block, counting on would skip
        // its EndEvent. Holding data also keeps a new chapter from reusing the old address, which
        // this comparison relies on.
        if (!isRunning || advData != data || scenarioBlockIndex != blockBefore) return;
        ++cmdIndex;
    }
    ScenarioBlockEnd();
}

// ---------------------------------------------------------------------------
// The operations behind the commands

void GameInterpreter::ChangeModeDataNames(const ModeDataNames& names) {
    // Asks the block's record, not the merged one, which may still hold a name from an earlier
    // block and would cause a needless reload.
    const bool newChoiceFile = names.selectDataName.has_value();
    modeDataNames.CopyPresentFrom(names);
    if (newChoiceFile) {
        // The dereference holds because the name has just been copied in. "case1.selection" is
        // loaded as "case1".
        const std::string file = *modeDataNames.LoaderName(ModeDataNames::Mode::Select);
        ModeDataResult<DataModeSelect> loaded = LoadModeData<DataModeSelect>(file);
        if (DeductionChoiceWindow* select = selectModeObj.get(); select && loaded.value)
            select->SetupStand(loaded.value);
    }
    // Runs for every record, since any name in it can change which modes are available.
    if (footer_Game_controller* footer = footerController.get()) footer->RefreshModeBtn();
}

void GameInterpreter::PlayBGM(const std::string& name) { AudioManager::PlayBGM(withoutMp3(name)); }

void GameInterpreter::PlaySE(const std::string& name) { AudioManager::PlaySE(withoutMp3(name)); }

void GameInterpreter::PlayVoice(const std::string& name) {
    // The series number goes along as text, "0" when there is no GameEvent.
    AudioManager::PlayVoice(withoutMp3(name), std::to_string(gameEvent ? gameEvent->seriesID : 0));
}

void GameInterpreter::PlayMovie(const std::string& name) {
    AudioManager::StopBGM();
    ClaerScenarioBlock();
    // Raised before the film starts, so that EndMovie's matching -1 cannot come first, even if the
    // callback arrives during the call.
    ChangePauseMode(1);
    std::string root;
    if (DownLoad_manager* downloads = DownLoad_manager::instance()) root = downloads->rootDirectory;
    const std::string path = (std::filesystem::path(root) / "video_1" / name).string();
    // The film manager calls back once however the film ends: a film that
    // cannot play is passed over, as if it had been skipped.
    const eng::Handle<GameInterpreter> self(this);
    // The callback holds a handle instead of this, because the interpreter may be gone when the
    // film ends.
    video_manager::GetInstance()->playVideoFromURL(path, [self](eng::Object*) {
        if (GameInterpreter* i = self.get()) i->EndMovie();
    }, true);
}

// Raises the same flag as the IgnoreWaitEnter command and takes back PlayMovie's pause.
void GameInterpreter::EndMovie() {
    ignoreWaitEnter = true;
    ChangePauseMode(-1);
}

void GameInterpreter::OpenMurkleStart(const std::string& name) {
    StopAutoAndForward();
    InvestigationSplash* splash = murkleStartObj.get();
    if (!splash) {
        eng::log::error("the story page has no investigation-start splash for ", name);
        return;
    }
    // Raised only once the splash is known to exist: CloseMurkleStart takes it back, and without a
    // splash nothing would be there to close.
    ChangePauseMode(1);
    splash->Open(name);
}

void GameInterpreter::CloseMurkleStart() { ChangePauseMode(-1); }

void GameInterpreter::StartParticleEffect(ParticleBase& layer, const std::vector<std::string>& data) {
    ::StartParticleEffect(layer, data);
}

void GameInterpreter::StartScreenFadeInFromSenario(const std::string& tag) {
    StartScreenFadeIn(tag == "WHITE_IN" ? "White" : "Black", kScenarioFadeSeconds);
}

void GameInterpreter::StartScreenFadeOutFromSenario(const std::string& tag) {
    StartScreenFadeOut(tag == "WHITE_OUT" ? "White" : "Black", kScenarioFadeSeconds);
    // Only the fade-out raises this; the fade-in leaves the flag as it is.
    ignoreWaitEnter = true;
}

// time is in seconds. The screen gets it in steps, wait keeps seconds: 2 gives 2 * kStepsPerSecond
// steps and a wait of 2.0. The wait is set even without a screen, so the story keeps its timing.
void GameInterpreter::StartScreenFadeIn(const std::string& colorName, int time) {
    if (GameScreen* screen = gameScreen.get()) screen->FadeInByName(colorName, time * kStepsPerSecond);
    wait = float(time);
}

void GameInterpreter::StartScreenFadeOut(const std::string& colorName, int time) {
    if (GameScreen* screen = gameScreen.get()) screen->FadeOutByName(colorName, time * kStepsPerSecond);
    wait = float(time);
}

void GameInterpreter::StartTalk(const std::string& text, int msgMode, const std::optional<std::string>& movie) {
    GameMessage* message = gameMessage.get();
    if (!message) {
        eng::log::error("the story page has no message window");
        return;
    }
    message->StartTalk(text, msgMode, movie);
    if (const GameScenarioBlock* block = currentBlock()) LogMessage(*block, text);
}

void GameInterpreter::LogMessage(const GameScenarioBlock& block, const std::string& text) {
    GameMsgLog* log = msgLog();
    GameMessage* message = gameMessage.get();
    if (!log || !message) return;
    // One entry per block index, so a block shown again is not logged twice.
    if (log->HasLog(scenarioBlockIndex)) return;
    // Left out only as narration and only on an exact match; with MsgMode 0 the same text is
    // logged.
    if (block.MsgMode == 1 && text == "[31][NEXT]") return;
    log->AddLog(scenarioBlockIndex, message->ConvertEscapeCharForLog(text));
    if (footer_Game_controller* footer = footerController.get()) footer->RefreshLogBtn();
}

void GameInterpreter::StartTalkAnime(const std::string& key) {
    const auto& clips = ADVDatabase::TalkAnimeName();
    const auto clip = clips.find(key);
    if (clip == clips.end()) {
        eng::log::error("unknown message shake \"", key, "\"");
        return;
    }
    GameMessage* message = gameMessage.get();
    eng::Text* text = message ? message->windowMsg.get() : nullptr;
    // Null is passed down the chain, so the one test below covers a missing window, text or
    // animation.
    eng::FrameAnimation* animation = text ? text->object().getComponent<eng::FrameAnimation>() : nullptr;
    if (!animation) {
        eng::log::error("the message text has no animation for ", clip->second);
        return;
    }
    // A missing clip has logged itself; the text stays as it is.
    (void)animation->play(clip->second);
}

void GameInterpreter::StartDeviceShake() {
    // Vibrates only when the stored value is exactly 1; a setting never stored reads as 0, which
    // is off.
    if (engine().service<eng::Prefs>().getInt(ADVManager::nameSwitchShake, 0) != 1) return;
    engine().service<eng::device::Devices>().vibration().vibrate();
}

void GameInterpreter::StartItemGet(const std::string& name) {
    GameEvent* ev = gameEvent.get();
    if (!ev) return;
    // Set before the call, since the callback may come during it, and after the test for
    // GameEvent, since without one no callback would come.
    isWaitItemGet = true;
    const eng::Handle<GameInterpreter> self(this);
    ev->StartItemGet(name, [self] {
        if (GameInterpreter* i = self.get()) i->EndItemGet();
    });
}

void GameInterpreter::StartNote(int index, const std::string& str) {
    if (GameEvent* ev = gameEvent.get()) ev->StartNote(index, str);
}
