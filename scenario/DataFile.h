#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"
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

// What a data file gave: its value, or why there is none, as a kind and a
// text for the log (never the file's text). The one result shape of the story
// data files: the text of a file, a chapter, a mode's record.
template <class T>
using DataFileResult = eng::KindedResult<T, DataFileError>;

// The JSON text of an opened data file, read onto its record by ReadDataFile.
using DataFileRead = DataFileResult<eng::json::PaddedText>;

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
    // Open for a file that is read with the JSON reader at once: the reader
    // checks the text is UTF-8 as it parses, so it is not checked here too.
    // A read that finds no JSON asks TextNotUtf8 whether the envelope was the
    // fault, so the failure is reported as Open reports it.
    static DataFileRead OpenForReader(std::string_view cipherText);
    static bool TextNotUtf8(const DataFileRead& read);
    static std::string NotDecipheredMessage(std::string_view why);
    // Plain JSON text.
    static DataFileRead Parse(std::string_view jsonText);
};

// Maps an opened data file onto `out`: broken text is NotJson and JSON that
// is not the record NotARecord; success holds true when the record was read
// and false when the file holds JSON null. `out` changes only when the record
// was read.
template <eng::json::Record T>
DataFileResult<bool> ReadDataFile(const DataFileRead& read, T& out) {
    using Mapped = DataFileResult<bool>;
    if (!read.ok()) return Mapped::failure(read.error, read.message);
    eng::json::ReadResult r = eng::json::read(read.value, out, DataFile::kMaxDepth);
    switch (r.error) {
        case eng::json::ReadError::None: return Mapped::success(r.value == eng::json::Found::Record);
        case eng::json::ReadError::NotJson: return Mapped::failure(DataFileError::NotJson, std::move(r.message));
        case eng::json::ReadError::NotARecord: break;
    }
    return Mapped::failure(DataFileError::NotARecord, std::move(r.message));
}
