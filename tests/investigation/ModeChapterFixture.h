#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "investigation/templates/InvestigationTemplates.h"
#include "scenario/ADVManager.h"
#include "tests/scenario/StoryServerFixture.h"

namespace investigation_test {

using story_test::Json;

// A chapter of episode 1 played on the story page with the investigation
// modes the app installs, its mode files (made here with the development
// key) in "eventlist", reporting to the stand-in.
struct ModeChapterStage : story_test::StoryServerStage {
    static constexpr int kChapter = 10001002;

    // `texts` go into "eventlist" as they are, for files that are not enciphered JSON.
    ModeChapterStage(const Json& chapter, const std::map<std::string, Json>& files,
                     const std::map<std::string, std::string>& texts = {})
        : StoryServerStage({{std::to_string(kChapter), chapter}}) {
        shell_test::PackageBuilder eventlist("eventlist");
        for (const auto& [name, text] : story_test::modeFiles()) eventlist.text(name, text);
        eventlist.text(std::to_string(kChapter), scenario_test::encrypt(chapter.dump()));
        for (const auto& [name, json] : files) eventlist.text(name, scenario_test::encrypt(json.dump()));
        for (const auto& [name, text] : texts) eventlist.text(name, text);
        lookup->add(eventlist);
        eng::Object* layer = page->object().findDescendant("modeLayer");
        EXPECT_TRUE(layer);
        if (layer) buildInvestigationModes(*layer, *in);
        login();
        inEpisodeOne({10001001});
        player([](standin::Player& p) {
            p.story["playing"] = {{"chapterID", kChapter}};
            return 0;
        });
    }

    void start() {
        page->Show(kChapter, std::nullopt);
        ASSERT_TRUE(pumpUntil([&] { return in->isRunning; }));
    }

    // Plays as a player does: a touch whenever a block waits for one, `act`
    // in every frame for the mode's part, until `done` holds.
    bool play(const std::function<void()>& act, const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            GameInterpreter* g = in.get();
            if (g && g->isRunning && g->gameMode == GameInterpreter::kAdvMode && g->isWaitEnter &&
                g->absoluteWait <= 0 && !message().isBusy())
                touch();
            if (act) act();
            frame();
        }
        return done();
    }
    bool playUntilMode(const std::string& mode) {
        return play({}, [&] { return in->gameMode == mode; });
    }
    // The chapter has ended and its end has been reported.
    bool playToTheEnd(const std::function<void()>& act = {}) {
        return play(act, [&] { return !requests("StoryFinish").empty(); }) && settle();
    }

    // A control of the story page by name, pressed.
    bool press(const std::string& name) {
        eng::Object* o = page->object().findDescendant(name);
        eng::Button* button = o ? o->getComponent<eng::Button>() : nullptr;
        return button && button->interactable && button->click();
    }
};

// A chapter as the sample writes them: an opening block, then `blocks`.
inline Json chapterWith(Json blocks) {
    Json scenario = Json::array({Json{{"BG", "bg_room"}, {"StartTalk", "[1]開始調查。"}}});
    for (Json& b : blocks) scenario.push_back(std::move(b));
    return story_test::chapter(std::move(scenario));
}

}  // namespace investigation_test
