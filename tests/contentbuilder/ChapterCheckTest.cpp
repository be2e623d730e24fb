/*
 * Feeds small chapters to whyBadChapter, which answers with the reason for a refusal or an empty
 * text for a good chapter, and tries file names on isChapterName. The refusals are a table in
 * which each case breaks one rule and names a fragment that the reason must contain. Accepted
 * forms are gathered in one chapter, since a single wrong refusal is enough to fail it.
 */
#include "tools/contentbuilder/ChapterCheck.h"

#include <gtest/gtest.h>


namespace {

using Json = nlohmann::ordered_json;

// Wraps a block list in a valid chapter with three names, numbered 0 to 2, so that a refusal can
// only come from the blocks. Speaker [3] is therefore the first one out of range.
Json chapterWith(const std::string& blocks) {
    return Json::parse(R"({"chara": ["", "主角", "林以辰"], "res": [], "scenario": )" + blocks + "}");
}

TEST(ChapterCheck, RefusesChaptersTheClientWouldMisread) {
    struct Case {
        const char* name;
        std::string chapter;  // a whole file, or a block list when it starts with "["
        // A fragment of the reason, mostly the offending field, tag or label, so the wording
        // around it may change freely.
        const char* message;
    };
    // Labels are compared with their letter case: "later" does not find "Later". A jump is checked
    // wherever it is written, be it in a block, in an answer or in the list for endings.
    const std::vector<Case> cases = {
        {"no res", R"({"chara": [], "scenario": []})", "\"res\""},
        {"chara not texts", R"({"chara": [1], "res": [], "scenario": []})", "\"chara\""},
        {"scenario not a list", R"({"chara": [], "res": [], "scenario": {}})", "\"scenario\""},
        {"unknown root field", R"({"chara": [], "res": [], "scenario": [], "extra": 1})", "\"extra\""},
        {"block not an object", R"([1])", "block 0"},
        {"misspelt field", R"([{"Stnad": "a.png"}])", "\"Stnad\""},
        {"field set by the client", R"([{"NoteIndex": 2}])", "\"NoteIndex\""},
        {"text field with a number", R"([{"BG": 3}])", "\"BG\" must be a text"},
        {"number field with a text", R"([{"EndEvent": "1"}])", "\"EndEvent\" must be a whole number"},
        {"negative ending", R"([{"EndEvent": -1}])", "ending number"},
        {"effect without four texts", R"([{"RainEffect": ["rain", "front", "many"]}])", "four texts"},
        {"unknown fade tag", R"([{"ScreenFadeIn": "FADE_OUT"}])", "FADE_OUT"},
        {"unknown shake tag", R"([{"TalkAnime": "shake"}])", "shake"},
        {"unknown banner tag", R"([{"Note": "NEWS"}])", "NEWS"},
        {"unknown mode-name field", R"([{"SetModeDataNames": {"chatName": "a.chat"}}])", "chatName"},
        {"empty choice", R"([{"ShowChoice": []}])", "non-empty"},
        {"answer without text", R"([{"ShowChoice": [{"score": 1, "jumpLabel": "a"}]}, {"Label": "a"}])", "no text"},
        {"answer with an unknown field", R"([{"ShowChoice": [{"text": "a", "label": "a"}]}])", "\"label\""},
        {"jump to a missing label", R"([{"JumpLabel": "nowhere"}])", "\"nowhere\""},
        {"wait-jump to a missing label", R"([{"JumpLabelWait": "later"}, {"Label": "Later"}])", "\"later\""},
        {"answer to a missing label", R"([{"ShowChoice": [{"text": "a", "jumpLabel": "b"}]}])", "\"b\""},
        {"ending jump to a missing label", R"([{"LPselect_jumpLabelsWait": ["", "x"]}])", "\"x\""},
        {"speaker past the names", R"([{"StartTalk": "[3]誰？"}])", "[3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first character decides, so a block list must start with "[" and have no space
        // before it.
        const Json chapter = c.chapter[0] == '[' ? chapterWith(c.chapter) : Json::parse(c.chapter);
        const std::string why = contentbuilder::whyBadChapter(chapter);
        // An empty reason fails as well, as it contains none of the fragments, so a chapter
        // accepted by mistake does not pass.
        EXPECT_NE(why.find(c.message), std::string::npos) << "got: " << why;
    }
}

TEST(ChapterCheck, AcceptsWhatTheClientReadsAsAbsentOrDefined) {
    // Nulls read as absent; 31 is the code for no speaker picture; a second
    // label of a block is a jump target too; empty ending labels name nothing.
    const Json chapter = chapterWith(R"([
        {"BG": null, "StartTalk": "[31]旁白", "ShowChoice": [{"text": "a", "score": null, "jumpLabel": "two"}]},
        {"Label": "one", "LPselect_Label": "two", "StartTalk": "[2]你好\\c[#E61A8B]。", "DeviceShake": 1},
        {"LPselect_jumpLabelsWait": ["", "one"], "SetModeDataNames": {"ttDataName": "ep1.chat", "eviDataName": null}},
        {"RainEffect": ["rain", "front", "many", "fast"], "JumpLabel": "one", "EndEvent": 1},
        {}])");
    // Comparing with an empty text rather than testing for emptiness prints the reason when the
    // check fails.
    EXPECT_EQ(contentbuilder::whyBadChapter(chapter), "");
}

// Digits alone are not enough: a leading zero would give one chapter two names, and the eleven
// digits of the last case are too many, being beyond a 32-bit number.
TEST(ChapterCheck, AChapterIsNamedByItsIdWithoutLeadingZeros) {
    EXPECT_TRUE(contentbuilder::isChapterName("10000902"));
    for (const char* name : {"010000902", "", "10000902a", "ep1_chat", "-1", "12345678901"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(contentbuilder::isChapterName(name));
    }
}

}  // namespace
