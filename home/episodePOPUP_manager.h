#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng

class popUP_setting;
class episodePOPUP_controller;

// The chapter select of one base-story episode: its visible parts with their
// chapters, which are done and which one is being played, the suspects once
// the investigation chapter is done, and the play button that continues the
// episode, starts the next one or opens the love-story page. Every start goes
// to the server, whose answer names the next step.
class episodePOPUP_manager final : public eng::Component {
public:
    ENG_COMPONENT(episodePOPUP_manager)

    static constexpr const char* kTemplate = "episode_popUp";
    static constexpr const char* kBlockTemplate = "episode_chapterBlock";
    static constexpr const char* kChapterTemplate = "episode_chapter";
    static constexpr const char* kRowAtlas = "episode_select";
    static constexpr const char* kButtonAtlas = "button";
    static constexpr const char* kCommonChapter = "bg_common_chapter";
    static constexpr const char* kPlayingChapter = "bg_playing_chapter";
    static constexpr const char* kCantPlayChapter = "bg_cantPlay_chapter";
    static constexpr const char* kKeepPlay = "button_chapterSelect_keepPlay";
    static constexpr const char* kNextEpisode = "button_chapterSelect_nextEpisode";
    static constexpr const char* kSecretSuspect = "secret_suspect_icon";
    static constexpr const char* kNotOpenedText = "章節即將開放，敬請期待\n\n即將返回My Page 頁面";
    static constexpr const char* kRefusalText = "伺服器資料有更動\n\n即將返回My Page 頁面";
    static constexpr const char* kNotOpenedError = "error_episode_isnt_opened";
    // The series record's current chapter once an episode is over and the
    // next one not yet begun.
    static constexpr int kEpisodeFinished = -2;
    // The last episode of a season's base story; after it comes the love story.
    static constexpr int kLastEpisode = 9;

    // Made on first use as a persistent object "episodePOPUP_manager".
    static episodePOPUP_manager* GetInstance();
    static episodePOPUP_manager* instance();

    // The pop-up, made from its template once and kept.
    eng::Handle<episodePOPUP_controller> episodePOPUP;

    // Hides the pop-up when it exists; its blocks and rows go with it.
    void closePOPUP();
    // Builds the pop-up on an episode of the season's base story behind the
    // loading overlay and opens it.
    void popUP(int season, int episode);

    // Where a start's answer came from: the play button or a chapter row.
    enum class From { PopUp, Row };
    // Carries out the server's answer to a start or a replay (errorlog holds
    // a refusal's text).
    void RouteAnswer(const std::optional<std::string>& errorlog, From from);
    // Back to the home scene, hiding the pop-up as the scene changes.
    void GoMyPageScene();

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine setUp(int season, int episode);
};

// The pop-up itself.
class episodePOPUP_controller final : public eng::Component {
public:
    ENG_COMPONENT(episodePOPUP_controller)

    eng::Handle<popUP_setting> popSetting;
    eng::Handle<eng::Object> contentRoot;
    eng::Handle<eng::Image> headerImg;
    std::vector<eng::Handle<eng::Image>> suspects;
    eng::Handle<eng::Image> playBTN;
    int season = 0;
    int episode = 0;
    bool next_episode = false;
    bool go_lovepart = false;
    // What the last set-up counted: chapters done and chapters listed.
    int doneCount = 0;
    int totalCount = 0;

    // Fills the pop-up from the base story table and the player's series
    // record; false (logged) when the table has no such episode.
    bool Build(int season_, int episode_);
    void popup();
    void playBtnPress();
    // Starts or continues the episode the play button names.
    void StartEpisode();

    void remapReferences(const eng::CloneMap& map) override;
};

// One chapter's row; it goes when the pop-up hides.
class episode_chapter final : public eng::Component {
public:
    ENG_COMPONENT(episode_chapter)

    eng::Handle<eng::Text> chapterName;
    eng::Handle<eng::Image> bg;
    int ID = 0;
    int season = 0;
    int episode = 0;
    bool canPlay = false;
    // The background's name, kept for a look that the atlas cannot give.
    std::string bgName;

    void Set(bool canPlay_, const std::string& background, const std::string& name, int chapterID, int season_,
             int episode_);
    void SetBg(const eng::SpritePtr& sprite);
    void onPress();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onDisable() override;
};

// One part's block of rows; it goes when the pop-up hides.
class episode_chapterBlock final : public eng::Component {
public:
    ENG_COMPONENT(episode_chapterBlock)

protected:
    void onDisable() override;
};
