#pragma once

#include <string>
#include <vector>

#include "scenario/modes/ModeRecordText.h"

// A culprit-selection file (".selection_chara").
struct DataModeCharaSelect {
    enum Entry : size_t { kPicture = 0, kNamePicture = 1, kButtonIcon = 2, kPenaltyScore = 3 };
    static constexpr size_t kEntries = 4;
    // The screen's template has this many character buttons.
    static constexpr size_t kMaxCharacters = 5;

    std::string heroineName;  // heroine picture
    std::string upName;       // upper picture
    std::string lowName;      // lower picture
    // One list per character, in button order: large picture, name picture,
    // button icon, penalty score as decimal text.
    std::vector<std::vector<std::string>> items;

    std::string ItemEntry(size_t item, size_t entry) const { return mode_record::entry(items, item, entry); }
    int PenaltyScore(size_t item) const { return mode_record::decimal(ItemEntry(item, kPenaltyScore)); }

    template <class V>
    void fields(V& v) {
        v("heroineName", heroineName);
        v("upName", upName);
        v("lowName", lowName);
        v("items", items);
    }
};
