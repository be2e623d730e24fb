#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

// The mode events of the chat and the timeline as their files write them: a
// JSON array of objects whose values are read as texts, so that 2 and "2"
// mean the same. The modes build their event lists from what this reads, and
// the file checks use the same reading, so a list that cannot be built is
// refused when its file is read and never reaches a mode.
namespace mode_event {

inline constexpr int kNote = 1;
inline constexpr int kMonologue = 2;
inline constexpr int kEvidence = 3;
// Written to the log and otherwise skipped.
inline constexpr int kLogged = 4;

// One event of an array, with the fields of its kind filled.
struct WrittenEvent {
    int type = 0;
    std::string note;
    std::string os;
    std::string itemName;
    std::string itemImgName;
    std::string itemIconName;
    int itemType = 0;
    bool autoflag = false;
};

// The events of an array in array order: notes, monologues, evidence and the
// logged kind 4; any other kind is skipped. Null reads as no events. Fails
// on an array that cannot be built: an element that is not an object, a
// "type" that is no whole number, a built kind that lacks one of its keys,
// an "itemType" that is no whole number or an "autoflag" that is not
// "true"/"false" (any letter case).
eng::Result<std::vector<WrittenEvent>> ReadEvents(const nlohmann::json& events);

// Of an array that ReadEvents accepts: the evidence events, and the events a
// list plays (notes, monologues and evidence).
size_t EvidenceCount(const nlohmann::json& events);
size_t PlayedCount(const nlohmann::json& events);

}  // namespace mode_event
