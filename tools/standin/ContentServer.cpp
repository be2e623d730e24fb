/*
 * Answers content requests from one folder and bends some of the answers when a test has armed a
 * fault switch. For each request, handle() works in two stages. Under m_mutex it judges the path,
 * spends the switch counters, reads the file into memory and records the request. With the lock
 * released it hands over the body, because a held or slow body can block for a long time. Such
 * bodies are written by callbacks that outlive handle() and share a Delivery with it. HoldGate has
 * its own lock, which is taken inside m_mutex and not the other way round.
 */
#include "tools/standin/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace standin {
namespace {

namespace fs = std::filesystem;
using Outcome = ContentRequest::Outcome;

constexpr const char* kServedFolders[] = {"Bundle", "Table", "Data", "Banner"};
// Larger than any content file; a bigger one is not sent whole from memory.
constexpr uintmax_t kMaxFileBytes = uintmax_t(1) << 30;

// Gives -1 for a character that is no hex digit, which decodePath turns into a refusal.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding that refuses what a plain file name never needs: a broken
// escape, and a "%" left after decoding (a doubly encoded path).
std::optional<std::string> decodePath(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out += raw[i];
            continue;
        }
        // An escape needs two more characters: in "%4" the size is 2, so 0 + 2 >= 2 refuses it
        // before raw[i + 2] is read.
        if (i + 2 >= raw.size()) return std::nullopt;
        const int hi = hexDigit(raw[i + 1]), lo = hexDigit(raw[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    // "%252e" decodes once to "%2e" and is refused here, while "%2e%2e" becomes ".." and is left
    // to whyRefused.
    if (out.find('%') != std::string::npos) return std::nullopt;
    return out;
}

// Why a decoded request path cannot name a file inside the folder (empty when it can).
std::string whyRefused(const std::string& path) {
    // Expects the decoded path; on the raw one an encoded slash or dot would slip past the segment
    // checks.
    if (path.empty() || path[0] != '/') return "not an absolute path";
    if (path == "/") return {};
    if (path.find('\\') != std::string::npos) return "a backslash";
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return "a control character";
    size_t start = 1;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Catches "//" and also a trailing slash: "/Bundle/" ends in an empty segment.
        if (seg.empty()) return "an empty segment";
        // Two dots anywhere in a segment refuse it, so a name such as "a..b" cannot be served
        // either.
        if (seg == "." || seg.find("..") != std::string::npos) return "a folder reference";
        if (slash == std::string::npos) return {};
        start = slash + 1;
    }
}

// Compares whole path components, so "/srv/data2/x" is not inside "/srv/data", although the text
// begins the same. It does not touch the disk, so links must be resolved beforehand.
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin(), o = outer.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// Gives requests and switch settings the same key: "/Table/a.zip" and "Table/a.zip" both become
// "Table/a.zip".
std::string normalize(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return path;
}

// Spends one use of a switch: 0 is off, a positive count runs down, and a negative one is never
// changed and so stays on. A count of 2 gives true, true, false.
bool takeOne(int& remaining) {
    if (remaining == 0) return false;
    if (remaining > 0) --remaining;
    return true;
}

// The per-file form. An entry is erased once its count reaches 0, and the setters erase on 0 too,
// so a key that is present means the switch is on.
bool takeOne(std::map<std::string, int>& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    takeOne(it->second);
    if (it->second == 0) table.erase(it);
    return true;
}

// Changes bytes spread over the whole file, so a check of any part of it fails.
void damage(std::string& bytes) {
    if (bytes.empty()) return;
    const size_t step = std::max<size_t>(1, bytes.size() / 16);
    // The XOR value is not zero, so each byte touched does change, and the length stays the same.
    // For 100 bytes the step is 6, which changes offsets 0, 6, 12 and so on up to 96.
    for (size_t i = 0; i < bytes.size(); i += step) bytes[i] = char(bytes[i] ^ 0x5a);
}

}  // namespace

const char* toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Served: return "served";
        case Outcome::NotFound: return "not found";
        case Outcome::Refused: return "refused";
        case Outcome::InjectedHttpError: return "injected HTTP 500";
        case Outcome::HiddenHashFile: return "hidden hash file";
    }
    return "?";
}

// What a reply needs once m_mutex is released. The slow settings are copied in, so changing the
// switch later does not alter a reply already under way. A set hold means the body must wait at
// the gate.
struct ContentServer::Delivery {
    std::string body;
    bool slow = false;
    size_t pieceBytes = 1;
    double pauseSeconds = 0;
    std::optional<HoldGate::Ticket> hold;
};

ContentServer::ContentServer(fs::path root, bool logRequests) : m_root(std::move(root)), m_logRequests(logRequests) {}

ContentServer::~ContentServer() { stop(); }

std::string ContentServer::baseUrl() const {
    return "http://" + std::string(LoopbackListener::kAddress) + ":" + std::to_string(port());
}

std::string ContentServer::hashFilePath(std::string_view path) {
    // Normalized so that the result matches the key handle() looks up in m_hiddenRemaining.
    std::string p = normalize(std::string(path));
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    // Packages carry no extension; archives have theirs replaced.
    const bool package = p.rfind("Bundle/", 0) == 0;
    // A dot counts as an extension only after the last slash: "Table/v1.2/data" becomes
    // "Table/v1.2/data.hash", not "Table/v1.hash".
    if (!package && dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    return p + ".hash";
}

std::optional<int> ContentServer::start(int port) {
    if (m_listener.running()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(m_root, ec)) {
        eng::log::error("standin: the content folder ", m_root.string(), " is not there");
        return std::nullopt;
    }
    auto http = std::make_unique<httplib::Server>();
    // The pattern also matches line breaks, which "." would not, so odd paths reach handle() and
    // are recorded there as well.
    http->Get(R"([\s\S]*)", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    // Each reply goes out as soon as it is written: with Nagle's rule a small
    // reply's tail waits for a delayed acknowledgement, 40 ms per file, which
    // a download of many small files would measure instead of the client.
    http->set_tcp_nodelay(true);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // The stop flag and the gate are reset before listening begins, since a request may arrive at
    // once and would otherwise find its waits cut short after a restart.
    m_gate.open();
    const auto bound = m_listener.start(std::move(http), port);
    if (!bound) eng::log::error("standin: cannot listen for content on ", LoopbackListener::kAddress, ":", port);
    return bound;
}

void ContentServer::stop() {
    if (!m_listener.running()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Paused and held replies must be woken before the listener stops, because stopping waits for
    // the threads they occupy.
    m_gate.stop();
    m_listener.stop();
}

void ContentServer::handle(const httplib::Request& req, httplib::Response& res) {
    // The raw target, so an encoded "..", which the library would decode for
    // its routing, is judged in the form it came in.
    const std::string target = req.target.empty() ? req.path : req.target;
    const size_t q = target.find('?');
    ContentRequest entry;
    entry.path = target.substr(0, q);
    entry.query = q == std::string::npos ? std::string() : target.substr(q + 1);

    // Fills both the record and the reply for everything but a served file, so the two cannot
    // disagree.
    auto answer = [&](Outcome outcome, int status, const char* text) {
        entry.outcome = outcome;
        entry.status = status;
        entry.bodyBytes = std::char_traits<char>::length(text);
        res.status = status;
        res.set_content(text, "text/plain");
    };

    auto delivery = std::make_shared<Delivery>();
    {
        std::lock_guard lock(m_mutex);
        const auto decoded = decodePath(entry.path);
        if (decoded) entry.path = *decoded;
        const std::string why = decoded ? whyRefused(*decoded) : std::string("a broken escape");
        // The leading slash has to go before the join with m_root: an absolute right-hand side
        // would replace the root instead of extending it.
        const std::string rel = decoded ? normalize(*decoded) : std::string();
        const std::string top = rel.substr(0, rel.find('/'));
        const bool servedFolder =
            std::any_of(std::begin(kServedFolders), std::end(kServedFolders), [&](const char* f) { return top == f; });

        std::error_code ec;
        const fs::path full = m_root / rel;
        // The order of these tests decides which counter is spent. The HTTP 500 switch comes first
        // and so counts off malformed requests too.
        if (takeOne(m_httpErrorRemaining)) {
            answer(Outcome::InjectedHttpError, 500, "Internal Server Error\n");
        } else if (!decoded) {
            answer(Outcome::Refused, 400, "bad request\n");
        } else if (!why.empty()) {
            answer(Outcome::Refused, 403, "forbidden\n");
        } else if (!servedFolder || rel.find('/') == std::string::npos) {
            // A served folder's bare name, such as "/Bundle", names no file and ends here, as does
            // "/".
            answer(Outcome::NotFound, 404, "not found\n");
        } else if (takeOne(m_hiddenRemaining, rel)) {
            // Decided before the disk is asked, so a hidden hash file uses up a count even if it
            // does not exist.
            answer(Outcome::HiddenHashFile, 404, "not found\n");
        } else if (!fs::exists(fs::symlink_status(full, ec))) {
            // symlink_status looks at the link itself, so a link with a missing target gets past
            // this test and is refused below when canonical fails.
            answer(Outcome::NotFound, 404, "not found\n");
        } else if (const fs::path real = fs::canonical(full, ec); ec || !isInside(real, fs::canonical(m_root, ec))) {
            // A link inside the folder that leads out of it.
            answer(Outcome::Refused, 403, "forbidden\n");
        } else if (!fs::is_regular_file(real, ec) || fs::file_size(real, ec) > kMaxFileBytes) {
            answer(Outcome::NotFound, 404, "not found\n");
        } else {
            // Read in one go: a character at a time, a large package took the
            // stand-in longer than any client took to fetch it.
            std::ifstream in(real, std::ios::binary);
            const uintmax_t fileBytes = fs::file_size(real, ec);
            std::string bytes;
            if (!ec && fileBytes <= kMaxFileBytes) {
                bytes.resize(size_t(fileBytes));
                in.read(bytes.data(), std::streamsize(bytes.size()));
            }
            // The size is asked again after opening, and a short read, as when the file shrinks
            // meanwhile, gives a 404 rather than a truncated body.
            if (ec || fileBytes > kMaxFileBytes || !in || size_t(in.gcount()) != bytes.size()) {
                answer(Outcome::NotFound, 404, "not found\n");
            } else {
                entry.outcome = Outcome::Served;
                entry.status = 200;
                // The empty-body switch wins over corruption, whose count is then left for a later
                // fetch. In the same way a slow body does not use up a hold.
                if (takeOne(m_emptyRemaining)) {
                    entry.empty = true;
                    bytes.clear();
                } else if (takeOne(m_corruptRemaining, rel)) {
                    entry.corrupt = true;
                    damage(bytes);
                }
                if (takeOne(m_slowRemaining)) {
                    entry.slow = true;
                    delivery->slow = true;
                    delivery->pieceBytes = m_slowPieceBytes;
                    delivery->pauseSeconds = m_slowPauseSeconds;
                } else if ((delivery->hold = m_gate.take())) {
                    entry.held = true;
                }
                entry.bodyBytes = bytes.size();
                delivery->body = std::move(bytes);
            }
        }
        if (m_logRequests)
            eng::log::info("standin: content ", entry.path, " -> ", entry.status, " ", toString(entry.outcome),
                           entry.empty ? " (empty)" : "", entry.corrupt ? " (corrupt)" : "",
                           entry.slow ? " (slow)" : "", entry.held ? " (held)" : "");
        // Recorded before the body is sent, so a test can already see the entry of a reply that is
        // still held.
        m_requests.push_back(entry);
    }
    m_changed.notify_all();
    if (entry.outcome != Outcome::Served) return;

    res.status = 200;
    const char* type =
        entry.path.size() > 5 && entry.path.compare(entry.path.size() - 5, 5, ".hash") == 0 ? "text/plain"
                                                                                            : "application/octet-stream";
    const size_t size = delivery->body.size();
    // A body of 0 or 1 bytes has no first half to send (1 / 2 is 0), so the reply as a whole waits
    // here.
    if (delivery->hold && size < 2) {
        m_gate.wait(*delivery->hold);
        res.set_content(delivery->body, type);
        return;
    }
    if (delivery->hold) {
        // The library calls this again with a growing offset until size bytes are written. For 5
        // bytes, the first call sends 2, and the call at offset 2 waits and then sends the other
        // 3. The captured pointer keeps the body alive meanwhile.
        res.set_content_provider(size, type, [this, delivery](size_t offset, size_t, httplib::DataSink& sink) {
            const size_t half = delivery->body.size() / 2;
            if (offset < half) return sink.write(delivery->body.data() + offset, half - offset);
            // Returning false breaks off the reply, so the client receives fewer bytes than the
            // announced length.
            if (!m_gate.wait(*delivery->hold)) return false;
            return sink.write(delivery->body.data() + offset, delivery->body.size() - offset);
        });
        return;
    }
    if (delivery->slow && size > 0) {
        res.set_content_provider(size, type, [this, delivery](size_t offset, size_t, httplib::DataSink& sink) {
            // With 10 bytes and pieces of 4, the calls send 4, 4 and 2, with a pause after the
            // first two.
            const size_t n = std::min(delivery->pieceBytes, delivery->body.size() - offset);
            if (!sink.write(delivery->body.data() + offset, n)) return false;
            if (offset + n < delivery->body.size()) return pause(delivery->pauseSeconds);
            return true;
        });
        return;
    }
    res.set_content(std::move(delivery->body), type);
}

// Waits on the condition rather than sleeping, so that stop() can end a long pause early. Wake-ups
// caused by other requests do not shorten it, since the predicate looks at m_stopping alone.
bool ContentServer::pause(double seconds) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_stopping; });
    return !m_stopping;
}

void ContentServer::failWithHttpError(int count) {
    std::lock_guard lock(m_mutex);
    m_httpErrorRemaining = count;
}

void ContentServer::corruptFetches(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    if (count == 0) m_corruptRemaining.erase(normalize(path));
    else m_corruptRemaining[normalize(path)] = count;
}

void ContentServer::sendEmptyBodies(int count) {
    std::lock_guard lock(m_mutex);
    m_emptyRemaining = count;
}

void ContentServer::sendSlowBodies(int count, size_t pieceBytes, double pauseSeconds) {
    std::lock_guard lock(m_mutex);
    m_slowRemaining = count;
    // At least 1, because a piece of 0 bytes would never move the offset forward.
    m_slowPieceBytes = std::max<size_t>(1, pieceBytes);
    m_slowPauseSeconds = std::max(0.0, pauseSeconds);
}

void ContentServer::holdBodies(int count) { m_gate.hold(count); }

void ContentServer::releaseBodies() { m_gate.release(); }

size_t ContentServer::heldBodies() const { return m_gate.heldNow(); }

bool ContentServer::waitForHeldBodies(size_t count, double timeoutSeconds) const {
    return m_gate.waitForHeld(count, timeoutSeconds);
}

void ContentServer::hideHashFile(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    // Callers name the content file, but the count is stored under its hash file, the path that
    // will be requested.
    const std::string hash = hashFilePath(path);
    if (count == 0) m_hiddenRemaining.erase(hash);
    else m_hiddenRemaining[hash] = count;
}

void ContentServer::clearFaults() {
    {
        std::lock_guard lock(m_mutex);
        m_httpErrorRemaining = 0;
        m_corruptRemaining.clear();
        m_hiddenRemaining.clear();
        m_emptyRemaining = 0;
        m_slowRemaining = 0;
    }
    // Slow replies already under way are not affected; they finish with the settings they copied.
    m_gate.release();
}

std::vector<ContentRequest> ContentServer::requests() const {
    // Returns a copy made under the lock, since server threads may be appending to the list.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void ContentServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

}  // namespace standin
