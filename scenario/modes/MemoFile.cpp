/*
 * Turns a memo's JSON text into entries, all or nothing: the first value of the wrong kind
 * discards what was collected so far. The text is parsed from a padded copy with a depth limit,
 * then walked in array order, which the result keeps.
 */
#include "scenario/modes/MemoFile.h"

#include <nlohmann/json.hpp>

#include "engine/util/JsonRead.h"
#include "scenario/DataFile.h"

std::optional<std::vector<MemoEntry>> ReadMemoEntries(std::string_view jsonText) {
    nlohmann::json tree;
    const eng::json::ReadResult read = eng::json::readTree(eng::json::PaddedText::copyOf(jsonText), tree, DataFile::kMaxDepth);
    // An empty array passes and gives an empty list, which a caller can tell from nullopt.
    if (!read.ok() || !tree.is_array()) return std::nullopt;
    std::vector<MemoEntry> entries;
    entries.reserve(tree.size());
    for (const nlohmann::json& e : tree) {
        if (!e.is_object()) return std::nullopt;
        MemoEntry entry;
        if (auto name = e.find("note_nameImg"); name != e.end() && !name->is_null()) {
            if (!name->is_string()) return std::nullopt;
            entry.note_nameImg = name->get<std::string>();
        }
        if (auto log = e.find("note_log"); log != e.end() && !log->is_null()) {
            if (!log->is_array()) return std::nullopt;
            for (const nlohmann::json& line : *log) {
                if (!line.is_string()) return std::nullopt;
                entry.note_log.push_back(line.get<std::string>());
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
