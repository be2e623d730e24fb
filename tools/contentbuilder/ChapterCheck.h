#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace contentbuilder {

// Checks a chapter file before it is enciphered: the root holds "chara" and
// "res" (lists of texts) and "scenario" (a list of blocks); every key of a
// block names a field of the scenario record and has that field's type (null
// counts as absent); the tag fields hold one of their tags; every label that
// a block jumps to is defined in the chapter; a speaker code at the start of a
// message names an entry of "chara" (or is 31, no speaker picture). A typo in
// a field name would otherwise be dropped silently by the client's reader.
// The reason the chapter is refused, or an empty text.
[[nodiscard]] std::string whyBadChapter(const nlohmann::ordered_json& chapter);

// A chapter file's name is its id: decimal digits without a leading zero.
bool isChapterName(std::string_view stem);

}  // namespace contentbuilder
