/*
 * Holds one card as plain values and lists them, key by key, for a visitor that fields() takes as
 * a template parameter. The struct does no parsing or checking itself: the visitor decides what
 * happens to each pair of key and member. A member missing from that list would stay invisible to
 * every visitor.
 */
#pragma once

#include <cstdint>
#include <string>

// One card of the card table "card.json" (the card collection's definition
// of a card); every JSON key is the field's name.
struct DataOtokoFile {
    // The zero initializers matter: a plain local DataOtokoFile would otherwise hold indeterminate
    // integers wherever a visitor assigns nothing.
    int32_t fileID = 0;
    int32_t number = 0;
    int32_t storyID = 0;
    std::string thumName;
    std::string fileName;
    int32_t rarity = 0;
    std::string charaName;
    std::string charaShortName;
    std::string popupName;
    std::string stillName;
    std::string stillDLName;
    std::string charaComment;
    std::string charaCommentName;
    std::string charaCommentLabelName;
    std::string heroineComment;
    std::string heroineCommentName;
    std::string conditionTitle;
    std::string conditionShortTitle;
    std::string conditionDesc;
    std::string conditionShortDesc;
    std::string voiceName;
    int32_t filePT = 0;

    // Not const, since the visitor receives the members themselves as modifiable lvalues. The keys
    // are separate literals, so renaming a member leaves its JSON key unchanged.
    template <class V>
    void fields(V& v) {
        v("fileID", fileID);
        v("number", number);
        v("storyID", storyID);
        v("thumName", thumName);
        v("fileName", fileName);
        v("rarity", rarity);
        v("charaName", charaName);
        v("charaShortName", charaShortName);
        v("popupName", popupName);
        v("stillName", stillName);
        v("stillDLName", stillDLName);
        v("charaComment", charaComment);
        v("charaCommentName", charaCommentName);
        v("charaCommentLabelName", charaCommentLabelName);
        v("heroineComment", heroineComment);
        v("heroineCommentName", heroineCommentName);
        v("conditionTitle", conditionTitle);
        v("conditionShortTitle", conditionShortTitle);
        v("conditionDesc", conditionDesc);
        v("conditionShortDesc", conditionShortDesc);
        v("voiceName", voiceName);
        v("filePT", filePT);
    }
};
