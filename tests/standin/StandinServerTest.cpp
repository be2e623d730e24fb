#include "tools/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "tests/standin/ProtocolClient.h"
#include "tests/support/Harness.h"

using namespace standin_test;
using standin::ReceivedRequest;
using standin::StandinServer;
using Outcome = ReceivedRequest::Outcome;

namespace {

// A stand-in on a free loopback port with a manual clock and a fixed seed,
// and a raw protocol client pointed at it.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override { startServer({}); }
    void TearDown() override {
        client.reset();
        server->stop();
    }

    // Also replaces a running server, for tests that need other options. Sessions, registered
    // operations and the port belong to the old server, so those tests have to register operations
    // and create sessions afterwards. The clock and seed in the given options are overwritten.
    void startServer(StandinServer::Options options) {
        if (server) server->stop();
        clock = std::make_shared<standin::ManualStandinClock>();
        options.clock = clock;
        options.seed = 1;
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        ASSERT_TRUE(bound);
        port = *bound;
        // The client is rebuilt too, since the new server may be bound to another port.
        client = std::make_unique<ProtocolClient>(port, settings);
    }

    // A counting operation, so a test sees how often a request really ran.
    void addCounter(const std::string& name = "Count") {
        // The handler captures the fixture, so it must not run after the fixture is gone; TearDown
        // stops the server before that.
        server->registerOperation(name, [this](standin::OperationCall& call) {
            // Copies the counter's new value in one atomic step, so the answer reports the number
            // of its own run.
            const int n = ++runs;
            // Sends the parameters back, which lets a test see what the handler received after
            // deciphering.
            return standin::answer::success({{"runs", n}, {"echo", call.params}});
        });
    }

    // The default token suits tests that need one session; a second session needs a different
    // token, or the server would repeat the first one's answer. On failure it records the error
    // and returns an empty session.
    ClientSession session(int64_t token = 100) {
        auto s = client->createSession(token);
        EXPECT_TRUE(s);
        return s.value_or(ClientSession{});
    }

    // The outcomes in order of arrival, including the CreateSession requests.
    std::vector<Outcome> outcomes() const {
        std::vector<Outcome> out;
        for (const auto& r : server->requests()) out.push_back(r.outcome);
        return out;
    }

    // Shared by server and client, so both use the same ids and keys. Tests also read it to build
    // wrong headers and to decipher payloads by hand.
    const standin::Settings settings = testSettings();
    std::shared_ptr<standin::ManualStandinClock> clock;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<ProtocolClient> client;
    // The port of the present server, for tests that open connections of their own.
    int port = 0;
    std::atomic<int> runs = 0;  // counted on the server's threads
};

// Collects all log output while it lives. The sink is global to the process and is cleared, not
// restored, at the end, so only one capture can be active at a time.
class LogCapture {
public:
    LogCapture() { eng::log::setSink(&LogCapture::sink, this); }
    ~LogCapture() { eng::log::setSink(nullptr, nullptr); }
    // Returns a copy made under the lock, as server threads may still be logging.
    std::string all() const {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    // Static because setSink takes a plain function with a user pointer; the object comes back
    // through that pointer.
    static void sink(eng::log::Level, std::string_view text, void* user) {
        auto* self = static_cast<LogCapture*>(user);
        std::lock_guard lock(self->m_mutex);
        self->m_text.append(text).append("\n");
    }
    // Mutable so that the const reader all() can lock it too.
    mutable std::mutex m_mutex;
    std::string m_text;
};

// The text for a missing reply is not valid JSON, so a test that parses it fails with an exception
// instead of dereferencing an empty result.
std::string envelopeOf(const httplib::Result& res) { return res ? res->body : std::string("<no reply>"); }

}  // namespace

// --- Sessions and the envelope ------------------------------------------------------------

TEST_F(StandinTest, CreateSessionThenAnOperationRoundTrip) {
    // Posts the raw request instead of using createSession(), because the test looks at the
    // envelope itself.
    auto created = client->post("CreateSession", client->createSessionBody(41));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 200);
    const Json envelope = Json::parse(created->body);
    ASSERT_TRUE(envelope["result"].is_string());
    // The payload is AES under the pre-session key; the id travels as Base64 and the key is Base64-alphabet text.
    const auto payload = DeEncode::Decrypt(envelope["result"].get<std::string>(), settings.sessionCryptKey,
                                           settings.sessionCryptIv);
    ASSERT_TRUE(payload) << payload.message;
    const Json p = Json::parse(payload.value);
    ASSERT_TRUE(DeEncode::FromBase64(p["sessionID"].get<std::string>()));
    const std::string key = p["sessionKey"].get<std::string>();
    // The key is used as text, so both its length and its alphabet matter.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of(DeEncode::kBase64Alphabet), std::string::npos);

    // Reads the session from the reply already received, so no second CreateSession appears in the
    // log below.
    const auto s = client->sessionOf(created->body);
    ASSERT_TRUE(s);
    addCounter();
    const auto inner = client->call(*s, "Count", {{"word", "偵探"}, {"token", 42}});
    ASSERT_TRUE(inner);
    EXPECT_EQ((*inner)["errorCode"], 0);
    // success() was given no result text, and the answer still carries an empty one.
    EXPECT_EQ((*inner)["result"], "");
    EXPECT_EQ((*inner)["echo"]["word"], "偵探");

    // The log holds deciphered parameters as well as the raw body, so a test can check what was
    // sent and what was understood.
    const auto log = server->requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].operation, "CreateSession");
    EXPECT_EQ(log[0].token, 41);
    EXPECT_FALSE(log[0].hasSessionId);
    EXPECT_EQ(log[1].operation, "Count");
    EXPECT_EQ(log[1].token, 42);
    EXPECT_TRUE(log[1].hasSessionId);
    EXPECT_EQ(log[1].params["word"], "偵探");
    EXPECT_EQ(log[1].contentType, "application/json;charset=utf-8");
    // Building the body again gives the same text, so enciphering it must not depend on anything
    // random. The replay tests rely on the token and not on this.
    EXPECT_EQ(log[1].body, client->sessionBody(*s, {{"word", "偵探"}, {"token", 42}}));
    EXPECT_EQ(outcomes(), (std::vector<Outcome>{Outcome::Executed, Outcome::Executed}));
}

// Different tokens are needed here: with the same token the second request would count as a resend
// of the first.
TEST_F(StandinTest, EachCreateSessionMakesItsOwnSessionAndKey) {
    const auto a = session(1);
    const auto b = session(2);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.key, b.key);
    EXPECT_EQ(server->sessionCount(), 2u);
    // A body scrambled under one session's key does not open under the other's id.
    addCounter();
    // The id is known, so the session lookup succeeds; the parameter, read with a's key, then
    // makes no sense. That is why the reply is a bad request and not an unknown session.
    ClientSession mixed{a.id, b.key};
    auto res = client->post("Count", client->sessionBody(mixed, {{"token", 3}}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(runs, 0);
}

// Covers ids that were never given out, are absent or have the wrong type, and at the end one that
// was valid until the sessions were dropped.
TEST_F(StandinTest, UnknownOrMissingSessionGetsError401) {
    addCounter();
    const auto real = session();
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"unknown id", client->sessionBody({"no-such-session", real.key}, {{"token", 5}})},
        {"no id", Json{{"param", DeEncode::EncryptFast("{\"token\":6}", real.key, DeEncode::Compression::None).value}}
                      .dump()},
        {"id of another type", Json{{"sessionID", 7}, {"param", "AAAA"}}.dump()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = client->post("Count", c.body);
        ASSERT_TRUE(res);
        // The HTTP status stays 200 and the 401 is text in the body. Refused credentials, by
        // contrast, use the HTTP status itself.
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(Json::parse(res->body), (Json{{"error", "401"}}));
    }
    EXPECT_EQ(runs, 0);
    // The session worked until now, so the refusal that follows is due to the drop alone.
    server->dropSessions();
    auto dropped = client->post("Count", client->sessionBody(real, {{"token", 8}}));
    EXPECT_EQ(Json::parse(envelopeOf(dropped)), (Json{{"error", "401"}}));
}

TEST_F(StandinTest, UnknownOperationIsServerTrouble) {
    const auto s = session();
    const auto inner = client->call(s, "NoSuchOperation", {{"token", 1}});
    ASSERT_TRUE(inner);
    // The envelope and session are in order, so the trouble is reported inside the enciphered
    // answer and not as an HTTP error.
    EXPECT_GT((*inner)["errorCode"].get<int>(), 0);
    EXPECT_EQ((*inner)["result"], "error_unknown_operation");
}

TEST_F(StandinTest, HandlerThatThrowsGivesServerTroubleAndTheServerGoesOn) {
    // at() throws for a key that is not there, so the exception starts inside the handler, on the
    // server's side.
    server->registerOperation("Throws", [](standin::OperationCall& call) {
        return standin::answer::success({{"n", call.params.at("missing").get<int>()}});
    });
    // Returns without throwing, but an array is not an answer object.
    server->registerOperation("NotAnAnswer", [](standin::OperationCall&) { return Json::array(); });
    const auto s = session();
    // Each call needs its own token, or the second could be answered from the store without
    // reaching its handler.
    int token = 1;
    for (const char* op : {"Throws", "NotAnAnswer"}) {
        SCOPED_TRACE(op);
        const auto inner = client->call(s, op, {{"token", token++}});
        ASSERT_TRUE(inner);
        EXPECT_GT((*inner)["errorCode"].get<int>(), 0);
    }
    // A built-in operation in the same session still works after both failures.
    EXPECT_TRUE(client->call(s, "GetClientInfo", {{"token", 9}}));
}

// Each case sends otherwise valid bodies, so the headers are the only thing that can be refused.
TEST_F(StandinTest, WrongOrMissingCredentialsAreRefusedBeforeAnythingRuns) {
    addCounter();
    const auto s = session();
    // Made with a real session. The same token is sent in each case, and none of the requests gets
    // as far as the replay store.
    const std::string body = client->sessionBody(s, {{"token", 1}});
    struct Case {
        const char* name;
        httplib::Headers headers;
    };
    const Case cases[] = {
        {"no headers", {}},
        {"only the application id", {{"X-Parse-Application-Id", settings.sid}}},
        {"wrong application id", {{"X-Parse-Application-Id", "x"}, {"X-Parse-REST-API-Key", settings.restId}}},
        {"wrong REST key", {{"X-Parse-Application-Id", settings.sid}, {"X-Parse-REST-API-Key", settings.sid}}},
        {"swapped", {{"X-Parse-Application-Id", settings.restId}, {"X-Parse-REST-API-Key", settings.sid}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries both a request that opens a session and one inside a session, since the two use
        // different keys and body forms.
        for (const std::string op : {"CreateSession", "Count"}) {
            auto res = client->post(op, op == "CreateSession" ? client->createSessionBody(9) : body, c.headers);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401);
            EXPECT_EQ(Json::parse(res->body), (Json{{"error", "unauthorized"}}));
            // Refused requests are logged as well, with their reason.
            EXPECT_EQ(server->requests().back().outcome, Outcome::Unauthorized);
        }
    }
    EXPECT_EQ(runs, 0);
    // The one session is the one made at the start; the refused CreateSession requests added none.
    EXPECT_EQ(server->sessionCount(), 1u);
}

TEST_F(StandinTest, BodiesThatAreNotEnvelopesAreBadRequests) {
    addCounter();
    const auto s = session();
    struct Case {
        const char* name;
        const char* operation;
        std::string body;
    };
    // The cases get further one by one: the body must be JSON, have a param, that param must be
    // text, valid Base64, and finally hold a JSON object. The last case covers the pre-session
    // cipher of CreateSession.
    const Case cases[] = {
        {"not JSON", "Count", "<html>"},
        {"no param", "Count", Json{{"sessionID", s.id}}.dump()},
        {"param not text", "Count", Json{{"sessionID", s.id}, {"param", 12}}.dump()},
        {"param not Base64", "Count", Json{{"sessionID", s.id}, {"param", "!!"}}.dump()},
        {"param not a JSON object", "Count",
         Json{{"sessionID", s.id}, {"param", DeEncode::EncryptFast("[1]", s.key, DeEncode::Compression::None).value}}
             .dump()},
        {"CreateSession param not AES", "CreateSession", Json{{"param", "QUJD"}}.dump()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = client->post(c.operation, c.body);
        ASSERT_TRUE(res);
        // Here the HTTP status itself is 400, unlike for an unknown session, which is a normal 200
        // reply with an error text.
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(Json::parse(res->body), (Json{{"error", "bad_request"}}));
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(server->sessionCount(), 1u);
}

// --- Replay ------------------------------------------------------------------------------

TEST_F(StandinTest, RepeatedTokenGetsTheStoredAnswerByteForByteAndRunsOnce) {
    // Sends nine requests in all, five of which run the operation.
    addCounter();
    const auto s = session();
    const std::string body = client->sessionBody(s, {{"token", 500}});
    auto first = client->post("Count", body);
    auto again = client->post("Count", body);
    ASSERT_TRUE(first && again);
    // The whole reply is compared, not only its deciphered content, so the stored text itself has
    // to be sent again.
    EXPECT_EQ(first->body, again->body);
    EXPECT_EQ(runs, 1);
    // Even a different body under the same token is the same request to the server.
    auto sameToken = client->post("Count", client->sessionBody(s, {{"token", 500}, {"other", 1}}));
    // The extra field "other" is ignored: the token alone decides, and the answer is the one made
    // for the first body.
    EXPECT_EQ(envelopeOf(sameToken), first->body);
    EXPECT_EQ(runs, 1);

    auto next = client->call(s, "Count", {{"token", 501}});
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["runs"], 2);
    // Tokens belong to their session: another session's 500 is a new request.
    const auto other = session(101);
    auto elsewhere = client->call(other, "Count", {{"token", 500}});
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ((*elsewhere)["runs"], 3);
    // Without a token nothing is stored, so every send runs.
    client->call(s, "Count", Json::object());
    client->call(s, "Count", Json::object());
    // Token 500, token 501, the other session's 500 and the two sends without a token make five.
    EXPECT_EQ(runs, 5);
    // In order: the first session, token 500, its two replays, 501, the second session, its 500,
    // and the two requests without a token. Creating a session counts as executed.
    EXPECT_EQ(outcomes(), (std::vector<Outcome>{Outcome::Executed, Outcome::Executed, Outcome::Replayed,
                                                Outcome::Replayed, Outcome::Executed, Outcome::Executed,
                                                Outcome::Executed, Outcome::Executed, Outcome::Executed}));
}

// Resending matters when the first reply was lost: the client must end up with the session the
// server already made.
TEST_F(StandinTest, ResentCreateSessionGivesTheSameSessionWhileItLives) {
    const std::string body = client->createSessionBody(77);
    auto first = client->post("CreateSession", body);
    auto again = client->post("CreateSession", body);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->body, again->body);
    EXPECT_EQ(server->sessionCount(), 1u);
    server->dropSessions();
    auto afterDrop = client->post("CreateSession", body);
    ASSERT_TRUE(afterDrop);
    // The stored reply would name a session that no longer exists, so after a drop the same
    // request makes a new one.
    EXPECT_NE(afterDrop->body, first->body);
    EXPECT_EQ(server->sessionCount(), 1u);
}

TEST_F(StandinTest, OldestStoredAnswersAreForgottenFirst) {
    addCounter();
    const auto s = session();
    // The loop includes its upper bound, so it sends one token more than the store holds and
    // pushes token 0 out. If three replies were kept, tokens 0 to 3 would run four times.
    for (int t = 0; t <= int(StandinServer::kRepliesKept); ++t) client->call(s, "Count", {{"token", t}});
    EXPECT_EQ(runs, int(StandinServer::kRepliesKept) + 1);
    // The newest token is answered from the store, so the count stays as it was.
    client->call(s, "Count", {{"token", int(StandinServer::kRepliesKept)}});  // still kept
    EXPECT_EQ(runs, int(StandinServer::kRepliesKept) + 1);
    // Token 0 is no longer known and counts as a new request. With three replies kept, this would
    // be the fifth run.
    client->call(s, "Count", {{"token", 0}});  // forgotten: runs again
    EXPECT_EQ(runs, int(StandinServer::kRepliesKept) + 2);
}

// --- Maintenance and the fault switches --------------------------------------------------

TEST_F(StandinTest, MaintenanceAnswersEveryOperationWithItsCode) {
    addCounter();
    const auto s = session();
    // The text is free and goes back unchanged as "code"; non-ASCII characters have to survive the
    // way.
    server->setMaintenance("伺服器維護中，預計 15:00 結束");
    const Json expected = {{"result", "error_server_is_down_for_maintenance"}, {"code", "伺服器維護中，預計 15:00 結束"}};
    auto created = client->post("CreateSession", client->createSessionBody(3));
    auto counted = client->post("Count", client->sessionBody(s, {{"token", 4}}));
    // A session the server doesn't know gets the maintenance answer too, so this check comes
    // before the session lookup.
    auto unknown = client->post("Count", client->sessionBody({"gone", s.key}, {{"token", 5}}));
    // All three must get the same plain envelope, which a client can read without any session key.
    for (const auto* res : {&created, &counted, &unknown}) {
        ASSERT_TRUE(*res);
        EXPECT_EQ((*res)->status, 200);
        EXPECT_EQ(Json::parse((*res)->body), expected);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(server->sessionCount(), 1u);
    server->setMaintenance(std::nullopt);
    // Token 4 was already sent during maintenance. It runs now, so the maintenance answer was not
    // stored under it.
    EXPECT_TRUE(client->call(s, "Count", {{"token", 4}}));
    EXPECT_EQ(runs, 1);
}

TEST_F(StandinTest, EmptyRepliesStillRunOnceAndTheResendGetsTheAnswer) {
    addCounter();
    const auto s = session();
    // Armed after session(), or the CreateSession reply would use up one of the two.
    server->sendEmptyReplies(2);
    const std::string body = client->sessionBody(s, {{"token", 9}});
    // The first send runs and its answer is stored but lost on the way. The second is a replay
    // that is lost as well, and the third brings the stored answer.
    auto lost1 = client->post("Count", body);
    auto lost2 = client->post("Count", body);
    auto arrived = client->post("Count", body);
    ASSERT_TRUE(lost1 && lost2 && arrived);
    EXPECT_EQ(lost1->status, 200);
    EXPECT_EQ(lost1->body, "");
    EXPECT_EQ(lost2->body, "");
    const auto inner = ProtocolClient::innerAnswer(arrived->body, s);
    ASSERT_TRUE(inner);
    EXPECT_EQ((*inner)["runs"], 1);
    EXPECT_EQ(runs, 1);
    const auto log = server->requests();
    // Entry 0 is the CreateSession, so 1 is the first lost reply and 3 is the one that arrived.
    EXPECT_EQ(log[1].reply, ReceivedRequest::Reply::Empty);
    EXPECT_EQ(log[3].reply, ReceivedRequest::Reply::Normal);
}

// Tests both ciphers: AES before a session exists and the session's own scrambling afterwards. The
// deciphering succeeds each time, and only the text inside is useless.
TEST_F(StandinTest, GarbageReplyDeciphersToTextThatIsNotAPayload) {
    addCounter();
    server->sendGarbageReplies(1);
    auto created = client->post("CreateSession", client->createSessionBody(1));
    ASSERT_TRUE(created);
    const auto aes = DeEncode::Decrypt(Json::parse(created->body)["result"].get<std::string>(),
                                       settings.sessionCryptKey, settings.sessionCryptIv);
    ASSERT_TRUE(aes);
    // Parsing with exceptions turned off gives a discarded value for text that is not JSON, which
    // can be checked directly.
    EXPECT_TRUE(Json::parse(aes.value, nullptr, false).is_discarded());
    // The resend of that CreateSession gets the real session.
    const auto s = client->createSession(1);
    ASSERT_TRUE(s);

    server->sendGarbageReplies(1);
    auto garbled = client->post("Count", client->sessionBody(*s, {{"token", 2}}));
    ASSERT_TRUE(garbled);
    const auto scramble =
        DeEncode::DecryptFast(Json::parse(garbled->body)["result"].get<std::string>(), s->key,
                              DeEncode::Compression::None);
    ASSERT_TRUE(scramble);
    EXPECT_TRUE(Json::parse(scramble.value, nullptr, false).is_discarded());
    // The client helper has to report such a reply as no answer.
    EXPECT_FALSE(ProtocolClient::innerAnswer(garbled->body, *s));
    EXPECT_TRUE(client->call(*s, "Count", {{"token", 3}}));
    // The garbled request with token 2 also ran; only its reply was spoilt. Token 3 is the second
    // run.
    EXPECT_EQ(runs, 2);
}

TEST_F(StandinTest, UnknownSessionOnceAnswers401ToTheNextSessionCallWithoutRunning) {
    addCounter();
    // Armed before the session is made, on purpose: the CreateSession must pass without using the
    // switch up.
    server->answerUnknownSessionOnce();
    const auto s = session();  // "CreateSession" is not inside a session and goes through
    const std::string body = client->sessionBody(s, {{"token", 2}});
    auto refused = client->post("Count", body);
    EXPECT_EQ(Json::parse(envelopeOf(refused)), (Json{{"error", "401"}}));
    EXPECT_EQ(runs, 0);
    // The same body and token as the refused request. It runs now, so the refusal was not kept as
    // the answer for token 2.
    auto again = client->post("Count", body);
    EXPECT_TRUE(ProtocolClient::innerAnswer(envelopeOf(again), s));
    EXPECT_EQ(runs, 1);
    // Logged under an outcome of its own, which tells the injected refusal from a session that is
    // really unknown.
    EXPECT_EQ(server->requests()[1].outcome, Outcome::InjectedUnknownSession);
}

TEST_F(StandinTest, HttpErrorForTheNextRequestsWithoutRunning) {
    addCounter();
    const auto s = session();
    // Armed after session(), so both failures hit the "Count" requests.
    server->failWithHttpError(2);
    const std::string body = client->sessionBody(s, {{"token", 2}});
    for (int i = 0; i < 2; ++i) {
        auto res = client->post("Count", body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
    }
    EXPECT_EQ(runs, 0);
    auto res = client->post("Count", body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The two failed sends left nothing stored under token 2, so the third runs the operation.
    EXPECT_EQ(runs, 1);
    // The log still knows the token of a failed request, as the body was readable.
    EXPECT_EQ(server->requests()[1].token, 2);
}

TEST_F(StandinTest, HeldReplyWaitsUntilReleasedWhileTheResendIsAnswered) {
    addCounter();
    const auto s = session();
    const std::string body = client->sessionBody(s, {{"token", 4}});
    // Holds one reply only, so the resend further down can pass while the first is still waiting.
    server->holdReplies(1);
    std::string heldBody;
    // The held request blocks its caller, so it gets its own thread and its own client, and the
    // fixture's client stays free for the resend.
    std::thread stalled([&] {
        ProtocolClient own(port, settings);
        auto res = own.post("Count", body);
        heldBody = envelopeOf(res);
    });
    // Without this wait the resend could reach the server first and be the one that is held.
    ASSERT_TRUE(server->waitForHeldReplies(1, 20));
    EXPECT_TRUE(server->requests().back().held);
    auto resend = client->post("Count", body);
    ASSERT_TRUE(resend);
    // The first reply is still held after the resend was answered.
    EXPECT_EQ(server->heldReplies(), 1u);
    // Has to come before the join, because the thread ends only when its reply arrives. The join
    // then makes heldBody readable here.
    server->releaseReplies();
    stalled.join();
    EXPECT_EQ(heldBody, resend->body);
    // The operation ran before its reply was held, so the resend found the stored answer.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(outcomes().back(), Outcome::Replayed);
}

TEST_F(StandinTest, HoldForSecondsEndsWithoutARelease) {
    addCounter();
    const auto s = session();
    // The time limit lets go of the reply by itself; nothing in this test releases it.
    server->holdReplies(StandinServer::kEveryReply, 0.05);
    const auto inner = client->call(s, "Count", {{"token", 4}});
    ASSERT_TRUE(inner);
    EXPECT_EQ((*inner)["runs"], 1);
    EXPECT_EQ(server->heldReplies(), 0u);
}

// Stopping while a reply is held must neither hang in stop() nor leave the waiting client stuck.
TEST_F(StandinTest, StopLetsHeldRepliesGo) {
    const auto s = session();
    // Called after session(), whose own reply would be held otherwise.
    server->holdReplies();
    std::thread stalled([&] {
        ProtocolClient own(port, settings);
        own.post("GetClientInfo", own.sessionBody(s, {{"token", 1}}));
    });
    ASSERT_TRUE(server->waitForHeldReplies(1, 20));
    server->stop();
    stalled.join();
    EXPECT_FALSE(server->running());
}

// --- Where it listens and what it writes ----------------------------------------------------

TEST_F(StandinTest, ListensOnLoopbackOnly) {
    // Shows first that the server can be reached on its proper address, so the failure below means
    // something.
    EXPECT_TRUE(client->createSession(1));
    // Every 127.x address is this machine, but a socket bound to 127.0.0.1 takes none of the others.
    httplib::Client other("127.0.0.2", port);
    other.set_connection_timeout(2, 0);
    // The headers and body are valid, so a missing result means that no connection was answered.
    auto res = other.Post("/CreateSession", client->headers(), client->createSessionBody(2), "application/json");
    EXPECT_FALSE(res);
    // And the kernel's table of listening sockets shows the port on 127.0.0.1 alone.
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    char portHex[8];
    // The kernel's table writes ports as four upper-case hex digits: 8080 becomes ":1F90". Five
    // characters and the end mark fit into the buffer.
    std::snprintf(portHex, sizeof portHex, ":%04X", port);
    int listeners = 0;
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        // The first four columns are enough. The heading line passes through here too and is
        // skipped below, as its state column is not "0A".
        fields >> slot >> local >> remote >> state;
        // State 0A means listening. Connections that use the same port have other states and are
        // left out.
        if (state != "0A" || local.size() < 5 || local.substr(local.size() - 5) != portHex) continue;
        ++listeners;
        EXPECT_EQ(local.substr(0, 8), "0100007F") << line;
    }
    // Also makes sure that the loop found the socket at all; with no match the address check would
    // never have run.
    EXPECT_EQ(listeners, 1);
    // An IPv6 socket may accept IPv4 connections too, so the port must not be listening there
    // either.
    std::ifstream tcp6("/proc/net/tcp6");
    while (std::getline(tcp6, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        EXPECT_FALSE(state == "0A" && local.size() >= 5 && local.substr(local.size() - 5) == portHex) << line;
    }
}

TEST_F(StandinTest, RefusesAPortThatIsTaken) {
    // A second server with its own state, so the only conflict is the port.
    StandinServer second(settings);
    EXPECT_FALSE(second.start(port));
    // Starting a running server gives no port and leaves it as it is.
    EXPECT_FALSE(server->start()) << "already running";
}

TEST_F(StandinTest, LogsOperationsButNeverBodiesSessionIdsOrKeys) {
    StandinServer::Options options;
    options.logRequests = true;
    // Installed before the restart, so that messages from starting up are captured too.
    LogCapture log;
    // Replaces the server from SetUp, which runs without request logging.
    startServer(options);
    const auto s = session(7);
    const std::string body = client->sessionBody(s, {{"loginType", "pevo"}, {"loginToken", "secret-login"}, {"token", 8}});
    auto res = client->post("Login", body);
    ASSERT_TRUE(res);
    const std::string text = log.all();
    // Proves that something was logged; an empty log would pass the checks below without meaning
    // anything.
    EXPECT_NE(text.find("Login"), std::string::npos);
    // Covers the raw values as well as the forms they travel in: the id in Base64, the enciphered
    // request body and the reply.
    for (const std::string& secret : {s.id, s.key, DeEncode::ToBase64(s.id), body, std::string("secret-login"),
                                       settings.sid, settings.restId, settings.sessionCryptKey, res->body}) {
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
}

// --- HTTPS and the control endpoint --------------------------------------------------------

TEST_F(StandinTest, ServesHttpsWithTheGivenCertificate) {
    testing_support::TempDir dir;
    const auto cert = (dir.path() / "cert.pem").string();
    const auto key = (dir.path() / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    // Needs the openssl command on the machine; its output is discarded, so only the exit code
    // tells of a failure.
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The server is already running over HTTP from SetUp and has to be stopped before it can
    // listen again.
    server->stop();
    const auto bound = server->startHttps(cert, key);
    ASSERT_TRUE(bound);
    auto https = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(*bound));
    // The certificate is its own issuer, so it serves as the trusted root here.
    https->set_ca_cert_path(cert.c_str());
    https->enable_server_certificate_verification(true);
    // Takes over the prepared client, so the same protocol code runs over TLS.
    ProtocolClient secure(std::move(https), settings);
    const auto s = secure.createSession(1);
    ASSERT_TRUE(s);
    EXPECT_TRUE(secure.call(*s, "GetClientInfo", {{"token", 2}}));
    // Plain HTTP on the HTTPS port gets no answer.
    EXPECT_FALSE(ProtocolClient(*bound, settings).createSession(3));

    // The key exists and the certificate doesn't, so the start has to fail instead of falling back
    // to plain HTTP.
    StandinServer broken(settings);
    EXPECT_FALSE(broken.startHttps((dir.path() / "missing.pem").string(), key));
}

// The first part uses the default server, where these paths must not exist; the rest restarts it
// with the endpoint turned on.
TEST_F(StandinTest, ControlEndpointFlipsTheSwitchesWhenAskedFor) {
    httplib::Client control("127.0.0.1", port);
    auto off = control.Post("/_standin/maintenance?on=1&code=x", "", "text/plain");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->status, 404) << "the switches are off unless asked for";

    StandinServer::Options options;
    options.controlEndpoint = true;
    startServer(options);
    // The restart may have changed the port, so the earlier control client can't be used again.
    httplib::Client on("127.0.0.1", port);
    const auto s = session();
    // The code is percent-encoded UTF-8 and has to come out of the protocol answer as the original
    // text.
    auto set = on.Post("/_standin/maintenance?on=1&code=%E7%B6%AD%E8%AD%B7", "", "text/plain");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    auto res = client->post("GetClientInfo", client->sessionBody(s, {{"token", 1}}));
    EXPECT_EQ(Json::parse(envelopeOf(res))["code"], "維護");
    // Maintenance is turned off first, or it could hide the HTTP error that is armed next.
    ASSERT_TRUE(on.Post("/_standin/maintenance?on=0", "", "text/plain"));
    ASSERT_TRUE(on.Post("/_standin/http500?count=1", "", "text/plain"));
    auto failed = client->post("GetClientInfo", client->sessionBody(s, {{"token", 2}}));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    auto unknown = on.Post("/_standin/no-such-switch", "", "text/plain");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    auto listed = on.Get("/_standin/requests");
    ASSERT_TRUE(listed);
    const Json list = Json::parse(listed->body);
    // The CreateSession, the maintenance answer and the failed request. Calls to the control paths
    // are not listed themselves.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["outcome"], "maintenance");
    EXPECT_EQ(list[2]["token"], 2);
    // The list shows outcomes and tokens but must not give away the session id.
    EXPECT_EQ(listed->body.find(s.id), std::string::npos);
}
