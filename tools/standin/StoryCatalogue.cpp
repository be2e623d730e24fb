/*
 * Builds the story catalogue from one JSON table per series and answers lookups on it. fromFolder
 * gathers the tables by the number in their file names, fromTables walks them in series order, and
 * readEpisode checks each episode and splits its chapters into main line and endings. The first
 * fault ends the load with a reason in error, so a partly filled catalogue is never handed out.
 * Lookups by chapter rely on the digits of the id, and the pointers they return point into the
 * catalogue, which must outlive them.
 */
#include "tools/standin/StoryCatalogue.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace standin {
namespace {

using Json = nlohmann::json;

constexpr int SeriesOf(int chapterID) { return chapterID / 100000; }
// The id is series × 100000 + episode × 1000 + a number within the episode. For 10001003 the
// series is 100, and 10001 - 100 × 100 leaves episode 1.
constexpr int EpisodeOf(int chapterID) { return chapterID / 1000 - (chapterID / 100000) * 100; }

constexpr const char* kEndingKinds[] = {"true", "secret", "love", "dameo", "bad"};
constexpr const char* kRanks[] = {"s", "a", "b", "c"};

// A value of another type counts as absent, so a number written as text gives the fallback here,
// unlike in chapterIdOf.
int intOr(const Json& o, const char* key, int fallback = 0) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// A chapter id may be written as a number or as decimal text.
std::optional<int> chapterIdOf(const Json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    int id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    // Text with anything after the digits, or with no digits at all, is no id.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return id;
}

std::optional<CatalogueEpisode> readEpisode(int seriesID, int episodeID, const Json& e, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "series " + std::to_string(seriesID) + ", episode " + std::to_string(episodeID) + ": " + why;
        return std::nullopt;
    };
    if (!e.is_object()) return fail("not an object");
    CatalogueEpisode ep;
    ep.seriesID = seriesID;
    ep.episodeID = episodeID;
    ep.murkleChapter = intOr(e, "murkle_chapter");
    for (const char* kind : kEndingKinds) {
        const int chapter = intOr(e, (std::string(kind) + "_end_chapter").c_str());
        // Zero means the episode lacks this ending. An ending that names the culprit chapter is
        // left out too, since that chapter would otherwise be sorted into the endings and be
        // missing from the main line.
        if (chapter != 0 && chapter != ep.murkleChapter) ep.endingChapter[kind] = chapter;
    }
    for (const char* r : kRanks) {
        // A rank the table does not describe cannot be reached.
        const std::string prefix = "rank_" + std::string(r) + "_";
        if (!e.contains(prefix + "motedo") && !e.contains(prefix + "mirume")) continue;
        CatalogueEpisode::Rank rank;
        rank.name = std::string(1, char(r[0] - 'a' + 'A'));
        rank.motedo = intOr(e, ("rank_" + std::string(r) + "_motedo").c_str());
        rank.mirume = intOr(e, ("rank_" + std::string(r) + "_mirume").c_str());
        const auto list = e.find("rank_" + std::string(r) + "_result_chapter");
        if (list != e.end() && list->is_array())
            for (const Json& kind : *list)
                if (kind.is_string()) rank.endings.push_back(kind.get<std::string>());
        // Ranks are stored in the order of kRanks, S first; episodeResult takes the first one that
        // fits and so depends on this order.
        ep.ranks.push_back(std::move(rank));
    }
    const auto parts = e.find("parts");
    if (parts == e.end() || !parts->is_array()) return fail("no \"parts\" list");
    for (const Json& part : *parts) {
        const auto chapters = part.is_object() ? part.find("chapters") : part.end();
        if (!part.is_object() || chapters == part.end() || !chapters->is_array()) return fail("a part without chapters");
        for (const Json& c : *chapters) {
            // The contains test must come first, because reading a missing key from a const JSON
            // object is not allowed.
            const auto id = c.is_object() && c.contains("chapter_id") ? chapterIdOf(c["chapter_id"]) : std::nullopt;
            if (!id) return fail("a chapter without its id");
            // episodeOf finds a chapter only through the digits of its id, so a chapter filed
            // under another episode could never be looked up.
            if (SeriesOf(*id) != seriesID || EpisodeOf(*id) != episodeID)
                return fail("the chapter " + std::to_string(*id) + " belongs to another series or episode");
            if (ep.has(*id)) return fail("the chapter " + std::to_string(*id) + " is listed twice");
            // This needs endingChapter to be filled already, which is why the ending kinds are
            // read before the parts.
            const bool isEnding = std::any_of(ep.endingChapter.begin(), ep.endingChapter.end(),
                                              [&](const auto& kv) { return kv.second == *id; });
            (isEnding ? ep.endings : ep.mainLine).push_back(*id);
            // A gate that asks for no points still stops the story once, so the player meets it.
            if (const int need = intOr(c, "needMotedo", -1); need >= 0) ep.needMotedo[*id] = need;
        }
    }
    // The culprit chapter has to be on the main line, or the story would never reach it and no
    // episode result would follow.
    if (ep.murkleChapter != 0 &&
        std::find(ep.mainLine.begin(), ep.mainLine.end(), ep.murkleChapter) == ep.mainLine.end())
        return fail("the culprit chapter is not one of its chapters");
    for (const auto& [kind, chapter] : ep.endingChapter)
        if (std::find(ep.endings.begin(), ep.endings.end(), chapter) == ep.endings.end())
            return fail("the " + kind + " ending's chapter is not one of its chapters");
    return ep;
}

}  // namespace

bool CatalogueEpisode::has(int chapterID) const {
    return std::find(mainLine.begin(), mainLine.end(), chapterID) != mainLine.end() ||
           std::find(endings.begin(), endings.end(), chapterID) != endings.end();
}

int CatalogueEpisode::nextOnMainLine(int chapterID) const {
    const auto it = std::find(mainLine.begin(), mainLine.end(), chapterID);
    // An ending chapter is not on the main line, so it gives 0 just as the last chapter does.
    return it == mainLine.end() || it + 1 == mainLine.end() ? 0 : *(it + 1);
}

std::optional<StoryCatalogue> StoryCatalogue::fromTables(const std::map<int, Json>& tables, std::string& error) {
    StoryCatalogue catalogue;
    for (const auto& [seriesID, table] : tables) {
        if (!table.is_object()) {
            error = "series " + std::to_string(seriesID) + ": not a JSON object";
            return std::nullopt;
        }
        CatalogueSeries series;
        series.seriesID = seriesID;
        if (const auto t = table.find("type"); t != table.end() && t->is_string()) series.type = t->get<std::string>();
        const auto episodes = table.find("episodes");
        if (episodes == table.end() || !episodes->is_array()) {
            error = "series " + std::to_string(seriesID) + ": no \"episodes\" list";
            return std::nullopt;
        }
        for (size_t i = 0; i < episodes->size(); ++i) {
            // The episode id is the position in the list, so the order of the table's entries
            // matters; episode() indexes the vector the same way.
            auto ep = readEpisode(seriesID, int(i), (*episodes)[i], error);
            if (!ep) return std::nullopt;
            series.episodes.push_back(std::move(*ep));
        }
        catalogue.m_series[seriesID] = std::move(series);
    }
    return catalogue;
}

std::optional<StoryCatalogue> StoryCatalogue::fromFolder(const std::filesystem::path& folder, std::string& error) {
    std::map<int, Json> tables;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        int seriesID = 0;
        const auto [end, parsed] = std::from_chars(stem.data(), stem.data() + stem.size(), seriesID);
        // A file whose name is not wholly a number, such as "index.json", is no series table and
        // is passed over without an error.
        if (parsed != std::errc() || end != stem.data() + stem.size()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json table = Json::parse(text.str(), nullptr, false);
        // A file that could not be opened is reported the same way as one that does not parse, and
        // either one stops the whole load.
        if (!in || table.is_discarded()) {
            error = entry.path().filename().string() + ": not JSON";
            return std::nullopt;
        }
        tables[seriesID] = std::move(table);
    }
    // A folder that cannot be opened yields no entries and sets ec; without this test it would
    // pass for an empty but valid catalogue.
    if (ec) {
        error = "the story folder cannot be read: " + ec.message();
        return std::nullopt;
    }
    return fromTables(tables, error);
}

const CatalogueSeries* StoryCatalogue::series(int seriesID) const {
    const auto it = m_series.find(seriesID);
    return it == m_series.end() ? nullptr : &it->second;
}

const CatalogueEpisode* StoryCatalogue::episode(int seriesID, int episodeID) const {
    const CatalogueSeries* s = series(seriesID);
    // The negative test has to precede the cast, which would turn -1 into a huge index.
    if (!s || episodeID < 0 || size_t(episodeID) >= s->episodes.size()) return nullptr;
    return &s->episodes[size_t(episodeID)];
}

const CatalogueEpisode* StoryCatalogue::episodeOf(int chapterID) const {
    const CatalogueEpisode* ep = episode(SeriesOf(chapterID), EpisodeOf(chapterID));
    // The digits only say where the chapter would be; has() confirms that the episode really lists
    // it.
    return ep && ep->has(chapterID) ? ep : nullptr;
}

const CatalogueSeries* StoryCatalogue::baseSeries(int season) const {
    // Season 1 is looked up as series 100; a series with that id but another type gives null.
    const CatalogueSeries* s = series(season * 100);
    return s && s->type == "Base" ? s : nullptr;
}

}  // namespace standin
