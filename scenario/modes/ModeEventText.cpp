/*
 * Turns a raw JSON event list into typed records and counts the events of chosen kinds. ReadEvents
 * gives each event its own Reader, whose into overloads convert one key at a time and keep the
 * first reason for failure. One bad event fails the whole list, while an event of an unknown type
 * is dropped. The counts are taken from the same read, so they follow the same rules.
 */
#include "scenario/modes/ModeEventText.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "scenario/modes/ModeRecordText.h"

namespace mode_event {
namespace {

// Every value is read as its text, so that the files may write numbers and
// flags either bare or quoted.
std::string valueText(const nlohmann::json& value) {
    // Taking the string itself avoids the quotes dump would add, so "3" and 3 both give the text
    // 3. Null gives an empty text, which a string field accepts and a bool field refuses.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

// Holds the event by reference, so the event must outlive it. A field that fails keeps its earlier
// value, so check why before using the record.
struct Reader {
    const nlohmann::json& event;
    std::string why;

    std::optional<std::string> text(const char* key) {
        const auto it = event.find(key);
        if (it == event.end()) {
            if (why.empty()) why = std::string("an event lacks its \"") + key + "\"";
            return std::nullopt;
        }
        return valueText(*it);
    }
    void into(std::string& field, const char* key) {
        if (std::optional<std::string> t = text(key)) field = std::move(*t);
    }
    void into(int& field, const char* key) {
        const std::optional<std::string> t = text(key);
        if (!t) return;
        if (const std::optional<int> v = mode_record::parseDecimal(*t))
            field = *v;
        else if (why.empty())
            why = std::string("an event's \"") + key + "\" is not a whole number: " + *t;
    }
    void into(bool& field, const char* key) {
        const std::optional<std::string> t = text(key);
        if (!t) return;
        std::string lower = *t;
        // Lets a quoted "TRUE" pass, while 1 and 0 are still refused. The unsigned char parameter
        // matters, since tolower is undefined for most negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == "true" || lower == "false")
            field = lower == "true";
        else if (why.empty())
            why = std::string("an event's \"") + key + "\" is not true or false: " + *t;
    }
};

size_t countOf(const nlohmann::json& events, bool (*counted)(int)) {
    const eng::Result<std::vector<WrittenEvent>> read = ReadEvents(events);
    // An unreadable list counts as 0, just like an empty one; a caller that must tell them apart
    // needs ReadEvents.
    if (!read) return 0;
    return size_t(std::count_if(read.value().begin(), read.value().end(),
                                [counted](const WrittenEvent& e) { return counted(e.type); }));
}

}  // namespace

eng::Result<std::vector<WrittenEvent>> ReadEvents(const nlohmann::json& events) {
    using Read = eng::Result<std::vector<WrittenEvent>>;
    std::vector<WrittenEvent> out;
    if (events.is_null()) return Read::success(std::move(out));
    if (!events.is_array()) return Read::failure("an event list is not an array");
    for (const nlohmann::json& e : events) {
        if (!e.is_object()) return Read::failure("an event is not an object");
        Reader r{e, {}};
        WrittenEvent made;
        r.into(made.type, "type");
        // Checked before the switch, which would otherwise act on the type's initial value rather
        // than one from the file.
        if (!r.why.empty()) return Read::failure(r.why);
        switch (made.type) {
            case kNote: r.into(made.note, "note"); break;
            case kMonologue: r.into(made.os, "os"); break;
            case kEvidence:
                r.into(made.itemName, "itemName");
                r.into(made.itemImgName, "itemImgName");
                r.into(made.itemIconName, "itemIconName");
                r.into(made.itemType, "itemType");
                r.into(made.autoflag, "autoflag");
                break;
            case kLogged: break;
            // Goes on to the next event, skipping the push_back below, so an unknown type is left
            // out without its other keys being read.
            default: continue;
        }
        if (!r.why.empty()) return Read::failure(r.why);
        out.push_back(std::move(made));
    }
    return Read::success(std::move(out));
}

size_t EvidenceCount(const nlohmann::json& events) {
    return countOf(events, [](int type) { return type == kEvidence; });
}

// Logged events are kept by ReadEvents but not counted here, so a list of nothing else gives 0.
size_t PlayedCount(const nlohmann::json& events) {
    return countOf(events, [](int type) { return type == kNote || type == kMonologue || type == kEvidence; });
}

}  // namespace mode_event
