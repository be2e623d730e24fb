/*
 * Builds the achievement screen in code: a result window that tallies scores and reveals a rank,
 * and a window for choosing an ending, both under one host. Each builder creates the objects,
 * stores them in the fields of the window's component and connects the buttons. The clips reach
 * objects by name path and handlers by name, so a renamed object or handler has to be changed in
 * its clip too. Child order matters as well, since later children lie on top.
 */
#include "investigation/templates/AchievementTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "investigation/AchievementManager.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "scenario/templates/StageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::AnimatedProperty;
using eng::AnimationClip;
using eng::AnimationEvent;
using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;
using template_parts::track;

constexpr eng::Color kShade{0.05f, 0.04f, 0.09f, 1};
constexpr eng::Color kPanel{0.16f, 0.13f, 0.22f, 0.97f};
constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kGold{0.98f, 0.82f, 0.35f, 1};
constexpr eng::Color kMist{0.78f, 0.80f, 0.88f, 1};
constexpr eng::Color kButton{0.30f, 0.24f, 0.40f, 1};

eng::Text* label(Object& parent, const char* name, const char* content, eng::Vec2 size, eng::Vec2 at, float fontSize,
                 eng::Color color = eng::Color::white(), eng::Alignment align = eng::Alignment::MiddleCenter) {
    return template_parts::text(*element(parent, name, size, at), content, fontSize, align, color);
}

// The size is a frame to fit into, not the final size, because the aspect is kept. Touches pass
// through, so a picture laid over a button does not block it.
eng::Image* picture(Object& parent, const char* name, eng::Vec2 size, eng::Vec2 at) {
    eng::Image* image = template_parts::image(*element(parent, name, size, at), eng::Color::white(), Touches::PassThrough);
    image->preserveAspect = true;
    return image;
}

// One score line: its title typed on the left, its score popping in on the right.
AchievementScore* scoreLine(Object& panel, int index, float y) {
    Object* line = element(panel, "line" + std::to_string(index), {540, 86}, {0, y});
    template_parts::image(*line, kShade.withAlpha(0.6f), Touches::PassThrough);
    auto* score = line->addComponent<AchievementScore>();
    // Title and score meet without overlapping: their centres are 260 apart, and half of 380 plus
    // half of 140 is also 260.
    score->windowText = label(*line, "title", "", {380, 80}, {-70, 0}, 28, kMist, eng::Alignment::MiddleLeft);
    score->windowScore = label(*line, "score", "", {140, 80}, {190, 0}, 44, kGold, eng::Alignment::MiddleRight);
    score->windowScore->bold = true;
    score->audioSource = "se_03";
    line->addComponent<AnimeADVuse>();
    AnimationClip clip;
    clip.name = AchievementScore::kShowClip;
    clip.length = 0.4f;
    // Track names are relative to the line that carries the animation, so all five lines can use
    // the same clip with "score" meaning their own child.
    clip.tracks.push_back(track("score", AnimatedProperty::Active, {{0, 1}}));
    clip.tracks.push_back(track("score", AnimatedProperty::ScaleX, {{0, 1.8f}, {0.25f, 1}}));
    clip.tracks.push_back(track("score", AnimatedProperty::ScaleY, {{0, 1.8f}, {0.25f, 1}}));
    clip.events.push_back(AnimationEvent{0, AchievementScore::kPlaySEHandler, {}});
    clip.events.push_back(AnimationEvent{0.4f, AnimeADVuse::kAnimeEnd, {}});
    line->addComponent<eng::FrameAnimation>()->addClip(std::move(clip));
    return score;
}

// Both start clips share this content and differ only in name. The slide begins at x = -492, where
// buildResult places the panel, so the first frame makes no jump; it ends at 0.45 s, and the event
// waits until 0.6 s.
AnimationClip startClip(const char* name) {
    AnimationClip clip;
    clip.name = name;
    clip.length = 0.6f;
    clip.tracks.push_back(track("popUPWindow", AnimatedProperty::PositionX, {{0, -492}, {0.45f, 0}}));
    // The first score line follows the panel's arrival.
    clip.events.push_back(AnimationEvent{0.6f, AnimeADVuse::kPlayEV, {}});
    return clip;
}

// The rank's reveal: the heart gives way to the rank, its pattern and the buttons.
AnimationClip resultClip() {
    AnimationClip clip;
    clip.name = WindowAchievementResult::kResultClip;
    clip.length = 1.2f;
    const char* heart = "popUPWindow/unknownHeart";
    const char* rank = "popUPWindow/rank";
    // The hand-over is at 0.4 s: the heart swells to 1.3, shrinks to 0 and is switched off just as
    // the rank is switched on at double size, to settle at 1 by 0.7 s. Moving one of these times
    // means moving the others.
    clip.tracks.push_back(track(heart, AnimatedProperty::ScaleX, {{0, 1}, {0.3f, 1.3f}, {0.4f, 0}}));
    clip.tracks.push_back(track(heart, AnimatedProperty::ScaleY, {{0, 1}, {0.3f, 1.3f}, {0.4f, 0}}));
    clip.tracks.push_back(track(heart, AnimatedProperty::Active, {{0, 1}, {0.4f, 0}}));
    clip.tracks.push_back(track(rank, AnimatedProperty::Active, {{0, 0}, {0.4f, 1}}));
    clip.tracks.push_back(track(rank, AnimatedProperty::ScaleX, {{0.4f, 2}, {0.7f, 1}}));
    clip.tracks.push_back(track(rank, AnimatedProperty::ScaleY, {{0.4f, 2}, {0.7f, 1}}));
    // This path has no "popUPWindow/" in front because the button is a child of the window itself.
    clip.tracks.push_back(track("btnNext", AnimatedProperty::Active, {{0, 0}, {0.9f, 1}}));
    clip.events.push_back(AnimationEvent{0.4f, "PlaySE", 0});
    clip.events.push_back(AnimationEvent{0.5f, "ShowRankBG", {}});
    clip.events.push_back(AnimationEvent{0.9f, "ShowEndinfoBtn", {}});
    // Set at the clip's full length, so the tutorial handler is called only after the rank and the
    // buttons have had their turn.
    clip.events.push_back(AnimationEvent{1.2f, "TutorialEvent", {}});
    return clip;
}

// Returns the whole shape so that callers can still adjust it, as the end-info button does with
// its smaller font.
shapes::ButtonShape button(Object& parent, const char* name, const char* text, eng::Vec2 size, eng::Vec2 at,
                           eng::Color color) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, text, color);
    auto* rt = b.root->getComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    b.label->fontSize = 32;
    b.label->bold = true;
    return b;
}

WindowAchievementResult* buildResult(Object& root) {
    Object* window = filling(root, "WindowAchievementResult");
    template_parts::image(*window, kShade, Touches::Catch);
    auto* w = window->addComponent<WindowAchievementResult>();
    w->aniController = window->addComponent<AnimeADVuse>();
    w->audioSources = {"shine", "se_01"};

    // The panel is the parent of everything that slides in; what hangs directly on the window,
    // such as "btnNext", stays in place.
    Object* panel = element(*window, "popUPWindow", {620, 940}, {-492, 44});
    template_parts::image(*panel, kPanel, Touches::PassThrough);
    w->popUPWindow = panel;
    w->murkleImg.push_back(picture(*panel, "murkle", {420, 90}, {0, 400}));
    label(*panel, "heading", "推理結果", {560, 60}, {0, 330}, 40, kRose)->bold = true;

    // The fixed figures: penalty, judgement and quickness.
    const char* names[] = {"扣分", "判斷", "速度"};
    // The columns stand at x = -190, 0 and 190, and widths of 180 leave gaps of 10. The order of
    // names has to match the choice of field below: 0 is missText, 1 mirumeText, 2 earlyText.
    for (int i = 0; i < 3; ++i) {
        const float x = float(i - 1) * 190;
        label(*panel, (std::string("fixedName") + std::to_string(i)).c_str(), names[i], {180, 36}, {x, 270}, 24, kMist);
        eng::Text* value = label(*panel, (std::string("fixed") + std::to_string(i)).c_str(), "", {180, 44}, {x, 232}, 32);
        (i == 0 ? w->missText : i == 1 ? w->mirumeText : w->earlyText) = value;
    }

    const float ys[] = {150, 54, 0, -42, -150};
    for (int i = 0; i < 5; ++i) {
        AchievementScore* line = scoreLine(*panel, i, ys[i]);
        w->endResults.push_back(line);
    }
    // The third line is not part of the tally.
    w->endResults[2]->object().setActive(false);
    // The last line is taller, hence its wider step of 108: the line above ends at -85 and this
    // one starts at -95, again a gap of 10.
    w->endResults[4]->object().getComponent<eng::RectTransform>()->sizeDelta = {540, 110};

    // Created before the rank, which has the same position and therefore lies over it.
    w->rankBGImg = picture(*panel, "rankBG", {420, 260}, {0, -338});
    Object* heart = element(*panel, "unknownHeart", {150, 150}, {3, 140});
    eng::Image* heartImage = template_parts::image(*heart, kRose, Touches::PassThrough);
    heartImage->sprite = std::make_shared<eng::Sprite>("achievement_heart", template_parts::disc(128, "achievement_heart"));
    w->unknownHeart = heart;
    w->rankImg = picture(*panel, "rank", {240, 240}, {0, -338});

    shapes::ButtonShape endinfo = button(*panel, "btnEndinfo", "結局資訊", {220, 70}, {190, 420}, kButton);
    endinfo.label->fontSize = 26;
    // The click handlers hold a handle rather than the raw pointer, so a click after the window is
    // gone finds nothing and does nothing.
    const eng::Handle<WindowAchievementResult> target(w);
    endinfo.button->onClick.add([target] {
        if (WindowAchievementResult* r = target.get()) r->BtnEndinfo();
    });
    w->btnEndinfo = endinfo.root;

    shapes::ButtonShape next = button(*window, "btnNext", "選擇結局", {420, 96}, {0, -478}, kRose);
    next.button->onClick.add([target] {
        if (WindowAchievementResult* r = target.get()) r->BtnNextWindow();
    });
    w->btnNext = next.root;

    Object* typer = element(*window, "gameMessageMini", {10, 10});
    auto* box = typer->addComponent<GameMessageMini>();
    // Needs the score lines to exist already; the typer starts out pointed at the first line's
    // title.
    box->windowMsg = w->endResults[0]->windowText;
    w->gameMessageMini = box;

    // Built after the window's other children so that the overlay covers them all.
    w->gameScreen = buildScreenOverlay(*window)->getComponent<GameScreen>();

    auto* animation = window->addComponent<eng::FrameAnimation>();
    animation->addClip(startClip(WindowAchievementResult::kStartClipFirst));
    animation->addClip(startClip(WindowAchievementResult::kStartClip));
    animation->addClip(resultClip());
    // The start clips have no track for this button, so it must be off from the beginning;
    // otherwise it would show during the tally, before the result clip switches it on at 0.9 s.
    next.root->setActive(false);
    return w;
}

WindowAchievementSelect* buildSelect(Object& root) {
    Object* window = filling(root, "WindowAchievementSelect");
    template_parts::image(*window, kShade, Touches::Catch);
    auto* w = window->addComponent<WindowAchievementSelect>();
    w->bunnerImg = picture(*window, "banner", {700, 180}, {0, 480});
    label(*window, "heading", "選擇結局", {660, 70}, {0, 350}, 48, kRose)->bold = true;
    w->helpImg = picture(*window, "title", {640, 90}, {0, 270});
    for (int i = 0; i < 4; ++i) {
        // The four endings stand at y = 120, -80, -280 and -480; at 170 high they leave gaps of
        // 30.
        Object* ending = element(*window, "ending" + std::to_string(i), {600, 170}, {0, 120 - float(i) * 200});
        auto* select = ending->addComponent<AchievementEndSelect>();
        // This background is what takes the tap for the whole entry, as the two pictures above it
        // let touches through.
        eng::Image* back = template_parts::image(*ending, kButton, Touches::Catch);
        auto* press = ending->addComponent<eng::Button>();
        press->targetGraphic = back;
        const eng::Handle<AchievementEndSelect> target(select);
        press->onClick.add([target] {
            if (AchievementEndSelect* s = target.get()) s->BtnSelect();
        });
        select->btnSelect = press;
        select->btnImg = picture(*ending, "btnImg", {580, 150}, {0, 0});
        select->descImg = picture(*ending, "descImg", {560, 60}, {0, -50});
        w->selects.push_back(select);
    }
    w->gameScreen = buildScreenOverlay(*window)->getComponent<GameScreen>();
    return w;
}

}  // namespace

// The builder runs when the template is instantiated, not here. Both windows are complete and
// linked to the host before they are switched off, so the host can open either one through
// windowP1 or windowP2.
void registerAchievementTemplates(eng::Templates& templates) {
    templates.add(AchievementManager::kTemplate, [](Object& parent) {
        Object* root = filling(parent, AchievementManager::kTemplate);
        auto* host = root->addComponent<AchievementManager>();
        host->windowP1 = buildResult(*root);
        host->windowP2 = buildSelect(*root);
        host->windowP1->object().setActive(false);
        host->windowP2->object().setActive(false);
        return root;
    });
}
