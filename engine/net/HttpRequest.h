#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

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

}  // namespace eng
