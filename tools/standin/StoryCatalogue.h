#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// One episode as the story tables describe it.
struct CatalogueEpisode {
    int seriesID = 0;
    int episodeID = 0;
    // The chapters the story plays one after another, in table order, up to
    // and including the culprit selection's chapter.
    std::vector<int> mainLine;
    // The ending chapters, reached only through the ending choice after the
    // episode result.
    std::vector<int> endings;
    // Charm points a chapter's gate asks for before it opens (an integer
    // "needMotedo", 0 included); absent for a chapter without a gate.
    std::map<int, int> needMotedo;
    // The chapter of the culprit selection; 0 when the episode has none.
    int murkleChapter = 0;
    // Ending kind ("true", "secret", "love", "dameo", "bad") → its chapter.
    std::map<std::string, int> endingChapter;
    // Rank ("S", "A", "B", "C") → the charm points and judgement points it
    // needs and the ending kinds it unlocks.
    struct Rank {
        std::string name;
        int motedo = 0;
        int mirume = 0;
        std::vector<std::string> endings;
    };
    std::vector<Rank> ranks;  // best first

    bool has(int chapterID) const;
    // The chapter after this one on the main line; 0 at the end.
    int nextOnMainLine(int chapterID) const;
};

struct CatalogueSeries {
    int seriesID = 0;
    std::string type;  // "Base", "Love", an event type
    std::vector<CatalogueEpisode> episodes;
};

// What the stand-in knows of the story: the story tables the client reads
// ("Story/<series>.json", plain JSON), so the server's next steps follow
// the same chapters the client shows. Read once at start; read-only after.
class StoryCatalogue {
public:
    // Every "<series>.json" of the folder; nothing (with the reason) when a
    // table cannot be read or names a chapter outside its series and episode.
    [[nodiscard]] static std::optional<StoryCatalogue> fromFolder(const std::filesystem::path& folder, std::string& error);
    // The same from tables already parsed, by series id.
    [[nodiscard]] static std::optional<StoryCatalogue> fromTables(const std::map<int, nlohmann::json>& tables, std::string& error);

    const CatalogueSeries* series(int seriesID) const;
    const CatalogueEpisode* episode(int seriesID, int episodeID) const;
    // The episode that holds the chapter, from the chapter id's series and episode.
    const CatalogueEpisode* episodeOf(int chapterID) const;
    // The series of type "Base" of the season (series id = season × 100).
    const CatalogueSeries* baseSeries(int season) const;
    bool empty() const { return m_series.empty(); }

private:
    std::map<int, CatalogueSeries> m_series;
};

}  // namespace standin
