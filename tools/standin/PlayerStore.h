#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "tools/standin/StandinClock.h"

namespace standin {

// One player's state of record, kept as the JSON records the client decodes
// (field names are the protocol's keys), so an answer is a copy of a field.
struct Player {
    std::string uid;
    nlohmann::json userData;                                // ResGetUserData
    nlohmann::json motedoData;                              // ResGetMotedoData
    nlohmann::json itemData = nlohmann::json::array();      // list of ItemData
    nlohmann::json seriesRecords = nlohmann::json::array(); // list of SeriesRecord
    nlohmann::json episodeRecords = nlohmann::json::array();// list of EpisodeRecord
    nlohmann::json freeCoin = nlohmann::json::array();      // list of FreeCoinData
    std::vector<std::string> flags;                         // FlagData, each name once
    // Story progress the client is not sent as a record: the chapter being
    // played, the endings, the check points and the penalties (see StoryOperations).
    nlohmann::json story = nlohmann::json::object();
    // What the contact form sent, oldest first: account, title, message, email, phone.
    nlohmann::json supportMessages = nlohmann::json::array();
    // Rewards and spending the client is not sent as a record: the gift box,
    // the cards, the missions claimed and their counters, the codes redeemed
    // and the purchases per shop entry (see RewardOperations).
    nlohmann::json rewards = nlohmann::json::object();
    // The pop-ups the home page is asked for on each entry, in order: entries
    // of "command", "commandParam" and "commandParam2".
    nlohmann::json homeNotices = nlohmann::json::array();

    // Every field under its name in the store's file; a field added to the
    // player is added here, or it is lost when the stand-in restarts.
    template <class V>
    void fields(V& v) {
        v("uid", uid);
        v("userData", userData);
        v("motedoData", motedoData);
        v("itemData", itemData);
        v("seriesRecords", seriesRecords);
        v("episodeRecords", episodeRecords);
        v("freeCoin", freeCoin);
        v("flags", flags);
        v("supportMessages", supportMessages);
        v("story", story);
        v("rewards", rewards);
        v("homeNotices", homeNotices);
    }
};

// The stand-in's players by UID, with the login accounts that lead to them.
// Not locked: the server calls it under its own lock.
class PlayerStore {
public:
    // A new player as the game starts one: no name yet (tutorial 0), full free
    // tickets and stamina, a welcome batch of free coins, the first season open.
    Player& create(StandinClock& clock, eng::Random& random);
    Player* find(const std::string& uid);
    Player* findByPublicId(const std::string& publicId);
    Player* findByLogin(const std::string& loginType, const std::string& loginToken);
    void bindLogin(const std::string& loginType, const std::string& loginToken, const std::string& uid);
    // Whether a login of any type with this token leads to the player.
    bool holdsLoginToken(const std::string& uid, const std::string& loginToken) const;
    size_t size() const { return m_players.size(); }
    // Every player, in UID order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [uid, player] : m_players) f(player);
    }

    // The free tickets or stamina a player holds now: the recorded count plus
    // one for every whole period since its last update, up to max. The record
    // is brought up to now; a full count is stamped with now, so the next one
    // comes a whole period after it is spent.
    static int freeCountNow(nlohmann::json& user, const char* countKey, const char* timeKey, int max,
                            double hoursPerOne, eng::LocalTime now);

    // Keeps the store in this file from now on: the players saved there are
    // read (replacing those in memory), and save() writes them back. A file
    // that cannot be read as a store is moved aside and the store starts
    // empty, and reason says so; false only when the file is there and can be
    // neither read nor moved.
    [[nodiscard]] bool keepIn(const std::filesystem::path& file, std::string& reason);
    // Writes the store to its file when it changed since it was last read or
    // written, through a temporary file renamed over the old one, so a crash
    // leaves the old store or the new one, whole. True when there is nothing
    // to do or the write went through.
    [[nodiscard]] bool save(std::string& reason);
    const std::optional<std::filesystem::path>& file() const { return m_file; }

    static constexpr const char* kDamagedSuffix = ".damaged";

    // How the stand-in writes date-times: local "yyyy-MM-dd HH:mm:ss"; "never" is the epoch.
    static std::string dateText(eng::LocalTime t) { return t.format(); }
    static constexpr const char* kNever = "1970-01-01 00:00:00";

private:
    nlohmann::json toJson() const;
    [[nodiscard]] bool fromJson(const nlohmann::json& j, std::string& reason);

    std::map<std::string, Player> m_players;
    std::map<std::pair<std::string, std::string>, std::string> m_logins;
    std::optional<std::filesystem::path> m_file;
    std::string m_savedText;  // what the file holds, to skip writes that change nothing
};

}  // namespace standin
