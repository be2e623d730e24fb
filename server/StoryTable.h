#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading the story tables, which are kept as untyped JSON documents: every
// accessor answers "absent" for a value that is missing or of another type,
// and for an index outside its array, so no reader trips over a table that
// does not have the shape it expects.
namespace story_table {

using Json = nlohmann::json;

// The value of the key when `object` is an object that holds it.
const Json* field(const Json& object, std::string_view key);
// The key's value as an int (a JSON integer within the int range).
std::optional<int> intField(const Json& object, std::string_view key);
std::optional<std::string> textField(const Json& object, std::string_view key);
// The key's value when it is an array.
const Json* arrayField(const Json& object, std::string_view key);
// The element of the array at index, when the array has one there.
const Json* at(const Json* array, int index);
// An integer, or decimal text holding one (chapter ids are stored either way).
std::optional<int> integerOrDigits(const Json& value);

// The table's "episodes"[episodeID], when there is one.
const Json* episode(const Json& table, int episodeID);
// The chapter of the episode whose "chapter_id" is chapterID, in any part.
const Json* chapterOf(const Json& episode, int chapterID);

}  // namespace story_table
