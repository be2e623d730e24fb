#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace eng {
class RunLog;
}

namespace eng::log {

enum class Level { Info, Warning, Error };

// While a run log is attached, every line goes to it instead of straight to
// standard error, and its warnings and errors go there even while the output
// is switched off: the run log is what a developer reads afterwards.
void attachRunLog(RunLog* runLog);
void detachRunLog(RunLog* runLog);

void setEnabled(bool on);
bool enabled();
void write(Level level, std::string_view text);

// Tests can capture what would be written; nullptr restores the standard error stream.
using Sink = void (*)(Level, std::string_view, void* user);
void setSink(Sink sink, void* user);

template <class... A>
std::string concat(const A&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
}

template <class... A>
void info(const A&... parts) {
    if (enabled()) write(Level::Info, concat(parts...));
}
template <class... A>
void warn(const A&... parts) {
    write(Level::Warning, concat(parts...));
}
template <class... A>
void error(const A&... parts) {
    write(Level::Error, concat(parts...));
}

}  // namespace eng::log
