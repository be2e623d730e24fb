#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <climits>
#include <thread>

#include "engine/util/Json.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"
#include "tests/server/ServerWorld.h"
#include "tests/support/TestCertificate.h"

using server_test::Json;
using server_test::LogCapture;
using server_test::ServerWorld;
using Outcome = standin::ReceivedRequest::Outcome;

namespace {

// A call takes its "UID" from the cached player when the caller gives none, so this one field is
// all that the transport tests need.
std::shared_ptr<ResGetUserData> userWithUid(const std::string& uid) {
    auto u = std::make_shared<ResGetUserData>();
    u->UID = uid;
    return u;
}

// Stand-in answer for a scripted operation: errorCode 0 with one marker block.
void answerEcho(standin::StandinServer& server, const std::string& op) {
    // The marker is a non-ASCII character, so a test that compares it also checks that the text
    // survives encryption and decoding.
    server.registerOperation(op, [](standin::OperationCall&) {
        return Json{{"errorCode", 0}, {"result", "ok"}, {"echo", "答"}};
    });
}

}  // namespace

// Covers the whole first exchange. The session request draws a token of its own, so if
// CreateSession carries 500, the Echo call carries 501.
TEST(Transport, FirstCallMakesASessionWithOneTokenThenSendsTheCallWithTheNext) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ServerResCache::UserData() = userWithUid("player-1");

    ServerParams params;
    params.add("flag", "紅");
    const auto out = w.call("Echo", params);

    ASSERT_FALSE(out->IsFailed);
    EXPECT_FALSE(out->IsDisconnect);
    EXPECT_FALSE(out->Status);
    EXPECT_EQ(Json::parse(out->Result), (Json{{"errorCode", 0}, {"result", "ok"}, {"echo", "答"}}));

    const auto all = w.server->requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].operation, "CreateSession");
    EXPECT_FALSE(all[0].hasSessionId);
    ASSERT_TRUE(all[0].token);
    const int64_t t = *all[0].token;
    // Compares the whole parameter object: the session request holds the token and nothing else,
    // even though a player with a UID is cached.
    EXPECT_EQ(all[0].params, (Json{{"token", t}}));
    EXPECT_EQ(Json::parse(all[0].body).size(), 1u) << "only the cipher travels before a session exists";

    EXPECT_EQ(all[1].operation, "Echo");
    EXPECT_TRUE(all[1].hasSessionId);
    EXPECT_EQ(all[1].contentType, "application/json;charset=utf-8");
    // The operation's keys first, then "UID", then "token"; non-ASCII as escapes.
    EXPECT_EQ(w.paramText(all[1]),
              "{\"flag\":\"\\u7d05\",\"UID\":\"player-1\",\"token\":" + std::to_string(t + 1) + "}");
    const Json envelope = Json::parse(all[1].body);
    EXPECT_THAT(all[1].body, testing::StartsWith("{\"sessionID\":"));
    // The id stored for the gateway must be the one in the envelope, since later calls reuse the
    // stored session.
    EXPECT_EQ(ServerUtil::GetSession(w.gateway)->ID, envelope["sessionID"]);
}

// Compares the full parameter text, so it also proves that neither key is added a second time and
// that the caller's order, token before UID, is kept.
TEST(Transport, KeepsTheUidAndTokenTheCallerGave) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ServerResCache::UserData() = userWithUid("cached");
    ServerParams params;
    params.add("token", int32_t(41));
    params.add("UID", "given");
    ASSERT_FALSE(w.call("Echo", params)->IsFailed);
    const auto echo = w.requestsOf("Echo");
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(w.paramText(echo[0]), "{\"token\":41,\"UID\":\"given\"}");
}

// The limit is inclusive: at 3300 seconds the first session still serves, and at 3301 a second one
// is made. The counts include the session of the first call.
TEST(Transport, ReusesASessionUpTo3300SecondsOldAndMakesANewOneAfter) {
    struct Case {
        double age;
        size_t sessionsMade;
    };
    for (const Case c : {Case{3300.0, 1}, Case{3301.0, 2}}) {
        SCOPED_TRACE(c.age);
        ServerWorld w;
        answerEcho(*w.server, "Echo");
        ASSERT_FALSE(w.call("Echo")->IsFailed);
        const auto stored = ServerUtil::GetSession(w.gateway);
        ASSERT_TRUE(stored);
        // Set from the stored start time and not from the present clock, so the time the first
        // call took does not shift the age being tested.
        w.harness.wallClock().set(stored->StartTime.plusSeconds(c.age));
        auto output = std::make_shared<ServerResponseObject>();
        // The session is looked up as the call starts, on the clock just set.
        auto handle = w.host->startRoutine(
            ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), output));
        ASSERT_TRUE(w.pumpUntil([&] { return !handle.running(); }));
        EXPECT_FALSE(output->IsFailed);
        EXPECT_EQ(w.requestsOf("CreateSession").size(), c.sessionsMade);
    }
}

// No byte of the reply arrives, so the 10 second limit applies. The plain call first makes the
// session, which leaves only Echo requests to count after the record is cleared.
TEST(Transport, ResendsTheSameBodyAfterTenSecondsWithNothingArrived) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    w.server->clearRequests();
    w.server->holdReplies(1);
    LogCapture log;

    auto output = std::make_shared<ServerResponseObject>();
    auto handle = w.host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), output));
    ASSERT_TRUE(w.pumpUntil([&] { return w.server->heldReplies() == 1; }));
    // Two steps: the first moves the time on by 9 seconds, and the plain frame after it gives a
    // resend the chance to go out if one were wrongly due.
    w.frame(9.0);
    w.frame();
    EXPECT_EQ(w.server->requests().size(), 1u) << "9 seconds without a reply is not yet a resend";
    // Brings the silence to a little over 10.5 seconds. One reply was held, so the second copy is
    // answered and the call can end.
    w.frame(1.5);
    ASSERT_TRUE(w.pumpUntil([&] { return !handle.running(); }));

    EXPECT_FALSE(output->IsFailed);
    EXPECT_TRUE(log.contains("timeout_no_response Retry: Echo"));
    const auto sent = w.requestsOf("Echo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, sent[1].body);
    // The server had already taken in the first copy. Meeting the token again it marks the request
    // as a replay, so a resend does not count as a second execution.
    EXPECT_EQ(sent[1].outcome, Outcome::Replayed) << "the same token travels again";
}

// Once part of a reply has arrived a longer limit applies, counted from the moment the download
// stopped. The steps below add 15 and 4 seconds, which stays under 20, then 2 more to pass it.
TEST(Transport, ResendsTheSameBodyTwentySecondsAfterTheDownloadStopped) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    w.server->clearRequests();
    w.server->stallReplies(1);
    LogCapture log;

    auto output = std::make_shared<ServerResponseObject>();
    auto handle = w.host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), output));
    ASSERT_TRUE(w.pumpUntil([&] { return w.server->heldReplies() == 1; }));
    // Let the first half of the reply in, so the download has begun.
    for (int i = 0; i < 20; ++i) {
        // The bytes come over a real connection, so each round waits for network activity before
        // the frame that lets the client take them in.
        w.http().waitForActivity(20);
        w.frame();
    }
    w.frame(15.0);
    w.frame(4.0);
    w.frame();
    EXPECT_EQ(w.server->requests().size(), 1u) << "a download that has begun is not resent after 10 seconds";
    w.frame(2.0);
    ASSERT_TRUE(w.pumpUntil([&] { return !handle.running(); }));

    EXPECT_FALSE(output->IsFailed);
    EXPECT_TRUE(log.contains("Retry: Echo"));
    // The text checked just above is also part of the message for a silent server. This absence is
    // what tells the two kinds of resend apart.
    EXPECT_FALSE(log.contains("timeout_no_response"));
    const auto sent = w.requestsOf("Echo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, sent[1].body);
}

// An empty reply is retried within the same call: the caller sees one success, and the two
// requests have identical bodies.
TEST(Transport, ResendsAfterAnEmptyReply) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    w.server->clearRequests();
    w.server->sendEmptyReplies(1);
    LogCapture log;

    const auto out = w.call("Echo");
    EXPECT_FALSE(out->IsFailed);
    EXPECT_EQ(Json::parse(out->Result)["echo"], "答");
    EXPECT_TRUE(log.contains("Server Response Nothing ~ Try Again!"));
    const auto sent = w.requestsOf("Echo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, sent[1].body);
}

// Expected order is Echo, CreateSession, Echo. Unlike a timeout resend the body changes, because
// it names the new session, but the token stays that of the first attempt.
TEST(Transport, AnUnknownSessionGetsOneNewSessionAndTheSameTokenAgain) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    const std::string oldId = ServerUtil::GetSession(w.gateway)->ID;
    w.server->clearRequests();
    w.server->answerUnknownSession(1);

    const auto out = w.call("Echo");
    EXPECT_FALSE(out->IsFailed);
    // The first reply had filled the status with an error. If it were left in place, a call that
    // succeeded in the end would still show it.
    EXPECT_FALSE(out->Status) << "the holder was reset before the repeated send";
    const auto all = w.server->requests();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].outcome, Outcome::InjectedUnknownSession);
    EXPECT_EQ(all[1].operation, "CreateSession");
    EXPECT_FALSE(all[1].hasSessionId);
    EXPECT_EQ(all[2].operation, "Echo");
    EXPECT_EQ(all[2].outcome, Outcome::Executed);
    EXPECT_EQ(all[0].token, all[2].token);
    EXPECT_NE(Json::parse(all[2].body)["sessionID"], oldId);
}

TEST(Transport, ASecondUnknownSessionEndsTheCallWith401) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    w.server->clearRequests();
    // Refuses both the first Echo and its repeat after the new session. That makes three requests
    // in all; a second recovery would add more.
    w.server->answerUnknownSession(2);

    const auto out = w.call("Echo");
    EXPECT_TRUE(out->IsFailed);
    // The server did answer, so this is a failure but not a lost connection; the error text itself
    // becomes the result.
    EXPECT_FALSE(out->IsDisconnect);
    EXPECT_EQ(out->Result, "401");
    ASSERT_TRUE(out->Status);
    EXPECT_EQ(out->Status->error, "401");
    EXPECT_EQ(w.server->requests().size(), 3u) << "the recovery runs once";
}

TEST(Transport, AnHttpErrorStatusIsAConnectionFailure) {
    ServerWorld w;
    // No session exists yet, so the one failure falls on CreateSession and the Echo call is not
    // reached.
    w.server->failWithHttpError(1);
    const auto out = w.call("Echo");
    EXPECT_TRUE(out->IsFailed);
    EXPECT_TRUE(out->IsDisconnect);
    EXPECT_EQ(out->Result, ServerUtil::kConnectFail);
    EXPECT_FALSE(ServerUtil::GetSession(w.gateway)) << "the failed creation stored nothing";
}

TEST(Transport, MaintenanceShowsOneKeptDialogWithTheServersText) {
    ServerWorld w;
    w.server->setMaintenance("維護至 18:00");
    const auto out = w.call("Echo");
    EXPECT_TRUE(out->IsFailed);
    EXPECT_TRUE(out->IsMaintenance);
    // The caller gets no text to show, because the maintenance dialog has already shown the
    // server's own. The flag tells this case from other failures.
    EXPECT_TRUE(out->Result.empty());
    EXPECT_EQ(w.dialogs.maintenanceShows, 1);
    EXPECT_EQ(w.dialogs.maintenanceText, "維護至 18:00");
    EXPECT_EQ(w.dialogs.connectionShows, 0);
}

// A reply that cannot be read ends the call without a retry and drops the stored session, so the
// next call starts with a new one.
TEST(Transport, AnUnreadablePayloadForgetsTheSession) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    w.server->sendGarbageReplies(1);

    const auto out = w.call("Echo");
    EXPECT_TRUE(out->IsFailed);
    EXPECT_FALSE(out->IsDisconnect);
    EXPECT_EQ(out->Result, ServerUtil::kJsonParse);
    EXPECT_TRUE(out->Status);
    EXPECT_FALSE(ServerUtil::GetSession(w.gateway));

    w.server->clearRequests();
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    // CreateSession and Echo make two; a session that had been kept would give one.
    ASSERT_EQ(w.server->requests().size(), 2u);
    EXPECT_EQ(w.server->requests()[0].operation, "CreateSession");
}

TEST(Transport, AnUntrustedCertificateIsAConnectionFailure) {
    testing_support::TempDir dir;
    const auto cert = testing_support::makeTestCertificate(dir.path());
    ASSERT_TRUE(cert);
    struct Case {
        const char* name;
        bool trusted;
    };
    for (const Case c : {Case{"trusted", true}, Case{"untrusted", false}}) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is destroyed after it and outlives the client's
        // connections.
        standin::StandinServer https(server_test::buildSettings());
        ServerWorld w;
        answerEcho(*w.server, "Echo");
        answerEcho(https, "Echo");
        const auto port = https.startHttps(cert->certFile.string(), cert->keyFile.string(), 0);
        ASSERT_TRUE(port);
        const std::string base = server_test::baseOf(*port, "https");
        // Both gateway slots get the same HTTPS address. The last argument names the certificate
        // file to trust, and the two rows differ in that alone.
        ServerUtil::SetGatewayOverride(base, base, c.trusted ? cert->certFile.string() : "");

        const auto out = w.call("Echo");
        EXPECT_EQ(out->IsFailed, !c.trusted);
        EXPECT_EQ(out->IsDisconnect, !c.trusted);
        if (!c.trusted) {
            EXPECT_EQ(out->Result, ServerUtil::kConnectFail);
        }
        // The trusted row sees CreateSession and Echo. In the other the connection is refused
        // during the handshake, so no request reaches the server.
        EXPECT_EQ(https.requests().size(), c.trusted ? 2u : 0u);
    }
}

TEST(Transport, ReviewModeSendsTheNextCallToTheReviewGateway) {
    // Made before the world, so it stops after the client's connections are closed.
    standin::StandinServer review(server_test::buildSettings());
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    answerEcho(review, "Echo");
    const auto reviewPort = review.start(0);
    ASSERT_TRUE(reviewPort);
    // The first address is the normal gateway and the second the one used in review mode. Each
    // server should see two requests, since each needs a session of its own.
    ServerUtil::SetGatewayOverride(w.gateway, server_test::baseOf(*reviewPort), "");
    ASSERT_FALSE(w.call("Echo")->IsFailed);

    ServerUtil::SetReviewMode(true);
    ServerUtil::ClearSession();
    ASSERT_FALSE(w.call("Echo")->IsFailed);
    // Still the two requests from before the switch, so nothing more went to the normal gateway.
    EXPECT_EQ(w.server->requests().size(), 2u);
    ASSERT_EQ(review.requests().size(), 2u);
    EXPECT_EQ(review.requests()[0].operation, "CreateSession");
    EXPECT_TRUE(ServerUtil::GetSession(server_test::baseOf(*reviewPort)));
}

// Both routines start before a frame is pumped, so they overlap. Different tokens and two Executed
// outcomes show that the server did not take one call for a repeat of the other.
TEST(Transport, TwoCallsInOneFrameTakeTheirOwnTokens) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    auto a = std::make_shared<ServerResponseObject>();
    auto b = std::make_shared<ServerResponseObject>();
    auto ha = w.host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), a));
    auto hb = w.host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), b));
    ASSERT_TRUE(w.pumpUntil([&] { return !ha.running() && !hb.running(); }));
    EXPECT_FALSE(a->IsFailed);
    EXPECT_FALSE(b->IsFailed);
    // With no session yet each call made its own.
    EXPECT_EQ(w.requestsOf("CreateSession").size(), 2u);
    const auto echo = w.requestsOf("Echo");
    ASSERT_EQ(echo.size(), 2u);
    EXPECT_NE(echo[0].token, echo[1].token);
    EXPECT_EQ(echo[0].outcome, Outcome::Executed);
    EXPECT_EQ(echo[1].outcome, Outcome::Executed);
}

// A gateway of our own that answers "CreateSession" with a payload the test writes.
TEST(Transport, ASessionAnswerWithoutIdOrKeyIsAnUnreadablePayload) {
    // Each payload is validly encrypted but has a bad or absent field, so the failure must come
    // from checking the fields and not from the cipher.
    struct Case {
        const char* name;
        Json payload;
    };
    const Case cases[] = {
        {"empty key", {{"sessionID", DeEncode::ToBase64(std::string_view("abc"))}, {"sessionKey", ""}}},
        {"no key", {{"sessionID", DeEncode::ToBase64(std::string_view("abc"))}}},
        {"empty id", {{"sessionID", ""}, {"sessionKey", "QUJD"}}},
        {"id not Base64", {{"sessionID", "***"}, {"sessionKey", "QUJD"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Server fake;
        // Held by pointer so that it can be torn down before the server is stopped, further down,
        // and not at the end of the scope.
        auto h = std::make_unique<testing_support::Harness>(ServerWorld::kFrame);
        const std::string sealed = DeEncode::EncryptString(c.payload.dump(), build_settings::session_crypt_key(),
                                                           build_settings::session_crypt_iv())
                                       .value;
        fake.Post("/CreateSession", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(Json{{"result", sealed}}.dump(), "application/json");
        });
        fake.set_keep_alive_timeout(1);
        // Binding on this thread gives the port before the client is set up. Listening blocks
        // until the server is stopped, so it runs on a thread of its own.
        const int port = fake.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread loop([&] { fake.listen_after_bind(); });
        while (!fake.is_running()) std::this_thread::yield();
        const std::string base = server_test::baseOf(port);
        ServerUtil::SetGatewayOverride(base, base, "");

        auto* host = eng::Object::create("host")->addComponent<server_test::RoutineHost>();
        auto output = std::make_shared<ServerResponseObject>();
        auto handle = host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), output));
        auto& http = h->engine().service<eng::HttpClient>();
        // The bound makes a call that never ends show up as a failed check instead of a hang.
        for (int i = 0; i < 4000 && handle.running(); ++i) {
            http.waitForActivity(5);
            h->step(1);
        }
        // From the thread's start on, failed checks do not return from the test. A fatal one here
        // would skip the stop and join, and destroying a thread that is still joinable ends the
        // program.
        EXPECT_FALSE(handle.running());
        EXPECT_TRUE(output->IsFailed);
        EXPECT_EQ(output->Result, ServerUtil::kJsonParse);
        EXPECT_FALSE(ServerUtil::GetSession(base));
        h.reset();  // closes the client's connection, so the server stops at once
        fake.stop();
        loop.join();
    }
}

TEST(Transport, TokensStartRandomAndCountOnWrappingAt32Bits) {
    testing_support::Harness h;
    const int32_t first = ServerUtil::GenToken();
    EXPECT_GE(first, 0);
    // The upper bound is one below INT32_MAX, so the count after a first draw cannot overflow.
    EXPECT_LE(first, 2147483646);
    EXPECT_EQ(ServerUtil::GenToken(), first + 1);

    // Counting on from INT32_MAX gives INT32_MIN, and from -1 gives 0. The value 0 also means that
    // no token has been drawn, so the call after it draws at random instead of returning 1.
    ServerUtil::TOKEN() = INT32_MAX;
    EXPECT_EQ(ServerUtil::GenToken(), INT32_MIN);
    ServerUtil::TOKEN() = -1;
    EXPECT_EQ(ServerUtil::GenToken(), 0);
    const int32_t redrawn = ServerUtil::GenToken();
    EXPECT_GE(redrawn, 0) << "after coming round to 0 the next token is drawn again";
    EXPECT_EQ(ServerUtil::TOKEN(), redrawn);
}

// The inner scope sets a session, a token and the review mode, then destroys its engine. The
// second engine must find none of them, which keeps tests from affecting each other.
TEST(Transport, AFreshEngineStartsWithoutSessionsOrTokens) {
    {
        testing_support::Harness h;
        ServerUtil::SetSession({"id", "key", h.wallClock().now(), "https://a/"});
        ServerUtil::GenToken();
        ServerUtil::SetReviewMode(true);
    }
    testing_support::Harness h;
    EXPECT_FALSE(ServerUtil::GetSession("https://a/"));
    EXPECT_EQ(ServerUtil::TOKEN(), 0);
    EXPECT_FALSE(ServerUtil::IsReviewMode());
}

TEST(Transport, JsonBuilderKeepsTheOrderAndEscapesNonAscii) {
    ServerParams p;
    p.add("z", "連線");
    p.add("a", int32_t(-5));
    p.add("m", true);
    p.add("n", nullptr);
    p.add("q", "a\"b");
    EXPECT_EQ(ServerUtil::JsonBuilder(p), R"({"z":"\u9023\u7dda","a":-5,"m":true,"n":null,"q":"a\"b"})");
}

// The reading of a reply, fed texts directly.
TEST(Transport, ReadsEveryKindOfReply) {
    using Kind = ServerUtil::ReplyReading::Kind;
    const std::string key = "Zm9vYmFyYmF6cXV4MTIzNDU2Nzg5MA==";
    // Encrypts with the session key, as replies to ordinary operations are; createReply below uses
    // the fixed build settings instead. The function name given to ReadReply decides which cipher
    // it applies.
    auto sessionReply = [&](const Json& payload) {
        return Json{{"result", DeEncode::EncryptFast(payload.dump(), key, DeEncode::Compression::None).value}}.dump();
    };
    auto createReply = [&](const Json& payload) {
        return Json{{"result", DeEncode::EncryptString(payload.dump(), build_settings::session_crypt_key(),
                                                       build_settings::session_crypt_iv())
                                   .value}}
            .dump();
    };
    struct Case {
        const char* name;
        const char* function;
        std::string reply;
        Kind kind;
        std::string text;
    };
    // The rows fall into groups. Text that is no proper envelope is NoReply, an envelope with
    // neither an error nor a result is Nothing, and a result that cannot be opened or has the
    // wrong shape is Unreadable. An error is looked at before a result, and an absent output
    // counts as an empty one.
    const Case cases[] = {
        {"empty", "Op", "", Kind::NoReply, ""},
        {"not JSON at all", "Op", "<html>502 Bad Gateway</html>", Kind::NoReply, ""},
        {"JSON but no envelope", "Op", "[1,2]", Kind::NoReply, ""},
        {"result of the wrong type", "Op", R"({"result":5})", Kind::NoReply, ""},
        {"error", "Op", R"({"error":"x"})", Kind::EnvelopeError, "x"},
        {"error wins over result", "Op", R"({"error":"401","result":"abc"})", Kind::EnvelopeError, "401"},
        {"neither", "Op", "{}", Kind::Nothing, ""},
        {"empty result", "Op", R"({"result":""})", Kind::Nothing, ""},
        {"maintenance", "Op", R"({"result":"error_server_is_down_for_maintenance","code":"停機"})", Kind::Maintenance,
         "停機"},
        {"output", "Op", sessionReply({{"output", DeEncode::ToBase64(std::string_view(R"({"errorCode":0})"))}}),
         Kind::Output, R"({"errorCode":0})"},
        {"empty output", "Op", sessionReply({{"output", ""}}), Kind::Output, ""},
        {"no output", "Op", sessionReply(Json::object()), Kind::Output, ""},
        {"output not Base64", "Op", sessionReply({{"output", "%%%"}}), Kind::Unreadable, ""},
        {"output not text", "Op", sessionReply({{"output", DeEncode::ToBase64(std::string_view("\xff\xfe"))}}),
         Kind::Unreadable, ""},
        {"payload not an object", "Op", sessionReply(Json::array()), Kind::Unreadable, ""},
        {"payload of the wrong type", "Op", sessionReply({{"output", 7}}), Kind::Unreadable, ""},
        {"result not Base64", "Op", R"({"result":"not base64!"})", Kind::Unreadable, ""},
        {"session", "CreateSession",
         createReply({{"sessionID", DeEncode::ToBase64(std::string_view("s-1"))}, {"sessionKey", "QUJD"}}),
         Kind::NewSession, ""},
        {"session under the wrong cipher", "CreateSession", sessionReply({{"sessionID", "czE="}}), Kind::Unreadable,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ServerUtil::ReadReply(c.function, c.reply, key);
        EXPECT_EQ(r.kind, c.kind);
        // For these two kinds the table gives no meaningful text, so it is not compared.
        if (c.kind != Kind::Unreadable && c.kind != Kind::NewSession) {
            EXPECT_EQ(r.text, c.text);
        }
        if (c.kind == Kind::NewSession) {
            // The id is decoded from Base64, so the encoded form of "s-1" is stored as "s-1",
            // while the key is kept in the encoded form in which it came.
            EXPECT_EQ(r.session.ID, "s-1");
            EXPECT_EQ(r.session.Key, "QUJD");
        }
    }
}

// The capture starts before the first call, so it also covers the making of the session. The login
// token is a marker string that could not turn up in a log line by chance.
TEST(Transport, NeverLogsTheSessionTokensOrBody) {
    ServerWorld w;
    answerEcho(*w.server, "Echo");
    LogCapture log;
    ServerParams params;
    params.add("loginToken", "secret-login-token");
    ASSERT_FALSE(w.call("Echo", params)->IsFailed);
    const auto session = ServerUtil::GetSession(w.gateway);
    ASSERT_TRUE(session);
    const auto sent = w.requestsOf("Echo");
    ASSERT_EQ(sent.size(), 1u);
    for (const auto& entry : log.lines) {
        const std::string& line = entry.text;
        EXPECT_EQ(line.find(session->ID), std::string::npos) << line;
        EXPECT_EQ(line.find(session->Key), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-login-token"), std::string::npos) << line;
        EXPECT_EQ(line.find(std::to_string(*sent[0].token)), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
}
