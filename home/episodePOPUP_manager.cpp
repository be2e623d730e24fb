/*
 * Builds the chapter-select pop-up from the story table and the player's series record, and sends
 * the player's choice to the server. The manager makes the pop-up once, hides it, and a frame
 * later has the controller fill it and open it. A press on the play button or on a chapter row
 * starts the loading overlay and sends a start or replay request. The answer comes back to the
 * manager's RouteAnswer, which reads the next step from ServerResCache and runs the handler for
 * that command. Blocks and rows destroy themselves when hidden, so each opening builds them anew.
 */
#include "home/episodePOPUP_manager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "home/MyPageMode.h"
#include "home/endInfo_manager.h"
#include "investigation/AchievementManager.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/TutorialStates.h"
#include "scenario/roles/CharmPointGate.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "server/StoryTable.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/PageManager.h"
#include "shell/SceneChange.h"
#include "shell/StoryCommandTable.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kEpisodeClearFlag = "tutorial_epClear1";
constexpr eng::Color kCommonColor{0.25f, 0.42f, 0.78f, 1};
constexpr eng::Color kPlayingColor{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kCantPlayColor{0.30f, 0.31f, 0.36f, 1};

void startOverlay() { loading_manager::GetInstance()->startLoading(false, 0); }

// Asks only for a loading manager that already exists, so ending an overlay never has to make one.
void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// A missing preference reads as 0, so a ticket is paid automatically only when the stored value is
// exactly 1.
bool payTicket() { return eng::Engine::current().service<eng::Prefs>().getInt(GameInterpreter::kAutoTicketKey, 0) == 1; }

// Null when no series records are stored, so callers must test the result.
const SeriesRecord* seriesRecord(int seriesID) {
    const auto& series = ServerResCache::StorySeriesRecords();
    return series ? series->GetSeriesRecord(seriesID) : nullptr;
}

bool hasFlag(const std::string& flag) {
    const auto& flags = ServerResCache::FlagData();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Without a record no chapter counts as done.
bool done(const SeriesRecord* record, int chapterID) {
    return record && std::find(record->currentChapterDone.begin(), record->currentChapterDone.end(), chapterID) !=
                         record->currentChapterDone.end();
}

eng::SpritePtr atlasSprite(const char* atlas, const std::string& name) {
    const eng::SpriteAtlasPtr a = FileManager::LoadSpriteAtlas(atlas);
    return a ? a->getSprite(name) : nullptr;
}

// Looks at child 0 alone and no deeper, so a template's label has to be the first child of its
// parent.
eng::Text* firstChildText(eng::Object& o) {
    eng::Object* child = o.childCount() > 0 ? o.child(0) : nullptr;
    return child ? child->getComponent<eng::Text>() : nullptr;
}

GameInterpreter* interpreter() {
    ADVManager* page = ADVManager::instance();
    return page ? page->interpreter.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The manager

episodePOPUP_manager* episodePOPUP_manager::GetInstance() {
    return eng::singleton<episodePOPUP_manager>("episodePOPUP_manager");
}

episodePOPUP_manager* episodePOPUP_manager::instance() { return eng::existingSingleton<episodePOPUP_manager>(); }

void episodePOPUP_manager::remapReferences(const eng::CloneMap& map) { map.remap(episodePOPUP); }

// A pop-up that is already hidden is left alone, so callbacks may close it again without effect.
void episodePOPUP_manager::closePOPUP() {
    episodePOPUP_controller* popUp = episodePOPUP.get();
    if (!popUp || !popUp->object().activeSelf()) return;
    if (popUP_setting* s = popUp->popSetting.get())
        s->closePOPUP(false);
    else
        popUp->object().setActive(false);
}

// The overlay started here is ended by setUp, or at once when the pop-up cannot be made.
void episodePOPUP_manager::popUP(int season, int episode) {
    startOverlay();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* root = dialogs ? dialogs->getCanvasRoot() : nullptr;
    episodePOPUP_controller* popUp = episodePOPUP.get();
    if (!popUp) {
        eng::TemplateAssetPtr made = FileManager::LoadPrefab(kTemplate);
        eng::Object* o = made && root ? made->instantiate(root) : nullptr;
        popUp = o ? o->getComponent<episodePOPUP_controller>() : nullptr;
        if (!popUp) {
            eng::log::error("episode pop-up: its template cannot be made");
            if (o) o->destroy();
            endOverlay();
            return;
        }
        episodePOPUP = popUp;
    } else {
        // A kept pop-up moves behind no other dialog: as the last sibling it comes after those
        // opened since.
        popUp->object().setAsLastSibling();
    }
    // Hiding a pop-up that is still open makes its old blocks and rows destroy themselves. The new
    // ones are built a frame later in setUp, so the two sets do not mix.
    popUp->object().setActive(false);
    startRoutine(setUp(season, episode));
}

eng::Routine episodePOPUP_manager::setUp(int season, int episode) {
    co_await eng::nextFrame();
    // The handle is read again after the wait, because the pop-up may have been destroyed in
    // between. When Build fails the pop-up stays hidden, but the overlay still ends.
    episodePOPUP_controller* popUp = episodePOPUP.get();
    if (popUp && popUp->Build(season, episode)) popUp->popup();
    endOverlay();
}

void episodePOPUP_manager::GoMyPageScene() {
    closePOPUP();
    SceneChange::LoadScene(MyPageMode::kSceneName);
}

// Handles the answer in three stages: a refusal text, then a missing next step, then the command
// itself. An empty errorlog string counts as no refusal. The caller has already started the
// overlay, so the paths that stop early must end it.
void episodePOPUP_manager::RouteAnswer(const std::optional<std::string>& errorlog, From from) {
    // The dialog and ticket callbacks can run after this call has returned. They hold a handle,
    // which gives null once the manager is gone, instead of a raw pointer.
    const eng::Handle<episodePOPUP_manager> self(this);
    auto close = [self] {
        if (episodePOPUP_manager* m = self.get()) m->closePOPUP();
    };
    if (errorlog && !errorlog->empty()) {
        eng::log::warn("episode pop-up: the start was refused: ", *errorlog);
        endOverlay();
        popUP_manager* dialogs = popUP_manager::GetInstance();
        const bool shown =
            dialogs && dialogs->show_small_popUp_super(*errorlog == kNotOpenedError ? kNotOpenedText : kRefusalText,
                                                       popUP_setting::buttonType::onlyOK,
                                                       [self](eng::Object*) {
                                                           if (episodePOPUP_manager* m = self.get()) m->GoMyPageScene();
                                                       },
                                                       false);
        // The way home normally hangs on the dialog's OK button. When no dialog could be shown
        // there is no button to press, so the scene changes directly.
        if (!shown) GoMyPageScene();
        return;
    }
    const std::shared_ptr<const ResStoryStartData> d = ServerResCache::StoryStartData();
    if (!d) {
        eng::log::error("episode pop-up: the server stored no next step");
        endOverlay();
        return;
    }
    // Makes the handler for either ticket command, with replay fixed when the table is filled. The
    // pop-up stays open behind the ticket window, which gets close for both of its callbacks,
    // while the overlay ends right after the window is asked for.
    auto ticketWindow = [close](bool replay) {
        return [close, replay] {
            if (GameInterpreter* i = interpreter()) {
                if (replay)
                    i->OpenTicketWindowForReplay(close, close);
                else
                    i->OpenTicketWindow(close, close);
            } else {
                eng::log::error("episode pop-up: there is no story page for the ticket window");
            }
            endOverlay();
        };
    };
    StoryCommandTable table;
    table.on(StoryCommand::GoMyPage,
             [self] {
                 endOverlay();
                 if (episodePOPUP_manager* m = self.get()) m->GoMyPageScene();
             })
        .on(StoryCommand::GoEpisodeResult,
            [close, from] {
                if (from == From::Row) endOverlay();
                if (EpisodeResultHost* result = EpisodeResultHost::GetInstance()) result->SetupSelect();
                close();
                endOverlay();
            })
        .on(StoryCommand::GoMotedoMission,
            [close] {
                popUP_manager* dialogs = popUP_manager::GetInstance();
                if (CharmPointGate* gate = eng::role<CharmPointGate>())
                    gate->showMotedo_start(dialogs ? dialogs->getCanvasRoot() : nullptr, true);
                else
                    eng::log::error("episode pop-up: there is no charm-point gate");
                close();
                endOverlay();
            })
        .on(StoryCommand::GoRequestPayTicket, ticketWindow(false))
        .on(StoryCommand::GoRequestPayTicketForReplay, ticketWindow(true))
        .on(StoryCommand::GoAdventure,
            [close, chapterID = d->chapterID, label = d->labelID] {
                MyPageMode::GetInstance()->GoAdventure(chapterID, label);
                close();
                endOverlay();
            })
        .on(StoryCommand::GoNextChapter,
            [close] {
                close();
                endOverlay();
            })
        .on(StoryCommand::GoNextChapterReplay,
            [close] {
                close();
                endOverlay();
            })
        .on(StoryCommand::GoStoryMap, [self, close, seriesID = d->seriesID, episodeID = d->episodeID] {
            // Only the default base series leads to the story map, which receives closing the
            // pop-up as its callback. An answer for another series leads to the home scene.
            if (seriesID == MyPageMode::kDefaultBaseSeries) {
                MyPageMode::GetInstance()->GoStoryMap([close](eng::Object*) { close(); }, episodeID, false);
                return;
            }
            endOverlay();
            if (episodePOPUP_manager* m = self.get()) m->GoMyPageScene();
        });
    eng::log::info("command : ", d->command);
    if (table.run(d->command) != StoryCommandTable::Outcome::Ran) {
        // Nothing follows an answer this pop-up has no way for; the player
        // stays on the pop-up rather than under the overlay.
        eng::log::warn("episode pop-up: no way for the next step \"", d->command, "\"");
        endOverlay();
    }
}

// ---------------------------------------------------------------------------
// The pop-up

void episodePOPUP_controller::remapReferences(const eng::CloneMap& map) {
    // Every handle this class holds passes through the map; a handle added to the class needs its
    // own line here.
    map.remap(popSetting);
    map.remap(contentRoot);
    map.remap(headerImg);
    for (auto& s : suspects) map.remap(s);
    map.remap(playBTN);
}

// Fills the pop-up in order: title and header, suspects, blocks with rows, then the play button,
// whose label needs the counts gathered from the rows. Only a missing episode fails the build; a
// missing record, picture or template leaves its part unfilled and the rest goes on.
bool episodePOPUP_controller::Build(int season_, int episode_) {
    season = season_;
    episode = episode_;
    // The same pop-up serves every opening, so flags and counts from the last episode must be
    // cleared before they can steer the play button or add to the new totals.
    next_episode = false;
    go_lovepart = false;
    doneCount = 0;
    totalCount = 0;
    const MyPageMode::StoryTable data = MyPageMode::storyData();
    const Json* ep = data ? story_table::episode(*data, episode) : nullptr;
    if (!ep) {
        eng::log::error("episode pop-up: the base story has no episode ", episode);
        return false;
    }
    // A season's base story has the series id season * 100, so season 2 is series 200.
    const SeriesRecord* record = seriesRecord(season * 100);
    const auto& user = ServerResCache::UserData();
    // The pictures' series follows the player's current season and falls back on the requested
    // season when no user data is stored.
    const std::string series = std::to_string((user ? user->currentSeason : season) * 100);

    if (popUP_setting* s = popSetting.get()) s->setting_title(story_table::textField(*ep, "name").value_or(""));
    if (eng::Image* header = headerImg.get()) {
        const std::string name = "chapter_select_title_m" + std::to_string(season) + "_" + std::to_string(episode);
        // The template's strip colour stands in for a missing picture; a picture shows as drawn.
        if (eng::SpritePtr sprite = FileManager::LoadADVSprite(name, series)) {
            header->sprite = sprite;
            header->color = eng::Color::white();
        }
    }

    const Json* icons = story_table::arrayField(*ep, "suspect_icon");
    const int iconCount = icons ? int(icons->size()) : 0;
    const std::optional<int> investigate = story_table::intField(*ep, "investigate_chapter");
    // A table entry without investigate_chapter never counts as investigated, so its suspects keep
    // the secret icon.
    const bool investigated = investigate && done(record, *investigate);
    for (size_t i = 0; i < suspects.size(); ++i) {
        eng::Image* portrait = suspects[i].get();
        if (!portrait) continue;
        // The template fixes the number of portrait slots. With five slots and three icons, slots
        // 0 to 2 show and slots 3 and 4 are hidden; icons beyond the last slot are not drawn.
        const bool shown = int(i) < iconCount;
        portrait->object().setActive(shown);
        if (!shown) continue;
        const Json& icon = (*icons)[i];
        const std::string name = !investigated ? std::string(episodePOPUP_manager::kSecretSuspect)
                                 : icon.is_string() ? icon.get<std::string>()
                                                    : std::string();
        if (eng::SpritePtr sprite = FileManager::LoadADVSprite(name, series)) {
            portrait->sprite = sprite;
            portrait->color = eng::Color::white();
        }
    }

    const Json* parts = story_table::arrayField(*ep, "parts");
    // The last visible part must be known before any row is made, because it decides which rows
    // can be pressed. Visible flags of true, true, false give lastVisible 1.
    int lastVisible = 0;
    if (parts) {
        for (int p = 0; p < int(parts->size()); ++p) {
            const Json* visible = story_table::field((*parts)[size_t(p)], "visible");
            if (visible && visible->is_boolean() && visible->get<bool>()) lastVisible = p;
        }
    }
    eng::Object* content = contentRoot.get();
    eng::TemplateAssetPtr blockTemplate = FileManager::LoadPrefab(episodePOPUP_manager::kBlockTemplate);
    eng::TemplateAssetPtr rowTemplate = FileManager::LoadPrefab(episodePOPUP_manager::kChapterTemplate);
    // Without the content object or either template no rows are made, and both counts stay 0.
    if (parts && content && blockTemplate && rowTemplate) {
        for (int p = 0; p < int(parts->size()); ++p) {
            const Json& part = (*parts)[size_t(p)];
            const Json* visible = story_table::field(part, "visible");
            if (!visible || !visible->is_boolean() || !visible->get<bool>()) continue;
            // The block joins as the last child and is then moved one place up. With one earlier
            // block and the closing space, the content now has three children, so the new block
            // goes to index 1 and the space ends at index 2.
            eng::Object* block = blockTemplate->instantiate(content);
            if (!block) continue;
            // The content's last child (its closing space) stays last.
            if (content->childCount() >= 2) block->setSiblingIndex(content->childCount() - 2);
            // Rows of the last visible part are shown but cannot be pressed. If parts 0 and 1 are
            // visible, part 0 is playable and part 1 is not; a single visible part is not playable
            // either.
            const bool canPlay = p != lastVisible;
            bool anySet = false;
            const Json* chapters = story_table::arrayField(part, "chapters");
            for (size_t c = 0; chapters && c < chapters->size(); ++c) {
                const Json& chapter = (*chapters)[c];
                eng::Object* rowObject = rowTemplate->instantiate(block);
                episode_chapter* row = rowObject ? rowObject->getComponent<episode_chapter>() : nullptr;
                // Counted before the row is tested, so the total covers every chapter listed in a
                // block that was made. Chapters of hidden parts are skipped with their part.
                ++totalCount;
                if (!row) continue;
                const int id = story_table::intField(chapter, "chapter_id").value_or(0);
                const std::string name = story_table::textField(chapter, "chapter_name").value_or("");
                // Done is tested before current, so a chapter that is both looks done. A chapter
                // that is neither gets no Set call: its row stays as the template made it and does
                // not add to doneCount.
                if (done(record, id)) {
                    row->Set(canPlay, canPlay ? episodePOPUP_manager::kCommonChapter : episodePOPUP_manager::kCantPlayChapter,
                             name, id, season, episode);
                    ++doneCount;
                    anySet = true;
                } else if (record && id == record->currentChapterID) {
                    row->Set(canPlay, canPlay ? episodePOPUP_manager::kPlayingChapter : episodePOPUP_manager::kCantPlayChapter,
                             name, id, season, episode);
                    anySet = true;
                }
            }
            // A part's name is filled in only once one of its chapters is done or being played, so
            // a part not yet reached does not reveal its title. The text sits on the first child
            // of the block's first child.
            if (anySet) {
                eng::Object* holder = block->childCount() > 0 ? block->child(0) : nullptr;
                if (eng::Text* partName = holder ? firstChildText(*holder) : nullptr)
                    partName->text = story_table::textField(part, "part_name").value_or("");
            }
        }
    }

    eng::Image* play = playBTN.get();
    eng::Text* playText = play ? firstChildText(play->object()) : nullptr;
    // The record must be between episodes and still name this very episode. If the player has
    // finished episode 4, opening episode 3 gives the keep-playing button with its counts, not the
    // next-episode one.
    const bool finished = record && record->currentChapterID == episodePOPUP_manager::kEpisodeFinished &&
                          record->currentEpisodeID == episode;
    if (finished) {
        if (play) {
            if (eng::SpritePtr s = atlasSprite(episodePOPUP_manager::kButtonAtlas, episodePOPUP_manager::kNextEpisode))
                play->sprite = s;
        }
        if (playText) playText->text.clear();
        // Exactly one of the two flags is set for a finished episode: after episode 9 the button
        // opens the love-story page, after any other it moves on to the next episode.
        go_lovepart = record->currentEpisodeID == episodePOPUP_manager::kLastEpisode;
        next_episode = !go_lovepart;
    } else {
        if (play) {
            if (eng::SpritePtr s = atlasSprite(episodePOPUP_manager::kButtonAtlas, episodePOPUP_manager::kKeepPlay))
                play->sprite = s;
        }
        // Five chapters done out of twelve listed reads "5 / 12 Chapter".
        if (playText) playText->text = std::to_string(doneCount) + " / " + std::to_string(totalCount) + " Chapter";
    }
    return true;
}

void episodePOPUP_controller::popup() {
    if (popUP_setting* s = popSetting.get())
        s->popUp(popUP_setting::Callback{});
    else
        object().setActive(true);
}

// The cases are tried in order and the first match wins: the story map after the first episode,
// the next episode, the love-story page, and last the episode on show.
void episodePOPUP_controller::playBtnPress() {
    const SeriesRecord* base = seriesRecord(MyPageMode::kDefaultBaseSeries);
    // All of these must hold: the clear flag is absent from the server's flags, the local tutorial
    // state is still 0, and the default base series stands at the end of episode 1. The press then
    // leads to the story map and starts no episode.
    if (!hasFlag(kEpisodeClearFlag) && TutorialStates::current().epClear1 == 0 && base && base->currentEpisodeID == 1 &&
        base->currentChapterID == episodePOPUP_manager::kEpisodeFinished) {
        const eng::Handle<episodePOPUP_controller> self(this);
        MyPageMode::GetInstance()->GoStoryMap(
            [self](eng::Object*) {
                if (episodePOPUP_controller* c = self.get()) c->object().setActive(false);
            },
            base->currentEpisodeID, false);
        return;
    }
    // The record is looked up anew, since it may have changed after Build set the flags.
    const SeriesRecord* record = seriesRecord(season * 100);
    const int currentEpisode = record ? record->currentEpisodeID : 0;
    const int currentChapter = record ? record->currentChapterID : 0;
    // Hides the pop-up before the end-info page is asked for, and starts the episode from that
    // page's callback. Hiding destroys the rows but leaves episode and next_episode as they were,
    // and StartEpisode still needs both.
    auto showEndInfo = [this](int target) {
        const eng::Handle<episodePOPUP_controller> self(this);
        popUP_manager* dialogs = popUP_manager::GetInstance();
        object().setActive(false);
        endInfo_manager::GetInstance()->showEndInfo(
            dialogs ? dialogs->getCanvasRoot() : nullptr,
            [self] {
                if (episodePOPUP_controller* c = self.get()) c->StartEpisode();
            },
            endInfo_manager::info_type::other_need_footer, target);
    };
    if (next_episode) {
        if (currentEpisode == episodePOPUP_manager::kLastEpisode)
            StartEpisode();
        else
            showEndInfo(episode + 1);
        return;
    }
    if (go_lovepart) {
        // Cleared before the page opens, so that one build leads to the love-story page once.
        go_lovepart = false;
        object().setActive(false);
        PageManager::instance()->OpenLovePart(false);
        return;
    }
    // End information comes first only when the record stands between episodes. With no record
    // both values are 0, and the episode starts directly.
    if (currentChapter != episodePOPUP_manager::kEpisodeFinished || currentEpisode == 0)
        StartEpisode();
    else
        showEndInfo(episode);
}

void episodePOPUP_controller::StartEpisode() {
    startOverlay();
    // With the pop-up on episode 4 and next_episode set, the server is asked for episode 5;
    // otherwise it is asked for episode 4.
    const int target = episode + (next_episode ? 1 : 0);
    // The callback captures nothing and looks the manager up when the answer arrives, so it does
    // not depend on this pop-up still existing. Without a manager it only ends the overlay, which
    // would otherwise stay up.
    ServerAPIManager::GetInstance()->StoryStartNext(season * 100, target, payTicket(),
                                                    [](std::optional<std::string> errorlog) {
                                                        if (episodePOPUP_manager* m = episodePOPUP_manager::instance())
                                                            m->RouteAnswer(errorlog, episodePOPUP_manager::From::PopUp);
                                                        else
                                                            endOverlay();
                                                    });
}

// ---------------------------------------------------------------------------
// The rows and blocks

void episode_chapter::remapReferences(const eng::CloneMap& map) {
    map.remap(chapterName);
    map.remap(bg);
}

void episode_chapter::Set(bool canPlay_, const std::string& background, const std::string& name, int chapterID,
                          int season_, int episode_) {
    canPlay = canPlay_;
    // The name must be stored before SetBg runs, because SetBg picks the fallback colour from it
    // when the sprite is null.
    bgName = background;
    SetBg(atlasSprite(episodePOPUP_manager::kRowAtlas, background));
    if (eng::Text* t = chapterName.get()) t->text = name;
    ID = chapterID;
    // Named by its chapter, so that a script can pick the row.
    object().setName("chapter" + std::to_string(chapterID));
    season = season_;
    episode = episode_;
}

void episode_chapter::SetBg(const eng::SpritePtr& sprite) {
    eng::Image* image = bg.get();
    if (!image) return;
    if (sprite) {
        image->sprite = sprite;
        // White removes any tint, so the picture shows in its own colours.
        image->color = eng::Color::white();
        return;
    }
    // Without the atlas's picture the row still tells its state by colour.
    if (bgName == episodePOPUP_manager::kPlayingChapter)
        image->color = kPlayingColor;
    else if (bgName == episodePOPUP_manager::kCommonChapter)
        image->color = kCommonColor;
    else if (bgName == episodePOPUP_manager::kCantPlayChapter)
        image->color = kCantPlayColor;
}

void episode_chapter::onPress() {
    // Also stops rows that Build never set, since canPlay starts out false.
    if (!canPlay) return;
    AudioManager::PlaySE_FromResources("se_01");
    startOverlay();
    const SeriesRecord* record = seriesRecord(season * 100);
    // Captures nothing, because the row destroys itself once the pop-up hides and the answer may
    // come after that. From::Row tells RouteAnswer which kind of press it is answering.
    auto route = [](std::optional<std::string> errorlog) {
        if (episodePOPUP_manager* m = episodePOPUP_manager::instance())
            m->RouteAnswer(errorlog, episodePOPUP_manager::From::Row);
        else
            endOverlay();
    };
    // The current chapter is continued and any other is replayed by its own id. With current
    // chapter 12, row 12 sends StoryStartNext for the episode, while row 10 sends StoryReplay(10).
    // Without a record the press is sent as a replay.
    if (record && ID == record->currentChapterID)
        ServerAPIManager::GetInstance()->StoryStartNext(season * 100, episode, payTicket(), route);
    else
        ServerAPIManager::GetInstance()->StoryReplay(ID, payTicket(), route);
}

// Build relies on this and never clears old rows itself. A row that is switched off for any reason
// is gone, so rows cannot be hidden and shown again.
void episode_chapter::onDisable() { object().destroy(); }

// The block has to go as well as its rows, or an empty block would stay in the content at the next
// opening.
void episode_chapterBlock::onDisable() { object().destroy(); }
