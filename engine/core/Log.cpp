#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace eng::log {
namespace {
std::atomic<bool> g_enabled{true};
Sink g_sink = nullptr;
void* g_sinkUser = nullptr;
}  // namespace

void setEnabled(bool on) { g_enabled = on; }
bool enabled() { return g_enabled; }

void setSink(Sink sink, void* user) {
    g_sink = sink;
    g_sinkUser = user;
}

void write(Level level, std::string_view text) {
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(level, text, g_sinkUser);
        return;
    }
    const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warn] " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
}

}  // namespace eng::log
