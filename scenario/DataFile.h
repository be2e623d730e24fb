#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

// Why a data file of the package "eventlist" (a chapter, a mode's data, a
// memo) could not be used.
enum class DataFileError {
    None,
    Missing,        // no text asset of that name
    NotDeciphered,  // not the data-file envelope under the data-file key
    NotJson,        // the plain text is not JSON
    NotARecord,     // JSON, but not the record the file should hold
    NoScenario,     // a chapter without blocks
};

const char* DataFileErrorName(DataFileError error);

// What a data file gave: its value, or why there is none, as a kind and a
// text for the log (never the file's text). The one result shape of the story
// data files: the JSON of a file, a chapter, a mode's record.
template <class T>
using DataFileResult = eng::KindedResult<T, DataFileError>;

// The JSON of an opened data file.
using DataFileRead = DataFileResult<nlohmann::json>;

// Opening of the encrypted data files: Base64 of AES-256-CBC under the
// data-file key and IV, holding UTF-8 JSON.
class DataFile {
public:
    // Deeper nesting than any data file needs is refused.
    static constexpr int kMaxDepth = 64;

    // The text asset `name` of the package "eventlist", deciphered and parsed.
    [[nodiscard]] static DataFileRead Read(const std::string& name);
    // An envelope's text, deciphered and parsed.
    [[nodiscard]] static DataFileRead Open(std::string_view cipherText);
    // Plain JSON text, parsed.
    [[nodiscard]] static DataFileRead Parse(std::string_view jsonText);
};
