/*
 * Turns a chapter id into a ScenarioData or a failure with its reason. Load finds the text asset,
 * Open deciphers the text, and FromRead maps the result and checks it. Decode joins at that last
 * step with plain JSON.
 */
#include "scenario/ChapterFile.h"

#include "engine/core/Log.h"
#include "scenario/ChapterId.h"
#include "server/DeEncode.h"
#include "shell/FileManager.h"

ChapterLoad ChapterFile::Load(int chapterID) {
    ChapterLoad load;
    if (chapterID <= 0) {
        load = ChapterLoad::failure(DataFileError::Missing, "no chapter has the id " + std::to_string(chapterID));
    } else {
        const std::string name = chapter_id::FileName(chapterID);
        const eng::TextAssetPtr asset = FileManager::LoadTextAsset(name);
        load = asset ? Open(asset->text())
                     : ChapterLoad::failure(DataFileError::Missing, "no text asset \"" + name + "\" in the package eventlist");
    }
    // Failures are logged here, with the chapter id; Open, Decode and FromRead only return them.
    if (!load.ok()) eng::log::error("chapter ", chapterID, ": ", DataFileErrorName(load.error), ": ", load.message);
    return load;
}

ChapterLoad ChapterFile::Open(std::string_view cipherText) {
    const DataFileRead read = DataFile::OpenForReader(cipherText);
    ChapterLoad load = FromRead(read);
    // Text that is neither JSON nor UTF-8 is reported as not deciphered, while readable text with
    // broken JSON keeps the error NotJson.
    if (load.error == DataFileError::NotJson && DataFile::TextNotUtf8(read))
        return ChapterLoad::failure(DataFileError::NotDeciphered,
                                    DataFile::NotDecipheredMessage(DeEncode::NotUtf8Message()));
    return load;
}

ChapterLoad ChapterFile::Decode(std::string_view jsonText) { return FromRead(DataFile::Parse(jsonText)); }

ChapterLoad ChapterFile::FromRead(const DataFileRead& read) {
    auto data = std::make_shared<ScenarioData>();
    const DataFileResult<bool> mapped = ReadDataFile(read, *data);
    if (!mapped) {
        const bool shape = mapped.error == DataFileError::NotARecord;
        return ChapterLoad::failure(mapped.error, shape ? "not a chapter: " + mapped.message : mapped.message);
    }
    if (!mapped.value) return ChapterLoad::failure(DataFileError::NotARecord, "not a chapter: the file holds null");
    // A missing block list and an empty one are both refused, which is why a loaded chapter has a
    // first block.
    if (!data->scenario || data->scenario->empty()) return ChapterLoad::failure(DataFileError::NoScenario, "the chapter has no blocks");
    return ChapterLoad::success(std::move(data));
}
