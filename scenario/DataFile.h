#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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

// The JSON of an opened data file.
struct DataFileRead {
    DataFileError error = DataFileError::None;
    std::string message;  // what went wrong, for the log; never the file's text
    nlohmann::json json;

    bool ok() const { return error == DataFileError::None; }
};

// Opening of the encrypted data files: Base64 of AES-256-CBC under the
// data-file key and IV, holding UTF-8 JSON.
class DataFile {
public:
    // Deeper nesting than any data file needs is refused.
    static constexpr int kMaxDepth = 64;

    // The text asset `name` of the package "eventlist", deciphered and parsed.
    static DataFileRead Read(const std::string& name);
    // An envelope's text, deciphered and parsed.
    static DataFileRead Open(std::string_view cipherText);
    // Plain JSON text, parsed.
    static DataFileRead Parse(std::string_view jsonText);
};
