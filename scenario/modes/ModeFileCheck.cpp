/*
 * Both list records go through one helper that takes the record's own limits, and the first fault
 * found is returned as the reason. Jump labels are gathered apart from that and compared with a
 * chapter's label table, because the table is not part of the record.
 */
#include "scenario/modes/ModeFileCheck.h"

#include "scenario/modes/ModeRecordText.h"

namespace {

std::string at(const char* what, size_t index) { return std::string(what) + " " + std::to_string(index) + ": "; }

// Lists of texts that each hold at least `entries` texts, the one at
// `number` a whole decimal number; no more than `most` lists, at least one.
std::string whyBadLists(const std::vector<std::vector<std::string>>& lists, const char* what, size_t entries,
                        size_t number, size_t most) {
    if (lists.empty()) return std::string("\"items\" holds no ") + what;
    if (lists.size() > most)
        return "\"items\" holds " + std::to_string(lists.size()) + " " + what + "s, more than the " +
               std::to_string(most) + " the screen shows";
    for (size_t i = 0; i < lists.size(); ++i) {
        // The length is tested before the parse because lists[i][number] is an unchecked index;
        // this holds as long as number is below entries. Longer lists pass.
        if (lists[i].size() < entries)
            return at(what, i) + "holds " + std::to_string(lists[i].size()) + " texts, not " + std::to_string(entries);
        // The whole text has to be the number: "-5" passes, while "", " 5" and "5pt" are refused.
        if (!mode_record::parseDecimal(lists[i][number]))
            return at(what, i) + "the penalty score \"" + lists[i][number] + "\" is not a whole number";
    }
    return {};
}

}  // namespace

std::string WhyUnusable(const DataModeSelect& data) {
    return whyBadLists(data.items, "answer", DataModeSelect::kEntries, DataModeSelect::kPenaltyScore,
                       DataModeSelect::kMaxAnswers);
}

std::string WhyUnusable(const DataModeCharaSelect& data) {
    return whyBadLists(data.items, "character", DataModeCharaSelect::kEntries, DataModeCharaSelect::kPenaltyScore,
                       DataModeCharaSelect::kMaxCharacters);
}

std::string WhyUnusable(const DataModeEvidence& data) {
    if (data.items.empty()) return "\"items\" holds no piece of evidence";
    return {};
}

std::vector<std::string> JumpLabels(const DataModeSelect& data) {
    std::vector<std::string> labels;
    for (size_t i = 0; i < data.items.size(); ++i) labels.push_back(data.ItemEntry(i, DataModeSelect::kJumpLabel));
    return labels;
}

std::vector<std::string> JumpLabels(const DataModeEvidence& data) {
    std::vector<std::string> labels;
    for (const DataEvidence& piece : data.items) labels.push_back(piece.jumpLabel);
    return labels;
}

std::optional<std::string> MissingLabel(const std::vector<std::string>& labels,
                                        const std::map<std::string, int>& chapterLabels) {
    // An empty label is looked up like the others. If it is missing, the result holds an empty
    // string, which is not the same as nullopt.
    for (const std::string& label : labels)
        if (chapterLabels.find(label) == chapterLabels.end()) return label;
    return std::nullopt;
}
