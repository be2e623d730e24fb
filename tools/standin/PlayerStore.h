#pragma once

#include <nlohmann/json.hpp>

#include <map>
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
    size_t size() const { return m_players.size(); }

    // How the stand-in writes date-times: local "yyyy-MM-dd HH:mm:ss"; "never" is the epoch.
    static std::string dateText(eng::LocalTime t) { return t.format(); }
    static constexpr const char* kNever = "1970-01-01 00:00:00";

private:
    std::map<std::string, Player> m_players;
    std::map<std::pair<std::string, std::string>, std::string> m_logins;
};

}  // namespace standin
