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
    return "unknown";
}

DataFileRead DataFile::Read(const std::string& name) {
    const eng::TextAssetPtr asset = FileManager::LoadTextAsset(name);
    if (!asset) return DataFileRead::failure(DataFileError::Missing, "no text asset \"" + name + "\" in the package eventlist");
    return Open(asset->text());
}

DataFileRead DataFile::Open(std::string_view cipherText) {
    const DeEncode::TextResult plain = DeEncode::Decrypt(cipherText, DeEncode::cryptKey(), DeEncode::cryptIV());
    if (!plain) return DataFileRead::failure(DataFileError::NotDeciphered, "cannot be deciphered: " + plain.message);
    return Parse(plain.value);
}

DataFileRead DataFile::Parse(std::string_view jsonText) {
    // Copying and comparing JSON values recurse, so a file nested without
    // bound could exhaust the stack later; such a file is refused here.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    };
    nlohmann::json json =
        nlohmann::json::parse(jsonText.begin(), jsonText.end(), limitDepth, /*allow_exceptions=*/false);
    if (json.is_discarded()) return DataFileRead::failure(DataFileError::NotJson, "not valid JSON");
    if (tooDeep) return DataFileRead::failure(DataFileError::NotJson, "JSON nested deeper than " + std::to_string(kMaxDepth));
    return DataFileRead::success(std::move(json));
}
