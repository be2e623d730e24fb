#pragma once

#include <string>
#include <string_view>

#include "engine/util/JsonRead.h"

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

// The JSON text of an opened data file, read onto its record by ReadDataFile.
struct DataFileRead {
    DataFileError error = DataFileError::None;
    std::string message;  // what went wrong, for the log; never the file's text
    eng::json::PaddedText text;

    bool ok() const { return error == DataFileError::None; }
};

// Opening of the encrypted data files: Base64 of AES-256-CBC under the
// data-file key and IV, holding UTF-8 JSON.
class DataFile {
public:
    // Deeper nesting than any data file needs is refused.
    static constexpr int kMaxDepth = 64;

    // The text asset `name` of the package "eventlist", deciphered.
    static DataFileRead Read(const std::string& name);
    // An envelope's text, deciphered.
    static DataFileRead Open(std::string_view cipherText);
    // Plain JSON text.
    static DataFileRead Parse(std::string_view jsonText);
};

// What mapping an opened data file onto its record gave.
struct DataFileRecord {
    DataFileError error = DataFileError::None;
    std::string message;
    bool null = false;  // the file holds JSON null: no record

    bool ok() const { return error == DataFileError::None && !null; }
};

// Maps an opened data file onto `out`: broken text is NotJson, JSON that is
// not the record is NotARecord, and a JSON null is told apart from both.
// `out` changes only when the record was read.
template <eng::json::Record T>
DataFileRecord ReadDataFile(const DataFileRead& read, T& out) {
    if (!read.ok()) return {read.error, read.message, false};
    const eng::json::ReadResult r = eng::json::read(read.text, out, DataFile::kMaxDepth);
    switch (r.status) {
        case eng::json::ReadStatus::Record: return {};
        case eng::json::ReadStatus::Null: return {DataFileError::None, {}, true};
        case eng::json::ReadStatus::NotJson: return {DataFileError::NotJson, r.error, false};
        case eng::json::ReadStatus::NotARecord: break;
    }
    return {DataFileError::NotARecord, r.error, false};
}
