/*
 * Finds and stores story progress by linear search over vectors, with the const lookups doing the
 * work for the mutable ones and for the setters.
 */
#include "server/records/StoryRecords.h"

const SeriesRecord* ResSeriesRecords::GetSeriesRecord(int seriesID) const {
    for (const SeriesRecord& r : seriesRecords) {
        if (r.seriesID == seriesID) return &r;
    }
    return nullptr;
}

SeriesRecord* ResSeriesRecords::GetSeriesRecord(int seriesID) {
    // as_const selects the const overload; without it this would call itself forever. Casting
    // const away is sound because this object is not const here.
    return const_cast<SeriesRecord*>(std::as_const(*this).GetSeriesRecord(seriesID));
}

void ResSeriesRecords::SetSeriesRecord(const std::optional<SeriesRecord>& record) {
    if (!record) return;
    if (SeriesRecord* cached = GetSeriesRecord(record->seriesID)) {
        *cached = *record;
    } else {
        // Appending may reallocate the vector, which invalidates pointers from earlier lookups.
        seriesRecords.push_back(*record);
    }
}

const EpisodeRecord* ResEpisodeRecords::GetEpisodeRecord(int seriesID, int episodeID) const {
    for (const EpisodeRecord& r : episodeRecords) {
        // Both ids must match, since episode ids repeat between series.
        if (r.seriesID == seriesID && r.episodeID == episodeID) return &r;
    }
    return nullptr;
}

EpisodeRecord* ResEpisodeRecords::GetEpisodeRecord(int seriesID, int episodeID) {
    return const_cast<EpisodeRecord*>(std::as_const(*this).GetEpisodeRecord(seriesID, episodeID));
}

void ResEpisodeRecords::SetEpisodeRecord(const std::optional<EpisodeRecord>& record) {
    if (!record) return;
    if (EpisodeRecord* cached = GetEpisodeRecord(record->seriesID, record->episodeID)) {
        *cached = *record;
    } else {
        episodeRecords.push_back(*record);
    }
}
