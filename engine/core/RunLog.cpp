/*
 * Writes stamped one-line records to memory and, when switched on, to a file and standard error.
 * Query stripping and formatting work on local data before the lock is taken; the lock then keeps
 * lines from several threads whole and in the same order in each output.
 */
#include "engine/core/RunLog.h"

#include <cstdio>

namespace eng {
namespace {

bool endsAddress(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == ')' || c == ']' || c == ',';
}

bool schemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

}  // namespace

std::string withoutAddressQueries(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t mark = text.find("://", i);
        // Without a scheme character before it, "://" starts no address; the text is copied up to
        // and including the mark and the search goes on behind it.
        if (mark == std::string_view::npos || mark == 0 || !schemeChar(text[mark - 1])) {
            const size_t upTo = mark == std::string_view::npos ? text.size() : mark + 3;
            out.append(text.substr(i, upTo - i));
            i = upTo;
            continue;
        }
        size_t end = mark + 3;
        while (end < text.size() && !endsAddress(text[end])) ++end;
        std::string_view address = text.substr(mark + 3, end - mark - 3);
        if (const size_t cut = address.find_first_of("?#"); cut != std::string_view::npos) address = address.substr(0, cut);
        out.append(text.substr(i, mark + 3 - i));
        out.append(address);
        i = end;
    }
    return out;
}

RunLog::RunLog(Engine& engine) : m_engine(engine) { log::attachRunLog(this); }

RunLog::~RunLog() { log::detachRunLog(this); }

bool RunLog::openFile(const std::filesystem::path& file, std::string& reason) {
    std::error_code ec;
    // For a missing file file_size returns the largest value and sets ec, so the size test alone
    // would pass.
    if (std::filesystem::file_size(file, ec) > kRotateBytes && !ec) {
        std::filesystem::path old = file;
        old += ".old";
        std::filesystem::rename(file, old, ec);
    }
    std::lock_guard lock(m_mutex);
    m_file.close();
    m_file.clear();
    m_file.open(file, std::ios::binary | std::ios::app);
    if (!m_file) {
        reason = "cannot open " + file.string();
        return false;
    }
    return true;
}

void RunLog::setStandardError(bool on) {
    std::lock_guard lock(m_mutex);
    m_standardError = on;
}

void RunLog::write(std::string_view topic, std::string_view text) {
    char stamp[48];
    // The topic need not end in a zero byte, hence the explicit length. An overlong topic is cut
    // to fit the buffer.
    std::snprintf(stamp, sizeof stamp, "%10.3f %-9.*s ", m_engine.time().unscaledTime, int(topic.size()), topic.data());
    std::string line = stamp + withoutAddressQueries(text);
    // One line per event, whatever the dialog text held.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::lock_guard lock(m_mutex);
    if (m_file.is_open()) {
        m_file << line << '\n';
        // Flushed per line, so a crash loses none already written.
        m_file.flush();
    }
    if (m_standardError) std::fprintf(stderr, "%s\n", line.c_str());
    // Moved from last, after the other outputs have read it.
    m_lines.push_back(std::move(line));
    while (m_lines.size() > kKeptLines) m_lines.pop_front();
}

std::vector<std::string> RunLog::lines() const {
    std::lock_guard lock(m_mutex);
    return {m_lines.begin(), m_lines.end()};
}

}  // namespace eng
