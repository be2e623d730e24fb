#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestCertificate.h"

using eng::HttpClient;
using eng::HttpOptions;
using eng::HttpRequest;
using testing::HasSubstr;
using testing_support::Harness;
using testing_support::LocalServer;

namespace {

// The gated body is 4 * 65536 = 262144 bytes. The gated routes work out a chunk's number by
// dividing its offset by kChunk, so the payload has to stay a whole number of chunks.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kChunks = 4;

// The i / 251 term keeps the chunks apart. With i * 7 alone the bytes would repeat every 256, and
// all chunks of 65536 bytes would be equal, so a swapped or repeated chunk would go unnoticed.
// With it, byte 0 is 0 but byte 65536 is (458752 + 261) % 256 = 5.
std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t((i * 7 + i / 251) % 256);
    return out;
}

// Holds a server's reply back chunk by chunk, so a test decides when each
// part of the body leaves and no one has to sleep.
class Gate {
public:
    // Called on a server thread; false when the test never let this chunk through.
    bool pass(size_t chunk) {
        std::unique_lock lock(m_mutex);
        // The arrival is counted before the wait, so a test can see that the server stands at the
        // gate while the chunk is still held back.
        ++m_arrivals;
        m_cv.notify_all();
        // Chunk k passes once more than k chunks are allowed: after allow(1) chunk 0 goes and
        // chunk 1 waits. On a timeout wait_for gives the condition's last value, so a forgotten
        // chunk ends the reply instead of blocking the server thread forever.
        return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_open || m_allowed > chunk; });
    }
    void allow(size_t chunks) {
        std::lock_guard lock(m_mutex);
        // Permits add up and are never used up. A later request for the same route finds its first
        // chunks already allowed and runs through them without waiting.
        m_allowed += chunks;
        m_cv.notify_all();
    }
    void openForGood() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    // How often the server has come to the gate.
    size_t arrivals() {
        // The count covers all requests at the gate together, so a test with a second request has
        // to wait for a higher number than the first one reached.
        std::lock_guard lock(m_mutex);
        return m_arrivals;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    size_t m_allowed = 0;
    size_t m_arrivals = 0;
    bool m_open = false;
};

// What reached the server, read by the test after the request is done.
struct Received {
    // Handlers write these fields on server threads, so the test takes the same mutex even after
    // its request is done.
    std::mutex mutex;
    // Counted in the server's logger and not in a handler, so it doesn't depend on which route was
    // asked for.
    int requests = 0;
    std::string method, path, body;
    httplib::Headers headers;
    int targetHits = 0;
};

// A port on 127.0.0.1 that is bound but never listened on: connecting is refused,
// and no one else can take the port while the test runs.
class UnlistenedPort {
public:
    UnlistenedPort() {
        // The address is zeroed, and binding to port 0 lets the system choose a free port, which
        // getsockname then reads back. If one of the steps fails the port stays 0, which a test
        // can check before it uses the number.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~UnlistenedPort() {
        // Closing the socket gives the port back, so the object has to live until the request to
        // it has ended.
        if (m_fd >= 0) ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The handlers keep references to got, gate and payload and run on server threads, so all three
// must outlive the server.
void addRoutes(httplib::Server& s, Received& got, Gate& gate, const std::vector<uint8_t>& payload) {
    s.set_logger([&got](const httplib::Request&, const httplib::Response&) {
        std::lock_guard lock(got.mutex);
        ++got.requests;
    });
    s.Post("/echo", [&got](const httplib::Request& req, httplib::Response& res) {
        {
            // The lock covers just the copying. The path is stored without its query: a post to
            // /echo?op=GetUserData leaves "/echo" here.
            std::lock_guard lock(got.mutex);
            got.method = req.method;
            got.path = req.path;
            got.body = req.body;
            got.headers = req.headers;
        }
        res.set_content("received", "text/plain");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The first capture group is the number in the address, so /status/404 answers with 404.
        // The body is the same for all codes, which lets a test check that an error status doesn't
        // lose it.
        res.status = std::stoi(req.matches[1]);
        res.set_content("status body", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
    s.Get("/target", [&got](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard lock(got.mutex);
            ++got.targetHits;
        }
        res.set_content("target", "text/plain");
    });
    // kChunks chunks of kChunk bytes with a Content-Length, each let out by the gate.
    s.Get("/known", [&gate, &payload](const httplib::Request&, httplib::Response& res) {
        // The library calls the provider again and again with a growing offset until the announced
        // size has been written; length is what remains.
        res.set_content_provider(payload.size(), "application/octet-stream",
                                 [&gate, &payload](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // Each call sends one whole chunk, so the offset gives the
                                     // chunk's number: 131072 / 65536 = 2. Returning false breaks
                                     // the reply off.
                                     if (!gate.pass(offset / kChunk)) return false;
                                     sink.write(reinterpret_cast<const char*>(payload.data()) + offset,
                                                std::min(kChunk, length));
                                     return true;
                                 });
    });
    // The same body without a length, in chunked encoding; the end marker is one more step of the gate.
    s.Get("/chunked", [&gate, &payload](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&gate, &payload](size_t offset, httplib::DataSink& sink) {
                                             // After the last chunk the offset is 262144, so the
                                             // end marker asks for number 4 and needs a fifth
                                             // permit. That is how a test can hold all the bytes
                                             // and still have an open request.
                                             if (!gate.pass(offset / kChunk)) return false;
                                             if (offset >= payload.size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             // A full chunk is written without looking at what is
                                             // left, which holds because the payload is a multiple
                                             // of kChunk.
                                             sink.write(reinterpret_cast<const char*>(payload.data()) + offset, kChunk);
                                             return true;
                                         });
    });
    // n bytes at once, with a Content-Length.
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // n bytes without a length, in pieces of 4 KiB, with the status of ?status= (200 by default).
    s.Get(R"(/unsized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const size_t total = std::stoul(req.matches[1]);
        if (req.has_param("status")) res.status = std::stoi(req.get_param_value("status"));
        // The provider runs after the handler has returned, so total is captured by value. For
        // 100001 bytes it sends 24 pieces of 4096, which is 98304, then one of 1697, and the next
        // call ends the reply.
        res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            const std::string piece(std::min<size_t>(4096, total - offset), 'y');
            sink.write(piece.data(), piece.size());
            return true;
        });
    });
}

class HttpClientTest : public testing::Test {
protected:
    // The payload is filled before the routes are added, since the gated handlers read from it.
    // The result of starting the server is only stored here, because a fatal assertion can't be
    // used in a constructor; SetUp checks it before a test body runs.
    HttpClientTest() : payload(pattern(kChunk * kChunks)), server(std::make_unique<httplib::Server>()) {
        addRoutes(*server, got, gate, payload);
        started = server.start();
    }
    // Server threads waiting at the gate must be let go before the server can stop;
    // the harness (and with it the client's connections) goes first.
    ~HttpClientTest() override { gate.openForGood(); }

    void SetUp() override { ASSERT_TRUE(started); }

    HttpClient& client() { return h.engine().service<HttpClient>(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }

    // Runs frames, waiting on the client's sockets between them, until cond holds;
    // bounded in rounds and so in time.
    template <class F>
    bool runUntil(F&& cond, int rounds = 500) {
        // The condition is looked at before each round, so one that already holds costs no frame.
        // Waiting comes before the step so that the frame finds the data that has just arrived.
        for (int i = 0; i < rounds; ++i) {
            if (cond()) return true;
            client().waitForActivity(20);
            h.step();
        }
        // Looks once more, because the last frame may have been the one that made the condition
        // true.
        return cond();
    }
    bool runUntilDone(const std::shared_ptr<HttpRequest>& r) {
        return runUntil([&] { return r->done(); });
    }
    int requestsSeen() {
        std::lock_guard lock(got.mutex);
        return got.requests;
    }

    // Members are destroyed from the bottom up, so the harness goes first, then the server, and
    // only then the record, the gate and the payload that the server's handlers refer to. Moving
    // the server above them would leave its threads with dangling references.
    const std::vector<uint8_t> payload;
    Gate gate;
    Received got;
    LocalServer server;
    bool started = false;
    Harness h;
};

}  // namespace

TEST_F(HttpClientTest, PostsHeadersAndBodyExactlyAsGiven) {
    std::string binary;
    // The string holds a zero byte first, so a client that took the body as a C string would send
    // nothing of it.
    for (int i = 0; i < 256; ++i) binary += char(i);
    // The size is 2097155 bytes, an odd number, so the body can't be made up of full buffers
    // alone.
    const std::vector<uint8_t> large = pattern(2 * 1024 * 1024 + 3);
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"JSON text", R"({"sessionID":"abc","param":"\u4e2d=="})"},
        {"every byte value", binary},
        {"empty", ""},
        {"larger than curl's threshold for 100-continue", std::string(large.begin(), large.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.headers = {{"X-Parse-Application-Id", "app-id"},
                           {"X-Parse-REST-API-Key", "rest key"},
                           {"Content-Type", "application/json;charset=utf-8"},
                           {"X-Empty", ""}};  // the server library drops empty headers; it must not disturb the rest
        auto r = client().post(url("/echo?op=GetUserData"), c.body, options);
        ASSERT_TRUE(runUntilDone(r));
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->status(), 200);
        EXPECT_EQ(r->text(), "received");
        // Taken only after the request is done. The /echo handler needs the same mutex to answer,
        // so holding it while running frames would keep the reply from coming.
        std::lock_guard lock(got.mutex);
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.path, "/echo");
        // Compared inside EXPECT_TRUE so that a mismatch prints a size and not two megabytes of
        // bytes.
        EXPECT_TRUE(got.body == c.body) << "body of " << got.body.size() << " bytes differs";
        auto header = [&](const char* name) {
            auto it = got.headers.find(name);
            return it == got.headers.end() ? std::string("<missing>") : it->second;
        };
        EXPECT_EQ(header("X-Parse-Application-Id"), "app-id");
        EXPECT_EQ(header("X-Parse-REST-API-Key"), "rest key");
        EXPECT_EQ(header("Content-Type"), "application/json;charset=utf-8");
        // The header map can hold a name more than once and find shows just one entry. The count
        // proves that the given type replaced the default one curl adds to a post and wasn't sent
        // beside it.
        EXPECT_EQ(got.headers.count("Content-Type"), 1u);
    }
}

TEST_F(HttpClientTest, RefusesAHeaderThatCouldSmuggleInAnotherWithoutSendingAnything) {
    struct Case {
        const char* name;
        std::string header, value;
    };
    // A header line is split at its first colon. The name "X-Admin: 1" with the value "a" would go
    // out as "X-Admin: 1: a" and be read as an X-Admin header, so a colon in a name is as harmful
    // as a line break.
    const Case cases[] = {
        {"line break in a value", "X-Token", "a\r\nX-Admin: 1"},
        {"bare line feed in a value", "X-Token", "a\nX-Admin: 1"},
        {"line break in a name", "X-Admin: 1\r\nX-Token", "a"},
        {"colon in a name", "X-Admin: 1", "a"},
        {"empty name", "", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.headers = {{c.header, c.value}};
        auto r = client().post(url("/echo"), "body", options);
        // No frame has run yet: the refusal comes from post itself, and the caller still gets a
        // request object to read the error from.
        EXPECT_TRUE(r->done());
        EXPECT_EQ(r->error(), "invalid header");
    }
    // A few frames give a request that was queued in spite of its error the chance to go out, so
    // that the zero below means something.
    h.step(3);
    EXPECT_EQ(requestsSeen(), 0);
    EXPECT_EQ(client().inFlight(), 0u);
}

TEST_F(HttpClientTest, ReportsAnErrorStatusAsAnErrorAndKeepsTheBody) {
    struct Case {
        int status;
        const char* error;
    };
    // The pair 399 and 400 marks the border: codes from 400 up give an error text, while 3xx
    // counts as a normal reply.
    const Case cases[] = {
        {200, ""},
        {201, ""},
        {399, ""},
        {400, "HTTP 400"},
        {404, "HTTP 404"},
        {500, "HTTP 500"},
        {503, "HTTP 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto r = client().get(url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(runUntilDone(r));
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(r->text(), "status body");
        // Progress reaches 1 for failed requests as well, so it tells that a request is over, not
        // that it went well.
        EXPECT_EQ(r->progress(), 1.0f);
    }
}

TEST_F(HttpClientTest, DoesNotFollowARedirect) {
    auto r = client().get(url("/redirect"));
    ASSERT_TRUE(runUntilDone(r));
    // The redirect is handed to the caller as it is, with no error since 302 is below 400. The
    // target's counter proves that no second request was made behind the caller's back.
    EXPECT_EQ(r->status(), 302);
    EXPECT_EQ(r->error(), "");
    std::lock_guard lock(got.mutex);
    EXPECT_EQ(got.targetHits, 0);
}

TEST_F(HttpClientTest, ReportsARefusedConnectionAsAnError) {
    UnlistenedPort closed;
    ASSERT_GT(closed.port(), 0);
    auto r = client().get("http://127.0.0.1:" + std::to_string(closed.port()) + "/x");
    // The failure isn't known when get returns; the request counts as in flight until the frames
    // below settle it.
    EXPECT_EQ(client().inFlight(), 1u);
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_NE(r->error(), "");
    EXPECT_NE(r->error(), "cancelled");
    // Status 0 means that no HTTP reply came, which separates a failed connection from an error
    // status sent by a server.
    EXPECT_EQ(r->status(), 0);
    EXPECT_TRUE(r->bytes().empty());
    EXPECT_EQ(client().inFlight(), 0u);
}

TEST_F(HttpClientTest, RefusesProtocolsOtherThanHttpHttpsAndFile) {
    // The addresses point at the port of the running test server, so an error can't be put down to
    // nobody listening there.
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    for (const std::string& address :
         {"ftp://" + hostPort + "/x", "dict://" + hostPort + "/d:word", "gopher://" + hostPort + "/",
          "telnet://" + hostPort, "ldap://" + hostPort + "/", "smtp://" + hostPort}) {
        SCOPED_TRACE(address);
        auto r = client().get(address);
        ASSERT_TRUE(runUntilDone(r));
        EXPECT_NE(r->error(), "");
    }
    EXPECT_EQ(requestsSeen(), 0);
}

TEST_F(HttpClientTest, ProgressFollowsTheAnnouncedLength) {
    auto r = client().get(url("/known"));
    // The server has sent its headers and waits before the first body byte.
    ASSERT_TRUE(runUntil([&] { return gate.arrivals() > 0; }));
    // A few rounds let the client take in the headers that are already on their way. Headers alone
    // must not move the progress.
    for (int i = 0; i < 5; ++i) {
        client().waitForActivity(10);
        h.step();
    }
    EXPECT_FALSE(r->done());
    EXPECT_EQ(r->progress(), 0.0f);

    // Stops at three chunks. With a known length the request can finish on its last byte, so the
    // check that it isn't done holds only for chunks 1 to 3, where progress is 0.25, 0.5 and 0.75.
    for (size_t k = 1; k < kChunks; ++k) {
        SCOPED_TRACE(k);
        gate.allow(1);
        // Waiting for an exact count works because the gate holds the next chunk, so the number
        // can't run past k * kChunk.
        ASSERT_TRUE(runUntil([&] { return r->bytesReceived() == k * kChunk; }));
        EXPECT_FALSE(r->done());
        EXPECT_EQ(r->contentLength(), payload.size());
        EXPECT_FLOAT_EQ(r->progress(), float(k) / float(kChunks));
    }
    gate.allow(1);
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_TRUE(r->bytes() == payload);
}

// A replayable run waits here before each frame: the reply must be seen on
// the very next frame, and a reply held back must not keep the run waiting.
TEST_F(HttpClientTest, WaitingForRepliesEndsWhenTheyHaveComeOrAreHeldBack) {
    auto r = client().get(url("/known"));
    ASSERT_TRUE(runUntil([&] { return gate.arrivals() > 0; }));
    // With an empty function no request may stay behind. The one in flight is stuck at the gate,
    // so the short limit runs out and the result is false.
    EXPECT_FALSE(client().waitForReplies({}, 0.05)) << "the reply is still held";
    // The function tells how many requests may remain open. One is allowed and one is open, so the
    // wait is over although its reply hasn't come.
    EXPECT_TRUE(client().waitForReplies([] { return size_t(1); }, 30)) << "the one held reply may stay";
    EXPECT_EQ(client().inFlight(), 1u);

    gate.openForGood();
    EXPECT_TRUE(client().waitForReplies({}, 30));
    // Exactly one frame, not runUntilDone: the point is that the finished reply shows on the very
    // next step.
    h.step();
    ASSERT_TRUE(r->done()) << "seen done on the frame after the wait";
    EXPECT_TRUE(r->bytes() == payload);
    EXPECT_TRUE(client().waitForReplies({}, 0)) << "nothing in flight";
}

TEST_F(HttpClientTest, ProgressRisesBelowOneWhenNoLengthIsAnnounced) {
    auto r = client().get(url("/chunked"));
    ASSERT_TRUE(runUntil([&] { return gate.arrivals() > 0; }));
    for (int i = 0; i < 5; ++i) {
        client().waitForActivity(10);
        h.step();
    }
    EXPECT_EQ(r->progress(), 0.0f);

    float last = 0.0f;
    // Runs through all four chunks, unlike the test with a known length, because the end of the
    // body is a gate step of its own here. Even with 262144 bytes received the request can't be
    // done.
    for (size_t k = 1; k <= kChunks; ++k) {
        SCOPED_TRACE(k);
        gate.allow(1);
        ASSERT_TRUE(runUntil([&] { return r->bytesReceived() == k * kChunk; }));
        // The end marker is still held back.
        EXPECT_FALSE(r->done());
        // Zero stands for a length that wasn't announced. The client can't work out a fraction
        // then, so the test asks only that progress grows with each chunk and stays below 1.
        EXPECT_EQ(r->contentLength(), 0u);
        EXPECT_GT(r->progress(), last);
        EXPECT_LT(r->progress(), 1.0f);
        last = r->progress();
    }
    // The fifth permit, which lets the end marker through.
    gate.allow(1);
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_TRUE(r->bytes() == payload);
}

TEST_F(HttpClientTest, EndsARequestWhoseReplyExceedsTheCap) {
    constexpr size_t kCap = 100 * 1000;
    struct Case {
        const char* path;
        bool ok;
    };
    // The cap itself is still allowed and one byte more is not. The sized replies announce their
    // length, while the unsized ones can only be caught by counting. In the last case the size
    // error takes the place of "HTTP 404".
    const Case cases[] = {
        {"/sized/100000", true},
        {"/sized/100001", false},
        {"/unsized/100000", true},
        {"/unsized/100001", false},
        {"/unsized/1000000", false},
        {"/unsized/100000?status=404", true},
        {"/unsized/1000000?status=404", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpOptions options;
        options.maxResponseBytes = kCap;
        auto r = client().get(url(c.path), options);
        ASSERT_TRUE(runUntilDone(r));
        // Holds for the refused replies too: the count never goes past the cap, even when the
        // server has a million bytes to send.
        EXPECT_LE(r->bytesReceived(), kCap);
        if (c.ok) {
            EXPECT_THAT(r->error(), testing::AnyOf("", "HTTP 404"));
            EXPECT_EQ(r->bytes().size(), kCap);
        } else {
            EXPECT_EQ(r->error(), "reply larger than 100000 bytes");
            EXPECT_TRUE(r->bytes().empty());
        }
    }
}

TEST_F(HttpClientTest, ReadsALocalFileByItsFileAddress) {
    const auto path = h.dir() / "data" / "clientTC.json";
    const std::vector<uint8_t> content = pattern(300 * 1024);
    {
        std::ofstream out(path, std::ios::binary);
        // The block closes the stream, and so writes out its buffer, before the client opens the
        // file.
        out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    }
    auto r = client().get("file://" + path.string());
    // A local file takes the same path as a network reply: get only starts it and later frames
    // finish it.
    EXPECT_FALSE(r->done());
    EXPECT_EQ(r->progress(), 0.0f);
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_EQ(r->error(), "");
    // A file has no HTTP status, so 0 goes with an empty error here. Callers must judge success by
    // the error text and not by the status.
    EXPECT_EQ(r->status(), 0);
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(r->contentLength(), content.size());
    EXPECT_TRUE(r->bytes() == content);

    HttpOptions small;
    small.maxResponseBytes = 1000;
    auto capped = client().get("file://" + path.string(), small);
    ASSERT_TRUE(runUntilDone(capped));
    EXPECT_EQ(capped->error(), "reply larger than 1000 bytes");
}

TEST_F(HttpClientTest, AFileAddressReachesAPathWithBlanksPercentSignsAndChineseNames) {
    // Each odd character tests something else: the blank isn't allowed in an address, # and ?
    // would start a fragment and a query, and the literal %20 would turn into a blank if it were
    // decoded without having been escaped.
    const auto folder = h.dir() / "data" / "用戶 資料%20";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a#b?.json", std::ios::binary) << "{}";
    const std::string address = HttpClient::fileUrl(folder / "a#b?.json");
    EXPECT_EQ(address.find(' '), std::string::npos);
    EXPECT_NE(address.find("%2520"), std::string::npos) << "a percent sign of the name is escaped itself";
    auto r = client().get(address);
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "{}");

    // A data folder given on the command line as a relative path.
    const auto relative = std::filesystem::relative(folder / "a#b?.json");
    // Makes sure that the next request really starts from a relative path. A file address needs an
    // absolute one, so fileUrl has to resolve it against the current folder.
    ASSERT_TRUE(relative.is_relative());
    auto fromHere = client().get(HttpClient::fileUrl(relative));
    ASSERT_TRUE(runUntilDone(fromHere));
    EXPECT_EQ(fromHere->error(), "");
    EXPECT_EQ(fromHere->text(), "{}");
}

TEST_F(HttpClientTest, ReportsAMissingLocalFileAsAnError) {
    auto r = client().get("file://" + (h.dir() / "no-such-file.json").string());
    ASSERT_TRUE(runUntilDone(r));
    EXPECT_NE(r->error(), "");
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(HttpClientTest, CancelEndsTheRequestAtOnceAndTakesNoMoreData) {
    auto r = client().get(url("/chunked"));
    gate.allow(1);
    ASSERT_TRUE(runUntil([&] { return r->bytesReceived() == kChunk; }));
    // Takes effect without a frame: the request is done, the bytes so far are gone and the client
    // no longer counts it.
    r->cancel();
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "cancelled");
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_TRUE(r->bytes().empty());
    EXPECT_EQ(client().inFlight(), 0u);

    // Now the server is free to send the rest. Frames run on, and neither the error nor the byte
    // count may change.
    gate.openForGood();
    h.step(5);
    EXPECT_EQ(r->error(), "cancelled");
    // The count keeps its 65536 although the body was emptied, so it can't be used as the size of
    // bytes().
    EXPECT_EQ(r->bytesReceived(), kChunk);
    EXPECT_TRUE(r->bytes().empty());

    // Cancelling a finished request changes nothing.
    auto finished = client().get(url("/status/200"));
    ASSERT_TRUE(runUntilDone(finished));
    finished->cancel();
    EXPECT_EQ(finished->error(), "");
    EXPECT_EQ(finished->text(), "status body");
}

TEST_F(HttpClientTest, StopsAndFreesARequestTheCallerDropped) {
    auto r = client().get(url("/chunked"));
    ASSERT_TRUE(runUntil([&] { return gate.arrivals() > 0; }));
    std::weak_ptr<HttpRequest> watch = r;
    r.reset();
    // The client holds a reference of its own, so dropping the caller's doesn't free the request.
    // The next frame finds that no one else wants it and lets it go.
    EXPECT_FALSE(watch.expired());
    h.step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(client().inFlight(), 0u);

    // A request that is still held keeps going.
    auto held = client().get(url("/chunked"));
    // The first request has already come to the gate once, so only a count above 1 shows that the
    // second one is there.
    ASSERT_TRUE(runUntil([&] { return gate.arrivals() > 1; }));
    h.step(3);
    EXPECT_FALSE(held->done());
    EXPECT_EQ(client().inFlight(), 1u);
}

TEST_F(HttpClientTest, EngineShutdownWithRequestsInFlightCancelsThem) {
    // A harness of its own can be destroyed in the middle of the test while the fixture's server
    // keeps running. The loop below is written out because runUntil steps the fixture's harness.
    auto engine = std::make_unique<Harness>();
    HttpClient& c = engine->engine().service<HttpClient>();
    auto waiting = c.get(url("/chunked"));
    auto posted = c.post(url("/echo"), "body");
    auto dropped = c.get(url("/known"));
    std::weak_ptr<HttpRequest> droppedWatch = dropped;
    dropped.reset();
    for (int i = 0; i < 500 && gate.arrivals() == 0; ++i) {
        c.waitForActivity(20);
        engine->step();
    }
    ASSERT_GT(gate.arrivals(), 0u);
    // The caller's pointers outlive the engine, so the requests must be ended and still readable
    // after it is gone.
    engine.reset();
    EXPECT_TRUE(waiting->done());
    EXPECT_EQ(waiting->error(), "cancelled");
    // The post isn't gated and may have finished in the usual way before the shutdown, so its
    // error text is left open.
    EXPECT_TRUE(posted->done());
    EXPECT_TRUE(droppedWatch.expired());
}

TEST_F(HttpClientTest, NeverLogsBodiesOrHeaderValues) {
    // Set up before the requests start, so that lines logged while they are being sent are caught
    // as well.
    testing_support::LogCapture capture;
    UnlistenedPort closed;
    HttpOptions options;
    // The header value and the bodies share the word "secret", so one search per log line covers
    // both.
    options.headers = {{"X-Token", "secret-header-value"}};
    std::vector<std::shared_ptr<HttpRequest>> requests = {
        client().post(url("/echo"), "secret-body", options),
        client().post(url("/status/500"), "secret-body", options),
        client().post("http://127.0.0.1:" + std::to_string(closed.port()) + "/", "secret-body", options),
    };
    for (const auto& r : requests) EXPECT_TRUE(runUntilDone(r));
    for (const auto& line : capture.lines) {
        EXPECT_THAT(line.text, testing::Not(HasSubstr("secret")));
    }
}

class HttpsClientTest : public testing::Test {
protected:
    HttpsClientTest() {
        // If no certificate can be made, the server pointer stays null and started stays false.
        // SetUp then fails and no test body gets to use the pointer.
        auto cert = testing_support::makeTestCertificate(certDir.path());
        if (!cert) return;
        certificate = *cert;
        server = std::make_unique<LocalServer>(
            std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(), certificate.keyFile.c_str()));
        (*server)->Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello over TLS", "text/plain");
        });
        // A certificate or key that couldn't be loaded shows in is_valid, which is asked before
        // the server is started.
        started = (*server)->is_valid() && server->start();
    }
    void SetUp() override { ASSERT_TRUE(started); }

    HttpClient& client() { return h.engine().service<HttpClient>(); }
    std::string url(const char* host) const {
        return std::string("https://") + host + ":" + std::to_string(server->port()) + "/hello";
    }
    std::shared_ptr<HttpRequest> fetch(const std::string& address, HttpOptions options = {}) {
        auto r = client().get(address, std::move(options));
        // Bounded like runUntil. On a timeout it records a failure and still returns the request,
        // so the caller's own checks run too.
        for (int i = 0; i < 500 && !r->done(); ++i) {
            client().waitForActivity(20);
            h.step();
        }
        EXPECT_TRUE(r->done());
        return r;
    }
    HttpOptions trusting() const {
        HttpOptions o;
        o.extraCaFile = certificate.certFile.string();
        return o;
    }

    // Torn down from the bottom: the client's connections close before the server stops.
    testing_support::TempDir certDir;
    testing_support::TestCertificate certificate;
    // Raised on a server thread, hence atomic. It is declared above the server so that it still
    // exists while handlers may be running.
    std::atomic<int> hits{0};
    std::unique_ptr<LocalServer> server;
    bool started = false;
    Harness h;
};

TEST_F(HttpsClientTest, RefusesASelfSignedCertificateItWasNotToldToTrust) {
    auto r = fetch(url("127.0.0.1"));
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->status(), 0);
    EXPECT_TRUE(r->bytes().empty());
    // The TLS handshake fails before any HTTP is sent, so the handler must not have seen the
    // request.
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(HttpsClientTest, AcceptsTheCertificateGivenAsAnExtraTrustFile) {
    // The server is reached by address and by name, because trusting the certificate isn't enough:
    // it must also be valid for the host that was asked for.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        auto r = fetch(url(host), trusting());
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->status(), 200);
        EXPECT_EQ(r->text(), "hello over TLS");
    }
}

TEST_F(HttpsClientTest, TrustGivenToOneRequestDoesNotCarryOverToTheNext) {
    // Trusted first, then plain; a reused connection, TLS session or shared
    // certificate store would let the second one through unchecked.
    auto trusted = fetch(url("127.0.0.1"), trusting());
    // Fatal, because the second request proves nothing unless the first one was really accepted.
    ASSERT_EQ(trusted->error(), "");
    auto again = fetch(url("127.0.0.1"));
    EXPECT_NE(again->error(), "");
    // One hit belongs to the trusted request; a second would mean that the plain one got through.
    EXPECT_EQ(hits.load(), 1);

    // The same with both in flight at once.
    auto a = client().get(url("127.0.0.1"), trusting());
    auto b = client().get(url("127.0.0.1"));
    // Both requests share the frames here, which fetch can't do since it finishes one before it
    // returns.
    for (int i = 0; i < 500 && !(a->done() && b->done()); ++i) {
        client().waitForActivity(20);
        h.step();
    }
    EXPECT_EQ(a->error(), "");
    EXPECT_NE(b->error(), "");
}

TEST_F(HttpsClientTest, ReportsAnUnreadableTrustFile) {
    struct Case {
        const char* name;
        std::string file;
    };
    const std::string garbage = (h.dir() / "garbage.pem").string();
    std::ofstream(garbage) << "not a certificate";
    // A path with no file and a file with no certificate in it must both stop the request with the
    // same message, not fall back to the usual trust.
    const Case cases[] = {{"missing", (h.dir() / "missing.pem").string()}, {"not PEM", garbage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions o;
        o.extraCaFile = c.file;
        auto r = fetch(url("127.0.0.1"), o);
        EXPECT_EQ(r->error(), "cannot read the trusted certificate file");
    }
    EXPECT_EQ(hits.load(), 0);
}
