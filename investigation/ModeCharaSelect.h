#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/SpriteAtlas.h"
#include "scenario/modes/CulpritSelectionMode.h"

namespace eng {
class Button;
class FrameAnimation;
class Image;
class Object;
}  // namespace eng
class GameInterpreter;
class GameScreen;
class footer_Game_controller;

// The culprit selection: the heroine, the upper and lower pictures and a row
// of character buttons, brought in by the opening animations whose end
// events call the next step; once they are in, each tap shows that man and
// the confirm control, and confirming reports the pick to the interpreter.
class ModeCharaSelect final : public CulpritSelectionMode {
public:
    ENG_COMPONENT(ModeCharaSelect)

    static constexpr int kFadeFrames = 20;
    static constexpr int kTutorialChapter = 10001900;
    static constexpr const char* kFooterName = "footer_MurkleCharaSelect";
    static constexpr const char* kHelpName = "tutorial_murklechara1";
    static constexpr const char* kAtlas = "advMurkleChara";
    static constexpr const char* kOpClip = "op";
    static constexpr const char* kUpClip = "up";
    static constexpr const char* kDownClip = "down";

    eng::Handle<eng::FrameAnimation> opAnime, upAnime, charaBtnAnime, downAnime;
    eng::Handle<eng::Image> upImg, lowImg, heroineImg, whoIsMurkleImg, heroImg, heroName;
    eng::Handle<eng::Object> cursor;
    eng::Handle<eng::Image> cursorImg;
    std::vector<eng::Handle<eng::Button>> charaBtns;
    eng::Handle<eng::Object> ConfirmBtn;
    eng::Handle<eng::Object> selfFooter;
    eng::Handle<footer_Game_controller> footerController;
    eng::Handle<GameInterpreter> interpreter;
    eng::Handle<GameScreen> gameScreen;

    int opStep = 0;
    int wait = 0;
    bool canCtrl = false;
    int index = 0;
    std::shared_ptr<DataModeCharaSelect> datas;
    eng::SpriteAtlasPtr itemImageSrc;

    // The button clip for a cast of that size.
    static const char* ButtonClip(size_t characters);

    void Setup(std::shared_ptr<DataModeCharaSelect> data, std::string dataName) override;
    void Dispose() override;
    void SetOPStep(int step);
    void SelectChara(int button);
    void ConfirmOK();
    // The interpreter does not step this mode.
    void CustomUpdate() {}

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine opening();
    eng::SpritePtr picture(const std::string& name) const;
};

// The end events of the culprit selection's clips: AnimeEnd(step) is the next opening step.
class CharaSelectAnime final : public eng::Component {
public:
    ENG_COMPONENT(CharaSelectAnime)
    static constexpr const char* kAnimeEnd = "AnimeEnd";

    eng::Handle<ModeCharaSelect> charaSelectMode;

    void AnimeEnd(int step);
    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
};
