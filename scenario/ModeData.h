#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/JsonRead.h"
#include "scenario/DataFile.h"
#include "scenario/modes/EventModeFileCheck.h"
#include "scenario/modes/ModeFileCheck.h"
#include "scenario/modes/SearchRoomFileCheck.h"

// What the mode-data loader found in a file: a record, a JSON null (which
// maps to no record: ok, with no value), or why there is nothing usable.
template <class T>
using ModeDataResult = DataFileResult<std::shared_ptr<T>>;

// The record of an opened mode data file. A record that its mode could not
// open (see ModeFileCheck.h, EventModeFileCheck.h and SearchRoomFileCheck.h)
// is no record of that kind.
template <eng::json::Record T>
ModeDataResult<T> ModeDataFromRead(const DataFileRead& read) {
    auto record = std::make_shared<T>();
    const DataFileResult<bool> mapped = ReadDataFile(read, *record);
    if (!mapped) return ModeDataResult<T>::failure(mapped.error, mapped.message);
    if (!mapped.value) return ModeDataResult<T>::success(nullptr);
    if constexpr (requires(const T& t) { WhyUnusable(t); }) {
        if (std::string why = WhyUnusable(*record); !why.empty())
            return ModeDataResult<T>::failure(DataFileError::NotARecord, why);
    }
    return ModeDataResult<T>::success(std::move(record));
}

// The generic loader of the investigation modes' data files: the text asset
// `name` of the package "eventlist" (callers remove the mode's extension
// first, see ModeDataNames::LoaderName), deciphered and mapped onto a new T.
// A file that gives no record is logged.
template <eng::json::Record T>
ModeDataResult<T> LoadModeData(const std::string& name) {
    ModeDataResult<T> result = ModeDataFromRead<T>(DataFile::Read(name));
    if (result.ok() && !result.value)
        eng::log::warn("mode data \"", name, "\" holds null");
    else if (!result.ok())
        eng::log::error("mode data \"", name, "\": ", DataFileErrorName(result.error), ": ", result.message);
    return result;
}
