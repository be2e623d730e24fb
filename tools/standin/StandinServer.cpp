/*
 * Runs a local game server for the client: each POST names an operation, which is deciphered,
 * checked, answered from a registered handler or from a stored reply, and enciphered again.
 * serve() takes the server's lock and lets decide() choose the answer and record the request, then
 * waits outside the lock if the reply is to be held. Sessions, replay stores, players, client
 * information and fault counters share that one mutex, while holding and releasing replies goes
 * through the gate. The handler table is filled in the constructor, so the server can answer as
 * soon as start() or startHttps() has bound a port. The fault switches can be set from code or,
 * when enabled, over the /_standin/ routes.
 */
#include "tools/standin/StandinServer.h"

#include <httplib.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <random>

#include "engine/core/Log.h"
#include "server/DeEncode.h"
#include "tools/standin/AccountOperations.h"
#include "tools/standin/RewardOperations.h"
#include "tools/standin/StoryOperations.h"

namespace standin {
namespace {

using Json = nlohmann::json;
using Outcome = ReceivedRequest::Outcome;

// The one operation that runs without a session. decide() answers it through makeSession() instead
// of the handler table.
constexpr const char* kCreateSession = "CreateSession";
constexpr std::string_view kIdAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSessionIdLength = 24;
constexpr size_t kSessionKeyLength = 32;
// 8 shifted left by 20 bits is 8388608 bytes, or 8 MiB; httplib refuses a longer body before a
// route handler sees it.
constexpr size_t kMaxBodyBytes = size_t(8) << 20;
// Deciphers fine but is no payload, so the client's reading of it fails.
constexpr std::string_view kGarbage = "stand-in garbage: this payload is not JSON";

// Writes compact JSON. With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the
// library's default would throw, and most calls here sit outside a try block.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An error at the envelope level goes out as plain JSON, not enciphered, since there may be no
// session key to seal it with.
std::string envelopeError(const char* error) { return dump(Json{{"error", error}}); }

// random_device yields 32 bits a call, so two draws fill the 64-bit seed. The first is widened
// before the shift, as shifting a 32-bit value by 32 is undefined.
uint64_t deviceSeed() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
}

// Reads a count from the request. Missing, non-numeric and out-of-range values give the fallback,
// but stoi accepts trailing text, so "3x" counts as 3. Negative numbers pass through, which lets
// "hold" receive kEveryReply as -1.
int countParam(const httplib::Request& req, const char* name, int fallback) {
    if (!req.has_param(name)) return fallback;
    try {
        return std::stoi(req.get_param_value(name));
    } catch (const std::exception&) {
        return fallback;
    }
}

// Null stands both for no folder and for tables that failed to load. The second case is logged,
// and the server is still built, with the story operations working without a catalogue.
std::shared_ptr<const StoryCatalogue> loadStories(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return nullptr;
    std::string error;
    auto catalogue = StoryCatalogue::fromFolder(*folder, error);
    if (!catalogue) {
        eng::log::error("standin: the story tables cannot be used: ", error);
        return nullptr;
    }
    return std::make_shared<const StoryCatalogue>(std::move(*catalogue));
}

// Follows the same rule as loadStories(): a catalogue that cannot be used is logged and becomes
// null, and construction goes on.
std::shared_ptr<const RewardCatalogue> loadRewards(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return nullptr;
    std::string error;
    auto catalogue = RewardCatalogue::fromFolder(*folder, error);
    if (!catalogue) {
        eng::log::error("standin: the reward catalogue cannot be used: ", error);
        return nullptr;
    }
    return std::make_shared<const RewardCatalogue>(std::move(*catalogue));
}

}  // namespace

// The texts appear in the log and in the answer of /_standin/requests, so scripts may compare
// them. There is no default case, which lets a compiler warn when a new outcome has no text.
const char* toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Executed: return "executed";
        case Outcome::Replayed: return "replayed";
        case Outcome::Unauthorized: return "unauthorized";
        case Outcome::BadRequest: return "bad request";
        case Outcome::UnknownSession: return "unknown session";
        case Outcome::Maintenance: return "maintenance";
        case Outcome::InjectedUnknownSession: return "injected 401";
        case Outcome::InjectedHttpError: return "injected HTTP 500";
    }
    return "?";
}

StandinServer::StandinServer(Settings settings) : StandinServer(std::move(settings), Options{}) {}

// The clock, random source and client information are initialised from m_options, not from the
// parameter, which has been moved from by then. This relies on m_options being declared before
// them in the class.
StandinServer::StandinServer(Settings settings, Options options)
    : m_settings(std::move(settings)),
      m_options(std::move(options)),
      m_clock(m_options.clock ? m_options.clock : std::make_shared<SystemStandinClock>()),
      m_random(m_options.seed ? *m_options.seed : deviceSeed()),
      m_clientInfo(defaultClientInfo(m_options.cdnUrl)) {
    // AES-256 needs a 32-byte key and a 16-byte IV. Checking them here lets makeSession() count on
    // sealing its answer.
    assert(m_settings.sessionCryptKey.size() == 32 && m_settings.sessionCryptIv.size() == 16);
    addAccountOperations(m_handlers);
    addStoryOperations(m_handlers, loadStories(m_options.storyTables));
    // The reward handlers extend "EnterMyPage", which has to be in the table already, so they are
    // registered last.
    addRewardOperations(m_handlers, loadRewards(m_options.rewardCatalogue));
    // A constructor cannot return a failure, so an unusable player file is noted in m_storeError
    // and startServer() refuses to run. A reason given along with success is just a warning.
    if (m_options.dataDir) {
        std::string reason;
        if (!m_players.keepIn(*m_options.dataDir / kPlayerFile, reason))
            m_storeError = reason;
        else if (!reason.empty())
            eng::log::warn("standin: ", reason);
    }
    if (m_options.contentDir) m_content = std::make_unique<ContentServer>(*m_options.contentDir, m_options.logRequests);
}

StandinServer::~StandinServer() { stop(); }

std::optional<int> StandinServer::start(int port) {
    return startServer(std::make_unique<httplib::Server>(), port);
}

std::optional<int> StandinServer::startHttps(const std::string& certFile, const std::string& keyFile, int port) {
    return startServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()), port);
}

// Shared by HTTP and HTTPS. The checks that can fail cheaply come first, then the content server,
// and the game port last, so that no client is served before everything it is told about is in
// place.
std::optional<int> StandinServer::startServer(std::unique_ptr<httplib::Server> http, int port) {
    if (m_listener.running()) return std::nullopt;
    if (!m_storeError.empty()) {
        eng::log::error("standin: ", m_storeError);
        return std::nullopt;
    }
    // An SSLServer reports itself invalid when its certificate or key could not be loaded.
    if (!http->is_valid()) {
        eng::log::error("standin: the certificate or key file cannot be used");
        return std::nullopt;
    }
    if (m_content) {
        // Started again, the content keeps its address: clients hold it from the client information.
        const auto contentPort = m_content->start(m_contentPort ? m_contentPort : m_options.contentPort);
        if (!contentPort) return std::nullopt;
        // Remembering the bound port matters when contentPort is 0: the first start may get a free
        // port such as 50123, and a later start then asks for 50123 again.
        m_contentPort = *contentPort;
        // Handlers read the client information under this mutex, and setClientInfoField() writes
        // it under the same one.
        std::lock_guard lock(m_mutex);
        m_clientInfo["cdn_url"] = m_content->baseUrl();
    }
    // Routes and limits have to be set before the listener takes ownership of the server below;
    // afterwards the pointer here is empty.
    addRoutes(*http);
    http->set_payload_max_length(kMaxBodyBytes);
    http->set_tcp_nodelay(m_options.tcpNoDelay);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // stop() stops the gate, so a restart has to open it again before the first request can
    // arrive.
    m_gate.open();
    const auto bound = m_listener.start(std::move(http), port);
    if (!bound) {
        eng::log::error("standin: cannot listen on ", LoopbackListener::kAddress, ":", port);
        // The content server was started first, so a failed bind has to take it down again;
        // otherwise it would keep running without a game server.
        if (m_content) m_content->stop();
    }
    return bound;
}

// Does nothing when the listener is not running, so the destructor may follow an explicit stop().
void StandinServer::stop() {
    if (!m_listener.running()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The gate goes before the listener: the listener waits for its threads, and a thread still
    // parked on a held reply would keep that wait from ending.
    m_gate.stop();
    m_listener.stop();
    if (m_content) m_content->stop();
}

void StandinServer::addRoutes(httplib::Server& http) {
    // The pattern needs a letter right after the slash and allows no second slash, so the
    // /_standin/ paths can never be taken for an operation.
    http.Post(R"(/([A-Za-z][A-Za-z0-9_]*))", [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply = serve(req.matches[1].str(), req);
        res.status = reply.status;
        // A body of fewer than two bytes has no first half to send, and a write of nothing would
        // not move the offset on, so it goes out in one piece.
        if (!reply.stall || reply.body.size() < 2) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // The provider runs after this handler has returned, so the reply moves into shared
        // ownership to keep its bytes alive until the last write.
        auto stalled = std::make_shared<Reply>(std::move(reply));
        const size_t half = stalled->body.size() / 2;
        // httplib calls the provider again with the offset reached so far. For a body of 101 bytes
        // the first call sends 50, and the next, at offset 50, waits on the gate and then sends
        // the other 51. The full length is announced at the start, so the client knows that more
        // is due.
        res.set_content_provider(stalled->body.size(), stalled->contentType.c_str(),
                                 [this, stalled, half](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write(stalled->body.data(), half);
                                     m_gate.wait(*stalled->hold);
                                     return sink.write(stalled->body.data() + offset, stalled->body.size() - offset);
                                 });
    });
    // Without the option none of the routes below exist, and the switches can be reached from code
    // alone.
    if (!m_options.controlEndpoint) return;
    http.Post(R"(/_standin/([a-z0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        // An empty answer means that the switch is unknown or lacks something it needs, and
        // becomes a 404.
        const std::string answer = controlSwitch(req.matches[1].str(), req);
        res.status = answer.empty() ? 404 : 200;
        res.set_content(answer.empty() ? "unknown switch\n" : answer, "text/plain");
    });
    http.Get("/_standin/requests", [this](const httplib::Request&, httplib::Response& res) {
        // Lists what happened to each request but leaves out the body and the deciphered
        // parameters. A missing token is written as null.
        Json list = Json::array();
        for (const auto& r : requests()) {
            list.push_back({{"operation", r.operation},
                            {"token", r.token ? Json(*r.token) : Json()},
                            {"hasSessionId", r.hasSessionId},
                            {"outcome", toString(r.outcome)},
                            {"held", r.held}});
        }
        res.set_content(dump(list), "application/json");
    });
    http.Get("/_standin/content-requests", [this](const httplib::Request&, httplib::Response& res) {
        // Without a content server the answer is an empty array, not an error.
        Json list = Json::array();
        if (m_content) {
            for (const auto& r : m_content->requests()) {
                list.push_back({{"path", r.path},
                                {"status", r.status},
                                {"outcome", toString(r.outcome)},
                                {"bytes", r.bodyBytes},
                                {"empty", r.empty},
                                {"corrupt", r.corrupt},
                                {"slow", r.slow},
                                {"held", r.held}});
            }
        }
        res.set_content(dump(list), "application/json");
    });
}

std::string StandinServer::controlSwitch(const std::string& name, const httplib::Request& req) {
    if (name == "maintenance") {
        // Naming the switch is enough to turn it on; on=0 is the one value that turns it off.
        const bool on = !req.has_param("on") || req.get_param_value("on") != "0";
        setMaintenance(on ? std::optional<std::string>(req.has_param("code") ? req.get_param_value("code")
                                                                             : "伺服器維護中")
                          : std::nullopt);
    } else if (name == "hold") {
        // Left empty when no time is given, so the replies wait for a release.
        std::optional<double> seconds;
        if (req.has_param("seconds")) seconds = std::atof(req.get_param_value("seconds").c_str());
        holdReplies(countParam(req, "count", kEveryReply), seconds);
    } else if (name == "release") {
        releaseReplies();
    } else if (name == "empty") {
        sendEmptyReplies(countParam(req, "count", 1));
    } else if (name == "garbage") {
        sendGarbageReplies(countParam(req, "count", 1));
    } else if (name == "stall") {
        stallReplies(countParam(req, "count", 1));
    } else if (name == "unknown-session-once") {
        answerUnknownSessionOnce();
    } else if (name == "http500") {
        failWithHttpError(countParam(req, "count", 1));
    } else if (name == "drop-sessions") {
        dropSessions();
    } else if (name.rfind("content-", 0) == 0 && m_content) {
        // Drops the eight characters of "content-", so "content-slow" arrives as "slow". With no
        // content server the name falls through to the unknown case.
        return contentSwitch(name.substr(8), req);
    } else {
        return {};
    }
    return "ok\n";
}

// The caller has checked that m_content exists. Switches that act on one file match only when
// "file" is given; without it they end up as unknown.
std::string StandinServer::contentSwitch(const std::string& name, const httplib::Request& req) {
    ContentServer& content = *m_content;
    const std::string file = req.has_param("file") ? req.get_param_value("file") : std::string();
    if (name == "http500") {
        content.failWithHttpError(countParam(req, "count", 1));
    } else if (name == "corrupt" && !file.empty()) {
        content.corruptFetches(file, countParam(req, "count", 1));
    } else if (name == "empty") {
        content.sendEmptyBodies(countParam(req, "count", 1));
    } else if (name == "slow") {
        const double pause = req.has_param("pause") ? std::atof(req.get_param_value("pause").c_str()) : 0.1;
        // Clamped to at least 1 before the cast, because a negative piece size would turn into a
        // huge size_t and a zero would send nothing: piece=-5 becomes 1.
        content.sendSlowBodies(countParam(req, "count", 1), size_t(std::max(1, countParam(req, "piece", 1024))), pause);
    } else if (name == "hold") {
        content.holdBodies(countParam(req, "count", 1));
    } else if (name == "release") {
        content.releaseBodies();
    } else if (name == "hide-hash" && !file.empty()) {
        content.hideHashFile(file, countParam(req, "count", ContentServer::kEveryRequest));
    } else if (name == "clear") {
        content.clearFaults();
    } else {
        return {};
    }
    return "ok\n";
}

StandinServer::Reply StandinServer::serve(const std::string& operation, const httplib::Request& req) {
    Reply reply;
    {
        // One lock covers the decision, the handler and the record, so two requests with the same
        // token cannot both run, and each fault counter is used up once per request.
        std::lock_guard lock(m_mutex);
        ReceivedRequest entry;
        entry.operation = operation;
        entry.body = req.body;
        entry.contentType = req.get_header_value("Content-Type");
        reply = decide(operation, req, entry);
        // A stalled reply also has a gate ticket, but its wait happens halfway through the body,
        // so it is not recorded as held.
        entry.held = reply.hold && !reply.stall;
        if (m_options.logRequests) {
            eng::log::info("standin: ", operation, " -> ", toString(entry.outcome),
                           entry.reply == ReceivedRequest::Reply::Empty     ? " (empty reply)"
                           : entry.reply == ReceivedRequest::Reply::Garbage ? " (garbage reply)"
                                                                            : "",
                           entry.held ? " (held)" : "");
        }
        // Recorded before the wait below, so a test can inspect a request whose reply is still
        // held. The entry is moved from here, so the log line has to come earlier.
        m_requests.push_back(std::move(entry));
    }
    m_changed.notify_all();
    // Waits with the lock released; otherwise one held reply would block every other request.
    if (reply.hold && !reply.stall) m_gate.wait(*reply.hold);
    return reply;
}

// Chooses the answer in a fixed order: credentials, envelope, deciphering, injected refusals,
// session, parameters, then replay or execution, and finally damage to the reply. Runs with
// m_mutex held. A refusal returns early, so it is never stored, emptied, garbled, stalled or held.
StandinServer::Reply StandinServer::decide(const std::string& operation, const httplib::Request& req,
                                           ReceivedRequest& entry) {
    auto refuse = [&](Outcome outcome, int status, std::string body) {
        entry.outcome = outcome;
        Reply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    };

    // Checked ahead of the fault counters, so a request with wrong credentials uses up none of
    // them.
    if (req.get_header_value("X-Parse-Application-Id") != m_settings.sid ||
        req.get_header_value("X-Parse-REST-API-Key") != m_settings.restId) {
        return refuse(Outcome::Unauthorized, 401, envelopeError("unauthorized"));
    }
    // With exceptions turned off, bad JSON gives a discarded value that can be tested here.
    const Json envelope = Json::parse(req.body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object() || !envelope.contains("param") ||
        !envelope["param"].is_string()) {
        return refuse(Outcome::BadRequest, 400, envelopeError("bad_request"));
    }
    const std::string& param = envelope["param"].get_ref<const std::string&>();
    entry.hasSessionId = envelope.contains("sessionID");

    const bool creating = operation == kCreateSession;
    Session* session = nullptr;
    if (!creating && envelope.contains("sessionID") && envelope["sessionID"].is_string()) {
        // The envelope is looked up by the raw id, while makeSession() hands the id out in Base64,
        // so the client has to decode it first.
        auto it = m_sessions.find(envelope["sessionID"].get<std::string>());
        if (it != m_sessions.end()) session = &it->second;
    }
    // Deciphers before the injected faults are considered, so that a refused request still shows
    // its token and parameters in the record. Any failure in here leaves entry.params null, which
    // is judged further down.
    if (creating || session) {
        const auto plain =
            creating ? DeEncode::Decrypt(param, m_settings.sessionCryptKey, m_settings.sessionCryptIv)
                     : DeEncode::DecryptFast(param, session->key, DeEncode::Compression::None);
        if (plain) {
            Json params = Json::parse(plain.value, nullptr, false);
            if (!params.is_discarded() && params.is_object()) {
                if (auto t = params.find("token"); t != params.end() && t->is_number_integer()) {
                    entry.token = t->get<int64_t>();
                }
                entry.params = std::move(params);
            }
        }
    }

    // HTTP 500 wins over maintenance, and maintenance over the injected 401. A counter that loses
    // its turn stays as it was.
    if (m_httpErrorRemaining > 0) {
        --m_httpErrorRemaining;
        Reply r = refuse(Outcome::InjectedHttpError, 500, "Internal Server Error\n");
        r.contentType = "text/plain";
        return r;
    }
    if (m_maintenanceCode) {
        return refuse(Outcome::Maintenance, 200,
                      dump(Json{{"result", kMaintenanceMarker}, {"code", *m_maintenanceCode}}));
    }
    if (!creating) {
        // Has to precede the parameter check: without a session there is no key to decipher with,
        // so an unknown session would otherwise be reported as a bad request. The "401" is in the
        // body; the HTTP status stays 200.
        if (!session) return refuse(Outcome::UnknownSession, 200, envelopeError("401"));
        if (m_unknownSessionRemaining > 0) {
            --m_unknownSessionRemaining;
            return refuse(Outcome::InjectedUnknownSession, 200, envelopeError("401"));
        }
    }
    if (entry.params.is_null()) return refuse(Outcome::BadRequest, 400, envelopeError("bad_request"));

    // "CreateSession" has no session of its own yet, so its answers are replayed from a store
    // apart from the others.
    Session& store = creating ? m_preSession : *session;
    // A request without an integer token is neither looked up nor stored, so it runs again each
    // time it is sent.
    auto stored = entry.token ? store.replies.find(*entry.token) : store.replies.end();
    // A stored "CreateSession" answer is only worth repeating while its session lives.
    if (creating && stored != store.replies.end() && !m_sessions.count(m_sessionOfToken[*entry.token])) {
        // After dropSessions() a repeated token therefore makes a new session, and its answer
        // replaces the stored one below.
        stored = store.replies.end();
    }
    Reply reply;
    if (stored != store.replies.end()) {
        entry.outcome = Outcome::Replayed;
        reply.body = stored->second;
    } else {
        entry.outcome = Outcome::Executed;
        if (creating) {
            std::string id;
            reply.body = makeSession(id);
            if (entry.token) m_sessionOfToken[*entry.token] = id;
        } else {
            reply.body = execute(operation, store, entry.params);
        }
        if (entry.token) {
            // The second member is true just for a token not stored before, so a replaced
            // "CreateSession" answer does not put its token into the order twice.
            if (store.replies.insert_or_assign(*entry.token, reply.body).second) store.order.push_back(*entry.token);
            // With 256 answers kept, storing the 257th token drops the first one stored. A replay
            // does not renew a token's place, and a dropped token sent again is executed as new.
            if (store.order.size() > kRepliesKept) {
                store.replies.erase(store.order.front());
                // Reads the front of the order, so it has to come before the pop.
                if (creating) m_sessionOfToken.erase(store.order.front());
                store.order.pop_front();
            }
        }
    }

    // Damages just the copy being sent. If token 7 is executed and its reply goes out empty, a
    // retry with token 7 gets the full stored answer and the handler does not run twice. When both
    // counters are set, the empty replies are used up first.
    if (m_emptyRemaining > 0) {
        --m_emptyRemaining;
        entry.reply = ReceivedRequest::Reply::Empty;
        reply.body.clear();
    } else if (m_garbageRemaining > 0) {
        --m_garbageRemaining;
        entry.reply = ReceivedRequest::Reply::Garbage;
        reply.body = garbageFor(creating ? nullptr : session);
    }
    if (m_stallRemaining > 0) {
        --m_stallRemaining;
        reply.stall = true;
        // Stalled halfway, until the next release.
        reply.hold = m_gate.ticket();
    } else {
        // May leave the hold empty, in which case serve() returns the reply without waiting.
        reply.hold = m_gate.take();
    }
    return reply;
}

// Returns the sealed answer and passes the raw id back through the parameter, so that decide() can
// link the request's token to the session.
std::string StandinServer::makeSession(std::string& id) {
    do {
        id = randomText(kIdAlphabet, kSessionIdLength);
    } while (m_sessions.count(id));
    Session s;
    s.key = randomText(DeEncode::kBase64Alphabet, kSessionKeyLength);
    // Copies the key into the payload before the session is moved into the map on the next line.
    const Json payload = {{"sessionID", DeEncode::ToBase64(id)}, {"sessionKey", s.key}};
    m_sessions.emplace(id, std::move(s));
    // Sealed with the pre-session key, since the client learns its session key from this very
    // answer.
    auto sealed = DeEncode::EncryptString(dump(payload), m_settings.sessionCryptKey, m_settings.sessionCryptIv);
    assert(sealed && "the settings were checked to hold an AES-256 key and IV");
    return dump(Json{{"result", sealed.value}});
}

// Runs the handler and wraps its answer twice: the inner JSON goes as Base64 into "output", and
// that object is enciphered with the session key into "result". An unknown operation is wrapped in
// the same way, so the client reads it as an ordinary answer with an error code.
std::string StandinServer::execute(const std::string& operation, Session& session, const Json& params) {
    Json inner;
    if (auto it = m_handlers.find(operation); it == m_handlers.end()) {
        inner = answer::trouble(answer::kUnknownOperation);
    } else {
        OperationCall call{operation, params, m_players, *m_clock, m_random, m_clientInfo};
        try {
            inner = it->second(call);
        } catch (const std::exception&) {
            // A handler reading a parameter of the wrong type must not take the server thread down.
            inner = answer::trouble(answer::kHandlerFailed);
        }
        // An answer without an errorCode is replaced as a whole, so the client does not receive an
        // inner answer that lacks one.
        if (!inner.is_object() || !inner.contains("errorCode")) inner = answer::trouble(answer::kHandlerFailed);
        std::string reason;
        // Also reached after a handler has thrown, since it may have changed a player before that.
        // A failed save is logged and the answer still goes out.
        if (!m_players.save(reason)) eng::log::error("standin: the players cannot be saved: ", reason);
    }
    const Json payload = {{"output", DeEncode::ToBase64(dump(inner))}};
    auto sealed = DeEncode::EncryptFast(dump(payload), session.key, DeEncode::Compression::None);
    assert(sealed && "session keys are never empty");
    return dump(Json{{"result", sealed.value}});
}

// Uses the key the client expects for this request, the pre-session one when the session is null,
// so that deciphering works and the failure appears when the payload is parsed.
std::string StandinServer::garbageFor(const Session* session) const {
    auto sealed = session ? DeEncode::EncryptFast(kGarbage, session->key, DeEncode::Compression::None)
                          : DeEncode::EncryptString(kGarbage, m_settings.sessionCryptKey, m_settings.sessionCryptIv);
    return dump(Json{{"result", sealed.value}});
}

// Draws from the server's single random source, which handlers use too. With a fixed seed, ids and
// keys therefore depend on the order of the requests.
std::string StandinServer::randomText(std::string_view alphabet, size_t length) {
    std::string s(length, ' ');
    for (auto& c : s) c = alphabet[size_t(m_random.range(0, int(alphabet.size())))];
    return s;
}

void StandinServer::registerOperation(const std::string& name, Handler handler) {
    // decide() never looks up a handler for this name, so one registered under it would not be
    // called.
    assert(name != kCreateSession && "sessions are the server's own");
    std::lock_guard lock(m_mutex);
    m_handlers[name] = std::move(handler);
}

void StandinServer::setMaintenance(std::optional<std::string> code) {
    std::lock_guard lock(m_mutex);
    m_maintenanceCode = std::move(code);
}

// Goes to the gate without taking m_mutex, as the release and the waits below do, so a test can
// release replies while a handler is running.
void StandinServer::holdReplies(int count, std::optional<double> seconds) { m_gate.hold(count, seconds); }

void StandinServer::releaseReplies() { m_gate.release(); }

size_t StandinServer::heldReplies() const { return m_gate.heldNow(); }

bool StandinServer::waitForHeldReplies(size_t count, double timeoutSeconds) const {
    return m_gate.waitForHeld(count, timeoutSeconds);
}

void StandinServer::sendEmptyReplies(int count) {
    std::lock_guard lock(m_mutex);
    // Sets the count and does not add to it: 2 followed by 1 leaves 1, and 0 cancels. The other
    // counters below work the same way.
    m_emptyRemaining = count;
}

void StandinServer::sendGarbageReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_garbageRemaining = count;
}

void StandinServer::stallReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_stallRemaining = count;
}

void StandinServer::answerUnknownSession(int count) {
    std::lock_guard lock(m_mutex);
    m_unknownSessionRemaining = count;
}

void StandinServer::failWithHttpError(int count) {
    std::lock_guard lock(m_mutex);
    m_httpErrorRemaining = count;
}

std::vector<ReceivedRequest> StandinServer::requests() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can go through it without the lock while new requests arrive.
    return m_requests;
}

void StandinServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

size_t StandinServer::sessionCount() const {
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

void StandinServer::dropSessions() {
    std::lock_guard lock(m_mutex);
    // Each session's stored replies go with it, so an old token sent in a new session is executed
    // again. Players stay, and so do the stored "CreateSession" answers, which decide() checks
    // against the living sessions.
    m_sessions.clear();
}

void StandinServer::setClientInfoField(const std::string& key, Json value) {
    std::lock_guard lock(m_mutex);
    // Adds the field or replaces it. With a content folder, startServer() writes "cdn_url" itself,
    // so a value set for that key before the start is lost.
    m_clientInfo[key] = std::move(value);
}

}  // namespace standin
