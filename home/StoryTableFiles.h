#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "home/DataOtokoFile.h"

// The client-data files of the story and card tables as the home page's load
// opens them: each is Base64 text of the data-file cipher holding JSON.
namespace story_files {

// The series id that a story-table file name stands for: the name less a
// final ".json" must be a decimal number (digits only) that fits an int.
std::optional<int> SeriesIDOfFileName(std::string_view fileName);

// A story table: a JSON object.
eng::Result<nlohmann::json> OpenStoryTable(std::string_view cipherText);
// "card.json": a JSON array of card records, mapped strictly by field name.
eng::Result<std::vector<DataOtokoFile>> OpenCardTable(std::string_view cipherText);
// "card_benefit.json": a JSON array indexed by collection level.
eng::Result<nlohmann::json> OpenCardBenefitTable(std::string_view cipherText);

}  // namespace story_files
