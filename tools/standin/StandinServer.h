#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tools/standin/ContentServer.h"
#include "tools/standin/HoldGate.h"
#include "tools/standin/LoopbackListener.h"
#include "tools/standin/Operation.h"
#include "tools/standin/PlayerStore.h"
#include "tools/standin/StandinClock.h"
#include "tools/standin/StandinSettings.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace standin {

// One request as the stand-in received it, for tests to inspect. It holds the
// body and the deciphered parameters, so it is never printed.
struct ReceivedRequest {
    enum class Outcome {
        Executed,                // a handler ran (for "CreateSession": a session was made)
        Replayed,                // the stored answer of the earlier request with this token went out again
        Unauthorized,            // wrong or missing header credentials
        BadRequest,              // not an envelope, or its "param" cannot be deciphered
        UnknownSession,          // no or an unknown "sessionID": {"error":"401"}
        Maintenance,             // the maintenance switch answered
        InjectedUnknownSession,  // the one-time "401" switch answered
        InjectedHttpError,       // the HTTP 500 switch answered
    };
    // How the answer of an executed or replayed request went out.
    enum class Reply { Normal, Empty, Garbage };

    std::string operation;
    std::optional<int64_t> token;
    bool hasSessionId = false;
    std::string body;
    std::string contentType;
    nlohmann::json params;  // null when they could not be deciphered
    Outcome outcome = Outcome::BadRequest;
    Reply reply = Reply::Normal;
    bool held = false;
};

const char* toString(ReceivedRequest::Outcome outcome);

// A stand-in game server speaking the client's protocol from the server side,
// on 127.0.0.1 only, over HTTP or HTTPS, in cpp-httplib's own threads.
//
// POST /{operation} with the headers "X-Parse-Application-Id" (sid) and
// "X-Parse-REST-API-Key" (rest id); otherwise HTTP 401 {"error":"unauthorized"}.
// A body that is not an envelope, or whose "param" does not decipher, gets
// HTTP 400 {"error":"bad_request"}. "CreateSession" takes {"param": AES of
// {"token": n}} under the pre-session key and answers {"result": AES of
// {"sessionID": Base64 of the id, "sessionKey": key}}; every other operation
// takes {"sessionID", "param": scramble of the parameters} and answers
// {"result": scramble of {"output": Base64 of the inner answer}}. An unknown
// session gets {"error":"401"}; an operation without a handler gets the inner
// answer errorCode 1 "error_unknown_operation". A token seen before on the
// same session (or, for "CreateSession", before any session) gets the stored
// answer byte for byte and nothing runs again.
class StandinServer {
public:
    struct Options {
        std::shared_ptr<StandinClock> clock;  // the system clock when empty
        std::optional<uint64_t> seed;         // session ids, keys and players; from the device when absent
        std::string cdnUrl = "http://127.0.0.1:47612";
        bool logRequests = false;     // one log line per request: operation and outcome, nothing secret
        bool controlEndpoint = false; // the /_standin/ switches over HTTP, for manual runs
        // Sends each reply as soon as it is written instead of letting Nagle's
        // rule hold its tail back, so a round trip measures the client, not
        // the wait for a delayed acknowledgement.
        bool tcpNoDelay = false;
        // Serves this content folder (see ContentServer) on a port of its own,
        // contentPort or a free one for 0, started and stopped with the game
        // server; the client information's "cdn_url" then points at it.
        std::optional<std::filesystem::path> contentDir;
        int contentPort = 0;
        // The story tables ("<series>.json", plain JSON, as in the content
        // source) that the story operations follow; without them no episode
        // is known and every start is refused as not opened.
        std::optional<std::filesystem::path> storyTables;
        // The content source whose "standin/catalogue.json" (with the cards
        // of its "clientData") the reward and shop operations follow; without
        // it nothing is sold, given or drawn.
        std::optional<std::filesystem::path> rewardCatalogue;
        // Keeps the players in kPlayerFile under this folder, read at start
        // and written after every operation that changed them, so a player
        // comes back after the stand-in restarts. In memory only when empty.
        std::optional<std::filesystem::path> dataDir;
    };
    static constexpr const char* kPlayerFile = "players.json";
    static constexpr int kEveryReply = -1;
    static constexpr const char* kMaintenanceMarker = "error_server_is_down_for_maintenance";
    // Answers kept per session for replay; older ones are forgotten first.
    static constexpr size_t kRepliesKept = 256;

    explicit StandinServer(Settings settings);
    StandinServer(Settings settings, Options options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. The bound port, or
    // nothing when the port is taken, the certificate cannot be loaded or the
    // server already runs.
    [[nodiscard]] std::optional<int> start(int port = 0);
    [[nodiscard]] std::optional<int> startHttps(const std::string& certFile, const std::string& keyFile, int port = 0);
    // Releases held replies and stops; waits for the server's threads.
    void stop();
    bool running() const { return m_listener.running(); }
    int port() const { return m_listener.port(); }
    // The content server of Options::contentDir, with its fault switches; null without one.
    ContentServer* content() { return m_content.get(); }

    // Adds or replaces the handler of an operation ("CreateSession" is the server's own).
    void registerOperation(const std::string& name, Handler handler);

    // Every operation answers {"result": kMaintenanceMarker, "code": code}; nothing to turn it off.
    void setMaintenance(std::optional<std::string> code);
    // The answers of the next count requests (kEveryReply: all) wait until
    // releaseReplies() or, when given, that many real seconds.
    void holdReplies(int count = kEveryReply, std::optional<double> seconds = std::nullopt);
    void releaseReplies();
    size_t heldReplies() const;
    // Waits until at least count replies are held; false after timeoutSeconds.
    [[nodiscard]] bool waitForHeldReplies(size_t count, double timeoutSeconds) const;
    // The next count answers go out as an empty body, or as a payload that
    // deciphers to text that is not JSON. The request still runs and its
    // answer is stored, as when a reply is lost on the way.
    void sendEmptyReplies(int count);
    void sendGarbageReplies(int count);
    // The next count answers send the first half of their body, then wait
    // like held replies (and count among them) before sending the rest, so
    // the client sees a download that starts and then stops.
    void stallReplies(int count);
    // The next request inside a session gets {"error":"401"} without running.
    void answerUnknownSessionOnce() { answerUnknownSession(1); }
    // The same for the next count requests inside a session.
    void answerUnknownSession(int count);
    // The next count requests get HTTP 500 without running.
    void failWithHttpError(int count);

    std::vector<ReceivedRequest> requests() const;
    void clearRequests();
    size_t sessionCount() const;
    // Forgets every session, as a restarted server would.
    void dropSessions();

    // The players and the client information, changed under the server's lock.
    template <class F>
    auto withPlayers(F&& f) {
        std::lock_guard lock(m_mutex);
        return f(m_players);
    }
    void setClientInfoField(const std::string& key, nlohmann::json value);

private:
    struct Session {
        std::string key;
        std::map<int64_t, std::string> replies;
        std::deque<int64_t> order;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json; charset=utf-8";
        // Held until released (a stalled reply after its first half).
        std::optional<HoldGate::Ticket> hold;
        bool stall = false;
    };

    [[nodiscard]] std::optional<int> startServer(std::unique_ptr<httplib::Server> http, int port);
    void addRoutes(httplib::Server& http);
    Reply serve(const std::string& operation, const httplib::Request& req);
    Reply decide(const std::string& operation, const httplib::Request& req, ReceivedRequest& entry);
    std::string makeSession(std::string& id);
    std::string execute(const std::string& operation, Session& session, const nlohmann::json& params);
    std::string garbageFor(const Session* session) const;
    std::string randomText(std::string_view alphabet, size_t length);
    std::string controlSwitch(const std::string& name, const httplib::Request& req);
    std::string contentSwitch(const std::string& name, const httplib::Request& req);

    const Settings m_settings;
    const Options m_options;
    std::shared_ptr<StandinClock> m_clock;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    HandlerTable m_handlers;
    PlayerStore m_players;
    eng::Random m_random;
    nlohmann::json m_clientInfo;
    std::map<std::string, Session> m_sessions;
    Session m_preSession;  // replay store of "CreateSession", which has no session yet
    std::map<int64_t, std::string> m_sessionOfToken;  // the session each stored "CreateSession" made
    std::vector<ReceivedRequest> m_requests;

    std::optional<std::string> m_maintenanceCode;
    HoldGate m_gate;
    int m_emptyRemaining = 0;
    int m_garbageRemaining = 0;
    int m_stallRemaining = 0;
    int m_contentPort = 0;  // the content's port once it was first bound
    int m_unknownSessionRemaining = 0;
    int m_httpErrorRemaining = 0;
    bool m_stopping = false;
    std::string m_storeError;  // why the player store cannot be used; the server does not start

    LoopbackListener m_listener;
    std::unique_ptr<ContentServer> m_content;
};

}  // namespace standin
