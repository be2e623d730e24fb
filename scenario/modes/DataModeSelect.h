#pragma once

#include <string>
#include <vector>

#include "scenario/modes/ModeRecordText.h"

// A deduction-choice file (".selection").
struct DataModeSelect {
    // Where each entry of an answer stands in its list.
    enum Entry : size_t { kText = 0, kStand = 1, kSound = 2, kJumpLabel = 3, kPenaltyScore = 4 };
    static constexpr size_t kEntries = 5;
    // The window's template has this many answer rows.
    static constexpr size_t kMaxAnswers = 6;

    std::string title;
    // One list per answer, in display order: answer text, portrait shown on
    // confirmation, sound, jump label, penalty score as decimal text.
    std::vector<std::vector<std::string>> items;
    std::string stand;  // portrait on stage while the player chooses
    std::string BG;

    // An entry of an answer; empty when the file does not have it.
    std::string ItemEntry(size_t item, size_t entry) const { return mode_record::entry(items, item, entry); }
    // The answer's penalty score; 0 when it is missing or not a number.
    int PenaltyScore(size_t item) const { return mode_record::decimal(ItemEntry(item, kPenaltyScore)); }

    template <class V>
    void fields(V& v) {
        v("title", title);
        v("items", items);
        v("stand", stand);
        v("BG", BG);
    }
};
