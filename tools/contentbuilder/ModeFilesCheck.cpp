/*
 * Walks the chapters' scenario blocks in order and checks the data files they name, answering with
 * the first problem found or an empty text. A file is checked at two depths: where
 * "SetModeDataNames" names it, it must exist and be readable; where "GameMode" plays it, the
 * playing rules and the chapter's labels apply as well. The names gathered so far pass from block
 * to block within one chapter, so block order decides which file a "GameMode" means. One table
 * ties each mode to its JSON key, its name member and its "GameMode" text, and whyBad picks the
 * record type.
 */
#include "tools/contentbuilder/ModeFilesCheck.h"

#include <optional>
#include <set>
#include <vector>

#include "engine/util/Json.h"
#include "scenario/ModeData.h"
#include "scenario/ScenarioData.h"
#include "scenario/modes/MemoFile.h"
#include "scenario/modes/ModeFileCheck.h"

namespace contentbuilder {
namespace {

using Json = nlohmann::ordered_json;
using Mode = ModeDataNames::Mode;

// The pointer to member lets one loop serve all modes: the name read under field is stored through
// it, and LoaderName(mode) then turns it into a file name.
struct ModeKind {
    Mode mode;
    const char* field;
    std::optional<std::string> ModeDataNames::*name;
    const char* gameMode;
};

// Rows are tried in this order, so it decides which of several bad names in one block is reported.
// A "GameMode" text that matches no row is passed over unchecked.
const ModeKind kKinds[] = {
    {Mode::Select, "selectDataName", &ModeDataNames::selectDataName, "Select"},
    {Mode::CharaSelect, "selectCharaDataName", &ModeDataNames::selectCharaDataName, "CharaSelect"},
    {Mode::Evidence, "eviDataName", &ModeDataNames::eviDataName, "Evidence"},
    {Mode::SearchRoom, "searchRoomName", &ModeDataNames::searchRoomName, "SearchRoom"},
    {Mode::TalkTime, "ttDataName", &ModeDataNames::ttDataName, "TalkTime"},
    {Mode::FindFriend, "ffDataName", &ModeDataNames::ffDataName, "FindFriend"},
};

// A file as the client reads it: the strict record mapping, then the mode's own rules.
template <class T>
std::string whyUnreadable(const Json& file, std::optional<T>& record) {
    // The JSON goes back to text because the reader parses a file itself. record is set only when
    // the answer is empty.
    const ModeDataResult<T> read = ModeDataFromRead<T>(DataFile::Parse(file.dump()));
    if (!read.ok()) return read.message;
    // A null file reads without an error and yet gives no record, so ok() alone is not enough.
    if (!read.value) return "it holds null, which the mode cannot play";
    record = *read.value;
    return {};
}

// `chapterLabels` is set where the chapter plays the file ("GameMode").
template <class T>
std::string whyBadFile(const Json& file, const std::set<std::string>* chapterLabels) {
    std::optional<T> record;
    if (std::string why = whyUnreadable(file, record); !why.empty()) return why;
    // Compiled only for record types that have a WhyUnplayable; for the others the step vanishes.
    // The same holds for JumpLabels below.
    if constexpr (requires(const T& t) { WhyUnplayable(t); }) {
        if (chapterLabels)
            if (std::string why = WhyUnplayable(*record); !why.empty()) return why;
    }
    if constexpr (requires(const T& t) { JumpLabels(t); }) {
        if (chapterLabels) {
            // The lookup wants a map, and the set has no positions to give, so each value is 0.
            // With labels A and B, a record jumping to C finds no key C and is refused by that
            // name.
            std::map<std::string, int> table;
            for (const std::string& l : *chapterLabels) table[l] = 0;
            if (auto missing = MissingLabel(JumpLabels(*record), table))
                return "it jumps to the label \"" + *missing + "\", which the chapter does not define";
        }
    }
    return {};
}

// The character selection and the room search get nullptr even when played, so for them only
// readability is checked.
std::string whyBad(Mode mode, const Json& file, const std::set<std::string>* labels) {
    switch (mode) {
        case Mode::Select: return whyBadFile<DataModeSelect>(file, labels);
        case Mode::CharaSelect: return whyBadFile<DataModeCharaSelect>(file, nullptr);
        case Mode::Evidence: return whyBadFile<DataModeEvidence>(file, labels);
        case Mode::SearchRoom: return whyBadFile<DataModeSearchRoom>(file, nullptr);
        case Mode::TalkTime: return whyBadFile<DataModeTalkTime>(file, labels);
        case Mode::FindFriend: return whyBadFile<DataModeFindFriend>(file, labels);
    }
    return {};
}

// A missing key, a value that is not a string and an empty string all give an empty text, which
// callers take as not written.
std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string whyBadModeFiles(const std::map<std::string, Json>& chapters, const std::map<std::string, Json>& dataFiles) {
    for (const auto& [chapterName, chapter] : chapters) {
        const auto scenario = chapter.find("scenario");
        if (scenario == chapter.end() || !scenario->is_array()) continue;
        // Labels are collected from the whole chapter before any block is checked, so a file may
        // jump to a label defined further on.
        std::set<std::string> labels;
        for (const Json& block : *scenario)
            for (const char* key : {"Label", "LPselect_Label"})
                if (!text(block, key).empty()) labels.insert(text(block, key));

        // The names in effect as the blocks run in order, as the interpreter keeps them.
        ModeDataNames names;
        for (size_t i = 0; i < scenario->size(); ++i) {
            const Json& block = (*scenario)[i];
            const std::string at = "chapter \"" + chapterName + "\", block " + std::to_string(i) + ": ";
            if (auto set = block.find("SetModeDataNames"); set != block.end() && set->is_object()) {
                for (const ModeKind& kind : kKinds) {
                    const std::string written = text(*set, kind.field);
                    if (written.empty()) continue;
                    // Holds this one name alone, so the file name cannot come from a name set by
                    // an earlier block.
                    ModeDataNames one;
                    one.*kind.name = written;
                    const std::string file = one.LoaderName(kind.mode).value_or(std::string());
                    auto found = dataFiles.find(file);
                    if (found == dataFiles.end())
                        return at + "\"" + written + "\" names the data file \"" + file + "\", which is not in eventlist/";
                    if (std::string why = whyBad(kind.mode, found->second, nullptr); !why.empty())
                        return at + "the data file \"" + file + "\" is unreadable: " + why;
                }
                // A memo file is named as it is and read as the memo reads it.
                if (const std::string memo = text(*set, "memoDataName"); !memo.empty()) {
                    auto found = dataFiles.find(memo);
                    if (found == dataFiles.end())
                        return at + "\"" + memo + "\" names the memo file \"" + memo + "\", which is not in eventlist/";
                    if (!ReadMemoEntries(found->second.dump()))
                        return at + "the memo file \"" + memo + "\" is unreadable: it is not a list of memo entries";
                }
                // Decoding takes the plain json type, hence the trip through text. Names missing
                // from this block keep their earlier values, and a block that does not decode
                // changes none.
                const nlohmann::json plain = nlohmann::json::parse(set->dump());
                ModeDataNames named;
                if (eng::json::decode(plain, named)) names.CopyPresentFrom(named);
            }
            // Read after the names above are merged, so a block that both names and plays a file
            // uses its own new name.
            const std::string gameMode = text(block, "GameMode");
            for (const ModeKind& kind : kKinds) {
                if (gameMode != kind.gameMode) continue;
                const std::optional<std::string> file = names.LoaderName(kind.mode);
                if (!file) return at + "\"GameMode\" " + gameMode + " before the chapter names its data file";
                auto found = dataFiles.find(*file);
                if (found == dataFiles.end()) return at + "the data file \"" + *file + "\" is not in eventlist/";
                if (std::string why = whyBad(kind.mode, found->second, &labels); !why.empty())
                    return at + "the data file \"" + *file + "\" cannot be played here: " + why;
            }
        }
    }
    return {};
}

}  // namespace contentbuilder
