/*
 * Routes log lines to the attached run log, the sink or standard error. write() offers a line to
 * the run log first and, when that took it and no sink is set, stops there. Otherwise the enabled
 * flag decides whether the sink, or failing that standard error, gets it.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/RunLog.h"

namespace eng::log {
namespace {
std::atomic<bool> g_enabled{true};
Sink g_sink = nullptr;
void* g_sinkUser = nullptr;
std::mutex g_runLogMutex;
RunLog* g_runLog = nullptr;

const char* topicOf(Level level) {
    return level == Level::Error ? "error" : level == Level::Warning ? "warning" : "info";
}
}  // namespace

void setEnabled(bool on) { g_enabled = on; }
bool enabled() { return g_enabled; }

void setSink(Sink sink, void* user) {
    g_sink = sink;
    g_sinkUser = user;
}

void attachRunLog(RunLog* runLog) {
    std::lock_guard lock(g_runLogMutex);
    g_runLog = runLog;
}

void detachRunLog(RunLog* runLog) {
    std::lock_guard lock(g_runLogMutex);
    // Detaching a run log that has since been replaced leaves the newer one attached.
    if (g_runLog == runLog) g_runLog = nullptr;
}

void write(Level level, std::string_view text) {
    // The platform log may be switched off; the run log still hears of trouble.
    {
        // Held during the run log's own write, so detachRunLog() cannot return while the log is in
        // use. The mutex is not recursive: that write must not log through here.
        std::lock_guard lock(g_runLogMutex);
        if (g_runLog && (g_enabled || level != Level::Info)) {
            g_runLog->write(topicOf(level), text);
            if (!g_sink) return;
        }
    }
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(level, text, g_sinkUser);
        return;
    }
    const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warn] " : "";
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
}

}  // namespace eng::log
