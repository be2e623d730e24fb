#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "shell/PageManager.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng
class fake_player;

// The header bar of the home scene's pages and of the story page: the
// player's name, coins, bought tickets and the free-ticket gauge, rewritten
// every frame from the server cache; the title line that follows the current
// page; the shop, status and ticket buttons. Each page template carries its
// own copy.
class header_controller final : public eng::Component {
public:
    ENG_COMPONENT(header_controller)

    static constexpr const char* kPrologueTitle = "Murkle Prologue";
    static constexpr const char* kCardStoryTitle = "Card Story";

    // The chapter the story page is running, as the title line needs it.
    struct RunningChapter {
        int seriesID = 0;
        int epID = 0;
        bool isCardStory = false;
    };
    // Installed by the story page's layer; until then the story page's title
    // has no running chapter and reads "" outside the prologue.
    using RunningChapterSource = std::function<std::optional<RunningChapter>()>;
    static void SetRunningChapterSource(RunningChapterSource source);

    // Set on the template.
    eng::Handle<eng::Image> bg;
    eng::Handle<eng::Image> coin_icon;
    eng::Handle<eng::Image> timeIcon;
    eng::Handle<eng::Image> dialog;
    eng::Handle<eng::Object> shop_btn;
    eng::Handle<eng::Object> status_btn;
    eng::Handle<eng::Object> ticket_btn;
    // The gauge: one child image per free ticket.
    eng::Handle<eng::Object> tickets;
    // Value plates whose first child is the value's text.
    eng::Handle<eng::Object> ticket_extra;
    eng::Handle<eng::Object> coin_base;
    eng::Handle<eng::Object> timePOPUP_obj;
    eng::Handle<eng::Text> name_;
    eng::Handle<eng::Text> nowStory;
    eng::Handle<eng::Text> time;
    // The gauge's look while the "header" atlas has no gauge pictures.
    eng::Color gaugeOnColor = eng::Color::white();
    eng::Color gaugeOffColor{0.3f, 0.3f, 0.3f, 1};

    // Held by the component.
    eng::Handle<fake_player> player;
    eng::SpriteAtlasPtr header_img;
    eng::SpriteAtlasPtr button_img;
    eng::SpritePtr object_header_gage_on_cache;
    eng::SpritePtr object_header_gage_off_cache;

    // Sets the title line for the page: the current episode as "1st Murkle",
    // "2nd Murkle", "3rd Murkle", "<n>th Murkle" or "Murkle Prologue" on
    // the home scene's pages; the love series' current episode name on the
    // love-story page; "Murkle Prologue", "Card Story" or the running
    // episode's name on the story page. "" without the player status, for a
    // value that names no page, and wherever a table, record or episode is
    // missing.
    void RefreshChapter(PageManager::NowPage nowPage);
    // The shop button.
    void goShop();
    // The status button.
    void openStatus();
    // The ticket button: shows or hides the time to the next free ticket.
    void timeDialog_pop();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;
    void update() override;

private:
    void loadSprites();
    void refreshValues();
    bool m_warnedTemplate = false;
};
