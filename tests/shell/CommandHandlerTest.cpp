/*
 * Feeds one command text at a time to checkCommand and checks which of its nine actions runs. The
 * fixture installs a command source that returns its `command` member, so a test sets that member,
 * calls check(), and reads the names that the recording actions pushed into `ran`. A name is tied
 * to its parameter by position alone, so kCommands and the argument list of checkCommand must keep
 * the same order.
 */
#include "shell/command_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

using shell_test::LogCapture;
using testing_support::Harness;

namespace {

// The nine commands, in the order checkCommand takes their actions.
const char* const kCommands[] = {"GoMyPage",      "GoEpisodeResult",     "GoMotedoMission",
                                 "GoRequestPayTicketForReplay", "GoRequestPayTicket", "GoAdventure",
                                 "GoNextChapterReplay", "GoNextChapter", "GoStoryMap"};

struct CommandTest : ::testing::Test {
    Harness h;
    LogCapture log;
    std::optional<std::string> command;
    std::vector<std::string> ran;

    CommandTest() {
        // The lambda reads `command` when it is called, so a test can change the text between
        // checks without installing a source again.
        command_handler::SetCommandSource([this] { return command; });
    }

    // Runs checkCommand with a recording action for every command except `absent`.
    void check(const std::string& absent = {}) {
        std::vector<command_handler::Action> a;
        for (const char* c : kCommands) {
            // An empty action still takes up its slot, which keeps the later ones at their index:
            // with GoAdventure absent, a[5] is empty and a[6] still records GoNextChapterReplay.
            // The default empty `absent` equals no name, so all nine record.
            if (absent == c)
                a.emplace_back();
            else
                a.emplace_back([this, c] { ran.push_back(c); });
        }
        command_handler::GetInstance()->checkCommand(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(CommandTest, EachCommandRunsItsOwnActionOnly) {
    for (const char* c : kCommands) {
        SCOPED_TRACE(c);
        ran.clear();
        log.clear();
        command = c;
        check();
        EXPECT_EQ(ran, Strings{c});
        EXPECT_TRUE(log.has(std::string("command : ") + c, eng::log::Level::Info));
    }
}

TEST_F(CommandTest, OtherTextsRunNothing) {
    // The near misses differ in case, in a space or newline at either end, or by being shorter or
    // longer than a real name, so a prefix, trimmed or case-blind comparison would fail here.
    const std::optional<std::string> cases[] = {
        std::nullopt, "", "gonextchapter", "GoNextchapter", " GoNextChapter", "GoNextChapter ", "GoNext",
        "GoNextChapterReplayX", "GoOtokoZukan", "GoMyPage\n",
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c ? "\"" + *c + "\"" : "no command");
        ran.clear();
        command = c;
        check();
        EXPECT_TRUE(ran.empty());
    }
    // Drops what the loop above logged, so the check below sees the empty command alone.
    log.clear();
    command = "";
    check();
    EXPECT_TRUE(log.lines.empty()) << "an empty command is not even logged";
}

TEST_F(CommandTest, AnAbsentActionIsNotReplacedByAnother) {
    for (const char* c : kCommands) {
        SCOPED_TRACE(c);
        ran.clear();
        command = c;
        // The other eight actions are set, so a fall-through to a neighbour, say from
        // GoRequestPayTicketForReplay to GoRequestPayTicket, would leave a name in `ran`.
        check(c);
        EXPECT_TRUE(ran.empty());
    }
}

TEST(CommandHandler, WithoutACommandSourceNothingRuns) {
    Harness h;
    bool ran = false;
    auto a = [&] { ran = true; };
    // One action fills all nine places, so a single flag tells whether any of them ran.
    command_handler::GetInstance()->checkCommand(a, a, a, a, a, a, a, a, a);
    EXPECT_FALSE(ran);
    EXPECT_EQ(command_handler::GetInstance(), command_handler::instance());
    EXPECT_TRUE(command_handler::instance()->object().persistent());
}
