// The home controller's load of the story and card tables.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "home/MyPageMode.h"
#include "home/StoryTableFiles.h"
#include "shell/ClientDataFiles.h"
#include "shell/loading_manager.h"

namespace {

namespace fs = std::filesystem;

// The files of the story folder by name, so that every load takes them in
// the same order; nothing when the folder cannot be listed.
std::optional<std::vector<fs::path>> storyFiles(const fs::path& folder, std::string& why) {
    // The error-code forms keep a bad folder from throwing. If opening or stepping fails, the loop
    // stops and the test after it drops the partial list.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so an entry whose type cannot be read is passed over without failing
        // the whole listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    if (ec) {
        why = "the story folder cannot be listed: " + ec.message();
        return std::nullopt;
    }
    // Directories give no fixed order. This one is by text, so a name starting with "10" comes
    // before one starting with "9".
    std::sort(files.begin(), files.end());
    return files;
}

// What a read of a client-data file gave, as the text to open or why not.
std::string readProblem(const client_data::FileText& read) {
    // A read error goes before emptiness, as a failed read may leave the text empty too. An empty
    // result means the text can be opened.
    if (!read.error.empty()) return "cannot be read: " + read.error;
    if (read.text.empty()) return "the file is empty";
    return {};
}

}  // namespace

// The first problem is kept in "failed", and every later step runs only while that is empty. All
// problems thus meet at the end, where one log line is written and the player is sent to the
// title.
eng::Routine MyPageMode::loadstoryData() {
    loading_manager::GetInstance()->startLoading(false, 0);
    const fs::path folder = client_data::folder();
    std::string why;
    const std::optional<std::vector<fs::path>> files = storyFiles(folder / kStoryFolder, why);
    std::string failed = files ? std::string() : why;
    // Old tables are dropped only once the folder could be listed; from here on the load fills
    // them afresh.
    if (files) ClearStoryTables();

    for (size_t i = 0; files && failed.empty() && i < files->size(); ++i) {
        const fs::path& file = (*files)[i];
        const std::string name = file.filename().string();
        const std::optional<int> seriesID = story_files::SeriesIDOfFileName(name);
        if (!seriesID) {
            // A strange name costs only that file, whereas an unreadable or broken table below
            // ends the whole load.
            eng::log::warn("story table ", name, ": the name is no series id; the file is skipped");
            continue;
        }
        auto read = std::make_shared<client_data::FileText>();
        eng::Routine reading = client_data::readFile(file, read);
        co_await reading;
        if (std::string problem = readProblem(*read); !problem.empty()) {
            failed = name + ": " + problem;
            break;
        }
        eng::Result<nlohmann::json> table = story_files::OpenStoryTable(read->text);
        if (!table) {
            failed = name + ": " + table.error();
            break;
        }
        // Since the files are sorted, the later name wins on every load.
        if (seriesStoryData().count(*seriesID))
            eng::log::warn("story table ", name, ": a second table of series ", *seriesID, " replaces the first");
        // No break is needed: the loop's condition sees the problem and ends.
        if (!AddStoryTable(*seriesID, table.take())) failed = name + ": not a story table";
    }

    if (failed.empty()) {
        // The card files are read only after all story tables went in.
        auto cards = std::make_shared<client_data::FileText>();
        auto benefit = std::make_shared<client_data::FileText>();
        eng::Routine readingCards = client_data::readFile(folder / kCardFile, cards);
        co_await readingCards;
        eng::Routine readingBenefit = client_data::readFile(folder / kCardBenefitFile, benefit);
        co_await readingBenefit;
        // Checked in this order: both reads, then each file's content.
        if (!cards->error.empty()) {
            failed = std::string(kCardFile) + ": " + readProblem(*cards);
        } else if (!benefit->error.empty()) {
            failed = std::string(kCardBenefitFile) + ": " + readProblem(*benefit);
        } else if (std::string problem = readProblem(*cards); !problem.empty()) {
            failed = std::string(kCardFile) + ": " + problem;
        } else if (auto cardTable = story_files::OpenCardTable(cards->text); !cardTable) {
            failed = std::string(kCardFile) + ": " + cardTable.error();
        } else {
            // Stored before the benefit file's content is checked, so the new cards are in place
            // even when that check fails.
            cardData() = cardTable.take();
            if (std::string benefitProblem = readProblem(*benefit); !benefitProblem.empty()) {
                failed = std::string(kCardBenefitFile) + ": " + benefitProblem;
            } else if (auto levels = story_files::OpenCardBenefitTable(benefit->text); !levels) {
                failed = std::string(kCardBenefitFile) + ": " + levels.error();
            } else {
                // A new object is put in place, so the table is replaced as a whole and never
                // changed in part.
                cardBenefitData() = std::make_shared<const nlohmann::json>(levels.take());
            }
        }
    }
    // The overlay started above is not ended here; entrySequence ends it after the page is set up.
    if (failed.empty()) co_return;

    eng::log::error("story tables: ", failed);
    eng::Routine failing = client_data::failToTitle();
    co_await failing;
}
