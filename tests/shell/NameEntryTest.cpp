#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "server/BuildSettings.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"
#include "shell/DialogHooks.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_nameEditor.h"
#include "tests/shell/DialogFixture.h"
#include "tools/standin/StandinServer.h"

using namespace dialog_test;
using Json = nlohmann::json;

namespace {

// A settings file that fails to load marks the test as failed but doesn't stop it: default
// settings are returned, so the stage can still be built.
standin::Settings standinSettings() {
    std::string error;
    auto s = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    EXPECT_TRUE(s) << error;
    return s ? *s : standin::Settings{};
}

// Made before the engine and gone after it, so the client's connections are
// closed before the server waits for its threads.
struct StandinHolder {
    // Stays null while the engine is being built; the stage's constructor fills it in later.
    std::unique_ptr<standin::StandinServer> server;
};

// The placed dialog service with its name dialog, word lists of the test's
// own, a stand-in game server whose naming operations answer as the test
// says, and a record of the publisher events.
struct NameStage : StandinHolder, DialogStage {
    // In order of arrival, without the session fields and with the operation's name added, so a
    // test can compare the operation's own parameters.
    std::vector<Json> sent;  // the parameters of each naming request
    // Both naming operations return a copy of this as it stands when the request arrives. The
    // default is a success without a user record.
    Json answer = {{"errorCode", 0}, {"result", ""}};
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    // Counts runs of the callback handed to the dialog: 1 once a naming has closed it, still 0
    // while a refusal keeps it open.
    int afterName = 0;

    // The progress decides which operation the dialog uses: with 0 the name goes out as
    // TutorialComplete, with 1 as ChangeUserName.
    explicit NameStage(int progress = 0) {
        engine().service<eng::Templates>().instantiate(kPlacedDialogServiceTemplate);
        // The empty line, the line of spaces and the padded GM are deliberate. An empty word is
        // contained in any name, so keeping one would forbid even 林小美, while GM has to match
        // without its spaces.
        words("ng_word", "管理員\n\n   \n GM \n");
        // Given names here, family names in the next list; the random name test repeats both lists
        // and must be changed along with them.
        words("F_word", "小美\n雅婷");
        words("L_word", "林\n王");
        // The interface sounds come from the application's own resources.
        const char* source = std::getenv("MURKLE_SOURCE_DIR");
        // Has to come after the word lists: the copy creates the Audio directory but not its
        // parents, and words() is what makes the resources directory.
        std::filesystem::copy(std::filesystem::path(source ? source : ".") / "resources" / "Audio",
                              h.dir() / "resources" / "Audio", std::filesystem::copy_options::recursive);
        FileManager::SetResourcesRoot(h.dir() / "resources");

        server = std::make_unique<standin::StandinServer>(standinSettings());
        const auto port = server->start();
        EXPECT_TRUE(port);
        const std::string base = "http://127.0.0.1:" + std::to_string(port.value_or(0)) + "/";
        // The port is known only once the server has started, so the gateway is redirected here,
        // before any dialog can send.
        ServerUtil::SetGatewayOverride(base, base, "");
        for (const char* op : {"TutorialComplete", "ChangeUserName"}) {
            // The operation's name is captured by value because the handler runs long after the
            // loop variable is gone; the pointer stays valid since it points to a string literal.
            server->registerOperation(op, [this, op](standin::OperationCall& call) {
                Json p = call.params;
                p.erase("token");
                p.erase("UID");
                p["operation"] = op;
                sent.push_back(p);
                return answer;
            });
        }
        auto user = std::make_shared<ResGetUserData>();
        user->UID = "U1";
        user->tutorialProgress = progress;
        // The cache is shared by the whole process, so a new record replaces whatever an earlier
        // stage left there.
        ServerResCache::UserData() = user;
        auto info = std::make_shared<ResGetClientInfo>();
        info->server_id = "server-9";
        ServerResCache::ClientInfo() = info;
        DialogHooks::of(engine()).logPublisherEvent = [this](const std::string& e,
                                                              const std::map<std::string, std::string>& p) {
            events.emplace_back(e, p);
        };
    }

    void words(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(h.dir() / "resources");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(h.dir() / "resources" / (name + ".txt")) << text;
    }
    // A successful answer carrying the user record as the server would send it.
    void answerWithUser(int errorCode, const std::string& result, int progress, const std::string& first = "",
                        const std::string& last = "") {
        const Json user = {{"UID", "U1"}, {"tutorialProgress", progress}, {"firstName", first}, {"lastName", last}};
        answer = {{"errorCode", errorCode}, {"result", result}};
        // The user record travels as JSON text inside the answer, not as a nested object. Refusals
        // with a negative code carry no record, just the progress beside the error, which tells
        // whether the server had already recorded the step.
        if (errorCode == 0) answer["UserData"] = user.dump();
        if (errorCode < 0) answer["tutorialProgress"] = progress;
    }

    void open(bool showClose = false) {
        service().show_name_popUp([this](Object*) { ++afterName; }, showClose);
        step();
    }
    // Valid only after open(), since the dialog is dereferenced without a check.
    popUP_nameEditor& editor() { return *dialog(Kind::name)->getComponent<popUP_nameEditor>(); }
    // Takes the family name first, as the dialog displays it, whereas answerWithUser() takes the
    // given name first.
    void type(const std::string& last, const std::string& first) {
        editor().lastName->setText(last);
        editor().firstName->setText(first);
    }
    bool confirmShown() {
        // Searches for the question instead of comparing the whole text, because the typed name
        // stands before it.
        return shown(Kind::small) && text(Kind::small).find("確定要這個名字嗎?") != std::string::npos;
    }
    // Done, then YES on the confirmation, then frames until the server has answered.
    void sendName() {
        // A failed ASSERT leaves this helper but not the calling test, so callers assert the
        // outcome again themselves.
        ASSERT_TRUE(press(Kind::name, "Done"));
        ASSERT_TRUE(confirmShown());
        ASSERT_TRUE(press(Kind::small, "YES"));
        EXPECT_TRUE(loading_manager::GetInstance()->isLoading) << "input is blocked while the server answers";
        // The number of rounds is bounded, so a server that never answers ends in failed
        // expectations and not in a hang.
        for (int i = 0; i < 2000 && loading_manager::GetInstance()->isLoading; ++i) {
            engine().service<eng::HttpClient>().waitForActivity(5);
            step();
        }
        step();
    }
};

}  // namespace

TEST(NameEntry, EveryCheckWarnsAndTheLastWarningIsTheOneOnScreen) {
    struct Case {
        const char* name;
        const char* last;
        const char* first;
        const char* warning;  // nullptr: accepted, the confirmation shows
    };
    // Rows breaking two rules show the order of the checks: 管理員 without a given name reports the
    // missing name, and 管理員 with an emoji reports the special character, so the later check
    // replaces the earlier warning. 管理 and 員 are harmless alone and match only once joined.
    const Case cases[] = {
        {"both parts empty", "", "", "請輸入名字"},
        {"no given name", "林", "", "請輸入名字"},
        {"no family name", "", "小美", "請輸入姓氏"},
        {"a forbidden word across the parts", "管理", "員", "有NG字眼!"},
        {"a forbidden word trimmed of its spaces", "GM", "林", "有NG字眼!"},
        {"a forbidden word and no given name", "管理員", "", "請輸入名字"},
        {"an emoji", "林", "小\xF0\x9F\x98\x80", "有特殊字元，請不要使用!"},
        {"a forbidden word and an emoji", "管理員", "\xF0\x9F\x98\x80", "有特殊字元，請不要使用!"},
        {"a plain name (empty lines forbid nothing)", "林", "小美", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each row, so no warning or sound from the row before can satisfy the
        // checks.
        NameStage s;
        s.open();
        s.type(c.last, c.first);
        ASSERT_TRUE(s.press(Kind::name, "Done"));
        EXPECT_THAT(s.sounds(), testing::Contains("se_01"));
        if (c.warning) {
            ASSERT_TRUE(s.shown(Kind::warn_sucess));
            EXPECT_EQ(s.text(Kind::warn_sucess), c.warning);
            EXPECT_FALSE(s.confirmShown());
        } else {
            EXPECT_FALSE(s.shown(Kind::warn_sucess));
            ASSERT_TRUE(s.confirmShown());
            EXPECT_EQ(s.text(Kind::small), "<size=35><color=#DE0C80>林小美</color></size>\n\n確定要這個名字嗎?");
        }
        EXPECT_TRUE(s.shown(Kind::name)) << "the name dialog stays for another try";
        EXPECT_EQ(s.editor().lastName->text(), c.last) << "the inputs stay as typed";
        EXPECT_TRUE(s.sent.empty());
    }
}

TEST(NameEntry, ATypedNameWithMarkupIsShownAsTyped) {
    NameStage s;
    s.open();
    // Joined, the parts read <b>林</b>美, a complete bold pair. Were the name inserted raw, the tags
    // would vanish and 林 would turn bold.
    s.type("<b>林", "</b>美");
    ASSERT_TRUE(s.press(Kind::name, "Done"));
    ASSERT_TRUE(s.confirmShown());
    // The 30 given here differs from the 35 expected below, so the size must come from the
    // dialog's own size tag.
    const auto runs = eng::parseRichText(s.text(Kind::small), 30, false, false);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<b>林</b>美");
    EXPECT_FLOAT_EQ(runs[0].size, 35);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "\n\n確定要這個名字嗎?");
    EXPECT_FALSE(s.editor().lastName->textComponent->richText) << "the input shows what is typed";
}

TEST(NameEntry, NoOnTheConfirmationSendsNothing) {
    NameStage s;
    s.open();
    s.type("林", "小美");
    ASSERT_TRUE(s.press(Kind::name, "Done"));
    ASSERT_TRUE(s.press(Kind::small, "NO"));
    s.step(3);
    EXPECT_TRUE(s.sent.empty());
    EXPECT_TRUE(s.shown(Kind::name));
}

TEST(NameEntry, AServerAnswerEndsTheDialogOrKeepsItOpenWithTheReason) {
    struct Case {
        const char* name;
        int progressBefore;
        int errorCode;
        const char* result;
        // Reaches the dialog inside the user record on success and as a field of its own on a
        // refusal.
        int progressInAnswer;
        const char* operation;
        bool closes;
        bool createEvent;
        const char* warning;  // shown when the dialog stays
    };
    // The third row is a refusal that still counts as done: progress 1 in the answer means the
    // naming had been recorded, so the dialog closes and the creation event is logged. A rename
    // closes the dialog too but logs no event.
    const Case cases[] = {
        {"the first naming", 0, 0, "", 1, "TutorialComplete", true, true, nullptr},
        {"a rename", 1, 0, "", 1, "ChangeUserName", true, false, nullptr},
        {"a first naming the server had recorded", 0, -1, "error_wrong_tutorial_id", 1, "TutorialComplete", true, true,
         nullptr},
        {"a forbidden name", 0, -1, "error_illegal_user_name", 0, "TutorialComplete", false, false, "有NG字眼!"},
        {"a rename refused for a forbidden name", 1, -1, "error_illegal_user_name", 1, "ChangeUserName", false, false,
         "有NG字眼!"},
        {"any other refusal", 0, -2, "error_name_taken", 0, "TutorialComplete", false, false, "error_name_taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NameStage s(c.progressBefore);
        s.answerWithUser(c.errorCode, c.result, c.progressInAnswer, "小美", "林");
        s.open();
        s.type("林", "小美");
        s.sendName();
        ASSERT_EQ(s.sent.size(), 1u);
        const Json& p = s.sent[0];
        EXPECT_EQ(p["operation"], c.operation);
        if (std::string(c.operation) == "TutorialComplete") {
            EXPECT_EQ(p["tutorialID"], 0);
            EXPECT_EQ(p["param1"], "小美") << "the given name first";
            EXPECT_EQ(p["param2"], "林");
        } else {
            EXPECT_EQ(p["firstName"], "小美");
            EXPECT_EQ(p["lastName"], "林");
        }
        EXPECT_FALSE(loading_manager::GetInstance()->isLoading);
        EXPECT_EQ(s.shown(Kind::name), !c.closes);
        EXPECT_EQ(s.afterName, c.closes ? 1 : 0);
        if (c.createEvent) {
            ASSERT_EQ(s.events.size(), 1u);
            EXPECT_EQ(s.events[0].first, "pevo_create");
            EXPECT_EQ(s.events[0].second, (std::map<std::string, std::string>{{"server", "server-9"}}));
        } else {
            EXPECT_TRUE(s.events.empty()) << "no account was made";
        }
        if (c.warning) {
            ASSERT_TRUE(s.shown(Kind::warn_sucess));
            EXPECT_EQ(s.text(Kind::warn_sucess), c.warning);
        }
    }
}

// The same error as in the recorded case above, but with progress still 0, so the naming can't be
// taken as done: no event, no callback, and a restart after OK.
TEST(NameEntry, AWrongStepTheServerDidNotRecordRestartsAtTheTitle) {
    NameStage s;
    s.answerWithUser(-1, "error_wrong_tutorial_id", 0);
    s.open();
    s.type("林", "小美");
    s.sendName();
    ASSERT_TRUE(s.shown(Kind::small_popUp_super));
    EXPECT_EQ(s.text(Kind::small_popUp_super), "參數錯誤，即將重啟遊戲");
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.afterName, 0);
    ASSERT_TRUE(s.press(Kind::small_popUp_super, "OK"));
    EXPECT_TRUE(loading_manager::GetInstance()->isLoading);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.engine().activeSceneName() == "Title"; }, 60));
}

TEST(NameEntry, ARandomNameFillsBothInputsWithoutChecking) {
    NameStage s;
    s.open();
    const std::vector<std::string> given{"小美", "雅婷"}, family{"林", "王"};
    // The pick is random, so several presses are made and only membership in the lists is checked,
    // not which name comes up.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(s.press(Kind::name, "Random"));
        EXPECT_THAT(given, testing::Contains(s.editor().firstName->text()));
        EXPECT_THAT(family, testing::Contains(s.editor().lastName->text()));
    }
    EXPECT_THAT(s.sounds(), testing::Each("se_01"));
    EXPECT_FALSE(s.shown(Kind::warn_sucess));
    EXPECT_FALSE(s.shown(Kind::small));
}

TEST(NameEntry, EachShowingStartsFromTheCachedPlayersName) {
    NameStage s(1);
    ServerResCache::UserData()->firstName = "大明";
    ServerResCache::UserData()->lastName = "王";
    s.open(true);
    EXPECT_EQ(s.editor().firstName->text(), "大明");
    EXPECT_EQ(s.editor().lastName->text(), "王");
    EXPECT_TRUE(s.part(Kind::name, "Close")) << "the rename has a close button";
    // These values are abandoned by closing. The second showing must read the cache again: an
    // empty given name instead of the leftover x, and 王 instead of 林.
    s.type("林", "x");
    ASSERT_TRUE(s.press(Kind::name, "Close"));
    s.step();
    ServerResCache::UserData()->firstName.clear();
    s.open(false);
    EXPECT_EQ(s.editor().firstName->text(), "");
    EXPECT_EQ(s.editor().lastName->text(), "王");
    EXPECT_FALSE(s.part(Kind::name, "Close"));
}
