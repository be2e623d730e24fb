/*
 * Checks that an encrypted text table is loaded from the data folder and looked up by key, and
 * that a failed load returns the player to the title. TableStage writes the file, then runLoad
 * starts HomeLoad's routine, which shows the loading overlay and awaits the table. On success the
 * routine goes on and leaves the overlay up; on failure it stops there, and a popup leads to the
 * title scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/DeEncode.h"
#include "shell/JsonHelper.h"
#include "shell/TC_manager.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

// The home page's load sequence, as far as the table is concerned.
class HomeLoad final : public eng::Component {
public:
    ENG_COMPONENT(HomeLoad)
    bool wentOn = false;
    eng::Routine load() {
        loading_manager::GetInstance()->startLoading(false, 0);
        eng::Routine table = TC_manager::GetInstance()->updateClient_data();
        co_await table;
        // Reached only when the awaited table routine finishes. After a failed read it does not,
        // so wentOn stays false.
        wentOn = true;
    }
};

struct TableStage : DialogStage {
    std::filesystem::path file = engine().dataDir() / "data" / "clientData" / TC_manager::kFileName;

    void write(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the load reads it. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    void writeTable(const std::string& json) {
        const auto sealed = DeEncode::EncryptString(json, DeEncode::cryptKey(), DeEncode::cryptIV());
        // A failed assertion returns from this helper, not from the test that called it.
        ASSERT_TRUE(sealed);
        write(sealed.value);
    }
    // Runs the load on a home page object; the page's object, or null once the title took it away.
    HomeLoad* runLoad() {
        HomeLoad* home = Object::create("home")->addComponent<HomeLoad>();
        home->startRoutine(home->load());
        step(5);
        return home;
    }
};

TEST(ClientTextTable, LooksUpTheFirstEntryOfAKeyExactly) {
    TableStage s;
    EXPECT_EQ(TC_manager::GetInstance()->GetTC_value("coin"), "") << "nothing before the table is loaded";
    s.writeTable(R"([{"key": "coin", "value": "鑽石"}, {"key": "coin", "value": "第二個"},
                     {"key": "item_1", "value": "調查筆記", "note": "ignored"}, {"key": "empty"}])");
    HomeLoad* home = s.runLoad();
    EXPECT_TRUE(home->wentOn);
    const TC_manager& table = *TC_manager::GetInstance();
    struct Case {
        const char* key;
        const char* value;
    };
    // "coin" appears twice and the first entry wins. "Coin" differs in case and so finds nothing.
    // An entry without a value and an unknown key both give an empty string, so a caller cannot
    // tell them apart.
    for (const Case c : {Case{"coin", "鑽石"}, Case{"Coin", ""}, Case{"item_1", "調查筆記"}, Case{"empty", ""},
                         Case{"ticket", ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table.GetTC_value(c.key), c.value);
    }
    EXPECT_FALSE(s.shown(Kind::small_popUp_super));
    EXPECT_TRUE(loading_manager::instance()->isLoading) << "the home page ends the overlay itself";
}

// The cases fail at different stages: finding the file, deciphering it, parsing it, or matching
// the expected list of string pairs. The outcome must be the same for each, and the table in
// memory must not be replaced.
TEST(ClientTextTable, ATableThatCannotBeReadSendsThePlayerBackToTheTitle) {
    struct Case {
        const char* name;
        std::function<void(TableStage&)> prepare;
    };
    const Case cases[] = {
        {"missing", [](TableStage&) {}},
        {"empty", [](TableStage& s) { s.write(""); }},
        {"not deciphered", [](TableStage& s) { s.write("bm90IHRoZSBlbnZlbG9wZQ=="); }},
        {"not JSON", [](TableStage& s) { s.writeTable("[{\"key\": "); }},
        {"not a list", [](TableStage& s) { s.writeTable(R"({"key": "coin", "value": "鑽石"})"); }},
        {"null", [](TableStage& s) { s.writeTable("null"); }},
        {"an entry of the wrong type", [](TableStage& s) { s.writeTable(R"([{"key": "coin", "value": 5}])"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableStage s;
        c.prepare(s);
        // A table loaded before stays as it was.
        TC_manager::GetInstance()->TC_datas = std::vector<TC_data>{{"coin", "舊"}};
        HomeLoad* home = s.runLoad();
        // home must be read before OK is pressed, because the title scene then destroys the object
        // and the pointer would dangle.
        EXPECT_FALSE(home->wentOn) << "the home page's sequence does not go on";
        EXPECT_FALSE(loading_manager::instance()->isLoading);
        ASSERT_TRUE(s.shown(Kind::small_popUp_super));
        EXPECT_EQ(s.text(Kind::small_popUp_super), "伺服器資料有更動\n\n即將返回Title 頁面");
        EXPECT_TRUE(s.log.contains("TC data load fail!"));
        EXPECT_EQ(TC_manager::GetInstance()->GetTC_value("coin"), "舊");

        ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
        ASSERT_TRUE(s.h.stepUntil([&] { return s.engine().activeSceneName() == "Title"; }, 30));
        s.step();
        EXPECT_FALSE(s.engine().sceneRoot().findChild("home")) << "the title took the home page and its load away";
    }
}

TEST(ClientTextTable, TheItemsHelperWrapsAListUnderItems) {
    const std::vector<TC_data> list{{"coin", "鑽石"}, {"ticket", "故事票"}};
    const std::string text = JsonHelper::ToJson(list);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\"Items\":[", 0), 0u);
    const auto back = JsonHelper::FromJson<TC_data>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].value, "故事票");
    EXPECT_EQ(JsonHelper::FromJson<TC_data>(JsonHelper::ToJson(list, true))->size(), 2u);
    // One entry of the wrong type fails the whole list. A bare array fails too, although the table
    // file itself is one: this helper requires the Items wrapper.
    EXPECT_FALSE(JsonHelper::FromJson<TC_data>(R"({"Items": [{"key": 1}]})"));
    EXPECT_FALSE(JsonHelper::FromJson<TC_data>("[]"));
}

}  // namespace
