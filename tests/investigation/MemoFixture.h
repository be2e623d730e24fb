#pragma once

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "investigation/note_Controller.h"
#include "investigation/note_itemController.h"
#include "investigation/note_manager.h"
#include "investigation/templates/MemoTemplates.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/templates/TutorialTemplates.h"
#include "shell/loading_manager.h"
#include "tests/investigation/ModeChapterFixture.h"

namespace investigation_test {

// Three men, the last one's entry being the tall one.
inline Json threeMen() {
    return Json::parse(R"([
        {"note_nameImg": "lin.png", "note_log": ["常客，坐在窗邊。", "說自己最後才走。"]},
        {"note_nameImg": "zhou", "note_log": ["大學同學。"]},
        {"note_nameImg": "chen.png", "note_log": ["新面孔。", "口袋裡有一封信。", "要我拿出證據。"]}
    ])");
}

// A chapter that names the memo "memo01" and waits at its second line.
inline Json memoChapter() {
    return chapterWith(Json::parse(R"([
        {"SetModeDataNames": {"memoDataName": "memo01"}, "BG": "bg_room", "StartTalk": "[1]看看筆記。"},
        {"StartTalk": "[1]繼續。"}
    ])"));
}

// The memo the app installs, over a chapter of episode 1 on the story page,
// with the name pictures of the atlas "noteName" ("lin", "zhou") and the
// pictures of the memo's helps.
struct MemoStage : ModeChapterStage {
    explicit MemoStage(const std::map<std::string, Json>& memos, const std::map<std::string, std::string>& texts = {},
                       const Json& chapter = memoChapter())
        : ModeChapterStage(chapter, memos, texts) {
        eng::Templates& t = engine().service<eng::Templates>();
        registerMemoTemplates(t);
        registerTutorialTemplates(t);
        MemoService::SetMaker([]() -> MemoService* { return note_manager::Make(); });
        lookup->add(std::move(shell_test::PackageBuilder("spriteatlas").atlas(
            "noteName", {{"lin", 0, 0, 16, 8}, {"zhou", 0, 8, 16, 8}})));
        lookup->add(std::move(shell_test::PackageBuilder("advsprite100")
                                  .texture("item_key")
                                  .texture("murkle_start")
                                  .texture("tutorial_memo3", 8, 8)
                                  .texture("tutorial_memo4", 8, 8)));
    }

    // The chapter runs and names its memo, its line typed out.
    void toTheMemo() {
        start();
        ASSERT_TRUE(play({}, [&] { return in->modeDataNames.memoDataName.has_value() && !message().isBusy(); }));
    }

    footer_Game_controller& footer() { return *in->footerController; }
    note_manager* host() { return note_manager::GetInstance(); }
    note_Controller* view() {
        note_manager* m = eng::existingSingleton<MemoService>() ? host() : nullptr;
        return m ? m->noteView() : nullptr;
    }
    bool memoShown() {
        note_Controller* v = view();
        return v && v->object().activeInHierarchy();
    }
    static bool loading() {
        const loading_manager* l = loading_manager::instance();
        return l && l->isLoading;
    }
    note_itemController& item(int i) { return *view()->items[size_t(i)]; }
    // A tap on an entry, as a finger gives it.
    bool tapEntry(int i) {
        auto* b = item(i).object().getComponent<eng::Button>();
        return b && b->click();
    }
    // Shows a memo file through the host, as the footer does, and lets a frame pass.
    void show(const std::string& file, std::function<void()> closed = {}) {
        host()->showNote(file, in->memoLayer, std::move(closed));
        step(2);
    }
    void close() {
        auto* b = view()->object().findDescendant(note_Controller::kCloseControl)->getComponent<eng::Button>();
        ASSERT_TRUE(b->click());
    }
    // Frames until every entry is as high as it is going and the list rests.
    void settleMemo() {
        for (int i = 0; i < 600; ++i) {
            bool resting = !view()->isMoving();
            for (const auto& it : view()->items)
                if (it && it->object().activeSelf() && it->height() != it->endheight) resting = false;
            if (resting) return;
            step();
        }
        ADD_FAILURE() << "the memo never came to rest";
    }
};

}  // namespace investigation_test
