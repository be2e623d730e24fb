#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct HttpOptions {
    // Sent as given, in this order. A name or value holding a line break is refused.
    std::vector<std::pair<std::string, std::string>> headers;
    // A reply longer than this ends the request with an error.
    size_t maxResponseBytes = size_t(64) << 20;
    // A PEM file of certificates trusted in addition to the system store, for a
    // local stand-in server. Peer and host checks stay on either way.
    std::string extraCaFile;
};

// One request, shared by the caller and the client while it is in flight. The
// caller polls it once per frame; nothing calls back. A request that nobody
// but the client holds any more is stopped at the next frame.
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool done() const { return m_done; }
    // Download progress from 0 to 1: 0 until the first byte of the reply body,
    // then the share received (or, with no length announced, a value that rises
    // towards 1 with every byte), and 1 once done.
    float progress() const;
    // Empty on success; curl's text for a network or file error, "HTTP <status>"
    // for a status of 400 or more, "cancelled" when stopped before the end.
    const std::string& error() const { return m_error; }
    // The HTTP status; 0 for file addresses and when no reply arrived.
    long status() const { return m_status; }
    // The reply body; emptied when the transfer failed part-way. An HTTP error
    // status keeps its body.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::string text() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    size_t bytesReceived() const { return m_bytesReceived; }
    // The length the reply announced; 0 when unknown.
    uint64_t contentLength() const { return m_contentLength; }

    // Stops the transfer: done() is true at once, with the error "cancelled".
    // Does nothing once the request is done.
    void cancel();

private:
    friend class HttpClient;
    HttpRequest() = default;
    enum class Body { Keep, Drop };
    void finish(std::string error, Body body);

    bool m_done = false;
    std::string m_error;
    long m_status = 0;
    std::vector<uint8_t> m_bytes;
    size_t m_bytesReceived = 0;
    uint64_t m_contentLength = 0;
};

// HTTP(S) and local-file requests on curl's multi interface, advanced once per
// frame in the input phase without blocking. Only http, https and file
// addresses are allowed; redirects are never followed (a 3xx is a finished
// reply); certificates are always checked. Request bodies and header values
// are never logged.
class HttpClient final : public EngineService {
public:
    explicit HttpClient(Engine& engine);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> post(std::string url, std::string body, HttpOptions options = {});
    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {});
    // The "file://" address of a local file, every byte of the path other than
    // letters, digits, "-", ".", "_", "~" and "/" percent-escaped.
    static std::string fileUrl(const std::filesystem::path& path);

    void beginFrame() override;
    // Blocks until a socket of a request in flight is ready or timeoutMs passed;
    // true when there was activity. For tests and the application's idle time
    // only; the frame loop never waits on the network.
    bool waitForActivity(int timeoutMs);
    // Requests started and not yet done.
    size_t inFlight() const;

private:
    struct Transfer;
    std::shared_ptr<HttpRequest> start(std::string url, std::string* body, HttpOptions options);
    void finishTransfer(Transfer& t, int curlCode);
    void removeStopped();

    void* m_multi = nullptr;  // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

}  // namespace eng
