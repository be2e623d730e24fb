#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "tests/boot/DownloadFixture.h"
#include "tests/support/StartupDriver.h"

namespace startup_test {

namespace fs = std::filesystem;

// The stand-ins on a copy of the sample content.
struct Servers : startup_driver::Servers {
    Servers() : startup_driver::Servers(copiedSample()) { EXPECT_TRUE(running()); }
    // The stand-in follows the reward catalogue of `rewards` and the story tables of `stories`.
    explicit Servers(std::optional<fs::path> rewards, std::optional<fs::path> stories = std::nullopt)
        : startup_driver::Servers(copiedSample(), std::move(rewards), std::move(stories)) {
        EXPECT_TRUE(running());
    }

    static fs::path sampleStories() { return download_test::sourceRoot() / "content" / "sample" / "clientData" / "Story"; }

    // Made before the base class starts the servers on it.
    static fs::path copiedSample() {
        static testing_support::TempDir copies;
        static int made = 0;
        const fs::path site = copies.path() / std::to_string(++made);
        fs::copy(download_test::sampleSite(), site, fs::copy_options::recursive);
        return site;
    }
};

// The client, whose waits that never end fail the test.
struct Client : startup_driver::Client {
    using startup_driver::Client::Client;
    bool failed = false;

    bool until(const std::function<bool()>& cond, int maxFrames, const char* what) override {
        if (startup_driver::Client::until(cond, maxFrames, what)) return true;
        ADD_FAILURE() << "never: " << what;
        failed = true;
        return false;
    }

    // Runs a script of scripts/demo the way `murkle --script` does.
    app::ScriptRunner::Status runScript(const fs::path& file, std::string& error, int maxFrames = 40000) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = app::parseScript(text.str());
        EXPECT_EQ(parsed.error, "");
        app::ScriptRunner::Actions actions;
        actions.tap = [this](eng::Object& o) { eng::scriptedTap(*engine, o); };
        actions.type = [](eng::Object& o, const std::string& t) {
            auto* input = o.getComponent<eng::InputField>();
            if (input) input->typeText(t);
            return input != nullptr;
        };
        app::ScriptRunner runner(std::move(parsed.steps), std::move(actions));
        for (int i = 0; i < maxFrames; ++i) {
            const auto status = runner.beforeFrame(*engine);
            if (status != app::ScriptRunner::Status::Running) {
                error = runner.error();
                return status;
            }
            frame();
        }
        error = "the script did not end";
        return app::ScriptRunner::Status::Failed;
    }
};

inline fs::path sourceRoot() { return download_test::sourceRoot(); }

// The interpreter of the story page, when the page has been made.
inline GameInterpreter* storyInterpreter() {
    ADVManager* page = ADVManager::existing();
    return page ? page->interpreter.get() : nullptr;
}

// "StoryFinish {"chapterID":10001003,"endEvent":2}": the story operations
// the stand-in ran, with their parameters but the transport's keys.
inline std::vector<std::string> storyOperations(standin::StandinServer& game) {
    std::vector<std::string> out;
    for (const auto& r : game.requests()) {
        if (r.outcome != standin::ReceivedRequest::Outcome::Executed || r.operation.rfind("Story", 0) != 0) continue;
        nlohmann::json params = r.params;
        for (const char* own : {"UID", "token"}) params.erase(own);
        out.push_back(r.operation + " " + params.dump());
    }
    return out;
}

}  // namespace startup_test
