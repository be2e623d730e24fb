#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace app {

// A plain-text list of steps that drives the client for demos and end-to-end
// tests, one step per line (the README describes the format):
//   wait N              wait N frames
//   waitfor NAME [N]    wait until an object named NAME is active (at most N frames, default 1800)
//   waitscene NAME [N]  wait until the scene NAME is the active one (at most N frames, default 1800)
//   tap NAME [K]        tap the active object named NAME (the K-th of them in
//                       the order of the scene tree, rows of a list from the top)
//   back              press the back key
//   type NAME TEXT    type TEXT into the input field on the active object named NAME
//   screenshot FILE   write the last frame drawn as a PNG file
//   quit              stop the client
// Blank lines and lines starting with # are ignored.
struct ScriptStep {
    enum class Kind { Wait, WaitFor, WaitScene, Tap, Back, Type, Screenshot, Quit } kind = Kind::Quit;
    int line = 0;
    std::string source;  // the line as written, for messages
    int frames = 0;
    std::string name;
    int nth = 1;  // tap: which of the active objects named `name`, from 1
    std::string text;
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: ..." when the script cannot be read
};

ScriptParse parseScript(std::string_view text);

// What a person would see now, in one line: the scene, the buttons that can be
// tapped and the first texts shown (by object name and text), leaving out
// those that something else covers.
std::string describeScreen(eng::Engine& engine);

class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed };

    // What a tap and a typing step do; installed by the client so scripts use
    // the same input paths as a person.
    struct Actions {
        std::function<void(eng::Object&)> tap;
        std::function<bool(eng::Object&, const std::string&)> type;  // false: no input field there
        std::function<std::string(const std::string& file)> screenshot;  // the reason when no picture was written
    };

    ScriptRunner(std::vector<ScriptStep> steps, Actions actions);

    // Runs the steps due before the next frame.
    Status beforeFrame(eng::Engine& engine);
    // On failure: the line, the step as written, what went wrong and what was on screen.
    const std::string& error() const { return m_error; }

private:
    eng::Object* findActive(eng::Engine& engine, const std::string& name, int nth = 1) const;
    Status fail(eng::Engine& engine, const ScriptStep& step, const std::string& what);

    std::vector<ScriptStep> m_steps;
    Actions m_actions;
    size_t m_next = 0;
    int m_waited = 0;
    std::string m_error;
    Status m_status = Status::Running;
};

}  // namespace app
