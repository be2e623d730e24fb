#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// A plain-text account of what the client did (scenes entered, server calls
// with their outcome and time taken, dialogs shown, downloads with their
// sizes), for the developer who reads it after something went wrong. The
// platform log's warnings and errors land here too, also after its own output
// was switched off. Each line starts with the engine's real seconds since
// start and a topic. No line keeps an address's query or fragment, where
// sessions and tokens travel; callers never hand it keys, ids or tokens.
// Lines may come from other threads (the platform log is written from
// anywhere), so writing takes a lock.
class RunLog final : public EngineService {
public:
    explicit RunLog(Engine& engine);
    ~RunLog() override;

    // Every later line is appended to this file too. A file grown past
    // kRotateBytes is first moved aside as FILE.old, so the log never grows
    // without bound. False, with the reason, when the file cannot be opened.
    bool openFile(const std::filesystem::path& file, std::string& reason);
    // Every later line goes to standard error too.
    void setStandardError(bool on);

    void write(std::string_view topic, std::string_view text);
    // The latest lines, oldest first (at most kKeptLines).
    std::vector<std::string> lines() const;

    static constexpr size_t kKeptLines = 4000;
    static constexpr uintmax_t kRotateBytes = uintmax_t(4) << 20;

private:
    Engine& m_engine;
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
    std::ofstream m_file;
    bool m_standardError = false;
};

// The text with every address's query and fragment left out
// ("https://h/p?session=1#x" becomes "https://h/p").
std::string withoutAddressQueries(std::string_view text);

// A line in the running engine's run log, when it keeps one.
template <class... A>
void runLog(std::string_view topic, const A&... parts) {
    Engine* engine = Engine::currentOrNull();
    RunLog* log = engine ? engine->findService<RunLog>() : nullptr;
    if (log) log->write(topic, log::concat(parts...));
}

}  // namespace eng
