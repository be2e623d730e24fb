/*
 * Checks the footer that an investigation mode shows as its own: which buttons it enables for a
 * given mode, chapter and tutorial progress, and that it carries over nothing from the story's
 * footer. A ModeCase is turned into a short chapter and one mode file, the stage plays until that
 * mode opens, and the footer is then taken from the mode object. The chapter and episode are set
 * after the start but before the mode opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "investigation/ModeCharaSelect.h"
#include "investigation/ModeMurkleEvidence.h"
#include "investigation/WindowMurkleSelect.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameEvent.h"
#include "scenario/footer_Game_controller.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackManager.h"
#include "tests/investigation/ModeChapterFixture.h"

using namespace investigation_test;

namespace {

using States = footer_Game_controller::ButtonStates;

// A chapter that opens one mode with a file each mode can play.
struct ModeCase {
    // Used twice: as the GameMode command of the chapter and as the mode name the test waits for.
    const char* gameMode;
    const char* names;  // the SetModeDataNames object
    // The part of the data name before the dot: "q.selection" is found in the file "q".
    const char* file;
    const char* json;
};

const ModeCase kSelect{"Select", R"({"selectDataName": "q.selection"})", "q",
                       R"({"title": "誰？", "items": [["A", "", "", "a", "0"], ["B", "", "", "a", "0"]]})"};
const ModeCase kCulprit{"CharaSelect", R"({"selectCharaDataName": "c.selection_chara"})", "c",
                        R"({"heroineName": "h", "items": [["x", "n", "i", "0"], ["y", "n", "i", "0"]]})"};
const ModeCase kEvidence{"Evidence", R"({"eviDataName": "e.evidence"})", "e",
                         R"({"title": "證據", "items": [{"name": "鑰匙", "jumpLabel": "a", "penaltyScore": 0}]})"};

Json chapterOpening(const ModeCase& m) {
    // The data names and the mode stand in one block, so the file is named by the time the mode
    // opens. Label "a" is the jump target of the choice and evidence files.
    Json open = {{"SetModeDataNames", Json::parse(m.names)}, {"BG", "bg_room"}, {"StartTalk", "[1]開始。"},
                 {"GameMode", m.gameMode}};
    return chapterWith(Json::array({open, {{"Label", "a"}, {"EndEvent", 1}}}));
}

footer_Game_controller* modeFooter(ModeChapterStage& s, const ModeCase& m) {
    const std::string mode = m.gameMode;
    // The casts are unchecked, so the mode has to match the object it is taken from; a name other
    // than Select or CharaSelect is treated as Evidence. The result is null if the mode has no
    // footer.
    eng::Object* footer = mode == "Select"        ? static_cast<WindowMurkleSelect*>(s.in->selectModeObj.get())->selfFooter.get()
                          : mode == "CharaSelect" ? static_cast<ModeCharaSelect*>(s.in->charaSelectModeObj.get())->selfFooter.get()
                                                  : static_cast<ModeMurkleEvidence*>(s.in->eviMode.get())->selfFooter.get();
    return footer ? footer->getComponent<footer_Game_controller>() : nullptr;
}

}  // namespace

TEST(ModeFooter, AModesFooterEnablesItsButtonsAndThenTheForcedDisablesOfTheChapter) {
    struct Case {
        const char* name;
        const ModeCase* mode;
        int chapter;
        int episode;
        int tutorialProgress;
        States usable;  // home page, menu, evidence, end info, options
    };
    const Case cases[] = {
        {"the choice window in the prologue before the tutorial is over: no way home", &kSelect, 10000902, 0, 1,
         {false, true, true, false, false}},
        {"the choice window after the tutorial", &kSelect, 10001002, 1, 2, {true, true, true, false, false}},
        {"the culprit selection of episode 1: no end info yet", &kCulprit, 10001002, 1, 2, {false, true, true, false, false}},
        {"the culprit selection from episode 2 on: the end info", &kCulprit, 10002003, 2, 2, {false, true, true, true, false}},
        {"the evidence box in the prologue's tutorial", &kEvidence, 10000902, 0, 1, {false, true, false, false, false}},
        {"the evidence box in episode 2", &kEvidence, 10002003, 2, 2, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so no footer or tutorial progress is carried over from the
        // case before.
        ModeChapterStage s(chapterOpening(*c.mode), {{c.mode->file, Json::parse(c.mode->json)}});
        s.start();
        // The stage always plays chapter 10001002. Writing other numbers over it makes the footer
        // see the prologue or episode 2 without a chapter file for them.
        s.ev->chID = c.chapter;
        s.ev->epID = c.episode;
        ServerResCache::UserData()->tutorialProgress = c.tutorialProgress;
        ASSERT_TRUE(s.playUntilMode(c.mode->gameMode));
        footer_Game_controller* footer = modeFooter(s, *c.mode);
        ASSERT_TRUE(footer);
        // Compares all five buttons at once, in the order given at Case::usable.
        EXPECT_EQ(footer->buttonStates(), c.usable);
    }
}

TEST(ModeFooter, AModesFooterIsAFreshCopyWithoutTheStoryFootersBackKeyEntry) {
    ModeChapterStage s(chapterOpening(kSelect), {{"q", Json::parse(kSelect.json)}});
    s.start();
    ASSERT_TRUE(s.playUntilMode("Select"));
    footer_Game_controller* copy = modeFooter(s, kSelect);
    ASSERT_TRUE(copy);
    const AndroidBackManager* back = AndroidBackManager::instance();
    // Compares by address: the entries of the back key list must not include the copy's own
    // object.
    for (const auto& o : back->nowObjs) EXPECT_NE(o.get(), &copy->object()) << "the copy takes no back key";
    EXPECT_TRUE(copy->lastbtnsActive.empty()) << "no saved states of the story footer";
    EXPECT_FALSE(copy->isOpen);

    // The back key is not swallowed by the copy: it asks whether to go home, as the footer's home button does.
    s.step();
    // Stands for a press of the back key. The question about going home can come up only if no
    // entry of the copy takes the press first.
    AndroidBackManager::instance()->ApplyClose();
    EXPECT_EQ(s.questionText(), ADVDatabase::Vocab::ReturnTitleCommon);
}
