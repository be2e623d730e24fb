#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <string_view>

#include "engine/core/Clock.h"

namespace eng {
namespace {

// Curl reads a socket a buffer at a time, a hundred times at most per call;
// its default 16 KiB would cap a reply at 1.6 MB a frame.
constexpr long kReadBufferBytes = 512 * 1024;
// A frame moves what has arrived, with this many calls into curl at most, so
// a reply arriving faster than it is taken cannot hold the frame for long.
constexpr int kMaxPassesPerFrame = 64;

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

bool holdsLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void initCurlOnce() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    assert(code == CURLE_OK);
    (void)code;
}

}  // namespace

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    curl_slist* headers = nullptr;
    std::string body;
    std::string extraCaFile;
    std::function<void(std::span<const uint8_t>)> onBodyPiece;
    size_t maxBytes = 0;
    bool keepBody = true;
    bool overLimit = false;
    bool extraCaUnreadable = false;
    bool lengthKnown = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        HttpRequest& r = *t->request;
        const size_t n = size * count;
        if (!t->lengthKnown) {
            t->lengthKnown = true;
            curl_off_t length = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
                r.m_contentLength = uint64_t(length);
                if (uint64_t(length) <= t->maxBytes && t->keepBody) r.m_bytes.reserve(size_t(length));
            }
        }
        if (n > t->maxBytes - r.m_bytesReceived) {
            t->overLimit = true;
            return 0;
        }
        const auto* piece = reinterpret_cast<const uint8_t*>(data);
        if (t->onBodyPiece) t->onBodyPiece(std::span<const uint8_t>(piece, n));
        if (t->keepBody) r.m_bytes.insert(r.m_bytes.end(), piece, piece + n);
        r.m_bytesReceived += n;
        return n;
    }

    // Adds the extra trust file to this connection's own certificate store.
    // Curl calls this after it loaded the system store.
    static CURLcode onSslContext(CURL*, void* sslContext, void* user) {
        auto* t = static_cast<Transfer*>(user);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        if (!store || X509_STORE_load_file(store, t->extraCaFile.c_str()) != 1) {
            ERR_clear_error();
            t->extraCaUnreadable = true;
            return CURLE_SSL_CACERT_BADFILE;
        }
        return CURLE_OK;
    }
};

HttpClient::HttpClient(Engine&) {
    initCurlOnce();
    m_multi = curl_multi_init();
    assert(m_multi);
}

HttpClient::~HttpClient() {
    for (auto& t : m_transfers) {
        curl_multi_remove_handle(multiOf(m_multi), t->easy);
        t->request->cancel();
    }
    m_transfers.clear();
    curl_multi_cleanup(multiOf(m_multi));
}

std::shared_ptr<HttpRequest> HttpClient::post(std::string url, std::string body, HttpOptions options) {
    return start(std::move(url), &body, std::move(options));
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, HttpOptions options) {
    return start(std::move(url), nullptr, std::move(options));
}

std::string HttpClient::fileUrl(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // A file address names an absolute path; a relative one (a data folder
    // given as "--data data") is taken from the working folder.
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    if (ec) whole = path;
    for (const char c : whole.string()) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}

std::shared_ptr<HttpRequest> HttpClient::start(std::string url, std::string* body, HttpOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = options.maxResponseBytes;
    t->extraCaFile = std::move(options.extraCaFile);
    t->onBodyPiece = std::move(options.onBodyPiece);
    t->keepBody = options.keepBody;

    for (const auto& [name, value] : options.headers) {
        // A line break would let a value smuggle in headers of its own.
        if (name.empty() || holdsLineBreak(name) || holdsLineBreak(value) || name.find(':') != std::string::npos) {
            request->finish("invalid header", HttpRequest::Body::Drop);
            return request;
        }
        // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* grown = curl_slist_append(t->headers, line.c_str());
        if (!grown) {
            request->finish("out of memory", HttpRequest::Body::Drop);
            return request;
        }
        t->headers = grown;
    }
    // Curl would otherwise hold a large body back waiting for "100 Continue".
    if (body) {
        if (curl_slist* grown = curl_slist_append(t->headers, "Expect:")) t->headers = grown;
    }

    t->easy = curl_easy_init();
    if (!t->easy) {
        request->finish("cannot start a transfer", HttpRequest::Body::Drop);
        return request;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReadBufferBytes);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     curl_off_t(std::min<uint64_t>(t->maxBytes, uint64_t(std::numeric_limits<curl_off_t>::max()))));
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (body) {
        t->body = std::move(*body);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (!t->extraCaFile.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Transfer::onSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.get());
        // The widened trust must stay with this request: no shared certificate
        // store to add to, no connection or TLS session left for a later
        // request to pick up without checking the certificate again.
        curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }

    if (curl_multi_add_handle(multiOf(m_multi), e) != CURLM_OK) {
        request->finish("cannot start a transfer", HttpRequest::Body::Drop);
        return request;
    }
    m_transfers.push_back(std::move(t));
    return request;
}

void HttpClient::beginFrame() {
    removeStopped();
    if (m_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(multiOf(m_multi), &running);
    // Again while more is waiting: one call reads each socket only so far.
    for (int pass = 1; pass < kMaxPassesPerFrame && running > 0; ++pass) {
        int ready = 0;
        if (curl_multi_poll(multiOf(m_multi), nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) break;
        curl_multi_perform(multiOf(m_multi), &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(m_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) finishTransfer(*t, msg->data.result);
    }
    removeStopped();
}

void HttpClient::finishTransfer(Transfer& t, int curlCode) {
    HttpRequest& r = *t.request;
    if (r.done()) return;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.m_status = status;
    const auto code = CURLcode(curlCode);
    if (code == CURLE_OK) {
        // A complete reply keeps its body, an error page included.
        r.finish(status >= 400 ? "HTTP " + std::to_string(status) : std::string(), HttpRequest::Body::Keep);
    } else if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        r.finish("reply larger than " + std::to_string(t.maxBytes) + " bytes", HttpRequest::Body::Drop);
    } else if (t.extraCaUnreadable) {
        r.finish("cannot read the trusted certificate file", HttpRequest::Body::Drop);
    } else {
        std::string text = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
        r.finish(std::move(text), HttpRequest::Body::Drop);
    }
}

// Drops finished transfers, cancelled ones, and those whose request nobody
// else holds any more: no one can read their reply.
void HttpClient::removeStopped() {
    std::erase_if(m_transfers, [this](const std::unique_ptr<Transfer>& t) {
        const bool orphaned = t->request.use_count() == 1;
        if (!t->request->done() && !orphaned) return false;
        curl_multi_remove_handle(multiOf(m_multi), t->easy);
        t->request->cancel();
        return true;
    });
}

bool HttpClient::idle(double seconds) {
    if (inFlight() == 0) return false;
    // Whole milliseconds, as curl waits; what is left of a millisecond is spent polling once.
    const int ms = seconds > 0.001 ? int(seconds * 1000.0) : 0;
    int ready = 0;
    curl_multi_poll(multiOf(m_multi), nullptr, 0, ms, &ready);
    int running = 0;
    curl_multi_perform(multiOf(m_multi), &running);
    return true;
}

bool HttpClient::waitForActivity(int timeoutMs) {
    if (inFlight() == 0) return false;
    int ready = 0;
    if (curl_multi_poll(multiOf(m_multi), nullptr, 0, std::max(0, timeoutMs), &ready) != CURLM_OK) return false;
    return ready > 0;
}

bool HttpClient::waitForReplies(const std::function<size_t()>& mayStay, double timeoutSeconds) {
    SteadyRealClock clock;
    const double until = clock.seconds() + timeoutSeconds;
    for (;;) {
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        const size_t allowed = mayStay ? mayStay() : 0;
        if (size_t(running) <= allowed) return true;
        const double left = until - clock.seconds();
        if (left <= 0) return false;
        int ready = 0;
        // Short slices, so a reply the far end starts holding meanwhile ends the wait soon.
        curl_multi_poll(multiOf(m_multi), nullptr, 0, int(std::min(left, 0.01) * 1000.0) + 1, &ready);
    }
}

size_t HttpClient::inFlight() const {
    return size_t(std::count_if(m_transfers.begin(), m_transfers.end(),
                                [](const std::unique_ptr<Transfer>& t) { return !t->request->done(); }));
}

}  // namespace eng
