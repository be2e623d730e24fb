#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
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
    // Called with each piece of the reply body as it arrives, in order, before
    // it is added to bytes(); on the frame loop's thread, during a frame's
    // beginFrame or the idle time between frames. It must not touch the scene.
    std::function<void(std::span<const uint8_t>)> onBodyPiece;
    // Whether the body is also kept in bytes(); off when onBodyPiece takes
    // it, so that a large reply is not held in memory as well.
    bool keepBody = true;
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

    // Moves everything that has arrived for the requests in flight, so the
    // frame rate never caps how fast a reply comes in; requests are seen done
    // here.
    void beginFrame() override;
    // Spends up to `seconds` of the frame loop's idle time moving the data of
    // the requests in flight as it arrives (whether a request is done is still
    // only seen at the next beginFrame). False at once when none is in flight.
    bool idle(double seconds);
    // Blocks until a socket of a request in flight is ready or timeoutMs passed;
    // true when there was activity. For tests and the application's idle time
    // only; the frame loop never waits on the network.
    bool waitForActivity(int timeoutMs);
    // Moves the data of the requests in flight until no more than mayStay()
    // of them still wait on their reply, or timeoutSeconds of real time
    // passed; true when the replies came. A run that must take the same
    // frames on a busy machine as on an idle one waits here before its
    // frame; mayStay counts the replies the far end holds on purpose.
    bool waitForReplies(const std::function<size_t()>& mayStay, double timeoutSeconds);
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
