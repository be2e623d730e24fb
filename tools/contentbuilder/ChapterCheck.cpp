/*
 * Checks one parsed chapter against fixed tables and answers with the first problem found, or with
 * an empty text. whyBadChapter tests the root first, then walks the blocks in order: each key is
 * looked up in blockFields and its value is handed to checkType, which consults the tag and
 * mode-name tables. Once a block has passed, its values have known types, and the later steps of
 * the same round read its labels, jumps and speaker code on that footing. Jumps are compared with
 * labels after the last block, because a jump may point forward. The tables are built on first use
 * and not changed afterwards.
 */
#include "tools/contentbuilder/ChapterCheck.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace contentbuilder {
namespace {

using Json = nlohmann::ordered_json;

// The shapes a block field can have. A new shape needs its own case in checkType, since a type
// without one falls through to the empty text there and accepts every value.
enum class FieldType { Text, Int, TextList, FourTexts, ModeNames, Choices };

// The full list of keys a block may hold, spelled exactly, case included. A key missing here makes
// whyBadChapter refuse the chapter, so a new field has to be entered before content can use it.
const std::map<std::string, FieldType, std::less<>>& blockFields() {
    static const std::map<std::string, FieldType, std::less<>> fields = {
        {"Stand", FieldType::Text},
        {"Stand2", FieldType::Text},
        {"BG", FieldType::Text},
        {"BGM", FieldType::Text},
        {"BGMFadeIn", FieldType::Text},
        {"BGMFadeOut", FieldType::Text},
        {"SE", FieldType::Text},
        {"Voice", FieldType::Text},
        {"Movie", FieldType::Text},
        {"Acc1", FieldType::Text},
        {"Acc2", FieldType::Text},
        {"ScreenFadeIn", FieldType::Text},
        {"ScreenFadeOut", FieldType::Text},
        {"BGAnime", FieldType::Text},
        {"TalkAnime", FieldType::Text},
        {"DeviceShake", FieldType::Int},
        {"MsgMode", FieldType::Int},
        {"StartTalk", FieldType::Text},
        {"Item", FieldType::Text},
        {"Note", FieldType::Text},
        {"Label", FieldType::Text},
        {"JumpLabel", FieldType::Text},
        {"JumpLabelWait", FieldType::Text},
        {"SetModeDataNames", FieldType::ModeNames},
        {"GameMode", FieldType::Text},
        {"Trailer", FieldType::Text},
        {"ScreenFlash", FieldType::Text},
        {"ScreenEffect", FieldType::Text},
        {"RainEffect", FieldType::FourTexts},
        {"DropEffect", FieldType::FourTexts},
        {"SmokeEffect", FieldType::FourTexts},
        {"ChangeImg", FieldType::TextList},
        {"FireEffect", FieldType::FourTexts},
        {"SparkEffect", FieldType::FourTexts},
        {"OpenMurkleStart", FieldType::Text},
        {"ShowChoice", FieldType::Choices},
        {"IgnoreWaitEnter", FieldType::Int},
        {"EndEvent", FieldType::Int},
        {"LPselect_jumpLabelsWait", FieldType::TextList},
        {"LPselect_Label", FieldType::Text},
    };
    return fields;
}

// Consulted in the Text case of checkType alone, so an entry has an effect if blockFields gives
// the same key the type Text. Matching is exact: "FADE_IN" passes for "ScreenFadeIn", while
// "fade_in" and an empty text are refused.
const std::map<std::string, std::set<std::string>, std::less<>>& fieldTags() {
    static const std::map<std::string, std::set<std::string>, std::less<>> tags = {
        {"ScreenFadeIn", {"FADE_IN", "WHITE_IN"}},
        {"ScreenFadeOut", {"FADE_OUT", "WHITE_OUT"}},
        {"TalkAnime", {"LRshake", "UDshake"}},
        {"Note", {"EVIDENCE", "MEMO", "LINE"}},
    };
    return tags;
}

const std::set<std::string>& modeNameFields() {
    static const std::set<std::string> fields = {"eviDataName",    "ffDataName",   "ttDataName",     "ttGroupDataName",
                                                 "searchRoomName", "memoDataName", "selectDataName", "selectCharaDataName"};
    return fields;
}

// As an exception to the range check on speaker codes, "[31]" passes even when "chara" has fewer
// than 32 entries.
constexpr int kNoSpeakerPicture = 31;

// An empty list passes, so a chapter may have an empty "chara" or "res"; FourTexts adds its own
// test of the size.
bool isTextList(const Json& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!e.is_string()) return false;
    return true;
}

// 32-bit like the client's record fields.
bool isInt(const Json& v) {
    // The JSON library reads 5.0 as a floating-point number, so it fails here although its value
    // is whole.
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    // Both ends count as valid: 2147483647 passes and 2147483648 is refused.
    return n >= INT32_MIN && n <= INT32_MAX;
}

// Returns an empty text when the value fits. The message leaves out the block number, which the
// caller puts in front; the caller also skips null, so v is a real value here, though members
// inside an object or list may still be null.
std::string checkType(const std::string& key, const Json& v, FieldType type) {
    switch (type) {
        case FieldType::Text:
            if (!v.is_string()) return "\"" + key + "\" must be a text";
            if (auto t = fieldTags().find(key); t != fieldTags().end() && !t->second.count(v.get<std::string>()))
                return "\"" + key + "\" has the unknown tag \"" + v.get<std::string>() + "\"";
            return {};
        case FieldType::Int: return isInt(v) ? std::string() : "\"" + key + "\" must be a whole number";
        case FieldType::TextList: return isTextList(v) ? std::string() : "\"" + key + "\" must be a list of texts";
        case FieldType::FourTexts:
            return isTextList(v) && v.size() == 4 ? std::string() : "\"" + key + "\" must be a list of four texts";
        case FieldType::ModeNames:
            if (!v.is_object()) return "\"" + key + "\" must be an object";
            for (const auto& [k, name] : v.items()) {
                if (!modeNameFields().count(k)) return "\"" + key + "\" has the unknown field \"" + k + "\"";
                if (!name.is_null() && !name.is_string()) return "\"" + key + "." + k + "\" must be a text";
            }
            return {};
        case FieldType::Choices:
            // Unlike the text lists, a list of answers may not be empty.
            if (!v.is_array() || v.empty()) return "\"" + key + "\" must be a non-empty list of answers";
            for (const auto& c : v) {
                if (!c.is_object()) return "an answer of \"" + key + "\" is not an object";
                for (const auto& [k, field] : c.items()) {
                    if (k == "text" || k == "jumpLabel") {
                        if (!field.is_null() && !field.is_string()) return "\"" + key + "." + k + "\" must be a text";
                    } else if (k == "score") {
                        if (!field.is_null() && !isInt(field)) return "\"" + key + ".score\" must be a whole number";
                    } else {
                        return "an answer of \"" + key + "\" has the unknown field \"" + k + "\"";
                    }
                }
                // The loop above lets a null "text" through, as it does for the optional members;
                // this line makes the text compulsory. contains() has to come first, because
                // operator[] on a const object requires the key to exist. An empty text is
                // accepted.
                if (!c.contains("text") || !c["text"].is_string()) return "an answer of \"" + key + "\" has no text";
            }
            return {};
    }
    return {};
}

// The number of a leading speaker code "[n]", when the text starts with one.
std::optional<long> speakerCode(const std::string& text) {
    // The shortest code is three characters long, as in "[0]".
    if (text.size() < 3 || text[0] != '[') return std::nullopt;
    size_t i = 1;
    // The bound on i allows nine digits, so n stays at or below 999999999 and fits a 32-bit long.
    // "[12]Hi" gives 12 and stops at the bracket; with ten digits the loop stops at the tenth,
    // which is not a bracket, and the text counts as having no code.
    long n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 10) n = n * 10 + (text[i++] - '0');
    if (i == 1 || i >= text.size() || text[i] != ']') return std::nullopt;
    return n;
}

}  // namespace

// Accepts one to ten digits: "12" passes, "012" and "0" do not, because the first digit may not be
// zero.
bool isChapterName(std::string_view stem) {
    if (stem.empty() || stem.size() > 10 || stem[0] == '0') return false;
    for (char c : stem)
        if (c < '0' || c > '9') return false;
    return true;
}

// Stops at the first problem. The order matters: the root's lists must be known to exist before
// their sizes and blocks are read.
std::string whyBadChapter(const Json& chapter) {
    if (!chapter.is_object()) return "a chapter is a JSON object";
    for (const char* key : {"chara", "res"}) {
        auto it = chapter.find(key);
        if (it == chapter.end() || !isTextList(*it)) return std::string("\"") + key + "\" must be a list of texts";
    }
    auto scenario = chapter.find("scenario");
    if (scenario == chapter.end() || !scenario->is_array()) return "\"scenario\" must be a list of blocks";
    for (const auto& [key, value] : chapter.items())
        if (key != "chara" && key != "res" && key != "scenario") return "the chapter has the unknown field \"" + key + "\"";

    // Codes count from zero, so with three entries in "chara" the code [2] is accepted and [3] is
    // refused.
    const size_t speakers = chapter["chara"].size();
    std::set<std::string> labels;
    // Each jump keeps the index of its block, so that a missing label can be reported where it is
    // used.
    std::vector<std::pair<size_t, std::string>> jumps;
    for (size_t i = 0; i < scenario->size(); ++i) {
        const Json& block = (*scenario)[i];
        const std::string at = "block " + std::to_string(i) + ": ";
        if (!block.is_object()) return at + "a block is a JSON object";
        for (const auto& [key, value] : block.items()) {
            auto field = blockFields().find(key);
            if (field == blockFields().end()) return at + "unknown field \"" + key + "\"";
            // Skipped after the name lookup, so a misspelt key is refused even when its value is
            // null.
            if (value.is_null()) continue;
            if (std::string why = checkType(key, value, field->second); !why.empty()) return at + why;
        }
        // Gives an empty text for an absent or null field, which lets the lines below treat both
        // as "not set".
        auto text = [&](const char* key) -> std::string {
            auto it = block.find(key);
            return it != block.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        for (const char* key : {"Label", "LPselect_Label"})
            if (!text(key).empty()) labels.insert(text(key));
        for (const char* key : {"JumpLabel", "JumpLabelWait"})
            if (!text(key).empty()) jumps.emplace_back(i, text(key));
        if (auto it = block.find("LPselect_jumpLabelsWait"); it != block.end() && it->is_array())
            for (const auto& l : *it)
                if (!l.get<std::string>().empty()) jumps.emplace_back(i, l.get<std::string>());
        // checkType has already made each answer an object, but its "jumpLabel" may be absent,
        // null or empty; such an answer adds no jump.
        if (auto it = block.find("ShowChoice"); it != block.end() && it->is_array())
            for (const auto& c : *it)
                if (auto j = c.find("jumpLabel"); j != c.end() && j->is_string() && !j->get<std::string>().empty())
                    jumps.emplace_back(i, j->get<std::string>());
        if (auto code = speakerCode(text("StartTalk")); code && *code != kNoSpeakerPicture && size_t(*code) >= speakers)
            return at + "the speaker code [" + std::to_string(*code) + "] names no entry of \"chara\"";
        if (auto it = block.find("EndEvent"); it != block.end() && it->is_number_integer() && it->get<int64_t>() < 0)
            return at + "\"EndEvent\" is an ending number from 1";
    }
    // Runs once labels holds those of the whole chapter. A jump in block 2 to a label set in block
    // 9 is therefore accepted.
    for (const auto& [block, label] : jumps)
        if (!labels.count(label))
            return "block " + std::to_string(block) + ": the label \"" + label + "\" is not defined in the chapter";
    return {};
}

}  // namespace contentbuilder
