/*
 * Turns the enciphered text of a story data file into padded JSON text, or into a failure with a
 * kind and a message. Read fetches the asset and hands its text to Open. Open and OpenForReader
 * differ only in the decryption call and share one helper, so their failures read alike. Parse
 * takes text that is already plain.
 */
#include "scenario/DataFile.h"

#include "server/DeEncode.h"
#include "shell/FileManager.h"

const char* DataFileErrorName(DataFileError error) {
    switch (error) {
        case DataFileError::None: return "none";
        case DataFileError::Missing: return "missing";
        case DataFileError::NotDeciphered: return "not deciphered";
        case DataFileError::NotJson: return "not JSON";
        case DataFileError::NotARecord: return "not the expected record";
        case DataFileError::NoScenario: return "no scenario";
    }
    // Reached only by a value that is none of the enumerators. Without a default case a compiler
    // can warn when a new kind has no name above.
    return "unknown";
}

DataFileRead DataFile::Read(const std::string& name) {
    const eng::TextAssetPtr asset = FileManager::LoadTextAsset(name);
    if (!asset) return DataFileRead::failure(DataFileError::Missing, "no text asset \"" + name + "\" in the package eventlist");
    return Open(asset->text());
}

std::string DataFile::NotDecipheredMessage(std::string_view why) { return "cannot be deciphered: " + std::string(why); }

namespace {

DataFileRead opened(DeEncode::TextResult plain) {
    if (!plain) return DataFileRead::failure(DataFileError::NotDeciphered, DataFile::NotDecipheredMessage(plain.message));
    return DataFileRead::success(eng::json::PaddedText(std::move(plain.value)));
}

}  // namespace

DataFileRead DataFile::Open(std::string_view cipherText) {
    return opened(DeEncode::Decrypt(cipherText, DeEncode::cryptKey(), DeEncode::cryptIV()));
}

DataFileRead DataFile::OpenForReader(std::string_view cipherText) {
    return opened(DeEncode::DecryptForCheckingReader(cipherText, DeEncode::cryptKey(), DeEncode::cryptIV()));
}

// A failed read gives false: it has no text to test, and its error already tells the cause.
bool DataFile::TextNotUtf8(const DataFileRead& read) { return read.ok() && !DeEncode::IsUtf8(read.value.view()); }

DataFileRead DataFile::Parse(std::string_view jsonText) {
    return DataFileRead::success(eng::json::PaddedText::copyOf(jsonText));
}
