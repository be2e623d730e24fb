#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "scenario/DataFile.h"
#include "scenario/ScenarioData.h"

// The outcome of opening a chapter file: the chapter, or why there is none.
// A chapter comes with at least one block, so a caller that has one can
// always start it.
using ChapterLoad = DataFileResult<std::shared_ptr<ScenarioData>>;

// Chapter files: text assets of the package "eventlist" named by the chapter
// id in decimal, each the data-file envelope around the JSON of a ScenarioData.
class ChapterFile {
public:
    // What the player is told before going back to the home page, whatever
    // is wrong with the file.
    static constexpr std::string_view kBrokenChapterText = "故事資料有誤，即將回My Page。";

    // The file of the chapter. An id that names no chapter (0 or below) is
    // reported as a missing file.
    [[nodiscard]] static ChapterLoad Load(int chapterID);
    // The chapter in an asset's text (still enciphered).
    [[nodiscard]] static ChapterLoad Open(std::string_view cipherText);
    // The chapter in plain JSON text.
    [[nodiscard]] static ChapterLoad Decode(std::string_view jsonText);
    // The chapter in an opened data file.
    [[nodiscard]] static ChapterLoad FromRead(const DataFileRead& read);
};
