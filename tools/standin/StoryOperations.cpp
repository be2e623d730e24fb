/*
 * Answers the story operations by moving a player's saved story forward along the catalogue. Each
 * request gets its own StoryCall, which reads and changes the player's records and gathers what
 * the answer must carry. The usual path is StoryStartNext, check points, then StoryFinish, chapter
 * by chapter; the culprit chapter leads to a result, StoryResultSelect starts an ending, and
 * finishing that ending clears the episode. The "playing" and "replaying" entries of the story
 * state tie these calls together: a check point or finish is accepted only for a chapter one of
 * them names.
 */
#include "tools/standin/StoryOperations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace standin {
namespace {

using Json = nlohmann::json;

constexpr int kMaxFreeTicket = 5;
constexpr double kHoursPerFreeTicket = 4;
constexpr int kFullJudgement = 100;

// Gives 0 for a missing key, a value of another type, and also when o itself is null. The run
// lookups below rely on that last case, as a run that has ended is stored as null.
int intOf(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : 0;
}

bool holds(const Json& list, int value) {
    return list.is_array() && std::find(list.begin(), list.end(), Json(value)) != list.end();
}

// Anything that is not a list is replaced by an empty one first. Adding a value again changes
// nothing, so a chapter finished twice is listed once.
void addOnce(Json& list, int value) {
    if (!list.is_array()) list = Json::array();
    if (!holds(list, value)) list.push_back(value);
}

// Drops every occurrence of the given values and keeps the rest in order, including entries that
// are not integers.
void removeAll(Json& list, const std::vector<int>& values) {
    if (!list.is_array()) return;
    Json kept = Json::array();
    for (const Json& v : list)
        if (!v.is_number_integer() || std::find(values.begin(), values.end(), v.get<int>()) == values.end())
            kept.push_back(v);
    list = std::move(kept);
}

// S is the best rank; no rank yet is the worst.
int rankOrder(const std::string& rank) {
    static const std::string order[] = {"S", "A", "B", "C"};
    const auto it = std::find(std::begin(order), std::end(order), rank);
    // An unknown or empty rank falls past the end and gives 4. A first "C", which is 3, therefore
    // still counts as better than no rank.
    return int(it - std::begin(order));
}

std::string episodeKey(int seriesID, int episodeID) {
    return std::to_string(seriesID) + ":" + std::to_string(episodeID);
}

// One call of a story operation: the player, the catalogue and the answer's parts.
class StoryCall {
public:
    // Gives the saved state the shapes the handlers count on, whatever was stored before. Indexing
    // a list by a text key, or erasing from null, would throw in the JSON library. "playing" and
    // "replaying" are left alone, since null is a valid value for them.
    StoryCall(OperationCall& call, Player& player, const StoryCatalogue& catalogue)
        : m_call(call), m_p(player), m_catalogue(catalogue) {
        if (!m_p.story.is_object()) m_p.story = Json::object();
        for (const char* key : {"endings", "penalty"})
            if (!m_p.story[key].is_object()) m_p.story[key] = Json::object();
        for (const char* key : {"checkPoints", "motedoPassed"})
            if (!m_p.story[key].is_array()) m_p.story[key] = Json::array();
    }

    const StoryCatalogue& catalogue() const { return m_catalogue; }
    Json& story() { return m_p.story; }

    int tutorialProgress() const { return intOf(m_p.userData, "tutorialProgress"); }
    int motedo() const { return intOf(m_p.motedoData, "motedo"); }
    // A player without the value reads as 0 and is thus still in the tutorial; endPrologue raises
    // it to at least 2.
    bool inTutorial() const { return tutorialProgress() <= 1; }
    int season() const { return std::max(1, intOf(m_p.userData, "currentSeason")); }
    // The prologue is episode 0 of the current season's base series, whether or not the tutorial
    // is over. That is why starting or replaying its chapters costs no ticket even later.
    bool isPrologue(const CatalogueEpisode& ep) const {
        const CatalogueSeries* base = m_catalogue.baseSeries(season());
        return base && base->seriesID == ep.seriesID && ep.episodeID == 0;
    }

    // The series record, made as a new player's first one when there is none.
    Json& seriesRecord(int seriesID) {
        for (Json& r : m_p.seriesRecords)
            if (intOf(r, "seriesID") == seriesID) return r;
        m_p.seriesRecords.push_back({
            {"seriesID", seriesID},
            {"currentEpisodeID", 0},
            {"currentChapterID", 0},
            {"currentLabelID", ""},
            {"currentQuicklyFinishTime", PlayerStore::kNever},
            {"currentMotedoPass", false},
            {"currentChapterDone", Json::array()},
            {"openEpisode", Json::array({0})},
        });
        return m_p.seriesRecords.back();
    }

    // Finds the record by both ids or adds an empty one. The ending flags are named after the
    // catalogue's ending kinds, but there is none for "bad", so code that builds a flag name must
    // check that it exists before setting it.
    Json& episodeRecord(int seriesID, int episodeID) {
        for (Json& r : m_p.episodeRecords)
            if (intOf(r, "seriesID") == seriesID && intOf(r, "episodeID") == episodeID) return r;
        m_p.episodeRecords.push_back({
            {"seriesID", seriesID},
            {"episodeID", episodeID},
            {"cleared", false},
            {"clearMirumeMurkle", 0},
            {"quicklyFinishDone", false},
            {"clearMotedo", 0},
            {"true_end_unlocked", false},
            {"secret_end_unlocked", false},
            {"love_end_unlocked", false},
            {"dameo_end_unlocked", false},
            {"true_end_read", false},
            {"secret_end_read", false},
            {"love_end_read", false},
            {"dameo_end_read", false},
            {"highest_rank", ""},
            {"currentChapterID", 0},
            {"currentQuicklyFinishTime", PlayerStore::kNever},
            {"happy_end_read", false},
            {"good_end_read", false},
        });
        return m_p.episodeRecords.back();
    }

    // Merely asking creates the series record when it is missing, so episode 0 of a series the
    // player has not touched counts as open.
    bool isOpen(const CatalogueEpisode& ep) { return holds(seriesRecord(ep.seriesID)["openEpisode"], ep.episodeID); }
    bool isDone(int seriesID, int chapterID) {
        return holds(seriesRecord(seriesID)["currentChapterDone"], chapterID);
    }
    int penalty(const CatalogueEpisode& ep) { return intOf(story()["penalty"], episodeKey(ep.seriesID, ep.episodeID).c_str()); }

    // The chapter being played on the story's way, or 0; a replay beside it
    // leaves it to be resumed.
    int playingChapter() { return intOf(story()["playing"], "chapterID"); }
    int replayingChapter() { return intOf(story()["replaying"], "chapterID"); }
    // Whether an end or check point of the chapter belongs to a replay, to
    // the story's way, or to no chapter being played.
    enum class Run { None, Story, Replay };
    // Chapter 0 is never matched, because 0 is also what the lookups give when nothing runs. The
    // replay is tested first: if both entries name the same chapter, the call belongs to the
    // replay and the story's run stays in place.
    Run runOf(int chapterID) {
        if (chapterID != 0 && replayingChapter() == chapterID) return Run::Replay;
        if (chapterID != 0 && playingChapter() == chapterID) return Run::Story;
        return Run::None;
    }
    void endRun(Run run) { story()[run == Run::Replay ? "replaying" : "playing"] = nullptr; }
    void startReplay(int chapterID) { story()["replaying"] = {{"chapterID", chapterID}}; }
    // Starting on the story's way drops any replay, while startReplay leaves "playing" untouched.
    // Both the series and the episode record must follow, and setCurrent clears the label so that
    // the chapter begins at its start.
    void startPlaying(const CatalogueEpisode& ep, int chapterID) {
        story()["playing"] = {{"chapterID", chapterID}};
        story()["replaying"] = nullptr;
        setCurrent(ep, chapterID);
        episodeRecord(ep.seriesID, ep.episodeID)["currentChapterID"] = chapterID;
    }
    // Makes the episode's chapter the series' current place, from its start; the series record.
    Json& setCurrent(const CatalogueEpisode& ep, int chapterID) {
        Json& series = seriesRecord(ep.seriesID);
        series["currentEpisodeID"] = ep.episodeID;
        series["currentChapterID"] = chapterID;
        series["currentLabelID"] = "";
        return series;
    }

    // Spends one story ticket, free ones first, counting the free tickets
    // that came back since their last update; false when there is none.
    bool spendTicket() {
        Json& user = m_p.userData;
        const int free = PlayerStore::freeCountNow(user, "freeTicket", "freeTicketLastUpdateTime", kMaxFreeTicket,
                                                   kHoursPerFreeTicket, m_call.clock.localNow());
        if (free > 0) {
            user["freeTicket"] = free - 1;
            return true;
        }
        const int bought = intOf(user, "commonTicket");
        if (bought <= 0) return false;
        user["commonTicket"] = bought - 1;
        return true;
    }

    // The prologue is over: the tutorial ends and the first episode opens.
    void endPrologue(const CatalogueEpisode& prologue) {
        m_p.userData["tutorialProgress"] = std::max(2, tutorialProgress());
        openEpisode(prologue.seriesID, 1);
        Json& series = seriesRecord(prologue.seriesID);
        if (m_catalogue.episode(prologue.seriesID, 1)) {
            series["currentEpisodeID"] = 1;
            series["currentChapterID"] = 0;
            series["currentLabelID"] = "";
        }
        m_sendUser = true;
    }

    void openEpisode(int seriesID, int episodeID) {
        // An episode the catalogue does not describe is never opened, so clearing the last episode
        // of a series opens nothing.
        if (m_catalogue.episode(seriesID, episodeID)) addOnce(seriesRecord(seriesID)["openEpisode"], episodeID);
    }

    // The send methods only mark what the answer shall carry. The records are read when answer()
    // runs, so a handler may call these before it has made its changes.
    void sendUser() { m_sendUser = true; }
    void sendSeries(int seriesID) { m_series = seriesID; }
    void sendEpisode(int seriesID, int episodeID) { m_episode = {seriesID, episodeID}; }
    void sendResult(Json result) { m_result = std::move(result); }

    // The answer: the story-start record and the records the step changed.
    Json answer(const char* command, int seriesID, int episodeID, int chapterID, const std::string& label = "",
                int motedoRequest = 0) {
        int penaltyScore = 0;
        if (const CatalogueEpisode* ep = m_catalogue.episode(seriesID, episodeID)) penaltyScore = penalty(*ep);
        Json blocks = {{"StoryStartData",
                        {{"command", command},
                         {"seriesID", seriesID},
                         {"episodeID", episodeID},
                         {"chapterID", chapterID},
                         {"labelID", label},
                         {"motedoRequest", motedoRequest},
                         {"currentPenaltyScore", penaltyScore}}}};
        if (m_sendUser) blocks["UserData"] = m_p.userData.dump();
        if (m_series) blocks["SeriesRecord"] = seriesRecord(*m_series).dump();
        if (m_episode) blocks["EpisodeRecord"] = episodeRecord(m_episode->first, m_episode->second).dump();
        if (!m_result.is_null()) blocks["StoryResult"] = m_result;
        return answer::success(std::move(blocks));
    }

private:
    OperationCall& m_call;
    Player& m_p;
    const StoryCatalogue& m_catalogue;
    bool m_sendUser = false;
    std::optional<int> m_series;
    std::optional<std::pair<int, int>> m_episode;
    Json m_result;
};

using StoryHandler = std::function<Json(OperationCall&, StoryCall&)>;

// Only a real JSON true or false counts; 0 or 1 gives nothing, which the handlers refuse as an
// invalid parameter.
std::optional<bool> boolean(const OperationCall& call, const char* key) {
    const auto it = call.params.find(key);
    if (it == call.params.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<int> number(const OperationCall& call, const char* key) {
    const auto v = call.integer(key);
    // The range is tested before narrowing, so a value too large for int is refused and cannot
    // wrap round to some other chapter's id.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*v);
}

// Starts the next chapter of an episode, or resumes the one being played.
Json startNext(OperationCall& call, StoryCall& s) {
    const auto seriesID = number(call, "seriesID");
    const auto episodeID = number(call, "episodeID");
    const auto payTicket = boolean(call, "payTicket");
    if (!seriesID || !episodeID || !payTicket) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episode(*seriesID, *episodeID);
    if (!ep || !s.isOpen(*ep)) return answer::refusal(kEpisodeNotOpened);
    s.sendSeries(ep->seriesID);
    s.sendEpisode(ep->seriesID, ep->episodeID);

    const int playing = s.playingChapter();
    // Resuming comes before the ticket test, so a chapter that was interrupted is not paid for
    // twice. It goes on at the label of its last check point. A chapter being played in another
    // episode is not resumed here, and starting this one replaces it.
    if (playing != 0 && ep->has(playing)) {
        const std::string label = s.seriesRecord(ep->seriesID).value("currentLabelID", "");
        return s.answer("GoAdventure", ep->seriesID, ep->episodeID, playing, label);
    }
    int next = 0;
    // Only the main line is searched. Endings are started through resultSelect, so once the main
    // line is done the player is sent to the story map.
    for (int chapter : ep->mainLine)
        if (!s.isDone(ep->seriesID, chapter)) {
            next = chapter;
            break;
        }
    if (next == 0) return s.answer("GoStoryMap", ep->seriesID, ep->episodeID, 0);

    // The gate stands before the ticket, so no ticket is spent on a chapter that is still shut.
    // After completeMotedoMission has put the chapter in "motedoPassed", the same request gets
    // past this point.
    if (const auto need = ep->needMotedo.find(next);
        need != ep->needMotedo.end() && !holds(s.story()["motedoPassed"], next)) {
        // The gated chapter becomes the current one, not yet passed: the
        // client reads its needed points there and names it when it passes.
        s.setCurrent(*ep, next)["currentMotedoPass"] = false;
        return s.answer("GoMotedoMission", ep->seriesID, ep->episodeID, next, "", need->second);
    }
    if (!s.isPrologue(*ep)) {
        // Without consent to pay nothing is started; the client is told to ask, and the request
        // has to come again with payTicket true.
        if (!*payTicket) return s.answer("GoRequestPayTicket", ep->seriesID, ep->episodeID, next);
        if (!s.spendTicket()) return answer::refusal(kNoEnoughTicket);
        s.sendUser();
    }
    s.startPlaying(*ep, next);
    return s.answer("GoAdventure", ep->seriesID, ep->episodeID, next);
}

// Records a decision of the chapter being played; the story resumes there.
Json checkPoint(OperationCall& call, StoryCall& s) {
    const auto chapterID = number(call, "chapterID");
    const auto label = call.text("labelID");
    const auto penaltyScore = number(call, "penaltyScore");
    if (!chapterID || !label || !penaltyScore) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episodeOf(*chapterID);
    const StoryCall::Run run = s.runOf(*chapterID);
    if (!ep || run == StoryCall::Run::None) return answer::refusal(kChapterNotPlaying);
    const bool replay = run == StoryCall::Run::Replay;
    s.story()["checkPoints"].push_back(
        {{"chapterID", *chapterID}, {"labelID", *label}, {"penaltyScore", *penaltyScore}, {"replay", replay}});
    // A replay is kept in the check point list but must not touch the result or the place to
    // resume. On the story's way the penalties add up per episode: 10 and then 5 make 15, which
    // episodeResult takes from 100 to leave 85.
    if (!replay) {
        Json& penalty = s.story()["penalty"][episodeKey(ep->seriesID, ep->episodeID)];
        penalty = (penalty.is_number_integer() ? penalty.get<int>() : 0) + *penaltyScore;
        s.seriesRecord(ep->seriesID)["currentLabelID"] = *label;
    }
    return answer::success();
}

// The episode's result after the culprit selection: judgement points from
// the penalties, the rank they and the charm points reach, and the endings
// that rank unlocks.
Json episodeResult(StoryCall& s, const CatalogueEpisode& ep) {
    const int motedo = s.motedo();
    const int penalty = s.penalty(ep);
    // Penalties above 100 still leave 0 and not a negative number.
    const int mirume = std::max(0, kFullJudgement - penalty);
    std::string rank = "C";
    std::vector<std::string> unlocked;
    // The ranks are listed best first, so the first one whose two thresholds are both met is the
    // best reached. With 70 judgement points and enough charm points, an S that needs 90 is passed
    // over and an A that needs 60 is taken. If none fits, the rank is "C" and no ending is
    // unlocked.
    for (const CatalogueEpisode::Rank& r : ep.ranks) {
        if (mirume >= r.mirume && motedo >= r.motedo) {
            rank = r.name;
            unlocked = r.endings;
            break;
        }
    }
    Json& record = s.episodeRecord(ep.seriesID, ep.episodeID);
    // Both records keep the best value ever reached, each on its own, so they may come from
    // different runs. The answer below carries the values of this run.
    record["clearMirumeMurkle"] = std::max(intOf(record, "clearMirumeMurkle"), mirume);
    record["clearMotedo"] = std::max(intOf(record, "clearMotedo"), motedo);
    const std::string best = record.value("highest_rank", "");
    if (rankOrder(rank) < rankOrder(best)) record["highest_rank"] = rank;
    // Flags are only ever switched on here, so a worse result later does not lock an ending again.
    for (const std::string& kind : unlocked)
        if (record.contains(kind + "_end_unlocked")) record[kind + "_end_unlocked"] = true;
    return {{"penalyScore", penalty}, {"mirumeMurkle", mirume}, {"mirumeQuick", 0}, {"totalMotedo", motedo},
            {"gainRank", rank}};
}

// The episode is over: cleared, its ending read, the next episode open.
void clearEpisode(StoryCall& s, const CatalogueEpisode& ep, int endingChapter) {
    Json& record = s.episodeRecord(ep.seriesID, ep.episodeID);
    record["cleared"] = true;
    for (const auto& [kind, chapter] : ep.endingChapter)
        if (chapter == endingChapter && record.contains(kind + "_end_read")) record[kind + "_end_read"] = true;
    s.openEpisode(ep.seriesID, ep.episodeID + 1);
}

// Take an episode whose main line is 10001001 and 10001002, the second being the culprit chapter.
// Finishing the first answers GoNextChapter with 10001002; finishing the second answers
// GoEpisodeResult and does not clear the episode. That happens only when the ending chosen in
// resultSelect is finished.
Json finish(OperationCall& call, StoryCall& s) {
    const auto chapterID = number(call, "chapterID");
    const auto endEvent = number(call, "endEvent");
    if (!chapterID || !endEvent) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episodeOf(*chapterID);
    const StoryCall::Run run = s.runOf(*chapterID);
    if (!ep || run == StoryCall::Run::None) return answer::refusal(kChapterNotPlaying);
    const int seriesID = ep->seriesID;
    const int episodeID = ep->episodeID;
    s.story()["endings"][std::to_string(*chapterID)] = *endEvent;
    // Ending the run first means that a second finish for the same chapter finds no run and is
    // refused.
    s.endRun(run);

    // A replay returns before any progress is recorded. It offers the next chapter only if the
    // player has already done it, which is also what the replay operation demands.
    if (run == StoryCall::Run::Replay) {
        const int next = ep->nextOnMainLine(*chapterID);
        if (next != 0 && s.isDone(seriesID, next)) return s.answer("GoNextChapterReplay", seriesID, episodeID, next);
        return s.answer("GoStoryMap", seriesID, episodeID, *chapterID);
    }

    // Must precede the search for the next chapter, which would otherwise find the chapter just
    // finished.
    addOnce(s.seriesRecord(seriesID)["currentChapterDone"], *chapterID);
    s.seriesRecord(seriesID)["currentLabelID"] = "";
    s.sendSeries(seriesID);
    s.sendEpisode(seriesID, episodeID);
    const bool ending = std::find(ep->endings.begin(), ep->endings.end(), *chapterID) != ep->endings.end();
    int next = 0;
    for (int chapter : ep->mainLine)
        if (!s.isDone(seriesID, chapter)) {
            next = chapter;
            break;
        }

    // During the tutorial the prologue goes by its own rules: its last chapter leads to my page
    // and opens episode 1, and this holds even if it is the culprit chapter. After the tutorial it
    // is treated like any other episode.
    if (s.isPrologue(*ep) && s.inTutorial()) {
        if (next != 0) return s.answer("GoNextChapter", seriesID, episodeID, next);
        clearEpisode(s, *ep, 0);
        s.endPrologue(*ep);
        return s.answer("GoMyPage", seriesID, episodeID, *chapterID);
    }
    if (*chapterID == ep->murkleChapter) {
        s.sendResult(episodeResult(s, *ep));
        return s.answer("GoEpisodeResult", seriesID, episodeID, *chapterID);
    }
    // Only the next chapter is named here; starting it, with its gate and ticket, is left to
    // startNext. An ending never leads on to another chapter, and an episode without a culprit
    // chapter is cleared once its main line is done.
    if (!ending && next != 0) return s.answer("GoNextChapter", seriesID, episodeID, next);
    clearEpisode(s, *ep, ending ? *chapterID : 0);
    return s.answer("GoStoryMap", seriesID, episodeID, *chapterID);
}

Json replay(OperationCall& call, StoryCall& s) {
    const auto chapterID = number(call, "chapterID");
    const auto payTicket = boolean(call, "payTicket");
    if (!chapterID || !payTicket) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episodeOf(*chapterID);
    // Only chapters already done can be replayed, endings included.
    if (!ep || !s.isDone(ep->seriesID, *chapterID)) return answer::refusal(kEpisodeNotOpened);
    if (!s.isPrologue(*ep)) {
        if (!*payTicket) return s.answer("GoRequestPayTicketForReplay", ep->seriesID, ep->episodeID, *chapterID);
        if (!s.spendTicket()) return answer::refusal(kNoEnoughTicket);
        s.sendUser();
    }
    // The story's own chapter stays in "playing", so the player can resume it after the replay.
    s.startReplay(*chapterID);
    return s.answer("GoAdventure", ep->seriesID, ep->episodeID, *chapterID);
}

// The ending chosen after the episode result: its chapter is played next.
Json resultSelect(OperationCall& call, StoryCall& s) {
    const auto chapterID = number(call, "chapterID");
    if (!chapterID) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episodeOf(*chapterID);
    // The culprit chapter must be done, because the endings are unlocked by its result. After
    // restartEpisode it is no longer done, so the player has to reach it again even though the
    // unlocked flags remain.
    if (!ep || ep->murkleChapter == 0 || !s.isDone(ep->seriesID, ep->murkleChapter))
        return answer::refusal(kEpisodeNotOpened);
    const Json& record = s.episodeRecord(ep->seriesID, ep->episodeID);
    bool allowed = false;
    for (const auto& [kind, chapter] : ep->endingChapter)
        if (chapter == *chapterID && (kind == "bad" || record.value(kind + "_end_unlocked", false))) allowed = true;
    if (!allowed) return answer::refusal(kEpisodeNotOpened);
    s.startPlaying(*ep, *chapterID);
    s.sendSeries(ep->seriesID);
    return s.answer("GoAdventure", ep->seriesID, ep->episodeID, *chapterID);
}

Json completeMotedoMission(OperationCall& call, StoryCall& s) {
    const auto chapterID = number(call, "chapterID");
    if (!chapterID) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episodeOf(*chapterID);
    if (!ep || !s.isOpen(*ep)) return answer::refusal(kEpisodeNotOpened);
    const auto need = ep->needMotedo.find(*chapterID);
    // The points are compared but not used up, and having exactly the needed number is enough. A
    // chapter without a gate passes as well.
    if (need != ep->needMotedo.end() && s.motedo() < need->second) return answer::refusal(kNoEnoughMotedo);
    addOnce(s.story()["motedoPassed"], *chapterID);
    s.seriesRecord(ep->seriesID)["currentMotedoPass"] = true;
    s.sendSeries(ep->seriesID);
    return s.answer("GoNextChapter", ep->seriesID, ep->episodeID, *chapterID);
}

// The episode from its start again: its chapters are no longer done, its
// penalties and check points are forgotten; what it unlocked stays.
Json restartEpisode(OperationCall& call, StoryCall& s) {
    const auto seriesID = number(call, "seriesID");
    const auto episodeID = number(call, "episodeID");
    if (!seriesID || !episodeID) return answer::refusal(answer::kInvalidParam);
    const CatalogueEpisode* ep = s.catalogue().episode(*seriesID, *episodeID);
    if (!ep || !s.isOpen(*ep)) return answer::refusal(kEpisodeNotOpened);
    // The endings have to go along with the main line, or an ending seen earlier would still count
    // as done and could be replayed after the restart.
    std::vector<int> chapters = ep->mainLine;
    chapters.insert(chapters.end(), ep->endings.begin(), ep->endings.end());
    Json& series = s.seriesRecord(ep->seriesID);
    removeAll(series["currentChapterDone"], chapters);
    // Forgetting the passed gates makes startNext ask for the charm points again.
    removeAll(s.story()["motedoPassed"], chapters);
    s.setCurrent(*ep, 0)["currentMotedoPass"] = false;
    s.episodeRecord(ep->seriesID, ep->episodeID)["currentChapterID"] = 0;
    s.story()["penalty"].erase(episodeKey(ep->seriesID, ep->episodeID));
    Json kept = Json::array();
    for (const Json& c : s.story()["checkPoints"])
        if (!ep->has(intOf(c, "chapterID"))) kept.push_back(c);
    s.story()["checkPoints"] = std::move(kept);
    // If the old chapter stayed in "playing", startNext would resume it instead of beginning with
    // the first one. A run in another episode is left as it is.
    if (ep->has(s.playingChapter())) s.story()["playing"] = nullptr;
    if (ep->has(s.replayingChapter())) s.story()["replaying"] = nullptr;
    s.sendSeries(ep->seriesID);
    s.sendEpisode(ep->seriesID, ep->episodeID);
    return s.answer("GoNextChapter", ep->seriesID, ep->episodeID, 0);
}

// Skips the first half of the prologue (part 1) or all of it (part 2).
Json skipPrologue(StoryCall& s, bool wholePrologue) {
    if (!s.inTutorial()) return answer::refusal(kTutorialIsOver);
    const CatalogueSeries* base = s.catalogue().baseSeries(s.season());
    const CatalogueEpisode* prologue = base ? s.catalogue().episode(base->seriesID, 0) : nullptr;
    if (!prologue) return answer::refusal(kEpisodeNotOpened);
    const int seriesID = prologue->seriesID;
    // For series 100 the bound is 10000000 + kPrologueSecondHalf. Part 1 marks the chapters below
    // it as done, and the first chapter from there on that is not done becomes the next one.
    const int secondHalf = seriesID * 100000 + kPrologueSecondHalf;
    s.sendSeries(seriesID);
    s.sendEpisode(seriesID, 0);
    s.sendUser();
    int next = 0;
    for (int chapter : prologue->mainLine) {
        if (wholePrologue || chapter < secondHalf) {
            addOnce(s.seriesRecord(seriesID)["currentChapterDone"], chapter);
        } else if (next == 0 && !s.isDone(seriesID, chapter)) {
            next = chapter;
        }
    }
    // The chapter is started directly, without the gate test of startNext. Part 2 never gets here,
    // as it marks every chapter as done; part 1 falls through as well when the second half is
    // already finished.
    if (next != 0) {
        s.startPlaying(*prologue, next);
        return s.answer("GoAdventure", seriesID, 0, next);
    }
    // The prologue chapter that was being played must be dropped, or it would still accept check
    // points and a finish after the prologue has ended.
    s.story()["playing"] = nullptr;
    clearEpisode(s, *prologue, 0);
    s.endPrologue(*prologue);
    return s.answer("GoMyPage", seriesID, 0, 0);
}

// Every story handler needs the player named by "UID".
Handler withPlayer(std::shared_ptr<const StoryCatalogue> catalogue, StoryHandler handler) {
    return [catalogue = std::move(catalogue), handler = std::move(handler)](OperationCall& call) {
        Player* p = call.player();
        if (!p) return answer::refusal(answer::kUserNotFound);
        StoryCall s(call, *p, *catalogue);
        return handler(call, s);
    };
}

}  // namespace

void addStoryOperations(HandlerTable& table, std::shared_ptr<const StoryCatalogue> catalogue) {
    // The handlers dereference the catalogue without a test, so a null one is replaced by an empty
    // catalogue. It knows no episodes, and requests that need one are then refused in the normal
    // way.
    if (!catalogue) catalogue = std::make_shared<const StoryCatalogue>();
    table["StoryStartNext"] = withPlayer(catalogue, startNext);
    table["StoryCheckPoint"] = withPlayer(catalogue, checkPoint);
    table["StoryFinish"] = withPlayer(catalogue, finish);
    table["StoryReplay"] = withPlayer(catalogue, replay);
    table["StoryResultSelect"] = withPlayer(catalogue, resultSelect);
    table["StoryCompleteMotedoMission"] = withPlayer(catalogue, completeMotedoMission);
    table["StoryRestartEpisode"] = withPlayer(catalogue, restartEpisode);
    table["SkipPrologueTutorialPart1"] =
        withPlayer(catalogue, [](OperationCall&, StoryCall& s) { return skipPrologue(s, false); });
    table["SkipPrologueTutorialPart2"] =
        withPlayer(catalogue, [](OperationCall&, StoryCall& s) { return skipPrologue(s, true); });
}

}  // namespace standin
