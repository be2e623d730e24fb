/*
 * Checks the run log, which collects platform log messages and its own events as lines in memory
 * and, once openFile has succeeded, in a file. The tests take the RunLog service from a Harness
 * engine, cause events and then search its lines or read the file back. The file is placed in the
 * harness's directory. The address filter is a free function and is tested with a table of texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "tests/support/Harness.h"

using namespace eng;

namespace {

// Reads in binary so that line ends are compared as written. A file that cannot be opened yields
// an empty text.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool anyLineHas(const RunLog& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The platform log's switch is process-wide; every test leaves it on.
struct PlatformLogOn {
    // Done in a destructor so that the switch is also restored when a test returns early.
    ~PlatformLogOn() { log::setEnabled(true); }
};

}  // namespace

TEST(RunLog, LeavesOutTheQueryAndFragmentOfEveryAddress) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The cut runs from the ? or # to the end of that address, so a following space, comma or
    // quote stays. Without both a scheme and something after the :// the text is left as it is.
    const Case cases[] = {
        {"https://h.example/terms?v=SESSION", "https://h.example/terms"},
        {"open http://127.0.0.1:1/a?x=1&y=2 now", "open http://127.0.0.1:1/a now"},
        {"two: https://a/b#frag, https://c/d?t=9", "two: https://a/b, https://c/d"},
        {"\"file://x/y?z\"", "\"file://x/y\""},
        {"no address? here", "no address? here"},
        {"://?odd", "://?odd"},
        {"ends with https://", "ends with https://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withoutAddressQueries(c.text), c.logged);
    }
}

TEST(RunLog, HearsThePlatformLogsTroubleAlsoAfterItsOutputWasSwitchedOff) {
    PlatformLogOn restore;
    testing_support::Harness h;
    RunLog& runLog = h.engine().service<RunLog>();
    log::info("before the switch");
    log::setEnabled(false);
    log::info("chatter");
    log::warn("a warning");
    log::error("an error");
    EXPECT_TRUE(anyLineHas(runLog, "info      before the switch"));
    // While the switch is off, info messages are dropped but warnings and errors still arrive. The
    // kind is padded to ten columns, hence the differing gaps in these texts.
    EXPECT_FALSE(anyLineHas(runLog, "chatter"));
    EXPECT_TRUE(anyLineHas(runLog, "warning   a warning"));
    EXPECT_TRUE(anyLineHas(runLog, "error     an error"));
}

TEST(RunLog, WritesOneLinePerEventToItsFileWithTheTimeAndTheSceneEntered) {
    testing_support::Harness h;
    RunLog& runLog = h.engine().service<RunLog>();
    const auto file = h.dir() / "murkle.log";
    std::string reason;
    ASSERT_TRUE(runLog.openFile(file, reason)) << reason;
    h.engine().registerScene("Somewhere", [](Engine&) {});
    h.step(30);
    h.engine().loadScene("Somewhere");
    h.step();
    runLog.write("dialog", "two\nlines");
    const std::string text = fileText(file);
    // The scene is entered in the 31st frame, and 31/60 s rounds to 0.517.
    EXPECT_NE(text.find("     0.517 scene     Somewhere\n"), std::string::npos) << text;
    // The line break inside the message became a space, which keeps one event on one line.
    EXPECT_NE(text.find("dialog    two lines\n"), std::string::npos) << text;
}

TEST(RunLog, MovesALogGrownTooLargeAsideAndStartsAnew) {
    testing_support::Harness h;
    const auto file = h.dir() / "murkle.log";
    {
        // The inner scope closes the stream, so all bytes are on disk before openFile looks at the
        // size. One byte over the limit is the smallest file that must be moved.
        std::ofstream big(file, std::ios::binary);
        big << std::string(RunLog::kRotateBytes + 1, 'x');
    }
    std::string reason;
    RunLog& runLog = h.engine().service<RunLog>();
    ASSERT_TRUE(runLog.openFile(file, reason)) << reason;
    runLog.write("start", "again");
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".old"), RunLog::kRotateBytes + 1);
    // The time takes ten columns and a space, so the kind of the first line starts at offset 11.
    // Finding it there shows that the new file begins with this event.
    EXPECT_EQ(fileText(file).find("start     again"), 11u);
    EXPECT_FALSE(runLog.openFile(h.dir() / "no-such-folder" / "murkle.log", reason));
    EXPECT_NE(reason, "");
}
