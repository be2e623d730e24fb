#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"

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

    [[nodiscard]] std::shared_ptr<HttpRequest> post(std::string url, std::string body, HttpOptions options = {});
    [[nodiscard]] std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {});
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
    [[nodiscard]] std::shared_ptr<HttpRequest> start(std::string url, std::string* body, HttpOptions options);
    void finishTransfer(Transfer& t, int curlCode);
    void removeStopped();

    void* m_multi = nullptr;  // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

}  // namespace eng
