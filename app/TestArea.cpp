/*
 * Builds a scene of push buttons for trying out parts of the client by hand. registerTestArea
 * hands buildTestArea to the engine under the scene's name; the builder then lays out a
 * background, a heading and a grid made from a table of entries. Presses reach their targets
 * through handles or look them up when pressed, so a button does not depend on an object still
 * being there.
 */
#include "app/TestArea.h"

#if MURKLE_DEVELOPER_BUILD

#include <functional>
#include <string>
#include <vector>

#include "boot/TitleMode.h"
#include "boot/templates/StartScenes.h"
#include "boot/roles/StoryStart.h"
#include "boot/test_video.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "server/RestTest.h"
#include "shell/CoroutineHub.h"
#include "shell/SceneChange.h"
#include "shell/popUP_manager.h"
#include "shell/templates/TemplateParts.h"

namespace app {
namespace {

using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::image;
using template_parts::Touches;

// The name becomes the button's object name, which a script's tap step searches for; the label is
// only the text shown.
struct Entry {
    const char* name;
    const char* label;
    std::function<void()> press;
};

// Fills two columns row by row: even indices go left, odd ones right, and i / 2 drops the
// remainder to give the row. Entry 5 lands at x 165, y 380 - 2 * 110 = 160.
void addButton(Object& grid, const Entry& e, int i) {
    const float x = (i % 2 == 0) ? -165.f : 165.f;
    const float y = 380.f - float(i / 2) * 110.f;
    Object* b = element(grid, e.name, {300, 90}, {x, y});
    image(*b, eng::Color{0.28f, 0.22f, 0.36f, 1}, Touches::Catch);
    b->addComponent<eng::Button>()->onClick.add(e.press);
    Object* label = filling(*b, "label");
    template_parts::text(*label, e.label, 28, eng::Alignment::MiddleCenter);
}

void buildTestArea(eng::Engine&) {
    Object* root = Object::create(TitleMode::kTestScene);
    root->addComponent<eng::RectTransform>();
    root->addComponent<eng::Canvas>();
    image(*filling(*root, "bg"), eng::Color{0.08f, 0.07f, 0.1f, 1}, Touches::Catch);
    Object* heading = element(*root, "title", {640, 80}, {0, 560});
    template_parts::text(*heading, "測試區（開發用）", 40, eng::Alignment::MiddleCenter);

    Object* scripts = Object::create("scripts", root);
    const eng::Handle<RestTest> rest(scripts->addComponent<RestTest>());
    const eng::Handle<test_video> video(scripts->addComponent<test_video>());
    // Wraps a call so that RestTest is fetched at press time, and a null handle makes the press do
    // nothing. The handle and f are captured by value because the buttons outlive this function's
    // locals.
    auto withRest = [rest](auto f) {
        return [rest, f] {
            if (RestTest* r = rest.get()) f(*r);
        };
    };
    auto withVideo = [video](auto f) {
        return [video, f] {
            if (test_video* v = video.get()) f(*v);
        };
    };
    const std::vector<Entry> entries = {
        {"Go", "登入並讀取排行", withRest([](RestTest& r) { r.Go(); })},
        {"GO", "維護查詢", withRest([](RestTest& r) { r.startRoutine(r.GO()); })},
        {"GOGO", "章節結束回報", withRest([](RestTest& r) { r.startRoutine(r.GOGO()); })},
        {"GO5", "旗標", withRest([](RestTest& r) { r.GO5(); })},
        {"test_play", "播放影片", withVideo([](test_video& v) { v.test_play(); })},
        {"play2", "條款對話框", withVideo([](test_video& v) { v.play2(); })},
        {"testGoBack", "兩鍵對話框", withVideo([](test_video& v) { v.testGoBack(); })},
        {"testPlay", "播放音樂", withVideo([](test_video& v) { v.testPlay(); })},
        {"ChangeStory", "切換章節",
         [] {
             // Without a dialog manager the press does nothing, and the chosen chapter is dropped
             // if no StoryStart is found by then.
             if (popUP_manager* dialogs = popUP_manager::GetInstance())
                 dialogs->show_ChangeStory_popUp(
                     [](int chapterID, std::string) {
                         if (StoryStart* story = eng::role<StoryStart>()) story->goAdventure(chapterID);
                     },
                     {});
         }},
        {"BackToTitle", "返回標題", [] { SceneChange::LoadScene(kTitleSceneName); }},
    };
    Object* grid = element(*root, "buttons", {660, 1000});
    for (size_t i = 0; i < entries.size(); ++i) addButton(*grid, entries[i], int(i));
}

}  // namespace

void registerTestArea(eng::Engine& engine) { engine.registerScene(TitleMode::kTestScene, buildTestArea); }

}  // namespace app

#else

namespace app {
// Empty, so callers can register the scene in either build without their own check.
void registerTestArea(eng::Engine&) {}
}  // namespace app

#endif
