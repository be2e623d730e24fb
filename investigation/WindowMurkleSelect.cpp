/*
 * Runs one question from opening to reply. Setup fills the rows and stage from the record, then
 * CustomUpdate goes through three phases: it slides the root up to y 0, shapes and snaps the rows
 * until ComfirmSelect sets confirmed, and finally waits for the background before it hides the
 * window and sends the jump label and penalty score. The root's y doubles as the busy state, and
 * selectIndex carries the drum's position over to the confirmed answer. SetupStand can be called
 * with a record to build its portraits ahead of time.
 */
#include "investigation/WindowMurkleSelect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "investigation/ModeFooter.h"
#include "scenario/GameBackground.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "boot/LWFPlayerADV.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/footer_Game_controller.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"

namespace {

constexpr float kMaxTextSize = 40;
constexpr float kMinTextSize = 20;
// Portraits made ahead wait this far above the stage.
constexpr float kPreloadedY = 50000;

float localY(const eng::Object& o) { return o.localPosition().y; }

void setLocalY(eng::Object& o, float y) {
    const eng::Vec3 p = o.localPosition();
    o.setLocalPosition({p.x, y, p.z});
}

// The answer's text at the largest size up to 40 that fits its row on one line.
void fitText(eng::Text& text) {
    // Without a rect, or with a width of 0, the text stays at 40. Otherwise it shrinks in steps of
    // 2 (40, 38, 36) and stops at 20 even if the line is still too wide.
    const auto* rect = text.object().getComponent<eng::RectTransform>();
    const float width = rect ? rect->rect().w : 0;
    text.fontSize = kMaxTextSize;
    while (width > 0 && text.fontSize > kMinTextSize && text.preferredWidth() > width) text.fontSize -= 2;
}

// Only an exact lower-case ending is cut: "se01.mp3" becomes "se01", "se01.MP3" stays as it is.
std::string withoutMp3(std::string name) {
    constexpr std::string_view mp3 = ".mp3";
    if (name.size() >= mp3.size() && name.compare(name.size() - mp3.size(), mp3.size(), mp3) == 0)
        name.resize(name.size() - mp3.size());
    return name;
}

}  // namespace

int WindowMurkleSelect::answers() const { return data ? int(data->items.size()) : 0; }

// A root below 0 is still sliding in or has been parked by Dispose; both block confirming. A
// missing root counts as not busy.
bool WindowMurkleSelect::isBusy() const {
    const eng::Object* root = rootObj.get();
    return root && localY(*root) < 0;
}

void WindowMurkleSelect::collectRows() {
    // Setup runs for each question, and collecting again would append every row a second time.
    if (m_collected) return;
    m_collected = true;
    const eng::Object* holder = objTexts.get();
    if (!holder) return;
    for (size_t c = 0; c < holder->childCount(); ++c) {
        const eng::Object* row = holder->child(c);
        // The two lists are later read with the same index, rect i with text i, so the hierarchy
        // has to supply them in matching order and number.
        for (eng::RectTransform* r : row->getComponentsInChildren<eng::RectTransform>(true)) choicesRect.emplace_back(r);
        for (eng::Text* t : row->getComponentsInChildren<eng::Text>(true)) choicesText.emplace_back(t);
    }
}

// Can be called again for the next question, so it resets what the last one left behind. The
// record must not be null, since its title, stand and background are read directly.
void WindowMurkleSelect::Setup(std::shared_ptr<DataModeSelect> record, std::string) {
    AudioManager::PlayBGM("bgm07");
    data = std::move(record);
    // The root's y is not touched here: after an earlier question Dispose has left it at kHiddenY,
    // and the slide starts from there.
    if (eng::Object* root = rootObj.get()) root->setActive(true);
    collectRows();

    // The first answer starts on the centre line, at content y 85 * 0 - 85 = -85. Stopping the
    // scroll afterwards keeps leftover momentum from carrying the drum off it.
    if (eng::RectTransform* content = scrollField.get()) setLocalY(content->object(), CentreY(0));
    if (eng::ScrollRect* scroll = scorllRect.get()) scroll->stopMovement();
    selectIndex = 0;
    confirmed = false;

    // All rows are cleared, not just those needed now, as the previous question may have had more
    // answers.
    for (const auto& t : choicesText) {
        if (eng::Text* text = t.get()) {
            text->text.clear();
            text->object().setActive(false);
        }
    }
    // Bounded by the answers and by both row lists: five answers on four rows show four.
    const size_t shown = std::min(size_t(answers()), std::min(choicesRect.size(), choicesText.size()));
    for (size_t i = 0; i < shown; ++i) {
        // Undoes the squeeze that shapeRows left on the row.
        if (eng::RectTransform* row = choicesRect[i].get()) row->object().setLocalScale({1, 1, 1});
        if (eng::Text* text = choicesText[i].get()) {
            text->text = data->ItemEntry(i, DataModeSelect::kText);
            text->object().setActive(true);
            fitText(*text);
        }
    }

    if (eng::Text* t = title.get()) t->text = data->title;
    if (GameInterpreter* in = interpreter.get()) {
        in->EraseStand();
        in->SetStand(data->stand, 0);
        if (GameEvent* stage = in->gameEvent.get()) stage->AdjustStand();
        in->ChangeBG(data->BG);
    }

    footer_Game_controller* footer = OpenModeFooter(interpreter.get(), selfFooter, kFooterName);
    footerController = footer;
    if (footer) footer->ActivateBtns({footer_Game_controller::kMyPage, footer_Game_controller::kMenu, footer_Game_controller::kEvidence});

    const GameInterpreter* in = interpreter.get();
    const GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    // The help appears only in the tutorial chapter and while select1 is still 0; Dispose takes
    // the marker away again.
    if (stage && stage->chID == kTutorialChapter && TutorialStates::current().select1 == 0) {
        if (TutorialManager* coach = TutorialManager::instance())
            coach->ShowHelpCommon(kHelpName, 0, {}, 0, 0, GameInterpreter::kTutorialSeason);
        if (eng::Object* marker = tutorialObj.get()) marker->setActive(true);
    }
}

void WindowMurkleSelect::shapeRows(float y) {
    const size_t n = std::min(size_t(answers()), std::min(choicesRect.size(), choicesText.size()));
    for (size_t i = 0; i < n; ++i) {
        // Distance of this row from the centre line. With y at -85, row 0 has d = 0 and full size
        // and opacity. Row 1 has d = 85: alpha 0.43, width 0.93, height about 0.84. Row 2 has d =
        // 170: invisible, width 0.76, height held at the 0.4 minimum.
        const float d = std::abs(y - CentreY(int(i)));
        if (eng::Text* text = choicesText[i].get()) text->color = text->color.withAlpha(std::max(1 - d / 150, 0.0f));
        if (eng::RectTransform* row = choicesRect[i].get()) {
            const eng::Vec3 s = row->object().localScale();
            row->object().setLocalScale({std::max(std::min(1.1f - d / 500, 1.0f), 0.4f),
                                         std::max(std::min(1.9f - d / 80, 1.0f), 0.4f), s.z});
        }
    }
}

void WindowMurkleSelect::snap(float y) {
    eng::RectTransform* content = scrollField.get();
    // With no answers the clamp below would make selectIndex -1.
    if (!content || answers() == 0) return;
    // Halves go to the even answer, as the platform's rounding does.
    const int nearest = int(std::nearbyint(std::abs(y + kRowHeight) / kRowHeight));
    // Updated every frame before any movement, so the selection is already right while the drum is
    // still settling. At y = 0 the nearest answer is 85 / 85 = 1; beyond the end it stays on the
    // last one.
    selectIndex = std::min(nearest, answers() - 1);
    const float target = CentreY(selectIndex);
    if (y == target) return;
    // The last 10 units are covered in one step, so the drum lands exactly on the target instead
    // of creeping around it.
    if (std::abs(y - target) <= 10)
        y = target;
    else if (y > target)
        y -= std::max((y - target) / 5, 2.0f);
    else
        y += std::min((target - y) / 5, 2.0f);
    setLocalY(content->object(), y);
}

void WindowMurkleSelect::CustomUpdate() {
    eng::Object* root = rootObj.get();
    if (!root || !root->activeSelf() || !data) return;
    const float rootY = localY(*root);
    if (rootY < 0) {
        // Moves a tenth of the remaining way, but at least 3 per frame: from -450 the first step
        // is 45, and from -30 onwards each is 3. The min stops it at exactly 0, which ends the
        // busy state.
        setLocalY(*root, std::min(rootY + std::max(rootY / -10, 3.0f), 0.0f));
        return;
    }
    if (!confirmed) {
        const eng::RectTransform* content = scrollField.get();
        if (!content) return;
        const float y = localY(content->object());
        shapeRows(y);
        snap(y);
        return;
    }
    const GameBackground* bg = gameBG.get();
    // Holds the reply back while the background is busy, so that the flash can finish. Without a
    // background there is no wait.
    if (bg && bg->isBusy()) return;
    // Label and score are taken out before the window closes, because EndSelectMode may lead to a
    // new Setup that replaces data and selectIndex.
    const std::string label = data->ItemEntry(size_t(selectIndex), DataModeSelect::kJumpLabel);
    const int score = data->PenaltyScore(size_t(selectIndex));
    // The window is gone before the interpreter's reply can open the next one.
    const eng::Handle<GameInterpreter> target = interpreter;
    Dispose();
    if (GameInterpreter* in = target.get()) in->EndSelectMode(label, score);
}

void WindowMurkleSelect::ComfirmSelect() {
    // Ignored during the slide-in and after the first confirm, so one question gives one reply.
    if (confirmed || !data || isBusy()) return;
    const size_t i = size_t(selectIndex);
    if (GameInterpreter* in = interpreter.get()) {
        in->EraseStand();
        in->SetStand(data->ItemEntry(i, DataModeSelect::kStand), 0);
        if (GameEvent* stage = in->gameEvent.get()) stage->AdjustStand();
    }
    const std::string sound = withoutMp3(data->ItemEntry(i, DataModeSelect::kSound));
    if (!sound.empty()) {
        // When LoadSE cannot provide the sound, the same name is played from the resources
        // instead.
        if (FileManager::LoadSE(sound))
            AudioManager::PlaySE(sound);
        else
            AudioManager::PlaySE_FromResources(sound);
    }
    if (GameInterpreter* in = interpreter.get()) in->StartBGFlash(kFlashSteps);
    // From the next CustomUpdate on the drum no longer snaps, which freezes selectIndex at the
    // answer shown here.
    confirmed = true;
}

void WindowMurkleSelect::Dispose() {
    confirmed = false;
    if (eng::Object* marker = tutorialObj.get()) marker->setActive(false);
    if (eng::Object* root = rootObj.get()) {
        root->setActive(false);
        // Parking the root below 0 prepares the next slide-in and keeps isBusy true until then.
        setLocalY(*root, kHiddenY);
    }
    if (eng::Object* footer = selfFooter.get()) footer->setActive(false);
}

// Builds the answers' portraits in advance and files them in the stage's stand map under their
// full names, off screen. It does nothing without a record, stage or layer.
void WindowMurkleSelect::SetupStand(std::shared_ptr<DataModeSelect> record) {
    GameInterpreter* in = interpreter.get();
    GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    eng::Object* layer = in ? in->imgLayer2.get() : nullptr;
    if (!record || !stage || !layer) return;
    const std::string series = std::to_string(stage->seriesID);
    for (size_t i = 0; i < record->items.size(); ++i) {
        const std::string name = record->ItemEntry(i, DataModeSelect::kStand);
        if (name.empty()) continue;
        // A portrait that still exists is kept, which also covers two answers sharing a name; an
        // entry whose object is gone is built anew.
        if (auto it = stage->stand.find(name); it != stage->stand.end() && it->second) continue;
        eng::Object* o = eng::Object::create(name, layer);
        auto* rect = o->addComponent<eng::RectTransform>();
        rect->sizeDelta = {GameInterpreter::kStageWidth, GameInterpreter::kStageHeight};
        if (name.find(".png") != std::string::npos) {
            auto* image = o->addComponent<eng::Image>();
            image->preserveAspect = true;
            image->raycastTarget = false;
            image->sprite = FileManager::LoadStand(name, series);
            // A picture that failed to load is made transparent but still registered.
            if (!image->sprite) image->color = eng::Color::clear();
        } else {
            // Names without ".png" go to the LWF player, cut at the first dot: "abc.lwf" loads
            // "abc", and a name without a dot is used whole.
            o->addComponent<LWFPlayerADV>()->SetLoadParam(name.substr(0, name.find('.')), stage->seriesID);
        }
        o->setLocalScale({1, 1, 1});
        o->setLocalPosition({0, kPreloadedY, 0});
        stage->stand[name] = o;
    }
}

// Has to list every handle of the class, the collected rows included, since collectRows does not
// run again once m_collected is set.
void WindowMurkleSelect::remapReferences(const eng::CloneMap& map) {
    map.remap(rootObj);
    map.remap(scrollField);
    map.remap(scorllRect);
    map.remap(objTexts);
    for (auto& r : choicesRect) map.remap(r);
    for (auto& t : choicesText) map.remap(t);
    map.remap(title);
    map.remap(choiceLine);
    map.remap(tutorialObj);
    map.remap(interpreter);
    map.remap(gameBG);
    map.remap(selfFooter);
    map.remap(footerController);
}
