#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Json.h"
#include "scenario/DataFile.h"

// What the mode-data loader found in a file: a record, a JSON null (which
// maps to no record), or nothing usable.
template <class T>
struct ModeDataResult {
    enum class Kind { Record, Null, Unreadable };

    Kind kind = Kind::Unreadable;
    DataFileError error = DataFileError::None;  // why it is unreadable
    std::string message;
    std::shared_ptr<T> record;  // set for Kind::Record

    bool hasRecord() const { return kind == Kind::Record; }
};

// The record of an opened mode data file.
template <eng::json::Record T>
ModeDataResult<T> ModeDataFromRead(const DataFileRead& read) {
    ModeDataResult<T> result;
    if (!read.ok()) {
        result.error = read.error;
        result.message = read.message;
        return result;
    }
    if (read.json.is_null()) {
        result.kind = ModeDataResult<T>::Kind::Null;
        return result;
    }
    auto record = std::make_shared<T>();
    const eng::Status decoded = eng::json::decode(read.json, *record);
    if (!decoded) {
        result.error = DataFileError::NotARecord;
        result.message = decoded.error();
        return result;
    }
    result.kind = ModeDataResult<T>::Kind::Record;
    result.record = std::move(record);
    return result;
}

// The generic loader of the investigation modes' data files: the text asset
// `name` of the package "eventlist" (callers remove the mode's extension
// first, see ModeDataNames::LoaderName), deciphered and mapped onto a new T.
// A file that gives no record is logged.
template <eng::json::Record T>
ModeDataResult<T> LoadModeData(const std::string& name) {
    ModeDataResult<T> result = ModeDataFromRead<T>(DataFile::Read(name));
    if (result.kind == ModeDataResult<T>::Kind::Null)
        eng::log::warn("mode data \"", name, "\" holds null");
    else if (result.kind == ModeDataResult<T>::Kind::Unreadable)
        eng::log::error("mode data \"", name, "\": ", DataFileErrorName(result.error), ": ", result.message);
    return result;
}
