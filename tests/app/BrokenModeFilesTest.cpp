// Chat and timeline files that cannot be played, served by the stand-in on
// loopback as the mode file of the chapter it starts: the client, stepped
// frame by frame from the home page, stops the chapter behind the
// broken-chapter dialog and goes home, and the stand-in keeps no decision of
// that chapter.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <span>
#include <string>

#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageWriter.h"
#include "home/episodePOPUP_manager.h"
#include "scenario/ADVManager.h"
#include "scenario/ChapterFile.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/modes/ChatMode.h"
#include "scenario/modes/TimelineMode.h"
#include "server/DeEncode.h"
#include "shell/popUP_setting.h"
#include "tests/app/HomeStage.h"
#include "tests/scenario/BrokenModeFiles.h"
#include "tools/contentbuilder/ChapterCheck.h"
#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/contentbuilder/ModeFilesCheck.h"

using namespace home_test;

namespace {

constexpr int kChapter = 10001001;

// Puts `files` (plain JSON, by asset name) into the chapter package of the
// content the stand-in serves, in place of the builder's files of those
// names, with the package's hash file to match: what a damaged or foreign
// server would send, past every check of the content builder.
void serveInChapterPackage(Servers& servers, const std::map<std::string, std::string>& files) {
    const fs::path path = servers.site / contentbuilder::kPlatformFolder / contentbuilder::kChapterPackage;
    auto built = eng::AssetPackage::openFile(path);
    ASSERT_TRUE(built) << built.error();
    eng::AssetPackageWriter writer(contentbuilder::kChapterPackage);
    for (const eng::AssetInfo& asset : built.value()->assets()) {
        if (files.count(asset.name)) continue;
        ASSERT_EQ(asset.type, eng::AssetType::Text) << asset.name;
        auto bytes = built.value()->readEntry(asset.entry);
        ASSERT_TRUE(bytes) << bytes.error();
        ASSERT_TRUE(writer.addText(asset.name, std::string(bytes.value().begin(), bytes.value().end())));
    }
    for (const auto& [name, json] : files) {
        auto sealed = DeEncode::EncryptString(json, DeEncode::cryptKey(), DeEncode::cryptIV());
        ASSERT_TRUE(sealed) << sealed.message;
        ASSERT_TRUE(writer.addText(name, sealed.value));
    }
    auto package = writer.finish();
    ASSERT_TRUE(package) << package.error();
    const std::vector<uint8_t>& bytes = package.value();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ofstream hash(servers.site / standin::ContentServer::hashFilePath(
                                          std::string(contentbuilder::kPlatformFolder) + "/" + contentbuilder::kChapterPackage),
                       std::ios::trunc);
    hash << DeEncode::GetMd5Hash(std::span<const uint8_t>(bytes)) << "\n" << bytes.size() << "\n";
}

// The first chapter of episode 1, in which the mode opens on its file at once.
std::string chapterFor(const broken_mode_files::Case& c) {
    const Json chapter = {{"chara", {"", "[USER_LAST_NAME][USER_FIRST_NAME]"}},
                          {"res", Json::array()},
                          {"scenario",
                           {{{"BG", "bg_room"}, {"SetModeDataNames", broken_mode_files::modeDataNames(c)}, {"GameMode", c.mode}},
                            {{"EndEvent", 1}}}}};
    return chapter.dump();
}

template <class Mode>
bool modeShown(const eng::Handle<Mode>& mode) {
    const Mode* m = mode.get();
    return m && m->object().activeInHierarchy();
}

// What the stand-in keeps of the chapter: its check points and whether it is done.
Json keptOf(HomeStage& s, int chapterID) {
    Json kept = {{"checkPoints", Json::array()}, {"done", false}};
    s.edit([&](standin::Player& p) {
        for (const Json& point : p.story.value("checkPoints", Json::array()))
            if (point.value("chapterID", 0) == chapterID) kept["checkPoints"].push_back(point);
        for (const Json& series : p.seriesRecords)
            for (const Json& done : series.value("currentChapterDone", Json::array()))
                if (done == chapterID) kept["done"] = true;
    });
    return kept;
}

void everyFileOfTheModeStopsItsChapter(const std::string& mode) {
    for (const broken_mode_files::Case& c : broken_mode_files::cases()) {
        if (c.mode != mode) continue;
        SCOPED_TRACE(c.name);
        // The chapter is sound; the builder would refuse the file, for its rule.
        const std::string chapter = chapterFor(c);
        const auto ordered = nlohmann::ordered_json::parse(chapter);
        ASSERT_EQ(contentbuilder::whyBadChapter(ordered), "");
        const std::string why = contentbuilder::whyBadModeFiles({{std::to_string(kChapter), ordered}},
                                                                {{"bad", nlohmann::ordered_json::parse(c.file.dump())}});
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        HomeStage s(true, false, true, [&](Servers& servers) {
            serveInChapterPackage(servers, {{std::to_string(kChapter), chapter}, {"bad", c.file.dump()}});
        });
        ASSERT_NO_FATAL_FAILURE(s.progress(1, 0, {10000902}));
        ASSERT_TRUE(s.c.tap("btnStart"));
        ASSERT_TRUE(s.c.until([&] { return s.c.shown(episodePOPUP_manager::kTemplate); }, 600, "the episode pop-up"));
        ASSERT_TRUE(s.c.tap("playBTN"));
        ASSERT_TRUE(s.c.until([] { return dialog(Kind::small) != nullptr; }, 600, "the ticket question"));
        ASSERT_TRUE(press(*dialog(Kind::small), {"YES"}));

        auto brokenDialog = [] {
            eng::Object* d = dialog(Kind::small_popUp_super);
            return d && d->getComponent<popUP_setting>()->content->text == ChapterFile::kBrokenChapterText ? d : nullptr;
        };
        ASSERT_TRUE(s.c.until([&] { return brokenDialog() != nullptr; }, 1200, "the broken-chapter dialog"))
            << app::describeScreen(*s.c.engine);
        ADVManager* page = ADVManager::existing();
        ASSERT_TRUE(page && page->interpreter.get());
        GameInterpreter& in = *page->interpreter.get();
        EXPECT_EQ(in.gameEvent->chID, kChapter) << "the chapter the stand-in started";
        EXPECT_FALSE(in.isRunning);
        EXPECT_FALSE(modeShown(in.ttMode) || modeShown(in.ffMode)) << "the mode never opens";
        const long entries = s.count("EnterMyPage");
        ASSERT_TRUE(press(*brokenDialog(), {"OK"}));
        ASSERT_TRUE(s.c.until([&] { return s.count("EnterMyPage") > entries; }, 600, "the home page again"));
        EXPECT_EQ(s.enter(), std::vector<std::string>{"menu"});
        ADVManager* after = ADVManager::existing();
        EXPECT_FALSE(after && after->object().activeInHierarchy());
        EXPECT_EQ(keptOf(s, kChapter), (Json{{"checkPoints", Json::array()}, {"done", false}}));
        EXPECT_EQ(s.count("StoryCheckPoint") + s.count("StoryFinish"), 0);
    }
}

}  // namespace

TEST(BrokenModeFiles, AChatTheStandInServesThatCannotBePlayedStopsItsChapterAndGoesHome) {
    everyFileOfTheModeStopsItsChapter("TalkTime");
}

TEST(BrokenModeFiles, ATimelineTheStandInServesThatCannotBePlayedStopsItsChapterAndGoesHome) {
    everyFileOfTheModeStopsItsChapter("FindFriend");
}
