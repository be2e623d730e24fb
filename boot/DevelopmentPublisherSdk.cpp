/*
 * Stands in for the publisher SDK by turning calls into queued messages. call() records each
 * request and puts any answer in m_outbox, and beginFrame() hands the queue to the receiver. The
 * session sent for a successful login is given at construction; deviceSession() can supply one
 * that survives restarts.
 */
#include "boot/DevelopmentPublisherSdk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/util/Files.h"

namespace {

constexpr const char* kSessionPrefix = "dev-";
constexpr size_t kSessionDigits = 32;

// Accepts exactly 4 + 32 = 36 characters: the prefix, then lowercase hex digits. isxdigit() also
// takes uppercase ones, hence the second test.
bool wellFormed(const std::string& s) {
    const size_t prefix = std::char_traits<char>::length(kSessionPrefix);
    return s.size() == prefix + kSessionDigits && s.compare(0, prefix, kSessionPrefix) == 0 &&
           std::all_of(s.begin() + long(prefix), s.end(), [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

}  // namespace

std::string DevelopmentPublisherSdk::deviceSession(const std::filesystem::path& dataDir, eng::Random& random) {
    const std::filesystem::path file = dataDir / kSessionFile;
    std::string reason;
    // Trailing line ends are trimmed before the check, since the file is written with a newline
    // that is not part of the session.
    if (auto kept = eng::files::readFile(file, reason)) {
        while (!kept->empty() && (kept->back() == '\n' || kept->back() == '\r')) kept->pop_back();
        if (wellFormed(*kept)) return *kept;
        eng::log::warn("development SDK: the kept session is not one of its own; a new one is made");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string session = kSessionPrefix;
    for (size_t i = 0; i < kSessionDigits; ++i) session += kHex[random.range(0, 16)];
    if (eng::files::replaceFileAtomically(file, session + "\n", reason))
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    else
        eng::log::warn("development SDK: the session cannot be kept (", reason, "); the next start is a new device");
    return session;
}

void DevelopmentPublisherSdk::call(const std::string& method, std::vector<std::string> args) {
    // Recorded before the method is examined, so calls that get no answer are listed too.
    m_calls.push_back({method, args});
    if (method == "SDKLogin") {
        if (!args.empty() && args[0] == "3")
            send("done_login", m_session);
        else
            send("login_fail", kUnavailable);
    } else if (method == "serverLogin") {
        send("done_TellSDK_login", "");
    } else if (method == "purchase") {
        send("done_Purchase", kUnavailable);
    } else if (method == "Show") {
        send("test_back", "Show");
    }
}

void DevelopmentPublisherSdk::beginFrame() {
    // Answers made while these are delivered wait for the next frame.
    auto due = std::move(m_outbox);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before receivers
    // can add answers.
    m_outbox.clear();
    for (auto& [message, payload] : due) {
        if (!m_receiver) {
            eng::log::warn("development SDK: ", message, " dropped: no receiver");
            continue;
        }
        // Called through a copy, because the receiver may install another one while it runs, which
        // would destroy the function being executed.
        Receiver receiver = m_receiver;
        receiver(message, payload);
    }
}
