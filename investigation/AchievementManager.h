#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/SpriteAtlas.h"
#include "scenario/modes/EpisodeResultHost.h"

namespace eng {
class Button;
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace eng

class AnimeADVuse;
class GameMessageMini;
class GameScreen;
struct ResStoryResultData;

// One score line of the result window: the typed title, the score and the
// line's own sound; its animation "AnimeShowEffect" shows the score and its
// receiver's end callback hands over to the next line.
class AchievementScore final : public eng::Component {
public:
    ENG_COMPONENT(AchievementScore)

    static constexpr const char* kShowClip = "AnimeShowEffect";
    static constexpr const char* kPlaySEHandler = "AchievementScorePlaySE";

    eng::Handle<eng::Text> windowText;
    eng::Handle<eng::Text> windowScore;
    // The line's sound, by name; none plays nothing.
    std::string audioSource;

    // Writes the score, plays the line's clip and makes `callback` the end
    // callback of the line's receiver (the clip's last event runs it once).
    void ShowScore(const std::string& score, std::function<void()> callback);
    void PlaySE();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
};

// The episode result window: judgement, quickness, their sum and the charm
// points typed line by line, then the rank picture; its next button leads to
// the ending choice.
class WindowAchievementResult final : public eng::Component {
public:
    ENG_COMPONENT(WindowAchievementResult)

    static constexpr const char* kStartClipFirst = "AchievementStartD";
    static constexpr const char* kStartClip = "AchievementStartDE";
    static constexpr const char* kResultClip = "AchievementResult";
    static constexpr const char* kMusic = "bgm08";
    static constexpr const char* kTutorialFlag = "tutorial_endResult1";
    static constexpr int kFadeSteps = 30;

    eng::Handle<AnimeADVuse> aniController;
    std::vector<eng::Handle<eng::Image>> murkleImg;
    eng::Handle<eng::Object> popUPWindow;
    eng::Handle<eng::Object> unknownHeart;
    eng::Handle<eng::Image> rankImg;
    eng::Handle<eng::Image> rankBGImg;
    eng::Handle<eng::Text> missText;
    eng::Handle<eng::Text> mirumeText;
    eng::Handle<eng::Text> earlyText;
    eng::Handle<eng::Object> btnEndinfo;
    eng::Handle<eng::Object> btnNext;
    eng::Handle<GameMessageMini> gameMessageMini;
    std::vector<eng::Handle<AchievementScore>> endResults;
    eng::Handle<GameScreen> gameScreen;
    // The window's sounds by index, as its clips play them.
    std::vector<std::string> audioSources;
    eng::SpriteAtlasPtr spriteAtlas;
    std::shared_ptr<ResStoryResultData> resultData;
    eng::Handle<AchievementScore> nowEndResult;
    bool textProcessing = false;
    int epID = 0;
    std::vector<std::string> canShowRankBG = {"S", "A", "B"};

    // Opens the window; false (nothing opened) without a story result or the
    // main series' record.
    bool Setup();

    // Run by the template's animation events and buttons.
    void ShowRankBG();
    void ShowEndinfoBtn();
    void TutorialEvent();
    void PlaySE(int index);
    void BtnEndinfo();
    void BtnNextWindow();

    // The titles of the score lines; the ordinal of an episode.
    static std::string Ordinal(int episode);
    static std::optional<std::string> TitleOf(int step, int episode);
    // The name of the episode's phase picture.
    static std::string MurkleSpriteName(int episode);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void update() override;

private:
    void ShowResult(int step);
    void MessageFinish(const std::string& score);
    void SetMurkleSprite();
    void SetRankSprite();
    void SetScore();
    void PlayAnime1();
    void PlayAnime2();
    eng::Routine WaitStartFading();
};

// One ending button of the ending choice.
class AchievementEndSelect final : public eng::Component {
public:
    ENG_COMPONENT(AchievementEndSelect)

    eng::Handle<eng::Image> btnImg;
    eng::Handle<eng::Image> descImg;
    eng::Handle<eng::Button> btnSelect;
    eng::SpriteAtlasPtr spriteAtlas;
    int edID = 0;
    std::string msgBoxTitle;
    std::string edType;

    void Setup(const std::string& type, int chapterID, int episode, const nlohmann::json& entry);
    void BtnSelect();
    void BtnGoED(int chapterID);

    // The confirmation's text for a caption.
    static std::string ConfirmText(const std::string& caption);

    void remapReferences(const eng::CloneMap& map) override;
};

// The ending choice: one button per ending of the episode, pressable where
// the gained rank opens it; a confirmed one is sent to the server.
class WindowAchievementSelect final : public eng::Component {
public:
    ENG_COMPONENT(WindowAchievementSelect)

    static constexpr const char* kMusic = "bgm21";
    static constexpr int kFadeSteps = 30;

    eng::Handle<eng::Image> bunnerImg;
    eng::Handle<eng::Image> helpImg;
    eng::Handle<GameScreen> gameScreen;
    std::vector<eng::Handle<AchievementEndSelect>> selects;
    std::shared_ptr<ResStoryResultData> resultData;
    eng::SpriteAtlasPtr spriteAtlas;
    std::vector<std::string> canSelectEDs;
    int epID = 0;

    // Opens the window; false (nothing opened) when the result, the series
    // record, the episode's entry or a pressable ending is missing.
    bool Setup();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;
};

// The host of the result window and the ending choice, the root of the UI
// template "ADTAchievement", made inactive under the normal dialog layer on
// first use and destroyed once the ending choice has been answered.
class AchievementManager final : public EpisodeResultHost {
public:
    ENG_COMPONENT(AchievementManager)

    static constexpr const char* kTemplate = "ADTAchievement";
    static constexpr const char* kAtlas = "Achievement";
    static constexpr const char* kMissingPicture = "找不到檔案：";
    // The refusal handed to the story page's routing when the result or the
    // ending choice cannot be shown from what the client holds.
    static constexpr const char* kDataError = "error_episode_result_data";

    eng::Handle<WindowAchievementResult> windowP1;
    eng::Handle<WindowAchievementSelect> windowP2;

    // The live host, made from the template when there is none.
    static AchievementManager* GetInstance();
    // The maker the app installs: the template under the normal dialog layer, inactive.
    static AchievementManager* Make();

    void SetupResult() override;
    void SetupSelect() override;
    // The end of the ending choice: the story page's routing acts on the
    // server's answer (or shows the refusal), then the host goes.
    void AfterResultSelect(std::optional<std::string> errorlog);

    // A picture of the atlas, else of the running series' story pictures;
    // nothing, logged, when neither has it.
    static eng::SpritePtr LoadImg(const eng::SpriteAtlasPtr& atlas, const std::string& name);
    // The episode the main series record names, or nothing.
    static std::optional<int> CurrentEpisode();

    void remapReferences(const eng::CloneMap& map) override;
};
