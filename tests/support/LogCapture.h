#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Every line logged while it lives, with logging switched on. The sink is
// called on the logging thread without a lock, so a capture is only for
// code that logs on the test's own thread.
struct LogCapture {
    struct Line {
        eng::log::Level level;
        std::string text;
    };
    std::vector<Line> lines;

    LogCapture() {
        eng::log::setEnabled(true);
        eng::log::setSink(&LogCapture::sink, this);
    }
    ~LogCapture() { eng::log::setSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line with exactly this text, at any level or at the one given.
    bool has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    bool has(const std::string& text, eng::log::Level level) const {
        for (const auto& l : lines)
            if (l.text == text && l.level == level) return true;
        return false;
    }
    // A line with this text anywhere in it.
    bool contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The lines with exactly this text.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.text == text;
        return n;
    }
    // The lines at this level with this text anywhere in them.
    size_t countContaining(std::string_view part, eng::log::Level level) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    // The texts of the lines at this level, in order.
    std::vector<std::string> texts(eng::log::Level level) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    void clear() { lines.clear(); }

    static void sink(eng::log::Level level, std::string_view text, void* user) {
        static_cast<LogCapture*>(user)->lines.push_back({level, std::string(text)});
    }
};

}  // namespace testing_support
