/*
 * Fills the header bar from cached server data and the story tables. Enabling loads the pictures
 * before it writes the values, because the gauge chooses its look by the sprites already loaded;
 * update then rewrites the values each frame. The title line is separate and changes only when
 * RefreshChapter is called with a page. On the story page that title also depends on a callback
 * held in an engine service, which every copy of the header shares.
 */
#include "shell/header_controller.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/ServerResCache.h"
#include "server/StoryCaption.h"
#include "server/fake_player.h"
#include "shell/FileManager.h"
#include "shell/header_timeDialog.h"
#include "shell/roles/HomeStoryTables.h"
#include "shell/roles/StatusPopup.h"

namespace {

// One per engine rather than per header: installing a source replaces the earlier one for all
// copies.
struct HeaderHooks final : eng::EngineService {
    explicit HeaderHooks(eng::Engine&) {}
    header_controller::RunningChapterSource runningChapter;
};

HeaderHooks& headerHooks() { return eng::Engine::current().service<HeaderHooks>(); }

using story_caption::episodeName;
using story_caption::episodeOrdinal;

std::string loveStoryTitle() {
    const auto& records = ServerResCache::StorySeriesRecords();
    if (!records) return {};
    const SeriesRecord* record = records->GetSeriesRecord(HomeStoryTables::SeriesID(1));
    if (!record || record->currentChapterID <= 0) return {};
    // The digits of the ID carry both numbers: 203001 / 100000 gives series 2, and 203001 / 1000 =
    // 203, whose last two digits give episode 3. The series for the name thus comes from the
    // chapter, not from the record's own key.
    const int chapter = record->currentChapterID;
    const int series = chapter / 100000;
    return episodeName(HomeStoryTables::SeriesStoryData(series), series, (chapter / 1000) % 100);
}

// The prologue is tested first, so it has its title even before a source is installed. A card
// story returns before the series tables are consulted, so its seriesID and epID are not used.
std::string storyPageTitle() {
    if (HomeStoryTables::IsPrologue()) return header_controller::kPrologueTitle;
    const auto& source = headerHooks().runningChapter;
    const std::optional<header_controller::RunningChapter> chapter = source ? source() : std::nullopt;
    if (!chapter) return {};
    if (chapter->isCardStory) return header_controller::kCardStoryTitle;
    return episodeName(HomeStoryTables::SeriesStoryData(chapter->seriesID), chapter->seriesID, chapter->epID);
}

std::string titleFor(PageManager::NowPage page) {
    // This guards every page, including the love-story and story pages, whose titles come from
    // other data.
    if (!fake_player::instanse()) return {};
    switch (page) {
        case PageManager::NowPage::MyPage:
        case PageManager::NowPage::StoryMap:
        case PageManager::NowPage::AppealTime:
        case PageManager::NowPage::Zukan:
        case PageManager::NowPage::Help:
        case PageManager::NowPage::Shop:
            return episodeOrdinal(fake_player::nowPlay());
        case PageManager::NowPage::StoryMap_Lovepart:
            return loveStoryTitle();
        case PageManager::NowPage::AdventureGame:
            return storyPageTitle();
    }
    return {};
}

// Null for a missing plate, a plate without children or a first child without a text, so callers
// need to test only the result.
eng::Text* firstChildText(eng::Object* plate) {
    if (!plate || plate->childCount() == 0) return nullptr;
    return plate->child(0)->getComponent<eng::Text>();
}

// A picture of the atlas replaces the template's plain look; a missing one
// keeps it.
void setSprite(eng::Image* image, const eng::SpriteAtlasPtr& atlas, const char* name) {
    if (!image || !atlas) return;
    if (eng::SpritePtr sprite = FileManager::LoadAtlasSprite(atlas, name)) {
        image->sprite = sprite;
        // The template's colour goes with its picture; left in place it would tint the sprite.
        image->color = eng::Color::white();
    }
}

eng::Image* imageOf(eng::Object* o) { return o ? o->getComponent<eng::Image>() : nullptr; }

}  // namespace

// An empty source uninstalls the current one, as storyPageTitle tests it before the call.
void header_controller::SetRunningChapterSource(RunningChapterSource source) {
    headerHooks().runningChapter = std::move(source);
}

void header_controller::RefreshChapter(PageManager::NowPage nowPage) {
    // An empty title is written too, which clears the one left by the previous page.
    if (eng::Text* title = nowStory.get()) title->text = titleFor(nowPage);
}

void header_controller::goShop() { PageManager::instance()->OpenShop(); }

void header_controller::openStatus() {
    if (StatusPopup* status = eng::role<StatusPopup>())
        status->popUP();
    else
        eng::log::warn("header: no status pop-up is installed");
}

void header_controller::timeDialog_pop() {
    eng::Object* popUp = timePOPUP_obj.get();
    auto* timeDialog = popUp ? popUp->getComponent<header_timeDialog>() : nullptr;
    // A lost handle and an object without the dialog component end in the same log line.
    if (!timeDialog) {
        eng::log::error("header: no time pop-up");
        return;
    }
    timeDialog->timePOP();
}

void header_controller::onEnable() {
    loadSprites();
    refreshValues();
}

void header_controller::update() { refreshValues(); }

void header_controller::loadSprites() {
    // An atlas is kept once loaded; one that failed to load is asked for again at the next enable.
    if (!header_img) header_img = FileManager::LoadSpriteAtlas("header");
    if (!button_img) button_img = FileManager::LoadSpriteAtlas("button");
    setSprite(bg.get(), header_img, "bg_header_slice");
    setSprite(coin_icon.get(), header_img, "object_header_coin");
    setSprite(timeIcon.get(), header_img, "time_icon");
    setSprite(dialog.get(), header_img, "time_Dialog");
    setSprite(imageOf(ticket_btn.get()), header_img, "object_header_ticket");
    setSprite(imageOf(ticket_extra.get()), header_img, "object_header_value_base_slice");
    setSprite(imageOf(coin_base.get()), header_img, "object_header_value_base_slice");
    setSprite(imageOf(status_btn.get()), button_img, "button_header_status");
    // Kept as members because refreshValues needs them for every gauge image in every frame.
    if (header_img) {
        object_header_gage_on_cache = FileManager::LoadAtlasSprite(header_img, "object_header_gage_on");
        object_header_gage_off_cache = FileManager::LoadAtlasSprite(header_img, "object_header_gage_off");
    }
    // The flag limits this to one log line per header, not one per enable. refreshValues passes
    // over a plate without text silently, so this is where the problem shows.
    if (!m_warnedTemplate && (!firstChildText(ticket_extra.get()) || !firstChildText(coin_base.get()))) {
        m_warnedTemplate = true;
        eng::log::error("header: a value plate has no text as its first child");
    }
}

void header_controller::refreshValues() {
    // Set before the user data is tested, so the handle follows the player status even while there
    // is no user data. The texts and the gauge then keep their last content.
    player = fake_player::instanse();
    const auto& user = ServerResCache::UserData();
    if (!user) return;
    if (eng::Text* t = firstChildText(ticket_extra.get())) t->text = std::to_string(user->commonTicket);
    if (eng::Text* t = firstChildText(coin_base.get())) t->text = std::to_string(fake_player::coin());
    if (eng::Text* t = name_.get()) t->text = user->lastName + user->firstName;
    eng::Object* gauge = tickets.get();
    if (!gauge) return;
    for (size_t i = 0; i < gauge->childCount(); ++i) {
        eng::Image* pip = gauge->child(i)->getComponent<eng::Image>();
        if (!pip) continue;
        // With freeTicket 3 and five children, 0 to 2 are on and 3 and 4 are off. A count above
        // the number of children lights them all. A child without an image still takes up its
        // position.
        const bool on = int(i) < user->freeTicket;
        const eng::SpritePtr& sprite = on ? object_header_gage_on_cache : object_header_gage_off_cache;
        // The two pictures are judged separately: if just one is missing, only the images in that
        // state fall back to a plain colour.
        if (sprite) {
            pip->sprite = sprite;
            pip->color = eng::Color::white();
        } else {
            pip->color = on ? gaugeOnColor : gaugeOffColor;
        }
    }
}

// Each handle set on the template needs its line here. player is left out because refreshValues
// assigns it again every frame.
void header_controller::remapReferences(const eng::CloneMap& map) {
    map.remap(bg);
    map.remap(coin_icon);
    map.remap(timeIcon);
    map.remap(dialog);
    map.remap(shop_btn);
    map.remap(status_btn);
    map.remap(ticket_btn);
    map.remap(tickets);
    map.remap(ticket_extra);
    map.remap(coin_base);
    map.remap(timePOPUP_obj);
    map.remap(name_);
    map.remap(nowStory);
    map.remap(time);
}
