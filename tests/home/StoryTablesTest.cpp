#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "home/MyPageMode.h"
#include "home/StoryTableFiles.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

namespace fs = std::filesystem;

std::string sealed(const std::string& json) {
    const auto text = DeEncode::EncryptString(json, DeEncode::cryptKey(), DeEncode::cryptIV());
    EXPECT_TRUE(text);
    return text.value;
}

std::string table(const char* type, const char* firstEpisode = "序章") {
    return std::string(R"({"type": ")") + type + R"(", "episodes": [{"name": ")" + firstEpisode + R"("}]})";
}

constexpr const char* kCards =
    R"([{"fileID": 1, "number": 1, "thumName": "card_thum_1", "rarity": 3, "charaName": "林以辰"},
        {"fileID": 2, "number": 2, "thumName": "card_thum_2", "rarity": 4, "voiceName": "v.mp3"}])";
constexpr const char* kBenefit = R"([{"point": 0, "level": "1", "card": 0}, {"point": 50, "level": "2", "card": 2}])";

// The home page's entry, as far as the tables are concerned.
class TableLoad final : public eng::Component {
public:
    ENG_COMPONENT(TableLoad)
    bool wentOn = false;
    eng::Routine load() {
        eng::Routine tables = MyPageMode::loadstoryData();
        co_await tables;
        wentOn = true;
    }
};

struct TableStage : DialogStage {
    fs::path folder = engine().dataDir() / "data" / "clientData";

    TableStage() { setSeason(1); }

    static void setSeason(int season, int tutorialProgress = 2) {
        auto user = std::make_shared<ResGetUserData>();
        user->currentSeason = season;
        user->tutorialProgress = tutorialProgress;
        ServerResCache::UserData() = user;
    }
    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
    // Season 1's base and love tables, a base table of season 2 and both card tables.
    void writeSeason() {
        write("Story/100.json", sealed(table("Base")));
        write("Story/101.json", sealed(table("Love", "林以辰")));
        write("Story/200.json", sealed(table("Base", "第二季")));
        write("Story/150.json", sealed(table("Event", "活動")));
        write(MyPageMode::kCardFile, sealed(kCards));
        write(MyPageMode::kCardBenefitFile, sealed(kBenefit));
    }
    TableLoad* runLoad() {
        TableLoad* home = Object::create("home")->addComponent<TableLoad>();
        home->startRoutine(home->load());
        h.stepUntil([&] { return home->wentOn || shown(Kind::small_popUp_super); }, 120);
        step(2);
        return home;
    }
};

TEST(StoryTables, AFolderOfTablesLoadsTheSeasonsTablesAndBothCardTables) {
    TableStage s;
    s.writeSeason();
    s.write("Story/notes.txt", "not a table");
    s.write("Story/100a.json", sealed(table("Base", "錯")));
    TableLoad* home = s.runLoad();
    ASSERT_TRUE(home->wentOn);
    EXPECT_TRUE(loading_manager::instance()->isLoading) << "the overlay stays up for the rest of the entry";
    EXPECT_FALSE(s.shown(Kind::small_popUp_super));
    EXPECT_TRUE(s.log.contains("story table notes.txt: the name is no series id"));
    EXPECT_TRUE(s.log.contains("story table 100a.json: the name is no series id"));

    EXPECT_EQ(MyPageMode::seriesStoryData().size(), 4u);
    ASSERT_TRUE(MyPageMode::storyData());
    EXPECT_EQ(MyPageMode::storyData(), MyPageMode::seriesStoryData().at(100));
    EXPECT_EQ(MyPageMode::lovepartData(), MyPageMode::seriesStoryData().at(101));
    ASSERT_EQ(MyPageMode::cardData().size(), 2u);
    EXPECT_EQ(MyPageMode::cardData()[1].voiceName, "v.mp3");
    EXPECT_EQ(MyPageMode::cardData()[0].charaName, "林以辰");
    ASSERT_TRUE(MyPageMode::cardBenefitData());
    EXPECT_EQ((*MyPageMode::cardBenefitData())[1]["card"], 2);

    // The queries on what the load found.
    struct Case {
        int series;
        bool base, love, event;
        bool table;
    };
    for (const Case& c : {Case{100, true, false, false, true}, Case{101, false, true, false, true},
                          Case{200, false, false, true, true}, Case{150, false, false, true, true},
                          Case{50, true, false, false, false}, Case{0, true, false, false, false}}) {
        SCOPED_TRACE(c.series);
        EXPECT_EQ(MyPageMode::IsBaseStory(c.series), c.base);
        EXPECT_EQ(MyPageMode::IsLoveStory(c.series), c.love);
        EXPECT_EQ(MyPageMode::IsEventStory(c.series), c.event);
        EXPECT_EQ(MyPageMode::GetSeriesStoryData(c.series) != nullptr, c.table);
    }
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 100);
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101);
}

TEST(StoryTables, ALoadReplacesTheTablesOfTheLastAndKeepsTheLoveSeriesWithoutALoveTable) {
    TableStage s;
    s.writeSeason();
    ASSERT_TRUE(s.runLoad()->wentOn);
    fs::remove(s.folder / "Story/101.json");
    fs::remove(s.folder / "Story/150.json");
    TableStage::setSeason(2);
    ASSERT_TRUE(s.runLoad()->wentOn);
    EXPECT_EQ(MyPageMode::seriesStoryData().size(), 2u) << "tables whose files went are gone";
    EXPECT_EQ(MyPageMode::storyData(), MyPageMode::seriesStoryData().at(200));
    EXPECT_EQ(MyPageMode::lovepartData(), nullptr);
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 200);
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101) << "kept from the last load that found one";
}

TEST(StoryTables, AnEmptyStoryFolderStillLoadsTheCardTables) {
    TableStage s;
    fs::create_directories(s.folder / "Story");
    s.write(MyPageMode::kCardFile, sealed(kCards));
    s.write(MyPageMode::kCardBenefitFile, sealed(kBenefit));
    ASSERT_TRUE(s.runLoad()->wentOn);
    EXPECT_TRUE(MyPageMode::seriesStoryData().empty());
    EXPECT_EQ(MyPageMode::storyData(), nullptr);
    EXPECT_EQ(MyPageMode::lovepartData(), nullptr);
    EXPECT_EQ(MyPageMode::cardData().size(), 2u);
}

TEST(StoryTables, AFileThatCannotBeUsedSendsThePlayerBackToTheTitle) {
    struct Case {
        const char* name;
        std::function<void(TableStage&)> spoil;
        const char* logged;
        // The card table is taken before the benefit table is opened.
        bool cardsTaken = false;
    };
    const Case cases[] = {
        {"no story folder", [](TableStage& s) { fs::remove_all(s.folder / "Story"); }, "story folder"},
        {"a story table without text", [](TableStage& s) { s.write("Story/101.json", ""); }, "101.json: the file is empty"},
        {"a story table not deciphered", [](TableStage& s) { s.write("Story/101.json", "bm90IGEgdGFibGU="); },
         "101.json: cannot be deciphered"},
        {"a story table not JSON", [](TableStage& s) { s.write("Story/101.json", sealed("{\"type\": ")); },
         "101.json: not valid JSON"},
        {"a story table not an object", [](TableStage& s) { s.write("Story/101.json", sealed("[1, 2]")); },
         "101.json: not a JSON object"},
        {"no card table", [](TableStage& s) { fs::remove(s.folder / MyPageMode::kCardFile); }, "card.json: cannot be read"},
        {"no benefit table", [](TableStage& s) { fs::remove(s.folder / MyPageMode::kCardBenefitFile); },
         "card_benefit.json: cannot be read"},
        {"an empty card table", [](TableStage& s) { s.write(MyPageMode::kCardFile, ""); }, "card.json: the file is empty"},
        {"a card of the wrong type", [](TableStage& s) {
             s.write(MyPageMode::kCardFile, sealed(R"([{"fileID": "1"}])"));
         }, "card.json: not a list of cards: [0].fileID"},
        {"cards not a list", [](TableStage& s) { s.write(MyPageMode::kCardFile, sealed(R"({"fileID": 1})")); },
         "card.json: not a list of cards"},
        {"a card table that is null", [](TableStage& s) { s.write(MyPageMode::kCardFile, sealed("null")); },
         "card.json: not a list of cards: expected array"},
        {"a card table not JSON", [](TableStage& s) { s.write(MyPageMode::kCardFile, sealed("[{\"fileID\": 1},")); },
         "card.json: not valid JSON"},
        {"an empty benefit table", [](TableStage& s) { s.write(MyPageMode::kCardBenefitFile, ""); },
         "card_benefit.json: the file is empty", true},
        {"a benefit table not a list", [](TableStage& s) { s.write(MyPageMode::kCardBenefitFile, sealed("{}")); },
         "card_benefit.json: not a JSON array", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableStage s;
        s.writeSeason();
        c.spoil(s);
        // What an earlier load left stays until the title leads to the next.
        MyPageMode::cardData() = {DataOtokoFile{}};
        MyPageMode::cardData()[0].charaName = "舊";
        loading_manager::GetInstance()->startLoading(false, 0);
        TableLoad* home = s.runLoad();
        EXPECT_FALSE(home->wentOn) << "nothing after the failure runs";
        EXPECT_FALSE(loading_manager::instance()->isLoading);
        ASSERT_TRUE(s.shown(Kind::small_popUp_super));
        EXPECT_EQ(s.text(Kind::small_popUp_super), "伺服器資料有更動\n\n即將返回Title 頁面");
        if (c.logged) {
            EXPECT_TRUE(s.log.contains(c.logged));
        }
        ASSERT_EQ(MyPageMode::cardData().size(), c.cardsTaken ? 2u : 1u);
        EXPECT_EQ(MyPageMode::cardData()[0].charaName, c.cardsTaken ? "林以辰" : "舊");

        ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
        ASSERT_TRUE(s.h.stepUntil([&] { return s.engine().activeSceneName() == "Title"; }, 30));
        s.step();
        EXPECT_FALSE(s.engine().sceneRoot().findChild("home")) << "the title took the load away";
    }
}

TEST(StoryTableFiles, AStoryFileNameIsASeriesIdInDecimalDigits) {
    struct Case {
        const char* name;
        std::optional<int> series;
    };
    for (const Case& c : {Case{"100.json", 100}, Case{"101", 101}, Case{"0100.json", 100}, Case{"100.json.json", {}},
                          Case{".json", {}}, Case{"", {}}, Case{"-100.json", {}}, Case{"+1.json", {}},
                          Case{"1e2.json", {}}, Case{"99999999999.json", {}}, Case{"100.JSON", {}},
                          Case{"１００.json", {}}, Case{"100 .json", {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(story_files::SeriesIDOfFileName(c.name), c.series);
    }
}

}  // namespace
