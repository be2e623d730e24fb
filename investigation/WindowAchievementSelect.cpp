// The ending choice and its buttons.

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "investigation/AchievementManager.h"
#include "investigation/AchievementPictures.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameScreen.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "server/StoryTable.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/HomeStoryTables.h"

namespace {

using Json = nlohmann::json;

using achievement_pictures::lower;
using achievement_pictures::setPicture;

// The texts of a JSON array; other values are left out.
std::vector<std::string> texts(const Json* array) {
    // A null array gives an empty list, so the result of arrayField can be passed in without a
    // check.
    std::vector<std::string> out;
    if (!array) return out;
    for (const Json& v : *array)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// A chapter id stored as a number or as the text of one.
std::optional<int> chapterIdOf(const Json& chapter) {
    // A number is taken first; text is tried only when the field is no number.
    if (std::optional<int> n = story_table::intField(chapter, "chapter_id")) return n;
    const std::optional<std::string> text = story_table::textField(chapter, "chapter_id");
    if (!text) return std::nullopt;
    int value = 0;
    // from_chars skips no leading blanks, and the whole text has to be used up: "12" gives 12,
    // while "12a", " 12", an empty text and a number too large for int all give no id.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// A button

std::string AchievementEndSelect::ConfirmText(const std::string& caption) {
    // The caption stands on its own line inside the large coloured block; the smaller line below
    // tells the player that the choice cannot be changed afterwards.
    return "<size=32><color=#D32286>進行\n" + caption +
           "</color></size>\n\n<size=22><color=#000000>※選擇後無法變更</color></size>";
}

// Binds the button to one ending. The type picks both pictures by name, and the chapter id is what
// BtnGoED later sends. The id may be 0 when the table names no chapter; the window then leaves the
// button unpressable.
void AchievementEndSelect::Setup(const std::string& type, int chapterID, int episode, const Json& entry) {
    (void)episode;
    edID = chapterID;
    edType = type;
    spriteAtlas = FileManager::LoadSpriteAtlas(AchievementManager::kAtlas);
    setPicture(btnImg.get(), AchievementManager::LoadImg(spriteAtlas, "button_achievement_endselect_" + type));
    setPicture(descImg.get(), AchievementManager::LoadImg(spriteAtlas, "object_achievement_endselect_text_" + type));
    const Json* parts = story_table::arrayField(entry, "parts");
    // The conditional yields a temporary array that the loop keeps alive until it ends, so part
    // and the chapters pointer taken from it stay valid throughout. A missing list simply runs
    // zero times.
    for (const Json& part : parts ? *parts : Json::array()) {
        const Json* chapters = part.is_object() ? story_table::arrayField(part, "chapters") : nullptr;
        for (const Json& chapter : chapters ? *chapters : Json::array()) {
            // An unreadable id is an empty optional, which differs from every int, so such a
            // chapter is passed over.
            if (!chapter.is_object() || chapterIdOf(chapter) != edID) continue;
            if (std::optional<std::string> caption = story_table::textField(chapter, "pay_ticket_caption"))
                msgBoxTitle = *caption;
            // The search ends at the first chapter with this id, whether or not it had a caption.
            return;
        }
    }
}

void AchievementEndSelect::BtnSelect() {
    ADVDatabase::Sound::PlaySE_OK();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    // The dialog may outlive the button, so the callback holds a handle and does nothing once the
    // button is gone. It reads edID when the player confirms, not when the dialog opens.
    const eng::Handle<AchievementEndSelect> self(this);
    dialogs->show_small_popUp(
        ConfirmText(msgBoxTitle), popUP_setting::buttonType::onlyYES_NO_EndSelect,
        [self](eng::Object*) {
            if (AchievementEndSelect* b = self.get()) b->BtnGoED(b->edID);
        },
        {});
}

void AchievementEndSelect::BtnGoED(int chapterID) {
    if (chapterID <= 0) {
        // Never sent: the server has no chapter 0 to play.
        eng::log::error("ending choice: the ending ", edType, " names no chapter");
        return;
    }
    loading_manager::GetInstance()->startLoading(false, 0);
    // The callback captures nothing of the button and looks the manager up when it runs, so it
    // doesn't matter whether this window still exists by then.
    ServerAPIManager::GetInstance()->StoryResultSelect(chapterID, [](std::optional<std::string> errorlog) {
        if (AchievementManager* host = AchievementManager::GetInstance())
            host->AfterResultSelect(std::move(errorlog));
    });
}

void AchievementEndSelect::remapReferences(const eng::CloneMap& map) {
    map.remap(btnImg);
    map.remap(descImg);
    map.remap(btnSelect);
}

// ---------------------------------------------------------------------------
// The window

void WindowAchievementSelect::update() {
    if (GameScreen* screen = gameScreen.get()) screen->CustomUpdate();
}

// Returns false when the result, the episode, its table entry or a pressable ending is missing.
// The screen is already black and the music started by then, and the fade-in happens only on
// success, so the caller has to deal with a false return.
bool WindowAchievementSelect::Setup() {
    if (GameScreen* screen = gameScreen.get()) screen->SetColor(eng::Color::black());
    AudioManager::PlayBGM(kMusic);
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
    spriteAtlas = FileManager::LoadSpriteAtlas(AchievementManager::kAtlas);

    resultData = ServerResCache::StoryResultData();
    const std::optional<int> episode = AchievementManager::CurrentEpisode();
    if (!resultData || !episode) {
        eng::log::error("ending choice: ", resultData ? "no main series record" : "no story result");
        return false;
    }
    epID = *episode;
    // The episode index found above is used within the episodes of this one series.
    const HomeStoryTables::StoryTable table = HomeStoryTables::SeriesStoryData(HomeStoryTables::SeriesID(0));
    const Json* episodes = table ? story_table::arrayField(*table, "episodes") : nullptr;
    const Json* entry = story_table::at(episodes, epID);
    if (!entry || !entry->is_object()) {
        eng::log::error("ending choice: the story table has no episode ", epID);
        return false;
    }
    // The S list names every ending that gets a button, whereas the list of the rank gained
    // decides which can be pressed. Rank "A", for example, reads "rank_a_result_chapter".
    const std::vector<std::string> all = texts(story_table::arrayField(*entry, "rank_s_result_chapter"));
    canSelectEDs = texts(story_table::arrayField(*entry, "rank_" + lower(resultData->gainRank) + "_result_chapter"));

    if (all.size() > selects.size())
        eng::log::error("ending choice: ", all.size(), " endings but ", selects.size(), " buttons; the last are left out");
    for (size_t i = 0; i < selects.size(); ++i) {
        AchievementEndSelect* button = selects[i].get();
        if (!button) continue;
        // A button without an ending of this episode is not shown.
        button->object().setActive(i < all.size());
        // Hidden buttons skip Setup and so keep whatever edType they had; the matching loop below
        // tests activeSelf for that reason.
        if (i >= all.size()) continue;
        // The field is named after the ending: type "a" reads "a_end_chapter". Without a usable id
        // the button is still shown with its pictures.
        const std::optional<int> chapter = story_table::intField(*entry, all[i] + "_end_chapter");
        if (!chapter || *chapter <= 0) eng::log::error("ending choice: the ending ", all[i], " names no chapter");
        button->Setup(all[i], chapter.value_or(0), epID, *entry);
    }

    int pressable = 0;
    // Everything is locked first, so that only endings opened by the current rank end up
    // pressable, whatever state the buttons had before.
    for (const eng::Handle<AchievementEndSelect>& h : selects)
        if (AchievementEndSelect* b = h.get())
            if (eng::Button* press = b->btnSelect.get()) press->interactable = false;
    // Endings are matched to buttons by their type text, not by position, because the rank's list
    // may be shorter than the S list. With buttons a, b, c and a rank list of just "b", only the
    // second button is unlocked.
    for (const std::string& type : canSelectEDs) {
        for (const eng::Handle<AchievementEndSelect>& h : selects) {
            AchievementEndSelect* b = h.get();
            if (!b || !b->object().activeSelf() || b->edType != type) continue;
            // An ending without its chapter cannot be sent, so it is not offered.
            if (eng::Button* press = b->btnSelect.get(); press && b->edID > 0) {
                press->interactable = true;
                ++pressable;
            }
            // One button per ending: the search stops at the first match, even if that button
            // could not be unlocked.
            break;
        }
    }
    // With nothing to press the player could not leave this window by choosing, so it counts as a
    // failed setup.
    if (pressable == 0) {
        eng::log::error("ending choice: the rank ", resultData->gainRank, " opens no ending that can be chosen");
        return false;
    }

    // epID counts from 0 but the banner pictures from 1: episode 0 loads
    // "bar_achievement_endselect_1".
    setPicture(bunnerImg.get(),
               AchievementManager::LoadImg(spriteAtlas, "bar_achievement_endselect_" + std::to_string(epID + 1)));
    // The title follows the length of the rank's list, not the number of unlocked buttons: three
    // endings give the "abc" title, four or more the "s" one.
    setPicture(helpImg.get(), AchievementManager::LoadImg(spriteAtlas, canSelectEDs.size() < 4
                                                                         ? "object_achievement_endselect_title_abc"
                                                                         : "object_achievement_endselect_title_s"));
    // Left until last, so that the pictures and button states are set before the black lifts.
    if (GameScreen* screen = gameScreen.get()) screen->FadeInCommon(eng::Color::black(), kFadeSteps);
    return true;
}

void WindowAchievementSelect::remapReferences(const eng::CloneMap& map) {
    map.remap(bunnerImg);
    map.remap(helpImg);
    map.remap(gameScreen);
    for (auto& s : selects) map.remap(s);
}
