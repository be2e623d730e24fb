#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

constexpr const char* kCancelled = "cancelled";
// With no length announced, progress is received / (received + kUnknownLengthScale):
// past zero with the first byte, half-way at this many bytes, never 1 before the end.
constexpr double kUnknownLengthScale = 256.0 * 1024.0;
constexpr float kBelowOne = 0.99999f;

}  // namespace

float HttpRequest::progress() const {
    if (m_done) return 1.0f;
    if (m_bytesReceived == 0) return 0.0f;
    if (m_contentLength > 0) return std::min(kBelowOne, float(double(m_bytesReceived) / double(m_contentLength)));
    const double received = double(m_bytesReceived);
    return std::min(kBelowOne, float(received / (received + kUnknownLengthScale)));
}

void HttpRequest::cancel() {
    if (m_done) return;
    finish(kCancelled, Body::Drop);
}

void HttpRequest::finish(std::string error, Body body) {
    m_done = true;
    m_error = std::move(error);
    if (body == Body::Drop) {
        m_bytes.clear();
        m_bytes.shrink_to_fit();
    }
}

}  // namespace eng
