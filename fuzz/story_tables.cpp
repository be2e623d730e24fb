// Feeds arbitrary bytes to the readers of the story and card tables: the
// story-file name rule, the three files as they are opened (the envelope and,
// sealed under the data-file key, the JSON inside), and every story-table
// accessor that indexes into what a table holds. None may crash or trip a
// sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "home/StoryTableFiles.h"
#include "server/DeEncode.h"
#include "server/StoryTable.h"

namespace {

void walkTable(const nlohmann::json& table) {
    (void)story_table::textField(table, "type");
    const nlohmann::json* episodes = story_table::arrayField(table, "episodes");
    const int count = episodes ? int(episodes->size()) : 0;
    for (int e = -1; e <= count; ++e) {
        const nlohmann::json* ep = story_table::episode(table, e);
        if (!ep) continue;
        for (const char* key : {"true_end_chapter", "pre_clear_series", "pre_clear_episode", "rank_s_motedo"})
            (void)story_table::intField(*ep, key);
        const nlohmann::json* kinds = story_table::arrayField(*ep, "rank_s_result_chapter");
        for (int i = -1; kinds && i <= int(kinds->size()); ++i) (void)story_table::at(kinds, i);
        if (const nlohmann::json* chapter = story_table::chapterOf(*ep, 10001004))
            (void)story_table::textField(*chapter, "pay_ticket_caption");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::log::setEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)story_files::SeriesIDOfFileName(text);
    const auto sealedText = DeEncode::EncryptString(text, DeEncode::cryptKey(), DeEncode::cryptIV());
    for (std::string_view input : {text, sealedText ? std::string_view(sealedText.value) : std::string_view()}) {
        auto table = story_files::OpenStoryTable(input);
        if (table) walkTable(table.value());
        (void)story_files::OpenCardTable(input);
        (void)story_files::OpenCardBenefitTable(input);
    }
    return 0;
}
