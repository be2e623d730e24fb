/*
 * Turns the encrypted text of a client-data file into JSON or card records, and a file name into a
 * series id. Each table opener refuses empty text, decodes with DataFile::Open, parses under the
 * depth limit DataFile::kMaxDepth and then checks the top-level shape. The first step that fails
 * ends the work, and its message is returned as a failure result. No state is kept between calls.
 */
#include "home/StoryTableFiles.h"

#include <charconv>
#include <string>

#include "engine/util/Json.h"
#include "scenario/DataFile.h"

namespace story_files {
namespace {

constexpr std::string_view kJsonSuffix = ".json";

// The steps shared by the two openers that hand back raw JSON. The top-level shape is left to
// them, since one needs an object and the other an array.
eng::Result<nlohmann::json> openJson(std::string_view cipherText) {
    if (cipherText.empty()) return eng::Result<nlohmann::json>::failure("the file is empty");
    const DataFileRead read = DataFile::Open(cipherText);
    if (!read) return eng::Result<nlohmann::json>::failure(read.message);
    nlohmann::json json;
    if (eng::json::ReadResult parsed = eng::json::readTree(read.value, json, DataFile::kMaxDepth); !parsed)
        return eng::Result<nlohmann::json>::failure(std::move(parsed.message));
    return eng::Result<nlohmann::json>::success(std::move(json));
}

}  // namespace

std::optional<int> SeriesIDOfFileName(std::string_view fileName) {
    std::string_view stem = fileName;
    if (stem.size() >= kJsonSuffix.size() && stem.substr(stem.size() - kJsonSuffix.size()) == kJsonSuffix)
        stem.remove_suffix(kJsonSuffix.size());
    if (stem.empty()) return std::nullopt;
    // from_chars would accept a leading minus sign, so "-5.json" has to be turned away here.
    for (char c : stem)
        if (c < '0' || c > '9') return std::nullopt;
    int id = 0;
    // "100.json" and "100" both give 100. A number too large for int, such as "3000000000", sets
    // ec and gives no id.
    const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
    if (ec != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
    return id;
}

eng::Result<nlohmann::json> OpenStoryTable(std::string_view cipherText) {
    eng::Result<nlohmann::json> json = openJson(cipherText);
    // A failure from openJson skips this test and is returned with its own message.
    if (json && !json.value().is_object()) return eng::Result<nlohmann::json>::failure("not a JSON object");
    return json;
}

eng::Result<std::vector<DataOtokoFile>> OpenCardTable(std::string_view cipherText) {
    using CardsResult = eng::Result<std::vector<DataOtokoFile>>;
    if (cipherText.empty()) return CardsResult::failure("the file is empty");
    const DataFileRead opened = DataFile::Open(cipherText);
    if (!opened) return CardsResult::failure(opened.message);
    std::vector<DataOtokoFile> cards;
    eng::json::ReadResult read = eng::json::readList(opened.value, cards, DataFile::kMaxDepth);
    // Text that is not JSON keeps the parser's message as it is; a wrong shape or a bad record is
    // reported below with a prefix.
    if (read.error == eng::json::ReadError::NotJson) return CardsResult::failure(std::move(read.message));
    // A table that is null is no table, not an empty one.
    if (!read || read.value == eng::json::Found::Null)
        return CardsResult::failure("not a list of cards: " + (read ? std::string("expected array") : read.message));
    return CardsResult::success(std::move(cards));
}

eng::Result<nlohmann::json> OpenCardBenefitTable(std::string_view cipherText) {
    eng::Result<nlohmann::json> json = openJson(cipherText);
    if (json && !json.value().is_array()) return eng::Result<nlohmann::json>::failure("not a JSON array");
    return json;
}

}  // namespace story_files
