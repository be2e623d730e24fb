/*
 * Runs a two-block chapter against one unplayable mode file at a time and checks that it ends in
 * the broken-chapter dialog with none of the mode windows open. Each Case gives the mode, the key
 * that names its file and the file's text; chapterFor builds the chapter around them. A file that
 * parses goes to the stage as JSON, while text that does not parse is packed by hand before the
 * start. The test then plays until the interpreter stops, presses OK, and reads the requests last,
 * once the stage has settled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "investigation/WindowMurkleSelect.h"
#include "scenario/ChapterFile.h"
#include "tests/investigation/ModeChapterFixture.h"

using namespace investigation_test;

namespace {

// The mode and namesKey have to belong together, because chapterFor picks the file's suffix from
// the mode alone. The text in `what` shows up in the trace of a failing case.
struct Case {
    const char* what;
    const char* mode;
    const char* namesKey;
    const char* file;  // the file's JSON
};

// The names entry carries a suffix after the file's own name: Select asks for "bad.selection",
// Evidence for "bad.evidence" and CharaSelect for "bad.selection_chara", while the file itself is
// stored as plain "bad". The second block holds the label "ok", so an answer that jumps there has
// a real target and its file fails for the reason its case names.
Json chapterFor(const Case& c) {
    return chapterWith(Json::array({
        Json{{"SetModeDataNames", {{c.namesKey, std::string("bad.") + (std::string(c.mode) == "Select" ? "selection"
                                                                       : std::string(c.mode) == "Evidence" ? "evidence"
                                                                                                           : "selection_chara")}}},
             {"BG", "bg_room"},
             {"StartTalk", "[1]開始。"},
             {"GameMode", c.mode}},
        Json{{"Label", "ok"}, {"EndEvent", 1}},
    }));
}

}  // namespace

TEST(MalformedModeFiles, AFileItsModeCannotPlayStopsTheChapterBeforeAnyCheckPoint) {
    const std::vector<Case> cases = {
        {"a null choice file", "Select", "selectDataName", "null"},
        {"a choice without answers", "Select", "selectDataName", R"({"title": "q", "items": []})"},
        {"more answers than rows", "Select", "selectDataName",
         R"({"items": [["a","","","ok","0"],["a","","","ok","0"],["a","","","ok","0"],["a","","","ok","0"],["a","","","ok","0"],["a","","","ok","0"],["a","","","ok","0"]]})"},
        {"an answer without its label and score", "Select", "selectDataName", R"({"items": [["a", "", ""]]})"},
        {"a score that is no number", "Select", "selectDataName", R"({"items": [["a", "", "", "ok", "ten"]]})"},
        {"a label the chapter lacks", "Select", "selectDataName", R"({"items": [["a", "", "", "nowhere", "0"]]})"},
        {"a null culprit file", "CharaSelect", "selectCharaDataName", "null"},
        {"no characters", "CharaSelect", "selectCharaDataName", R"({"items": []})"},
        {"more characters than buttons", "CharaSelect", "selectCharaDataName",
         R"({"items": [["m","n","i","0"],["m","n","i","0"],["m","n","i","0"],["m","n","i","0"],["m","n","i","0"],["m","n","i","0"]]})"},
        {"a character without his score", "CharaSelect", "selectCharaDataName", R"({"items": [["m","n","i"],["m","n","i","0"]]})"},
        {"a culprit score that is no whole number", "CharaSelect", "selectCharaDataName", R"({"items": [["m","n","i","1.5"],["m","n","i","0"]]})"},
        {"a null evidence file", "Evidence", "eviDataName", "null"},
        {"no pieces", "Evidence", "eviDataName", R"({"title": "t", "items": []})"},
        {"a piece whose label the chapter lacks", "Evidence", "eviDataName",
         R"({"title": "t", "items": [{"name": "n", "jumpLabel": "nowhere", "penaltyScore": 0}]})"},
        {"not JSON", "Evidence", "eviDataName", R"({"title": )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With exceptions off, text that does not parse gives a discarded value instead of a
        // throw. The text "null" does parse, so the null cases take the ordinary path as JSON
        // null.
        const Json file = Json::parse(c.file, nullptr, false);
        ModeChapterStage s(chapterFor(c), file.is_discarded() ? std::map<std::string, Json>{}
                                                                  : std::map<std::string, Json>{{"bad", file}});
        // The broken text is enciphered like the chapter, so what goes wrong is its JSON and not
        // its cipher. The package has to be added before the start.
        if (file.is_discarded()) {
            shell_test::PackageBuilder eventlist("eventlist");
            eventlist.text(std::to_string(ModeChapterStage::kChapter), scenario_test::encrypt(chapterFor(c).dump()));
            eventlist.text("bad", scenario_test::encrypt(c.file));
            s.lookup->add(eventlist);
        }
        s.start();
        ASSERT_TRUE(s.play({}, [&] { return !s.in->isRunning; }));
        EXPECT_EQ(s.dialogText(), ChapterFile::kBrokenChapterText);
        const eng::Object* window = static_cast<WindowMurkleSelect*>(s.in->selectModeObj.get())->rootObj.get();
        // The windows of the other two modes are checked as well, whichever mode the case uses.
        for (const eng::Object* mode : std::vector<const eng::Object*>{window, &s.in->charaSelectModeObj->object(), &s.in->eviMode->object()})
            EXPECT_FALSE(mode->activeInHierarchy()) << mode->name();
        ASSERT_TRUE(s.pressDialogOK());
        s.step();
        EXPECT_EQ(s.homeVisits(), 1);
        ASSERT_TRUE(s.settle());
        // Read after settling, so that a request sent on the way home would be counted too.
        EXPECT_TRUE(s.requests("StoryCheckPoint").empty());
        EXPECT_TRUE(s.requests("StoryFinish").empty());
    }
}
