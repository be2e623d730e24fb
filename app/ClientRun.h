#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Clock.h"

namespace eng {
class Engine;
class Renderer;
}  // namespace eng

namespace app {

class ScriptRunner;

// A window's size in screen coordinates; 0 fits the display.
struct WindowSize {
    int width = 0;
    int height = 0;
};

// One run of the murkle executable, frame by frame: the run log, a window
// (or the same drawing in memory), sound, the desktop's devices, the first
// scene, then frames until the player quits, the counted frames are done or
// the script ends. main() loops frame() until it says the run is over; a
// test does the same and can put window events in SDL's queue between frames.
class ClientRun {
public:
    // The exit status of a run that asked for a window where there is no
    // display, with nothing (no script, no counted frames) to drive it.
    static constexpr int kNoDisplayStatus = 4;

    explicit ClientRun(Options options, WindowSize window = {});
    ~ClientRun();
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // Everything before the first frame; the exit status when the run
    // cannot start (with a line on standard error saying why).
    [[nodiscard]] std::optional<int> start();
    // One frame. False when the run is over; finish() then tells how it ended.
    bool frame();
    // Writes the screenshot asked for; the run's exit status.
    [[nodiscard]] int finish();

    eng::Engine& engine() { return *m_engine; }
    eng::Renderer& renderer();

private:
    bool openRenderer();

    Options m_options;
    WindowSize m_window;
    std::unique_ptr<eng::Engine> m_engine;
    std::unique_ptr<ScriptRunner> m_runner;
    eng::FramePacer m_pacer;
    // Off after a counted frame gave up waiting on a reply, until nothing is in flight.
    bool m_waitOnReplies = true;
    long m_frame = 0;
    int m_status = 0;
};

}  // namespace app
