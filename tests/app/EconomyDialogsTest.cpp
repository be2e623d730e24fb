/*
 * Runs the login bonus dialogs and the hunt window through the pop-up service and its queue, and
 * checks that the queue moves on however a dialog ends. The queue tests put a dialog entry first
 * and, where order matters, a second entry whose action records "next", so the recorded calls show
 * whether the first entry has ended. Control goes from the worker's StartLoop to the dialog, then
 * to a button press or a direct call, and then through a few steps in which the worker can notice
 * the result. Templates must be registered before the loop starts, because the dialogs are built
 * from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/WindowPopupHunt.h"
#include "economy/loginBonus_ADS.h"
#include "economy/loginBonus_ADSASK.h"
#include "economy/loginBonus_nowGet.h"
#include "economy/templates/EconomyTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "server/ServerResCache.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

// The dialogs with the economy's content on them, and a queue worker.
struct EconomyStage : QueueStage {
    // The QueueStage base is built first, so engine() is already usable here and the economy
    // templates join whatever the base has set up.
    EconomyStage() { registerEconomyTemplates(engine().service<eng::Templates>()); }
};

// Three ways through the same two entries, each on its own stage so that no open dialog or
// recorded call carries over: a NO, a back press, and a yes followed by the calendar's OK.
TEST(DialogQueue, TheAdLoginBonusEntryEndsWhenDeclinedOrWhenTheCalendarIsDismissed) {
    {
        EconomyStage s;
        s.service().showpopup_queue({s.entry(Kind::loginBonus_ADSASK_popup), s.entry(Kind::other, s.calls.action("next"))},
                                    s.worker);
        s.worker.StartLoop();
        ASSERT_TRUE(s.shown(Kind::loginBonus_ADSASK_popup));
        ASSERT_TRUE(s.press(Kind::loginBonus_ADSASK_popup, "NO"));
        s.step(2);
        EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"next"}));
        EXPECT_FALSE(s.shown(Kind::loginBonus_ADSASK_popup));
    }
    {
        // Closing the question declines it too, so the queue never hangs on it.
        EconomyStage s;
        s.service().showpopup_queue({s.entry(Kind::loginBonus_ADSASK_popup), s.entry(Kind::other, s.calls.action("next"))},
                                    s.worker);
        s.worker.StartLoop();
        s.pressBack();
        s.step(2);
        EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"next"}));
    }
    {
        EconomyStage s;
        auto user = std::make_shared<ResGetUserData>();
        // A count of 3 makes today day 3: the row shows plain stamps at indexes 0 and 1 for the
        // two earlier days, and gotStamp covers index 2.
        user->adsLoginBonusCount = 3;
        ServerResCache::UserData() = user;
        s.service().showpopup_queue({s.entry(Kind::loginBonus_ADSASK_popup), s.entry(Kind::other, s.calls.action("next"))},
                                    s.worker);
        s.worker.StartLoop();
        // The advertising layer runs the question's yes once the advertisement was watched.
        auto* question = s.dialog(Kind::loginBonus_ADSASK_popup)->getComponent<loginBonus_ADSASK>();
        ASSERT_TRUE(question->yes);
        question->yes();
        // Calling yes directly skips the button press, so the test hides the question itself
        // before it looks at the calendar.
        s.dialog(Kind::loginBonus_ADSASK_popup)->setActive(false);

        Object* calendar = s.dialog(Kind::loginBonus_ADS_popup);
        ASSERT_TRUE(s.shown(calendar));
        auto* ads = calendar->getComponent<loginBonus_ADS>();
        Object* row = ads->stampRow.get();
        std::vector<bool> stamped;
        for (size_t i = 0; i < row->childCount(); ++i) stamped.push_back(row->child(i)->activeSelf());
        EXPECT_EQ(stamped, (std::vector<bool>{true, true, false, false, false, false, false}));
        Object* got = ads->gotStamp.get();
        EXPECT_TRUE(got->activeSelf());
        // The sum turns the day's place inside the row into the space the row itself sits in,
        // which is where gotStamp's local position is measured.
        EXPECT_EQ(got->localPosition(), row->localPosition() + row->child(2)->localPosition()) << "on day 3";

        // Two steps are enough for the queue to advance elsewhere in this test, so thirty without
        // "next" show that the entry is really waiting and not just slow.
        s.step(30);
        EXPECT_TRUE(s.calls.ran.empty()) << "the entry waits for the calendar";
        ASSERT_TRUE(s.press(Kind::loginBonus_ADS_popup, "OK"));
        s.step(2);
        EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"next"}));
    }
}

// Tries a day on either side of the valid range 1 to 7. Both 12 and 0 must leave gotStamp hidden,
// and after day 0 no plain stamp may be left showing either.
TEST(DialogQueue, ACalendarDayOffTheRowIsLoggedAndGetsNoStamp) {
    EconomyStage s;
    s.service().show_loginADS_popUp(12, true, {});
    auto* ads = s.dialog(Kind::loginBonus_ADS_popup)->getComponent<loginBonus_ADS>();
    EXPECT_TRUE(s.log.contains("day 12 is not on the calendar of 7 days"));
    EXPECT_FALSE(ads->gotStamp->activeSelf());
    s.service().show_loginADS_popUp(0, true, {});
    EXPECT_FALSE(ads->gotStamp->activeSelf());
    for (size_t i = 0; i < ads->stampRow->childCount(); ++i) EXPECT_FALSE(ads->stampRow->child(i)->activeSelf());
}

// Covers the exits where nobody presses a dialog's own button, including dialogs that cannot be
// built or lack their component. An entry that failed to report its end in one of these would
// stall the queue for good.
TEST(DialogQueue, TheNextEntryRunsAfterEachWayOutOfAnAdLoginBonusEntry) {
    // A template standing in for one that lost its content component: a plain small dialog.
    auto withoutContent = [](eng::Templates& t, const char* name) {
        // The stored lambda refers to the Templates service itself, not to a local of this call,
        // so it can still build the small dialog when the queue asks for it later.
        t.add(name, [&t](Object& parent) { return t.instantiate("small_popUp", &parent); });
    };
    auto answerYes = [](QueueStage& s) {
        auto* question = s.dialog(Kind::loginBonus_ADSASK_popup)->getComponent<loginBonus_ADSASK>();
        ASSERT_TRUE(question && question->yes);
        question->yes();
        s.dialog(Kind::loginBonus_ADSASK_popup)->setActive(false);
    };
    // templates may be left empty and is then skipped, but then is called without a check, so a
    // case with nothing to do still has to supply an empty lambda.
    struct Case {
        const char* name;
        std::function<void(eng::Templates&)> templates;
        std::function<void(QueueStage&)> then;
    };
    const std::vector<Case> cases = {
        {"the question lacks its component", [&](eng::Templates& t) { withoutContent(t, "loginBonus_ADSASK_popup"); },
         [](QueueStage&) {}},
        {"the question is closed without an answer", {}, [](QueueStage& s) { s.service().pop_close(); }},
        {"the calendar cannot be made", [](eng::Templates& t) { t.add("loginBonus_ADS_popup", [](Object&) -> Object* { return nullptr; }); },
         answerYes},
        {"the calendar lacks its component", [&](eng::Templates& t) { withoutContent(t, "loginBonus_ADS_popup"); },
         answerYes},
        {"the calendar is closed without its OK",
         {},
         [&](QueueStage& s) {
             answerYes(s);
             ASSERT_TRUE(s.shown(Kind::loginBonus_ADS_popup));
             s.service().pop_close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage per case keeps one case's replaced template from reaching the next.
        EconomyStage s;
        // This has to come after the stage's constructor, which registers the regular templates,
        // and before StartLoop, which may already build the question.
        if (c.templates) c.templates(s.engine().service<eng::Templates>());
        s.service().showpopup_queue({s.entry(Kind::loginBonus_ADSASK_popup), s.entry(Kind::other, s.calls.action("next"))},
                                    s.worker);
        s.worker.StartLoop();
        s.step(2);
        c.then(s);
        s.step(2);
        // Comparing the whole list also catches an entry that ends twice, since "next" would then
        // appear two times.
        EXPECT_EQ(s.calls.ran, (std::vector<std::string>{"next"}));
        EXPECT_FALSE(s.service().isPOPing) << "no dialog is shown, so none is marked open";
        EXPECT_TRUE(s.worker.isDone());
    }
}

TEST(DialogQueue, AnAdLoginBonusEntryEndedWithItsOwnerLeavesTheQuestionWorking) {
    EconomyStage s;
    s.service().showpopup_queue({s.entry(Kind::loginBonus_ADSASK_popup), s.entry(Kind::other, s.calls.action("next"))},
                                s.worker);
    s.worker.StartLoop();
    s.step(2);
    ASSERT_TRUE(s.shown(Kind::loginBonus_ADSASK_popup));
    // Destroying the owner ends the running entry from outside while its question is still on
    // screen, so the question's callbacks outlive the queue they were made for.
    s.owner->object().destroy();
    s.step(2);
    // The dialog outlives the home page; answering it later touches nothing that went.
    ASSERT_TRUE(s.press(Kind::loginBonus_ADSASK_popup, "NO"));
    s.step(2);
    EXPECT_FALSE(s.shown(Kind::loginBonus_ADSASK_popup));
    EXPECT_FALSE(s.service().isPOPing);
    EXPECT_TRUE(s.calls.ran.empty()) << "the rest of the queue went with its owner";
}

TEST(EconomyDialogs, TheContentComponentsSitOnTheirDialogs) {
    EconomyStage s;
    s.service().showpopup_queue({s.entry(Kind::loginBonusNowDay_popUp)}, s.worker);
    s.worker.StartLoop();
    ASSERT_TRUE(s.shown(Kind::loginBonusNowDay_popUp));
    EXPECT_TRUE(s.dialog(Kind::loginBonusNowDay_popUp)->getComponent<loginBonus_nowGet>());
    EXPECT_TRUE(s.dialog(Kind::loginBonusNowDay_popUp)->getComponent<popUP_setting>()) << "still a stock dialog";
}

// Close is called twice on the same window. The first call hides it; the second comes while an
// unrelated small dialog is open, and must not clear the isPOPing mark that now belongs to that
// dialog.
TEST(EconomyDialogs, TheHuntWindowClosesOnlyWhileShown) {
    EconomyStage s;
    auto* hunt = s.service().LoadPopupByName<WindowPopupHunt>(WindowPopupHunt::kTemplate);
    ASSERT_TRUE(hunt);
    hunt->Show();
    EXPECT_TRUE(s.service().isPOPing);
    hunt->Close();
    EXPECT_FALSE(hunt->isActive());
    s.service().show_small_popUp("開著", Layout::onlyOK, {});
    hunt->Close();
    EXPECT_TRUE(s.service().isPOPing) << "a hidden window's close changes nothing";
}

}  // namespace
