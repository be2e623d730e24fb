/*
 * Checks an HTTP content server over real loopback connections: which paths it serves, refuses or
 * misses, and how its injected faults change the answers that follow. One fixture gives each test
 * a fresh folder, a map of the expected bytes and a running server; requests go through an httplib
 * client or a raw socket, and the server's own request log is then read back. A second fixture
 * starts the game server with a content folder and sets some of the same faults through its
 * control endpoint. Tests that watch a body in mid-transfer run the client on its own thread and
 * wait for signals before they look.
 */
#include "tools/standin/ContentServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "server/DeEncode.h"
#include "tests/standin/ProtocolClient.h"
#include "tests/support/Harness.h"
#include "tools/standin/StandinServer.h"

using namespace standin_test;
using standin::ContentRequest;
using standin::ContentServer;
using Outcome = ContentRequest::Outcome;
namespace fs = std::filesystem;

namespace {

// Upper bound on the waits for the server's own threads; a passing test never reaches it.
constexpr double kPatienceSeconds = 20;

// Parent folders come first, since ofstream creates only the file itself. The temporary stream
// closes at the end of its statement, so the bytes are written out before a server started
// afterwards can read them.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Byte i is (i * 31 + seed) mod 256, so seed 1 gives 1, 32, 63 and so on. As 31 is odd, the values
// repeat only after 256 bytes, and a longer file holds every byte value, NUL and line breaks
// included. A different seed shifts the sequence, so one file's bytes can't pass for another's.
std::string pattern(size_t n, int seed) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + size_t(seed)) & 0xff);
    return s;
}

// The status stays 0 when no usable reply came: no connection, a short send, or text without an
// HTTP/1.1 status line and a complete header block. A check for a real status then fails.
struct RawReply {
    int status = 0;
    std::string head;  // status line and headers
    std::string body;
};

// A GET written byte for byte, so the request target reaches the server
// exactly as given: a client library would normalise or encode it.
RawReply rawRequest(int port, const std::string& target, const std::string& method = "GET") {
    RawReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return reply;
    // Ten seconds bound each recv, not the whole reply. On a timeout recv returns -1, which ends
    // the read loop, and whatever had arrived by then is parsed.
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return reply;
    }
    // The target is pasted in unescaped, so it must hold no spaces or line breaks. "Connection:
    // close" makes the server's close mark the end of the reply, which the read loop relies on
    // instead of counting Content-Length.
    const std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, a connection already closed by the server would raise SIGPIPE and end
    // the whole test program instead of returning an error.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(fd);
        return reply;
    }
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) all.append(buf, size_t(n));
    ::close(fd);
    const size_t end = all.find("\r\n\r\n");
    if (all.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
    // The prefix "HTTP/1.1 " is 9 characters long, so the code starts at index 9. atoi stops at
    // the space after it: "HTTP/1.1 403 Forbidden" gives 403.
    reply.status = std::atoi(all.c_str() + 9);
    reply.head = all.substr(0, end);
    reply.body = all.substr(end + 4);
    return reply;
}

// A content folder laid out as the builder makes it, beside a secret file
// that must never be served, and a content server on a free loopback port.
class ContentServing : public ::testing::Test {
protected:
    void SetUp() override {
        files = {
            {"Bundle/Android/android", pattern(300, 1)},
            {"Bundle/Android/bg100", pattern(1000, 2)},
            {"Bundle/Android/bg100.hd", pattern(200, 3)},
            {"Table/clientData.zip", pattern(700, 4)},
            {"Data/video_1.zip", pattern(500, 5)},
            {"Data/video_ads.zip", pattern(22, 6)},
        };
        // The loop walks a copy because its body adds to the map. A new key such as "bg100.hash"
        // sorts after "bg100", so a loop over the map itself would reach it and make hash files of
        // hash files.
        for (auto [rel, bytes] : std::map<std::string, std::string>(files)) {
            // A hash file holds the MD5 on one line and the length in decimal on the next, so the
            // 300-byte file's second line is "300".
            const std::string hash = DeEncode::GetMd5Hash(bytes) + "\n" + std::to_string(bytes.size()) + "\n";
            files[ContentServer::hashFilePath(rel)] = hash;
        }
        // Pictures by address have no hash files.
        files["Banner/banner_01.png"] = pattern(90, 7);
        for (const auto& [rel, bytes] : files) writeFile(root() / rel, bytes);
        writeFile(dir.path() / "secret.txt", "outside secret");
        writeFile(root() / "notes.txt", "not under a served folder");
        fs::create_directories(root() / "Bundle/Android/sub");
        // The link's own path has no dots or odd characters; only following it shows that it leads
        // out of the content folder.
        fs::create_symlink(dir.path() / "secret.txt", root() / "Bundle/Android/escape");
        server = std::make_unique<ContentServer>(root());
        const auto bound = server->start();
        // A fatal failure here skips the test body, but TearDown still runs. The server object
        // exists by then, so the stop() call there has something to act on.
        ASSERT_TRUE(bound);
        port = *bound;
        http = std::make_unique<httplib::Client>("127.0.0.1", port);
        http->set_read_timeout(20, 0);
    }
    void TearDown() override {
        http.reset();
        // Some tests have already stopped the server themselves, so stop() has to accept a second
        // call.
        server->stop();
    }

    fs::path root() const { return dir.path() / "content"; }
    httplib::Result get(const std::string& path) { return http->Get(path.c_str()); }
    std::string md5(const std::string& bytes) const { return DeEncode::GetMd5Hash(bytes); }

    // Declared first and so destroyed last, after the server that reads from this folder.
    testing_support::TempDir dir;
    // Relative path to expected bytes, for content, hash files and the picture alike. The two
    // files that must not be served are left out, so a test can loop over this map and expect 200
    // for each entry.
    std::map<std::string, std::string> files;
    std::unique_ptr<ContentServer> server;
    std::unique_ptr<httplib::Client> http;
    int port = 0;
};

TEST_F(ContentServing, ServesEveryContentFileWithItsLength) {
    for (const auto& [rel, bytes] : files) {
        SCOPED_TRACE(rel);
        auto res = get("/" + rel);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, bytes);
        EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(bytes.size()));
    }
    // HEAD gives the length the body would have, and no body.
    const RawReply head = rawRequest(port, "/Bundle/Android/bg100", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(head.head.find("Content-Length: 1000"), std::string::npos) << head.head;
    EXPECT_TRUE(head.body.empty());
}

// The third query holds an encoded "../", which is harmless outside the path and must not get the
// request refused.
TEST_F(ContentServing, IgnoresTheQuery) {
    for (const char* query : {"?637514254800000000", "?", "?a=1&b=..%2f"}) {
        SCOPED_TRACE(query);
        auto res = get(std::string("/Table/clientData.zip") + query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, files["Table/clientData.zip"]);
    }
    const auto last = server->requests().back();
    EXPECT_EQ(last.path, "/Table/clientData.zip");
    // The log splits the target at "?" and keeps the query without decoding it: "%2f" is still
    // "%2f".
    EXPECT_EQ(last.query, "a=1&b=..%2f");
}

TEST_F(ContentServing, RefusesPathsThatLeaveTheFolder) {
    // These cover plain, percent-encoded, doubly encoded and backslash forms of "..", then an
    // embedded NUL, a broken escape and the symbolic link. The "//" and "/./" targets would name
    // an existing file once tidied up, yet they must be refused too: a path is taken only in its
    // plain form.
    const std::vector<std::string> targets = {
        "/Bundle/../secret.txt",
        "/Bundle/Android/../../../secret.txt",
        "/Bundle/Android/..%2f..%2f..%2fsecret.txt",
        "/Bundle/%2e%2e/%2e%2e/secret.txt",
        "/Bundle/Android/%2E%2E/%2E%2E/%2E%2E/secret.txt",
        "/Bundle/Android/%252e%252e/secret.txt",
        "/Bundle/Android/..\\..\\..\\secret.txt",
        "/Bundle/Android/%5c..%5csecret.txt",
        "/Bundle//Android/bg100",
        "/Bundle/./Android/bg100",
        "/Bundle/Android/bg100%00.hash",
        "/Bundle/Android/%zz",
        "/Bundle/Android/escape",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        const RawReply reply = rawRequest(port, target);
        EXPECT_TRUE(reply.status == 403 || reply.status == 400) << reply.status;
        EXPECT_EQ(reply.body.find("outside secret"), std::string::npos);
        ASSERT_FALSE(server->requests().empty());
        // The outcome tells a refusal from a mere miss. Reading it straight after the reply needs
        // the server to log a request before the client sees the connection close.
        EXPECT_EQ(server->requests().back().outcome, Outcome::Refused);
    }
}

TEST_F(ContentServing, AnswersNotFoundForMissingFilesAndEverythingOutsideTheContentFolders) {
    // Well-formed paths with nothing to serve get 404, not a refusal. "sub" exists but is a
    // directory, and notes.txt lies inside the content root but outside its served folders.
    for (const char* path : {"/Bundle/Android/nothere", "/Bundle/Android/nothere.hash", "/Bundle/Android/sub",
                             "/Bundle", "/notes.txt", "/secret.txt", "/Web/terms.html", "/"}) {
        SCOPED_TRACE(path);
        auto res = get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(server->requests().back().outcome, Outcome::NotFound);
    }
}

TEST_F(ContentServing, FailsTheFirstRequestsWithHttp500) {
    server->failWithHttpError(2);
    for (int expected : {500, 500, 200}) {
        auto res = get("/Bundle/Android/android.hash");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, expected);
    }
    const auto log = server->requests();
    // Failed requests are logged like served ones, so two injected errors and one success make
    // three entries.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].outcome, Outcome::InjectedHttpError);
    EXPECT_EQ(log[1].outcome, Outcome::InjectedHttpError);
    EXPECT_EQ(log[2].outcome, Outcome::Served);
}

TEST_F(ContentServing, CorruptsOnlyTheFirstFetchesOfTheNamedFile) {
    const std::string& bg = files["Bundle/Android/bg100"];
    // The count of 2 belongs to this one path. The changing query doesn't make it another file,
    // and the hash file fetches in between don't use the count up, so the third fetch is whole.
    server->corruptFetches("/Bundle/Android/bg100", 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto res = get("/Bundle/Android/bg100?" + std::to_string(i));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body.size(), bg.size()) << "only the MD5 may tell";
        EXPECT_NE(md5(res->body), md5(bg));
        // Other files, the file's own hash file included, stay whole.
        auto other = get("/Bundle/Android/bg100.hash");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->body, files["Bundle/Android/bg100.hash"]);
    }
    auto third = get("/Bundle/Android/bg100");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->body, bg);
}

TEST_F(ContentServing, SendsEmptyBodiesForTheNextFiles) {
    server->sendEmptyBodies(1);
    auto empty = get("/Data/video_1.zip");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());
    // The length is announced as 0, so the client sees a complete but empty file, not a broken
    // transfer.
    EXPECT_EQ(empty->get_header_value("Content-Length"), "0");
    EXPECT_TRUE(server->requests().back().empty);
    auto whole = get("/Data/video_1.zip");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, files["Data/video_1.zip"]);
}

TEST_F(ContentServing, SlowBodiesArriveWholeInTheEnd) {
    // One body, in pieces of 64 bytes with a millisecond's pause: 1000 bytes make 15 full pieces
    // and a last one of 40. The announced length must still be the full 1000.
    server->sendSlowBodies(1, 64, 0.001);
    auto res = get("/Bundle/Android/bg100");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, files["Bundle/Android/bg100"]);
    EXPECT_EQ(res->get_header_value("Content-Length"), "1000");
    EXPECT_TRUE(server->requests().back().slow);
}

TEST_F(ContentServing, ASlowBodyStopsAfterEachPieceUntilItsPauseEnds) {
    // A pause far longer than the test: only the first piece can have arrived.
    server->sendSlowBodies(1, 100, 3600);
    // Atomic because the client thread adds to it while the test thread reads it.
    std::atomic<size_t> received = 0;
    std::promise<void> firstPiece;
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(int(kPatienceSeconds), 0);
        bool signalled = false;
        c.Get("/Bundle/Android/bg100", [&](const char*, size_t n) {
            received += n;
            // A promise can be set only once, and a second set_value would throw. The count is
            // raised before the signal, so the waiting thread is sure to see the first piece in
            // it.
            if (!signalled) {
                signalled = true;
                firstPiece.set_value();
            }
            return true;
        });
        // If the request ended with no data, the signal is still given, so the test fails on the
        // count at once instead of waiting out its patience.
        if (!signalled) firstPiece.set_value();
    });
    ASSERT_EQ(firstPiece.get_future().wait_for(std::chrono::duration<double>(kPatienceSeconds)),
              std::future_status::ready);
    EXPECT_EQ(received.load(), 100u);
    server->stop();  // ends the pause
    client.join();
    // Stopping cuts a slow body short; the remaining pieces are not sent in a rush.
    EXPECT_LT(received.load(), 1000u);
}

TEST_F(ContentServing, HeldBodiesSendHalfAndWaitForTheRelease) {
    const std::string& bytes = files["Table/clientData.zip"];
    server->holdBodies(1);
    std::atomic<size_t> received = 0;
    // Not atomic: only the client thread touches it until join(), after which the test thread may
    // read it.
    std::string body;
    std::promise<void> half;
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(int(kPatienceSeconds), 0);
        bool signalled = false;
        c.Get("/Table/clientData.zip", [&](const char* data, size_t n) {
            body.append(data, n);
            received += n;
            // The first half may come in several chunks, so the signal waits for the running
            // total: 350 of the 700 bytes.
            if (!signalled && received >= bytes.size() / 2) {
                signalled = true;
                half.set_value();
            }
            return true;
        });
        if (!signalled) half.set_value();
    });
    // Two waits are needed. The first shows that the server has reached the hold, the second that
    // the client has actually received the half sent before it.
    ASSERT_TRUE(server->waitForHeldBodies(1, kPatienceSeconds));
    ASSERT_EQ(half.get_future().wait_for(std::chrono::duration<double>(kPatienceSeconds)), std::future_status::ready);
    EXPECT_EQ(received.load(), bytes.size() / 2);
    EXPECT_EQ(server->heldBodies(), 1u);
    server->releaseBodies();
    client.join();
    EXPECT_EQ(body, bytes);
    EXPECT_TRUE(server->requests().back().held);
    // Only the first body was held.
    auto next = get("/Table/clientData.zip");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, bytes);
}

TEST_F(ContentServing, StoppingReleasesAHeldBody) {
    // The client would sit in its read until the body moves on, so stop() has to end the hold for
    // both threads to finish. Whether the body arrives whole is left open here.
    server->holdBodies(1);
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(int(kPatienceSeconds), 0);
        c.Get("/Data/video_1.zip");
    });
    ASSERT_TRUE(server->waitForHeldBodies(1, kPatienceSeconds));
    server->stop();
    client.join();
    EXPECT_FALSE(server->running());
}

TEST_F(ContentServing, HidesTheHashFileOfTheNamedFile) {
    // The switch takes the content file's name, not the hash file's, with or without a leading
    // slash. Without a count it lasts until clearFaults(); with 1 it hides the hash file for a
    // single request.
    server->hideHashFile("Bundle/Android/bg100");
    server->hideHashFile("/Table/clientData.zip", 1);
    struct Case {
        const char* path;
        int status;
    };
    // Order matters, because the repeated rows show how long each switch lasts: bg100.hash stays
    // hidden, while clientData.hash is back on the second request. The bg100.hd row shows that
    // names are matched whole, not by prefix.
    const std::vector<Case> cases = {
        {"/Bundle/Android/bg100.hash", 404},   {"/Bundle/Android/bg100.hash", 404}, {"/Bundle/Android/bg100", 200},
        {"/Bundle/Android/bg100.hd.hash", 200}, {"/Table/clientData.hash", 404},     {"/Table/clientData.hash", 200},
        {"/Table/clientData.zip", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    EXPECT_EQ(server->requests().front().outcome, Outcome::HiddenHashFile);
    server->clearFaults();
    auto res = get("/Bundle/Android/bg100.hash");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(ContentServer, NamesTheHashFileOfEachContentFile) {
    struct Case {
        const char* file;
        const char* hash;
    };
    // A .zip name swaps its extension for .hash, while the bundle names keep theirs in full and
    // gain .hash. A leading slash is dropped from the result.
    for (const auto& c : std::vector<Case>{{"Bundle/Android/bg100", "Bundle/Android/bg100.hash"},
                                           {"/Bundle/Android/android", "Bundle/Android/android.hash"},
                                           {"Bundle/Android/bg100.hd", "Bundle/Android/bg100.hd.hash"},
                                           {"Table/clientData.zip", "Table/clientData.hash"},
                                           {"/Data/video_ads.zip", "Data/video_ads.hash"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ContentServer::hashFilePath(c.file), c.hash);
    }
}

TEST(ContentServer, DoesNotStartWithoutItsFolder) {
    testing_support::TempDir dir;
    ContentServer server(dir.path() / "missing");
    EXPECT_FALSE(server.start());
    EXPECT_FALSE(server.running());
}

// The game server with a content folder: one object starts and stops both,
// and the client information points the client at the content server.
class StandinWithContent : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.path() / "content/Bundle/Android/android", "manifest");
        // The second line is 8, the length of "manifest".
        writeFile(dir.path() / "content/Bundle/Android/android.hash", DeEncode::GetMd5Hash("manifest") + "\n8\n");
    }
    // Returns the server unstarted, so a test can still change the folder before start(). The test
    // owns it as a local, and it is gone before the fixture's folder.
    std::unique_ptr<standin::StandinServer> makeServer(bool control) {
        standin::StandinServer::Options options;
        options.clock = std::make_shared<standin::ManualStandinClock>();
        options.seed = 5;
        options.contentDir = dir.path() / "content";
        options.controlEndpoint = control;
        return std::make_unique<standin::StandinServer>(testSettings(), options);
    }
    testing_support::TempDir dir;
};

TEST_F(StandinWithContent, ClientInfoPointsAtTheContentServer) {
    auto server = makeServer(false);
    const auto bound = server->start();
    ASSERT_TRUE(bound);
    // Owned by the game server. It can still be asked whether it runs after stop(), because the
    // server object itself is still alive.
    ContentServer* content = server->content();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->running());
    EXPECT_NE(content->port(), *bound);

    ProtocolClient client(*bound, testSettings());
    auto session = client.createSession(1);
    ASSERT_TRUE(session);
    auto answer = client.call(*session, "GetClientInfo", {{"token", 2}});
    ASSERT_TRUE(answer);
    const std::string cdn = (*answer)["result"]["cdn_url"].get<std::string>();
    EXPECT_EQ(cdn, content->baseUrl());

    // Built from the address the client was given, so this also shows that cdn_url works as it
    // stands.
    httplib::Client http(cdn);
    auto res = http.Get("/Bundle/Android/android?1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "manifest");

    server->stop();
    EXPECT_FALSE(content->running());
}

TEST_F(StandinWithContent, DoesNotStartWhenTheContentFolderIsMissing) {
    fs::remove_all(dir.path() / "content");
    auto server = makeServer(false);
    EXPECT_FALSE(server->start());
    EXPECT_FALSE(server->running());
}

TEST_F(StandinWithContent, TheControlEndpointSetsTheContentSwitches) {
    auto server = makeServer(true);
    const auto bound = server->start();
    ASSERT_TRUE(bound);
    httplib::Client control("127.0.0.1", *bound);
    httplib::Client http(server->content()->baseUrl());
    auto post = [&](const std::string& sw) {
        // The switch's arguments travel in the query, and the POST body stays empty. The ASSERT
        // leaves only this lambda, not the test.
        auto res = control.Post(("/_standin/" + sw).c_str(), "", "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << sw;
    };
    auto status = [&](const char* path) {
        auto res = http.Get(path);
        // -1 stands for no answer at all, which matches no expected status.
        return res ? res->status : -1;
    };

    post("content-http500?count=1");
    EXPECT_EQ(status("/Bundle/Android/android"), 500);
    EXPECT_EQ(status("/Bundle/Android/android"), 200);
    post("content-hide-hash?file=Bundle/Android/android");
    EXPECT_EQ(status("/Bundle/Android/android.hash"), 404);
    post("content-clear");
    EXPECT_EQ(status("/Bundle/Android/android.hash"), 200);
    post("content-empty?count=1");
    auto empty = http.Get("/Bundle/Android/android");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->body.empty());

    auto unknown = control.Post("/_standin/content-nonsense", "", "text/plain");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    auto list = control.Get("/_standin/content-requests");
    ASSERT_TRUE(list);
    const Json requests = Json::parse(list->body);
    // Five fetches in order: 500, 200, hidden hash, hash, empty body. The control posts go to the
    // game server's port and are not counted, and content-clear resets the switches but keeps the
    // log.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0]["outcome"], "injected HTTP 500");
    EXPECT_EQ(requests[2]["outcome"], "hidden hash file");
    EXPECT_EQ(requests[4]["empty"], true);
    server->stop();
}

}  // namespace
