/*
 * Reads a step list and plays it against the running engine. parseScript turns the text into
 * ScriptStep records that keep their line number and source for messages. beforeFrame, called
 * ahead of each engine step, works through them from m_next until one needs a frame to pass. Taps,
 * typing and screenshots go through the Actions callbacks, while back presses go to the engine's
 * Input directly. Once the status is Failed or Finished it stays so.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/RunLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

// The limit for waitfor and waitscene when the script gives none; at the fixed 1/60 s step of a
// counted run it is 30 seconds.
constexpr int kDefaultWaitForFrames = 1800;

// Carriage returns are trimmed as well, so scripts with Windows line endings parse the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word.
std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    // The remainder is trimmed too, so callers can test it with empty() to find surplus words:
    // "wait 5 x" leaves "5 x", then "x". The npos case is kept apart because substr(npos) would
    // throw.
    s = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
    return w;
}

std::optional<int> parseCount(std::string_view w) {
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // An empty word fails as well, since from_chars finds no digit in it. The whole word must be
    // the number, so "5s" is refused.
    if (ec != std::errc() || p != w.data() + w.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    // The test on lineNo lets an empty text through the loop once, and it ends there as a script
    // without steps or error.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // Without a newline nl + 1 would wrap round to 0 and the last line would be read again for
        // ever, hence the separate case.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        auto err = [&](const std::string& what) {
            out.error = "line " + std::to_string(lineNo) + ": " + what;
            // A script with one bad line yields no steps at all, so a caller cannot run the part
            // before the error.
            out.steps.clear();
            return out;
        };
        std::string_view rest = line;
        const std::string_view word = nextWord(rest);
        ScriptStep step;
        step.line = lineNo;
        // Steps hold copies, not views, because the text may be a temporary string, as it is in
        // ClientRun::start.
        step.source = std::string(line);
        if (word == "wait") {
            auto n = parseCount(nextWord(rest));
            if (!n || !rest.empty()) return err("wait takes one frame count");
            step.kind = ScriptStep::Kind::Wait;
            step.frames = *n;
        } else if (word == "waitfor" || word == "waitscene") {
            const bool scene = word == "waitscene";
            step.kind = scene ? ScriptStep::Kind::WaitScene : ScriptStep::Kind::WaitFor;
            step.name = std::string(nextWord(rest));
            step.frames = kDefaultWaitForFrames;
            if (step.name.empty()) return err(std::string(word) + (scene ? " needs a scene name" : " needs an object name"));
            if (!rest.empty()) {
                auto n = parseCount(nextWord(rest));
                if (!n || !rest.empty()) return err(std::string(word) + " takes a name and an optional frame count");
                step.frames = *n;
            }
        } else if (word == "tap") {
            step.kind = ScriptStep::Kind::Tap;
            step.name = std::string(nextWord(rest));
            if (step.name.empty()) return err("tap takes an object name and an optional place");
            if (!rest.empty()) {
                auto n = parseCount(nextWord(rest));
                // Places count from 1, so 0 is refused here even though parseCount accepts it.
                if (!n || *n < 1 || !rest.empty()) return err("tap takes an object name and an optional place");
                step.nth = *n;
            }
        } else if (word == "back") {
            if (!rest.empty()) return err("back takes nothing");
            step.kind = ScriptStep::Kind::Back;
        } else if (word == "type") {
            step.kind = ScriptStep::Kind::Type;
            step.name = std::string(nextWord(rest));
            // The text is the rest of the line with its inner spaces kept. It may be empty; only
            // the name is required.
            step.text = std::string(rest);
            if (step.name.empty()) return err("type needs an object name and a text");
        } else if (word == "screenshot") {
            step.kind = ScriptStep::Kind::Screenshot;
            step.text = std::string(rest);
            if (step.text.empty()) return err("screenshot needs a file name");
        } else if (word == "quit") {
            if (!rest.empty()) return err("quit takes nothing");
            step.kind = ScriptStep::Kind::Quit;
        } else {
            return err("unknown step '" + std::string(word) + "'");
        }
        out.steps.push_back(std::move(step));
        if (text.empty()) break;
    }
    return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, Actions actions)
    : m_steps(std::move(steps)), m_actions(std::move(actions)) {}

eng::Object* ScriptRunner::findActive(eng::Engine& engine, const std::string& name, int nth) const {
    eng::Object* found = nullptr;
    int seen = 0;
    engine.forEachLiveObject([&](eng::Object& o) {
        // The order of the tests matters: ++seen runs only for an active object of the right name,
        // so inactive namesakes do not use up a place. The walk cannot be stopped early, and
        // !found keeps the first match from being replaced.
        if (!found && o.name() == name && o.activeInHierarchy() && ++seen == nth) found = &o;
    });
    return found;
}

std::string describeScreen(eng::Engine& engine) {
    constexpr size_t kMostButtons = 12, kMostTexts = 8, kTextChars = 40;
    std::vector<std::string> buttons, texts;
    eng::EventSystem& events = engine.service<eng::EventSystem>();
    // Left out when something else lies over its centre: a page under the
    // story page is active but not on screen.
    auto covered = [&](eng::Object& o) {
        const auto hits = events.raycastAll(eng::tapPoint(o));
        // With nothing hit at its centre, the object has nothing over it and is listed.
        if (hits.empty()) return false;
        const eng::Object* top = &hits.front()->object();
        // A hit on the object itself or something inside it, such as a button's label, does not
        // cover it. The second loop says the same of a hit on one of its parents.
        for (const eng::Object* a = top; a; a = a->parent())
            if (a == &o) return false;
        for (const eng::Object* a = o.parent(); a; a = a->parent())
            if (a == top) return false;
        return true;
    };
    engine.forEachLiveObject([&](eng::Object& o) {
        if (!o.activeInHierarchy()) return;
        // The raycast comes last, so it runs only for buttons that would otherwise be listed. Each
        // button name appears once, while texts may repeat.
        if (const auto* b = o.getComponent<eng::Button>(); b && b->interactable && b->enabled() &&
                                                            buttons.size() < kMostButtons &&
                                                            std::find(buttons.begin(), buttons.end(), o.name()) ==
                                                                buttons.end() &&
                                                            !covered(o))
            buttons.push_back(o.name());
        if (const auto* t = o.getComponent<eng::Text>(); t && t->enabled() && !t->text.empty() &&
                                                          texts.size() < kMostTexts && !covered(o)) {
            std::string shown = t->text;
            if (shown.size() > kTextChars) {
                // Cut at a character's start, never inside one.
                size_t cut = kTextChars;
                while (cut > 0 && (uint8_t(shown[cut]) & 0xC0) == 0x80) --cut;
                // The limit counts bytes. With three-byte characters, byte 40 lies inside the
                // character that starts at 39, so the cut moves back to 39 and 13 whole characters
                // remain.
                shown = shown.substr(0, cut) + "...";
            }
            for (char& c : shown)
                if (c == '\n') c = ' ';
            texts.push_back(o.name() + " \"" + shown + "\"");
        }
    });
    std::string out = "scene " + engine.activeSceneName() + "; buttons:";
    for (const auto& b : buttons) out += " " + b;
    if (buttons.empty()) out += " none";
    out += "; texts:";
    for (const auto& t : texts) out += " " + t;
    if (texts.empty()) out += " none";
    return out;
}

// Returns the new status so that a step can fail and end its turn in one statement. The screen is
// described at the moment of failure, which shows what was there instead.
ScriptRunner::Status ScriptRunner::fail(eng::Engine& engine, const ScriptStep& step, const std::string& what) {
    m_error = "line " + std::to_string(step.line) + " (" + step.source + "): " + what + "; on screen: " +
              describeScreen(engine);
    m_status = Status::Failed;
    return m_status;
}

ScriptRunner::Status ScriptRunner::beforeFrame(eng::Engine& engine) {
    if (m_status != Status::Running) return m_status;
    // Instant steps run back to back; a step that waits or feeds input ends this frame's turn.
    while (m_next < m_steps.size()) {
        const ScriptStep& step = m_steps[m_next];
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                // "wait 2" ends two turns and lets the third go on to the next step; "wait 0"
                // costs no frame. m_waited is shared by the waiting steps, so each resets it when
                // it is done.
                if (m_waited >= step.frames) {
                    m_waited = 0;
                    ++m_next;
                    continue;
                }
                ++m_waited;
                return m_status;
            case ScriptStep::Kind::WaitFor:
                // The object is looked for before the count is checked, so it is still found on
                // the last turn allowed, and a count of 0 means one look.
                if (findActive(engine, step.name)) {
                    m_waited = 0;
                    ++m_next;
                    continue;
                }
                if (m_waited >= step.frames)
                    return fail(engine, step, "no active object named '" + step.name + "' after " + std::to_string(step.frames) +
                                          " frames");
                ++m_waited;
                return m_status;
            case ScriptStep::Kind::WaitScene:
                if (engine.activeSceneName() == step.name) {
                    m_waited = 0;
                    ++m_next;
                    continue;
                }
                if (m_waited >= step.frames)
                    return fail(engine, step, "the scene is not " + step.name + " after " +
                                                  std::to_string(step.frames) + " frames");
                ++m_waited;
                return m_status;
            case ScriptStep::Kind::Tap: {
                eng::Object* o = findActive(engine, step.name, step.nth);
                if (!o) {
                    const std::string which = step.nth > 1 ? " number " + std::to_string(step.nth) : "";
                    return fail(engine, step, "no active object" + which + " named '" + step.name + "' to tap");
                }
                eng::runLog("script", "line ", step.line, ": tap ", step.name, step.nth > 1 ? " " + std::to_string(step.nth) : "");
                if (m_actions.tap) m_actions.tap(*o);
                ++m_next;
                // The press and the release take two frames.
                ScriptStep settle;
                settle.kind = ScriptStep::Kind::Wait;
                settle.line = step.line;
                settle.frames = 2;
                // The insertion can move the vector's storage, after which step no longer refers
                // to a valid element; everything needed from it is read before this line. The
                // added wait lets the next step run on the third turn after the tap.
                m_steps.insert(m_steps.begin() + long(m_next), settle);
                return m_status;
            }
            case ScriptStep::Kind::Back:
                eng::runLog("script", "line ", step.line, ": back");
                engine.service<eng::Input>().pressBack();
                ++m_next;
                return m_status;
            case ScriptStep::Kind::Type: {
                eng::Object* o = findActive(engine, step.name);
                if (!o) return fail(engine, step, "no active object named '" + step.name + "' to type into");
                // The callback's false means nothing could be typed, so the log line is written
                // only after it succeeds.
                if (!m_actions.type || !m_actions.type(*o, step.text))
                    return fail(engine, step, "'" + step.name + "' has no input field");
                eng::runLog("script", "line ", step.line, ": typed into ", step.name);
                ++m_next;
                return m_status;
            }
            case ScriptStep::Kind::Screenshot: {
                // An empty string means success and anything else is the reason for failure. The
                // picture is taken before the coming engine step, so it shows what the previous
                // steps led to.
                const std::string why = m_actions.screenshot ? m_actions.screenshot(step.text) : "no pictures here";
                if (!why.empty()) return fail(engine, step, "no screenshot " + step.text + ": " + why);
                eng::runLog("script", "line ", step.line, ": screenshot ", step.text);
                ++m_next;
                continue;
            }
            case ScriptStep::Kind::Quit:
                // Steps after quit are not run.
                m_next = m_steps.size();
                m_status = Status::Finished;
                return m_status;
        }
    }
    // Reached when no steps are left. A step that ended its turn has had its frame by now, but a
    // final screenshot gets no further one, because ClientRun::frame stops before stepping the
    // engine.
    m_status = Status::Finished;
    return m_status;
}

}  // namespace app
