#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a memo file: the name picture of a character and the lines
// the heroine noted about him.
struct MemoEntry {
    std::string note_nameImg;
    std::vector<std::string> note_log;
};

// A memo file's deciphered text is a JSON list of entries in display order.
// An entry may leave out its picture or its lines (or give null); anything
// else of the wrong kind makes the file unreadable, and nothing is returned.
// The memo and the content builder read memo files through this alone.
std::optional<std::vector<MemoEntry>> ReadMemoEntries(std::string_view jsonText);
