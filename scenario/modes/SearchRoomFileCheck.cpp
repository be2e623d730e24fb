/*
 * Checks a search room in passes and returns the first fault as a text, with the part or event set
 * it lies in where that applies. The names of the room, its parts and its items are collected
 * first, because a way or an event may point at an object that comes later in the file. Set
 * numbers, ways and events are then tested against those names and against the room's own set
 * list.
 */
#include "scenario/modes/SearchRoomFileCheck.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "scenario/ADVDatabase.h"

namespace {

using Texts = std::vector<std::string>;

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    // from_chars stops at the first character that does not fit, so the end must be compared too:
    // "12a" parses 12 but stops at "a" and is refused. Empty and out-of-range texts fail through
    // ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string quoted(const std::string& name) { return name.empty() ? "the unnamed object" : "\"" + name + "\""; }

// The names the file gives its objects, and which of them are parts.
struct Names {
    // Complete only after the duplicate check in WhyUnusable has run through; the checks below
    // rely on that.
    std::set<std::string> all;
    // A subset of all once both are filled, kept apart because moves may lead only to parts.
    std::set<std::string> parts;
};

// [target, number]: at least two entries, the second a whole number.
std::string whyBadPair(const Texts& list, const char* what) {
    if (list.size() < 2) return std::string(what) + " holds " + std::to_string(list.size()) + " entries, not 2";
    if (!wholeNumber(list[1])) return std::string(what) + ": \"" + list[1] + "\" is not a whole number";
    return {};
}

// A way or a `moveTo`: a pair leading to a part by a move type the screen knows.
std::string whyBadMove(const Texts& list, const char* what, const Names& names) {
    if (std::string why = whyBadPair(list, what); !why.empty()) return why;
    if (!names.parts.count(list[0])) return std::string(what) + " leads to \"" + list[0] + "\", which is no part";
    // Dereferenced without a test because whyBadPair has already parsed this same text.
    const int type = *wholeNumber(list[1]);
    if (type < -1 || type > 2) return std::string(what) + ": the move type " + list[1] + " is not -1, 0, 1 or 2";
    return {};
}

std::string whyBadTarget(const Texts& list, const char* what, const Names& names) {
    if (std::string why = whyBadPair(list, what); !why.empty()) return why;
    // Unlike a move, the target may also be an item or the room itself, and the number may have
    // any int value.
    if (!names.all.count(list[0])) return std::string(what) + " names \"" + list[0] + "\", which is no object of the room";
    return {};
}

std::string whyBadEvent(const DataSearchRoomEvent& ev, const Names& names) {
    if (!ev.note && !ev.showImg && !ev.showHelp && !ev.moveTo && !ev.talk && !ev.itemGet && !ev.setVisible &&
        !ev.setCanPress)
        return "an event has no field it knows, so it would never end";
    // Only a lower bound: extra entries pass, here and in the pairs.
    if (ev.talk && ev.talk->size() < 3)
        return "\"talk\" holds " + std::to_string(ev.talk->size()) + " entries, not 3";
    if (ev.itemGet && ev.itemGet->size() < 2)
        return "\"itemGet\" holds " + std::to_string(ev.itemGet->size()) + " entries, not 2";
    if (ev.note && !ADVDatabase::NoteText().count(*ev.note))
        return "\"note\" \"" + *ev.note + "\" has no banner text";
    if (ev.moveTo)
        if (std::string why = whyBadMove(*ev.moveTo, "\"moveTo\"", names); !why.empty()) return why;
    if (ev.setVisible)
        if (std::string why = whyBadTarget(*ev.setVisible, "\"setVisible\"", names); !why.empty()) return why;
    if (ev.setCanPress)
        if (std::string why = whyBadTarget(*ev.setCanPress, "\"setCanPress\"", names); !why.empty()) return why;
    return {};
}

std::string whyBadSetID(const DataModeSearchBase& object, const DataModeSearchRoom& room) {
    // The set list is keyed by text, so id 7 is looked up as "7"; a key written "07" would not
    // match it.
    if (object.eventSetID == -1 || room.eventSetList.count(std::to_string(object.eventSetID))) return {};
    return quoted(object.name.value_or("")) + " has the event set " + std::to_string(object.eventSetID) +
           ", which \"eventSetList\" lacks";
}

}  // namespace

std::string WhyUnusable(const DataModeSearchRoom& room) {
    Names names;
    // The pointers refer into room and live only for this call. The room comes first, so its own
    // name and event set are checked like those of its parts and items.
    std::vector<const DataModeSearchBase*> objects{&room};
    for (const DataSearchRoomPart& part : room.child) {
        objects.push_back(&part);
        names.parts.insert(part.name.value_or(""));
        for (const DataSearchRoomItem& item : part.child) objects.push_back(&item);
    }
    bool anItemHasASet = false;
    for (const DataModeSearchBase* object : objects) {
        const std::string name = object->name.value_or("");
        // insert reports false for a name already present. Absent names count as "", so a second
        // unnamed object is refused as well.
        if (!names.all.insert(name).second) return "the name " + quoted(name) + " is used twice";
    }
    for (const DataModeSearchBase* object : objects)
        if (std::string why = whyBadSetID(*object, room); !why.empty()) return why;
    for (const DataSearchRoomPart& part : room.child) {
        const std::string at = "part " + quoted(part.name.value_or("")) + ": ";
        // Pointers to the optionals keep the lists from being copied and pair each with the field
        // name used in the error.
        const std::pair<const std::optional<Texts>*, const char*> ways[] = {{&part.moveLeft, "\"moveLeft\""},
                                                                           {&part.moveRight, "\"moveRight\""},
                                                                           {&part.moveDown, "\"moveDown\""},
                                                                           {&part.moveUp, "\"moveUp\""}};
        for (const auto& [way, what] : ways)
            if (*way)
                if (std::string why = whyBadMove(**way, what, names); !why.empty()) return at + why;
        for (const DataSearchRoomItem& item : part.child) anItemHasASet = anItemHasASet || item.eventSetID != -1;
    }
    for (const auto& [key, set] : room.eventSetList) {
        const std::string at = "event set \"" + key + "\": ";
        int itemGets = 0;
        for (const DataSearchRoomEvent& ev : set) {
            if (std::string why = whyBadEvent(ev, names); !why.empty()) return at + why;
            // The counter rises only for an event with itemGet, so the second one in the same set
            // makes it 2 and is refused. It starts again at 0 for the next set.
            if (ev.itemGet && ++itemGets > 1) return at + "it gives two items; the item bar counts one a set";
        }
    }
    // A set on the room or on a part does not count here, only one on an item.
    if (!anItemHasASet) return "no item has an event set, so nothing in the room can be found";
    return {};
}
