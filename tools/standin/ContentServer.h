#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standin/HoldGate.h"
#include "tools/standin/LoopbackListener.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// One content request as the content server received it, for tests to inspect.
struct ContentRequest {
    enum class Outcome {
        Served,             // the file went out (possibly changed by a switch, see the flags)
        NotFound,           // no such file under the content folder: 404
        Refused,            // a path that climbs out of the content folder or is malformed: 403 or 400
        InjectedHttpError,  // the HTTP 500 switch answered
        HiddenHashFile,     // the missing-hash-file switch answered 404
    };

    std::string path;   // the path as requested, without the query
    std::string query;  // the text after "?", ignored for serving
    Outcome outcome = Outcome::NotFound;
    int status = 0;
    uint64_t bodyBytes = 0;  // the length of the body that went out
    bool empty = false;      // the empty-body switch answered
    bool corrupt = false;    // the bytes were damaged by the corruption switch
    bool slow = false;       // sent in pieces with pauses
    bool held = false;       // stopped partway until released
};

const char* toString(ContentRequest::Outcome outcome);

// The content server's side of the content download: GET (and HEAD) of the
// files of one content folder under "/Bundle/", "/Table/" and "/Data/", and
// the banners and news pictures the home page shows under "/Banner/", on
// 127.0.0.1 only. The query ("?" and the device's ticks) is ignored, every
// answer carries its Content-Length, and a path that is not a plain relative
// path inside the folder ("..", "." or empty segments, backslashes, control
// characters, percent signs left after decoding, links that lead outside) is
// refused before the file system is asked; a missing file is a 404.
//
// Fault switches make the failures a downloader must survive; each counts
// down per request it changes and several may be set at once.
class ContentServer {
public:
    static constexpr int kEveryRequest = -1;

    explicit ContentServer(std::filesystem::path root, bool logRequests = false);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. The bound port, or
    // nothing when the folder is not there, the port is taken or the server
    // already runs.
    [[nodiscard]] std::optional<int> start(int port = 0);
    // Releases held bodies and stops; waits for the server's threads.
    void stop();
    bool running() const { return m_listener.running(); }
    int port() const { return m_listener.port(); }
    // "http://127.0.0.1:<port>", the content address the client is given.
    std::string baseUrl() const;
    const std::filesystem::path& root() const { return m_root; }

    // The next count requests get HTTP 500, whatever they ask for.
    void failWithHttpError(int count);
    // The next count fetches of the file at `path` (e.g. "Bundle/Android/bg100";
    // a leading "/" is allowed) send bytes of the same length with some of
    // them changed, so only the MD5 tells.
    void corruptFetches(const std::string& path, int count);
    // The next count files go out as 200 with an empty body.
    void sendEmptyBodies(int count);
    // The next count files go out in pieces of pieceBytes, with a pause of
    // pauseSeconds after each piece but the last.
    void sendSlowBodies(int count, size_t pieceBytes, double pauseSeconds);
    // The next count files send their first half and then wait until
    // releaseBodies() or stop() before sending the rest.
    void holdBodies(int count);
    void releaseBodies();
    size_t heldBodies() const;
    // Waits until at least count bodies are held; false after timeoutSeconds.
    [[nodiscard]] bool waitForHeldBodies(size_t count, double timeoutSeconds) const;
    // The hash file of the content file at `path` answers 404 for the next
    // count requests (kEveryRequest: until cleared). The hash file is the
    // package's address + ".hash", or the archive's with ".hash" in place of
    // its extension.
    void hideHashFile(const std::string& path, int count = kEveryRequest);
    // Turns every switch off and releases held bodies.
    void clearFaults();

    std::vector<ContentRequest> requests() const;
    void clearRequests();

    // The hash file that belongs to a content file, both relative ("Bundle/Android/bg100"
    // gives "Bundle/Android/bg100.hash", "Table/clientData.zip" gives "Table/clientData.hash").
    static std::string hashFilePath(std::string_view path);

private:
    struct Delivery;
    void handle(const httplib::Request& req, httplib::Response& res);
    [[nodiscard]] bool pause(double seconds);

    const std::filesystem::path m_root;
    const bool m_logRequests;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ContentRequest> m_requests;
    int m_httpErrorRemaining = 0;
    std::map<std::string, int> m_corruptRemaining;
    std::map<std::string, int> m_hiddenRemaining;  // by hash file path
    int m_emptyRemaining = 0;
    int m_slowRemaining = 0;
    size_t m_slowPieceBytes = 1;
    double m_slowPauseSeconds = 0;
    HoldGate m_gate;
    bool m_stopping = false;

    LoopbackListener m_listener;
};

}  // namespace standin
