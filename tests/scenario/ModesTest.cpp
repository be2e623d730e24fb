/*
 * Runs the services and windows of the scenario modes against small scripted classes instead of
 * the real screens. Two tests install a maker function and then ask GetInstance() for the host,
 * checking when the maker runs and what it leaves behind. The third follows one chapter's data:
 * names from a story block are merged, turned into loader names, loaded from encrypted JSON and
 * handed to a window. The scripted windows write into a CallLog owned by the test, so its pointer
 * has to be set before the first call reaches them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "scenario/ModeData.h"
#include "scenario/ScenarioData.h"
#include "scenario/modes/ChatMode.h"
#include "scenario/modes/CulpritSelectionMode.h"
#include "scenario/modes/DataModeCharaSelect.h"
#include "scenario/modes/DataModeEvidence.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "scenario/modes/DataModeSearchRoom.h"
#include "scenario/modes/DataModeSelect.h"
#include "scenario/modes/DataModeTalkTime.h"
#include "scenario/modes/DeductionChoiceWindow.h"
#include "scenario/modes/EpisodeResultHost.h"
#include "scenario/modes/EvidenceBoxMode.h"
#include "scenario/modes/InvestigationSplash.h"
#include "scenario/modes/MemoService.h"
#include "scenario/modes/RoomSearchMode.h"
#include "scenario/modes/TimelineMode.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/support/Harness.h"

using Json = nlohmann::json;
using scenario_test::encrypt;
using scenario_test::EventListWorld;
using testing_support::Harness;

namespace {

// Scripted stand-ins of the investigation layer's implementations: each
// records the calls it was given.
struct CallLog {
    std::vector<std::string> calls;
};

// Keeps the data it was set up with, so that the test can query the loaded choice through the
// window after the calls are over.
class ScriptedSelect final : public DeductionChoiceWindow {
public:
    ENG_COMPONENT(ScriptedSelect)
    CallLog* log = nullptr;
    std::shared_ptr<DataModeSelect> data;
    void Setup(std::shared_ptr<DataModeSelect> d, std::string name) override {
        data = std::move(d);
        log->calls.push_back("Setup " + name);
    }
    void SetupStand(std::shared_ptr<DataModeSelect>) override { log->calls.push_back("SetupStand"); }
    void CustomUpdate() override { log->calls.push_back("CustomUpdate"); }
    void Dispose() override { log->calls.push_back("Dispose"); }
};

// Setup() writes the view and the number of characters into the log line, so one string such as
// "Setup ep1 review 1" proves name, view and parsed data together. CustomUpdate() leaves no entry.
class ScriptedTalkTime final : public ChatMode {
public:
    ENG_COMPONENT(ScriptedTalkTime)
    CallLog* log = nullptr;
    void Setup(std::shared_ptr<DataModeTalkTime> d, std::string name, ModeView view) override {
        log->calls.push_back("Setup " + name + (view == ModeView::Play ? " play " : " review ") +
                             std::to_string(d->charaList.size()));
    }
    void CustomUpdate() override {}
};

// Has no behaviour, as the test only compares the host's address and counts how often one is made.
class ScriptedResult final : public EpisodeResultHost {
public:
    ENG_COMPONENT(ScriptedResult)
    void SetupResult() override {}
    void SetupSelect() override {}
};

class ScriptedMemoView final : public MemoView {
public:
    ENG_COMPONENT(ScriptedMemoView)
    std::function<void()> closeCB;
    // The callback is moved out of closeCB before it runs, so it fires at most once per
    // showNote(), even if it calls closeNote() again. The object is hidden after the callback, and
    // also when there is none.
    void closeNote() override {
        if (auto cb = std::exchange(closeCB, nullptr)) cb();
        object().setActive(false);
    }
};

class ScriptedMemo final : public MemoService {
public:
    ENG_COMPONENT(ScriptedMemo)
    eng::Handle<ScriptedMemoView> view;
    // The first call creates the view under the given root. Later calls reuse it while the handle
    // is set and leave it under that first root. A new callback replaces the old one without
    // running it.
    void showNote(std::string, eng::Handle<eng::Object> root, std::function<void()> closeCB) override {
        if (!view) view = eng::Object::create("note", root.get())->addComponent<ScriptedMemoView>();
        view->closeCB = std::move(closeCB);
        view->object().setActive(true);
    }
    // Null until the first showNote(), so callers have to check it.
    MemoView* note() const override { return view.get(); }
};

}  // namespace

TEST(ModeServices, TheResultHostIsMadeOnceAndAgainAfterItDestroyedItself) {
    Harness h;
    EXPECT_EQ(EpisodeResultHost::GetInstance(), nullptr) << "no maker installed";
    int made = 0;
    EpisodeResultHost::SetMaker([&made]() -> EpisodeResultHost* {
        ++made;
        return eng::Object::create("EpisodeResultHost")->addComponent<ScriptedResult>();
    });
    EpisodeResultHost* first = EpisodeResultHost::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EpisodeResultHost::GetInstance(), first);
    EXPECT_EQ(made, 1);
    // A frame runs between destroy() and the next request, so the check covers a host that is gone
    // and not one still on its way out. The maker stays installed, which is why the count rises to
    // 2.
    first->object().destroy();
    h.step(1);
    EpisodeResultHost* second = EpisodeResultHost::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);

    // The first harness is still alive here, so the null shows that maker and host belong to the
    // current engine and don't leak from one to the next.
    Harness fresh;
    EXPECT_EQ(EpisodeResultHost::GetInstance(), nullptr) << "a new engine has neither maker nor host";
}

TEST(ModeServices, TheMemoHostsViewClosesWithItsCallback) {
    Harness h;
    MemoService::SetMaker([]() -> MemoService* {
        auto* o = eng::Object::create("MemoService");
        o->dontDestroyOnLoad();
        return o->addComponent<ScriptedMemo>();
    });
    MemoService* memo = MemoService::GetInstance();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->note(), nullptr) << "no view before the first memo";
    eng::Object* layer = eng::Object::create("memoLayer");
    bool closed = false;
    memo->showNote("memo_0101", layer, [&closed] { closed = true; });
    ASSERT_NE(memo->note(), nullptr);
    // The story page's reset closes an open memo through the interface.
    if (memo->note()->object().activeInHierarchy()) memo->note()->closeNote();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(memo->note()->object().activeInHierarchy());
}

TEST(ModeServices, AChaptersChoiceFileReachesTheWindowThroughTheLoader) {
    const Json choice = {{"title", "誰？"}, {"items", {{"A", "a.png", "se_a.mp3", "la", "-2"}, {"B", "b.png", "", "lb", "0"}}}};
    const Json chat = {{"charaList", {{{"charaName", "水野"}, {"sortNum", 1}, {"messagesRaw", Json::array()}}}}};
    // The files are stored under the bare names "ep1_q1" and "ep1", while the block below names
    // them with an ending. Loading works only if LoaderName() cuts ".selection" and ".chat" off.
    EventListWorld world({{"ep1_q1", encrypt(choice.dump())}, {"ep1", encrypt(chat.dump())}});
    CallLog log;
    auto* window = eng::Object::create("select")->addComponent<ScriptedSelect>();
    window->log = &log;
    auto* talk = eng::Object::create("talk")->addComponent<ScriptedTalkTime>();
    talk->log = &log;

    ModeDataNames names;
    ModeDataNames fromBlock;
    fromBlock.selectDataName = "ep1_q1.selection";
    fromBlock.ttDataName = "ep1.chat";
    // The target starts out empty and the block sets just two names, so both loader names asked
    // for below come from this merge.
    names.CopyPresentFrom(fromBlock);

    eng::Handle<DeductionChoiceWindow> select(window);
    const std::string selectName = *names.LoaderName(ModeDataNames::Mode::Select);
    auto loaded = LoadModeData<DataModeSelect>(selectName);
    ASSERT_TRUE(loaded.value);
    select->Setup(loaded.value, selectName);
    select->CustomUpdate();

    eng::Handle<ChatMode> chatMode(talk);
    const std::string chatName = *names.LoaderName(ModeDataNames::Mode::TalkTime);
    auto chatData = LoadModeData<DataModeTalkTime>(chatName);
    ASSERT_TRUE(chatData.value);
    chatMode->Setup(chatData.value, chatName, ModeView::Review);

    // One log serves both windows, so the comparison also fixes the order of the calls across
    // them.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Setup ep1_q1", "CustomUpdate", "Setup ep1 review 1"}));
    // The score is the fifth text of an answer: "-2" in the file comes back as the number -2. The
    // jump label is the fourth.
    EXPECT_EQ(window->data->PenaltyScore(0), -2);
    EXPECT_EQ(window->data->ItemEntry(1, DataModeSelect::kJumpLabel), "lb");
    EXPECT_EQ(window->data->ItemEntry(5, DataModeSelect::kJumpLabel), "") << "no answer 5 reads as empty";
    EXPECT_EQ(window->data->PenaltyScore(5), 0);
}
