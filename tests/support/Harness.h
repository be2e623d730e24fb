#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace testing_support {

// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "murkle-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        m_path = made ? made : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A fresh engine with a manual wall clock and a temporary data folder; step()
// drives frames with a chosen delta, so no test ever sleeps.
class Harness {
public:
    explicit Harness(double dt = 1.0 / 60.0) : m_dt(dt) {
        auto clock = std::make_unique<eng::ManualWallClock>();
        m_clock = clock.get();
        eng::EngineConfig cfg;
        cfg.dataDir = m_dir.path() / "data";
        std::filesystem::create_directories(cfg.dataDir);
        cfg.wallClock = std::move(clock);
        m_engine = std::make_unique<eng::Engine>(std::move(cfg));
    }

    eng::Engine& engine() { return *m_engine; }
    eng::ManualWallClock& wallClock() { return *m_clock; }
    const std::filesystem::path& dir() const { return m_dir.path(); }

    // Runs frames; the wall clock advances with them.
    void step(int frames = 1, double dt = -1) {
        const double d = dt < 0 ? m_dt : dt;
        for (int i = 0; i < frames; ++i) {
            m_clock->advanceSeconds(d);
            m_engine->step(d);
        }
    }
    // Steps until the condition holds or the frame budget is spent; true when it held.
    template <class F>
    bool stepUntil(F&& cond, int maxFrames = 600, double dt = -1) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            step(1, dt);
        }
        return cond();
    }

private:
    TempDir m_dir;
    double m_dt;
    eng::ManualWallClock* m_clock = nullptr;
    std::unique_ptr<eng::Engine> m_engine;
};

}  // namespace testing_support
