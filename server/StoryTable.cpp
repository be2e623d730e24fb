/*
 * Reads loosely typed story JSON without throwing on a wrong shape: a missing key, wrong type or
 * bad index becomes null or an empty optional. The typed readers build on field(), and the episode
 * and chapter lookups chain them. Returned pointers point into the caller's document, so they last
 * only while it lives unchanged.
 */
#include "server/StoryTable.h"

#include <charconv>
#include <limits>

namespace story_table {

// A key that holds JSON null still gives a non-null pointer; only an absent key or a non-object
// gives nullptr.
const Json* field(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

namespace {

// A JSON integer within the int range.
std::optional<int> intOf(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    // Unsigned values are checked before any signed read: 18446744073709551615 read as int64_t
    // would become -1 and pass the range test.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(u);
    }
    const auto s = v.get<int64_t>();
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return std::nullopt;
    return int(s);
}

}  // namespace

std::optional<int> intField(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    return v ? intOf(*v) : std::nullopt;
}

std::optional<std::string> textField(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

const Json* arrayField(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    return v && v->is_array() ? v : nullptr;
}

// Accepts a null array, so the result of arrayField can be passed straight in.
const Json* at(const Json* array, int index) {
    if (!array || !array->is_array() || index < 0 || size_t(index) >= array->size()) return nullptr;
    return &(*array)[size_t(index)];
}

std::optional<int> integerOrDigits(const Json& value) {
    if (value.is_number_integer()) return intOf(value);
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    int id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    // The whole string must be consumed: "12" gives 12, while "12a", " 12" and "99999999999" give
    // nothing.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return id;
}

// episodeID is a position in the array, not an id stored in the entry.
const Json* episode(const Json& table, int episodeID) { return at(arrayField(table, "episodes"), episodeID); }

const Json* chapterOf(const Json& episode, int chapterID) {
    const Json* parts = arrayField(episode, "parts");
    if (!parts) return nullptr;
    for (const Json& part : *parts) {
        const Json* chapters = arrayField(part, "chapters");
        if (!chapters) continue;
        for (const Json& chapter : *chapters) {
            const Json* id = field(chapter, "chapter_id");
            // An unreadable id is an empty optional, which equals no chapterID; the first match in
            // document order wins.
            if (id && integerOrDigits(*id) == chapterID) return &chapter;
        }
    }
    return nullptr;
}

}  // namespace story_table
