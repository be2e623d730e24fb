/*
 * Story progress per series and per episode, plus the answers to story and mini-game operations.
 * ResSeriesRecords and ResEpisodeRecords own their entries in vectors; their lookups return
 * pointers into those vectors, and their setters replace a matching entry or append a new one.
 * Each record's fields template gives a visitor the JSON keys and members, and the containers pass
 * on their whole vector. fake_player reads the current episode from a SeriesRecord and the started
 * love-story episode from ResStoryStartData.
 */
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

// Progress in one series (block "SeriesRecord", JSON text inside a string).
struct SeriesRecord {
    // The key for lookups. fake_player::nowPlay derives it from the season, so season 1 reads the
    // record with id 100.
    int seriesID = 0;
    // Returned by nowPlay as the episode being played, where -1 stands for a missing record; the
    // default 0 is captioned as the prologue, just like -1.
    int currentEpisodeID = 0;
    int currentChapterID = 0;
    std::string currentLabelID;
    eng::LocalTime currentQuicklyFinishTime;
    bool currentMotedoPass = false;
    std::vector<int> currentChapterDone;
    std::vector<int> openEpisode;

    template <class V>
    void fields(V& v) {
        v("seriesID", seriesID);
        v("currentEpisodeID", currentEpisodeID);
        v("currentChapterID", currentChapterID);
        v("currentLabelID", currentLabelID);
        v("currentQuicklyFinishTime", currentQuicklyFinishTime);
        v("currentMotedoPass", currentMotedoPass);
        v("currentChapterDone", currentChapterDone);
        v("openEpisode", openEpisode);
    }
};

// Progress in one episode (block "EpisodeRecord", JSON text inside a string).
struct EpisodeRecord {
    // Together with episodeID this forms the key; neither id is enough by itself.
    int seriesID = 0;
    int episodeID = 0;
    bool cleared = false;
    int clearMirumeMurkle = 0;
    bool quicklyFinishDone = false;
    int clearMotedo = 0;
    // Unlocked and read are separate flags for these four endings, and nothing in the record ties
    // one to the other. The happy and good endings further down have a read flag only.
    bool true_end_unlocked = false;
    bool secret_end_unlocked = false;
    bool love_end_unlocked = false;
    bool dameo_end_unlocked = false;
    bool true_end_read = false;
    bool secret_end_read = false;
    bool love_end_read = false;
    bool dameo_end_read = false;
    std::string highest_rank;
    // Kept per episode, apart from the member of the same name in SeriesRecord; setting one record
    // does not update the other.
    int currentChapterID = 0;
    eng::LocalTime currentQuicklyFinishTime;
    bool happy_end_read = false;
    bool good_end_read = false;

    template <class V>
    void fields(V& v) {
        v("seriesID", seriesID);
        v("episodeID", episodeID);
        v("cleared", cleared);
        v("clearMirumeMurkle", clearMirumeMurkle);
        v("quicklyFinishDone", quicklyFinishDone);
        v("clearMotedo", clearMotedo);
        v("true_end_unlocked", true_end_unlocked);
        v("secret_end_unlocked", secret_end_unlocked);
        v("love_end_unlocked", love_end_unlocked);
        v("dameo_end_unlocked", dameo_end_unlocked);
        v("true_end_read", true_end_read);
        v("secret_end_read", secret_end_read);
        v("love_end_read", love_end_read);
        v("dameo_end_read", dameo_end_read);
        v("highest_rank", highest_rank);
        v("currentChapterID", currentChapterID);
        v("currentQuicklyFinishTime", currentQuicklyFinishTime);
        v("happy_end_read", happy_end_read);
        v("good_end_read", good_end_read);
    }
};

struct ResSeriesRecords {
    // Nothing stops a decoded list from holding duplicate ids, so uniqueness must not be assumed
    // when walking it directly.
    std::vector<SeriesRecord> seriesRecords;

    // The first record with that id; lookups and setters use the first of duplicates.
    const SeriesRecord* GetSeriesRecord(int seriesID) const;
    // Points into seriesRecords, so edits through it change the stored entry. Do not keep it
    // across a SetSeriesRecord that may append, and check for nullptr when the id is unknown.
    SeriesRecord* GetSeriesRecord(int seriesID);
    // Replaces the first record with the same id in place, or appends; an absent record is ignored.
    void SetSeriesRecord(const std::optional<SeriesRecord>& record);

    template <class V>
    void fields(V& v) {
        v("seriesRecords", seriesRecords);
    }
};

struct ResEpisodeRecords {
    // Searched from the front by series and episode id, so the first of two entries with the same
    // pair is the one found.
    std::vector<EpisodeRecord> episodeRecords;

    const EpisodeRecord* GetEpisodeRecord(int seriesID, int episodeID) const;
    EpisodeRecord* GetEpisodeRecord(int seriesID, int episodeID);
    // Replaces the whole matching entry without merging, so members the caller left at their
    // defaults overwrite the stored progress. An empty optional changes nothing.
    void SetEpisodeRecord(const std::optional<EpisodeRecord>& record);

    template <class V>
    void fields(V& v) {
        v("episodeRecords", episodeRecords);
    }
};

// Where the story goes next, answered by every story operation.
struct ResStoryStartData {
    std::string command;  // "GoAdventure", "GoNextChapter", ... "GoOtokoZukan"
    // getChapter uses this to ask whether the started story is the love story, and then to fetch
    // that series' table.
    int seriesID = 0;
    // Used by getChapter as an index into the table's episodes, not searched for as an id.
    int episodeID = 0;
    int chapterID = 0;
    std::string labelID;
    int motedoRequest = 0;
    int currentPenaltyScore = 0;

    template <class V>
    void fields(V& v) {
        v("command", command);
        v("seriesID", seriesID);
        v("episodeID", episodeID);
        v("chapterID", chapterID);
        v("labelID", labelID);
        v("motedoRequest", motedoRequest);
        v("currentPenaltyScore", currentPenaltyScore);
    }
};

// A chapter's result. The key "penalyScore" is the protocol's spelling.
struct ResStoryResultData {
    // The member repeats the key's spelling; the string in fields is the part that has to match
    // the protocol.
    int penalyScore = 0;
    int mirumeMurkle = 0;
    int mirumeQuick = 0;
    int totalMotedo = 0;
    std::string gainRank;

    template <class V>
    void fields(V& v) {
        v("penalyScore", penalyScore);
        v("mirumeMurkle", mirumeMurkle);
        v("mirumeQuick", mirumeQuick);
        v("totalMotedo", totalMotedo);
        v("gainRank", gainRank);
    }
};

// One round of the mini-game.
struct ResStartAppealTime {
    // The defaults describe a round that gained nothing: no points, no fever and item id 0.
    int motedoGain = 0;
    bool feverGain = false;
    int gainItemID = 0;

    template <class V>
    void fields(V& v) {
        v("motedoGain", motedoGain);
        v("feverGain", feverGain);
        v("gainItemID", gainItemID);
    }
};
