/*
 * Drives the dialogs as a player would and checks what is left on the screen. Each test builds its
 * own DialogStage, opens dialogs through its service, moves time on by counted frames with step(),
 * then presses a button by name or the back key. Callbacks add a word to Calls::ran, so one
 * comparison proves which of them ran, how often and in what order. Several tests depend on the
 * order of work inside a press: a callback may open a dialog again, and closing the old showing
 * must not undo that.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "server/BuildSettings.h"
#include "server/ServerResCache.h"
#include "shell/DialogHooks.h"
#include "shell/WebPageAddress.h"
#include "shell/buttonEffect.h"
#include "tests/shell/DialogFixture.h"

using namespace dialog_test;

namespace {

// The seven groups a layout chooses from, by their object names in the templates.
const char* const kGroups[] = {"OK_group", "YES_NO", "YES_NO_EndSelect", "WarnImg",
                               "goMypage_keepGoing", "Close", "goMotedoMission"};

// Relies on part() giving null for a group that is switched off. The dialog under test holds all
// seven groups at all times, so a lookup that also found hidden ones would report every group for
// every layout.
std::set<std::string> shownGroups(Object* dialog) {
    std::set<std::string> out;
    for (const char* g : kGroups)
        if (DialogStage::part(dialog, g)) out.insert(g);
    return out;
}

// One dialog goes through all the cases in turn, so a group left over from the case before would
// show up as an extra name. Type 5 is a layout with no groups, while 42 stands for a number
// outside the known layouts: it must hide everything too and also leave a log line.
TEST(DialogLayout, EachButtonTypeShowsItsGroupsAndHidesTheOthers) {
    struct Case {
        int type;
        std::set<std::string> groups;
    };
    const Case cases[] = {
        {0, {"OK_group"}},
        {1, {"Close"}},
        {2, {"OK_group", "Close"}},
        {3, {"YES_NO"}},
        {4, {"Close", "YES_NO"}},
        {5, {}},
        {6, {"Close", "WarnImg"}},
        {7, {"Close"}},
        {8, {"goMypage_keepGoing"}},
        {9, {"Close", "goMotedoMission"}},
        {10, {"YES_NO_EndSelect"}},
        {42, {}},
    };
    DialogStage s;
    // This kind is used because the loop below dereferences all seven group references, so each of
    // them has to be set in its template.
    popUP_setting* dialog = s.service().checkNull(Kind::warn_sucess);
    ASSERT_TRUE(dialog);
    dialog->object().setActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every group on first, so the layout has to hide what it does not use.
        for (const auto* g : {&dialog->ok, &dialog->YES_NO, &dialog->YES_NO_EndSelect, &dialog->WarnImg,
                              &dialog->goMypage_keepGoing, &dialog->close, &dialog->goMotedoMission})
            (*g)->setActive(true);
        dialog->setting_btn(Layout(c.type));
        // Both sides are sets, so the order in which a case lists its groups does not matter.
        EXPECT_EQ(shownGroups(&dialog->object()), c.groups);
    }
    EXPECT_TRUE(s.log.contains("no button layout 42"));
}

// The inputs hold two characters, a backslash and an n, as they come in from text data; the
// expected strings hold one real line break. Message and title are both checked because both have
// to be converted.
TEST(DialogText, ABackslashAndNBecomeALineBreak) {
    DialogStage s;
    s.service().show_large_popUp("第一行\\n第二行", "標\\n題", {});
    EXPECT_EQ(s.text(Kind::large), "第一行\n第二行");
    EXPECT_EQ(s.setting(Kind::large).title->text, "標\n題");
}

// The callback runs inside the press and shows the same dialog again with new text and a new
// callback. If the press hid the dialog or dropped its stored callback after running it, the
// second showing would vanish or lose its answer.
TEST(DialogPress, AnOkCallbackThatReopensTheDialogKeepsItShownWithItsNewCallback) {
    DialogStage s;
    Calls calls;
    popUP_manager& service = s.service();
    service.show_small_popUp("第一次", Layout::onlyOK, [&](Object*) {
        calls.ran.push_back("first");
        service.show_small_popUp("第二次", Layout::onlyOK, calls.cb("second"));
    });
    // Ten frames outlast the pop-in, which takes seven, so the press meets a dialog at full size.
    s.step(10);
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    EXPECT_TRUE(s.shown(Kind::small));
    EXPECT_EQ(s.text(Kind::small), "第二次");
    EXPECT_TRUE(service.isPOPing);
    s.step(10);
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    // Exactly two entries: the first callback must not run again on the second press, and the
    // second must not run during the first.
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(s.shown(Kind::small));
    EXPECT_FALSE(service.isPOPing);
}

// The same order rule for the two-answer layout, once per button. No frames pass between the
// presses, so the new answers must already be in place when the first press returns.
TEST(DialogPress, AYesOrNoCallbackThatReopensTheDialogKeepsItsNewAnswer) {
    for (const char* button : {"YES", "NO"}) {
        SCOPED_TRACE(button);
        DialogStage s;
        Calls calls;
        popUP_manager& service = s.service();
        auto reopen = [&](Object*) {
            calls.ran.push_back("first");
            service.show_small_popUp("再問一次", Layout::onlyYesNo, calls.cb("second yes"), calls.cb("second no"));
        };
        // The same callback serves both answers, so whichever button the loop is on leads to the
        // second question.
        service.show_small_popUp("問題", Layout::onlyYesNo, reopen, reopen);
        ASSERT_TRUE(s.press(Kind::small, button));
        EXPECT_TRUE(s.shown(Kind::small));
        EXPECT_EQ(s.text(Kind::small), "再問一次");
        ASSERT_TRUE(s.press(Kind::small, button));
        // The first letter picks the expected answer: YES gives first, second yes, and NO gives
        // first, second no. An answer stored under the wrong button would show here.
        EXPECT_EQ(calls.ran, (std::vector<std::string>{"first", std::string("second ") + (button[0] == 'Y' ? "yes" : "no")}));
        EXPECT_FALSE(s.shown(Kind::small));
    }
}

// The open mark belongs to the service and is shared by all dialogs. The small dialog closes while
// its callback opens the large one, so clearing the mark after the callback would wipe out what
// the large dialog has just set.
TEST(DialogPress, AnOkCallbackThatOpensAnotherDialogLeavesTheOpenMarkSet) {
    DialogStage s;
    popUP_manager& service = s.service();
    service.show_small_popUp("確定", Layout::onlyOK, [&](Object*) { service.show_large_popUp("下一個", {}); });
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    EXPECT_FALSE(s.shown(Kind::small));
    EXPECT_TRUE(s.shown(Kind::large));
    EXPECT_TRUE(service.isPOPing);
}

// Read is a press that keeps the dialog open, so its callback must survive being run; a press that
// used it up would leave the second Read without effect. YES then closes as usual.
TEST(DialogPress, TheStayOpenPressRunsAfterDoneEachTime) {
    DialogStage s;
    Calls calls;
    s.service().show_TermsofService_popUp(calls.cb("read"), calls.cb("agree"), calls.cb("disagree"));
    ASSERT_TRUE(s.press(Kind::TermsofService, "Read"));
    ASSERT_TRUE(s.press(Kind::TermsofService, "Read"));
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"read", "read"}));
    EXPECT_TRUE(s.shown(Kind::TermsofService));
    ASSERT_TRUE(s.press(Kind::TermsofService, "YES"));
    EXPECT_EQ(calls.ran.back(), "agree");
    EXPECT_FALSE(s.shown(Kind::TermsofService));
}

// The last two cases call pressBtn directly with a type that has no sound: the done press, and a
// number that is no known press.
TEST(DialogPress, EachPressPlaysItsSound) {
    struct Case {
        const char* name;
        Layout layout;
        const char* button;  // nullptr: pressBtn(type) from code
        // Read only when button is null; the cases that name a button leave it at 0.
        int type;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"OK", Layout::onlyOK, "OK", 0, {"se_01"}},
        {"YES", Layout::onlyYesNo, "YES", 0, {"se_01"}},
        {"NO", Layout::onlyYesNo, "NO", 0, {"se_02"}},
        {"close", Layout::onlyClose, "Close", 0, {"se_02"}},
        {"done from code", Layout::onlyOK, nullptr, popUP_setting::kPressDone, {}},
        {"an unknown press", Layout::onlyOK, nullptr, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogStage s;
        s.service().show_small_popUp("聲音", c.layout, {}, {});
        // Throws away the sounds made while opening, so the comparison below sees those of the
        // press alone.
        s.sounds();
        if (c.button)
            ASSERT_TRUE(s.press(Kind::small, c.button));
        else
            s.setting(Kind::small).pressBtn(c.type);
        EXPECT_EQ(s.sounds(), c.sounds);
    }
}

// Which button the key presses depends on the layout: close goes before NO where both are there,
// which is why the question with a way out ends without running a callback. An OK-only notice has
// nothing the key may press, yet it still takes the key, so nothing below it reacts.
TEST(DialogBackKey, PressesTheFirstUsableCandidateOfTheShowing) {
    struct Case {
        const char* name;
        Layout layout;
        // Chooses the overload with two answers; the notices use the one with a single callback.
        bool yesNoVariant;
        // An empty list means that no callback may run, whether or not the dialog closes.
        std::vector<std::string> ran;
        bool stillShown;
    };
    const Case cases[] = {
        {"an OK-only notice takes the key and does nothing", Layout::onlyOK, false, {}, true},
        {"a question presses NO", Layout::onlyYesNo, true, {"no"}, false},
        {"a question with a way out presses close", Layout::YesNO_close, true, {}, false},
        {"go home or keep going presses keep going", Layout::goMypage_keepGoing, true, {"no"}, false},
        {"the ending choice presses its NO", Layout::onlyYES_NO_EndSelect, true, {"no"}, false},
        {"a close-only notice closes", Layout::onlyClose, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogStage s;
        Calls calls;
        if (c.yesNoVariant)
            s.service().show_small_popUp("返回?", c.layout, calls.cb("yes"), calls.cb("no"));
        else
            s.service().show_small_popUp("通知", c.layout, calls.cb("ok"));
        s.step(10);
        s.pressBack();
        EXPECT_EQ(calls.ran, c.ran);
        EXPECT_EQ(s.shown(Kind::small), c.stillShown);
        // The key never reached the quit question below the dialog.
        EXPECT_TRUE(!s.shown(Kind::small) || s.text(Kind::small) != AndroidBackManager::kQuitQuestion);
    }
}

// The dialog object is reused between showings, so a close action that is not reset would let the
// back key end a notice that only OK may end.
TEST(DialogBackKey, AnOkOnlyShowingDropsTheCloseActionOfTheShowingBefore) {
    DialogStage s;
    Calls calls;
    popUP_manager& service = s.service();
    service.show_small_popUp("可關閉", Layout::YesNO_close, calls.cb("yes"), calls.cb("no"));
    // Shown again as a notice while still open: only OK may end it now.
    service.show_small_popUp("只能按OK", Layout::onlyOK, calls.cb("ok"));
    s.step(10);
    s.pressBack();
    s.pressBack();
    EXPECT_TRUE(s.shown(Kind::small));
    // Neither the answers of the replaced question nor the OK of the notice may have run from the
    // two key presses.
    EXPECT_TRUE(calls.ran.empty());
    ASSERT_TRUE(s.press(Kind::small, "OK"));
    // The list holds ok alone, so the answers of the first showing are gone for good.
    EXPECT_EQ(calls.ran, (std::vector<std::string>{"ok"}));

    // The same after it had been closed in between.
    service.show_small_popUp("可關閉", Layout::onlyClose, calls.cb("ok2"));
    ASSERT_TRUE(s.press(Kind::small, "Close"));
    service.show_small_popUp("只能按OK", Layout::onlyOK, calls.cb("ok3"));
    // Pressed in the same frame as the showing, without waiting for the pop-in: the key has to be
    // held off from the start.
    s.pressBack();
    EXPECT_TRUE(s.shown(Kind::small));
}

// With no entry to press, the back key opens the quit question in the small dialog. That question
// then becomes an entry itself, so a second key press answers NO and does not quit.
TEST(DialogBackKey, OnAnEmptyStackAsksWhetherToQuit) {
    DialogStage s;
    s.pressBack();
    ASSERT_TRUE(s.shown(Kind::small));
    EXPECT_EQ(s.text(Kind::small), AndroidBackManager::kQuitQuestion);
    EXPECT_TRUE(s.part(Kind::small, "YES") && s.part(Kind::small, "NO"));
    s.step(10);
    s.pressBack();
    EXPECT_FALSE(s.shown(Kind::small)) << "a second press answers no";
    EXPECT_FALSE(s.engine().service<eng::Input>().quitRequested());

    // Asks again after the NO, this time to take the YES path; the quit request is read one frame
    // after the press.
    s.pressBack();
    ASSERT_TRUE(s.press(Kind::small, "YES"));
    s.step();
    EXPECT_TRUE(s.engine().service<eng::Input>().quitRequested());
}

// The terms dialog stays up and unanswered while the quit question appears in the small dialog, so
// agreeing or disagreeing takes a real button press.
TEST(DialogBackKey, TheTermsDialogTakesNoEntrySoTheKeyAsksWhetherToQuit) {
    DialogStage s;
    Calls calls;
    s.service().show_TermsofService_popUp(calls.cb("read"), calls.cb("agree"), calls.cb("disagree"));
    s.pressBack();
    EXPECT_TRUE(s.shown(Kind::TermsofService));
    EXPECT_EQ(s.text(Kind::small), AndroidBackManager::kQuitQuestion);
    EXPECT_TRUE(calls.ran.empty());
}

// The small dialog opens first and the large one after it, which puts the large one last. Showing
// the small one again must move it back to the end, although its object already exists.
TEST(DialogOpen, PutsTheDialogLastUnderItsLayerAndPopsItIn) {
    DialogStage s;
    popUP_manager& service = s.service();
    service.show_small_popUp("小", Layout::onlyOK, {});
    service.show_large_popUp("大", "標題", {});
    Object* small = s.dialog(Kind::small);
    EXPECT_EQ(service.Canvas_root->child(service.Canvas_root->childCount() - 1), s.dialog(Kind::large));
    service.show_small_popUp("小，再一次", Layout::onlyOK, {});
    EXPECT_EQ(service.Canvas_root->child(service.Canvas_root->childCount() - 1), small);

    Object* panel = s.setting(Kind::small).GetTotalRoot();
    // The scale starts at 0.5 in the calling frame. With the growth of 0.08 used for a dialog pop
    // in the effect tests it is 0.98 after six frames, and the seventh brings it to 1.
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f);
    s.step(7);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);

    // The warning shakes its sign as it opens.
    service.show_warnSucess_popUp("注意", Layout::warn);
    Object* sign = s.part(Kind::warn_sucess, "WarnImg");
    ASSERT_TRUE(sign);
    // Already turned before any frame has passed, because the shake sets its first angle in the
    // call. The 200 frames below leave it ample time to come to rest at exactly zero.
    EXPECT_NE(sign->localEulerAngles().z, 0.f);
    s.step(200);
    EXPECT_EQ(sign->localEulerAngles().z, 0.f);
}

// After six frames the panel is just short of full size, so the callback must still be waiting;
// the seventh frame completes the pop and runs it with the animated panel, not the dialog object.
TEST(DialogOpen, TheAfterPopCallbackGetsTheAnimatedRootOnceAtFullSize) {
    DialogStage s;
    popUP_setting* dialog = s.service().checkNull(Kind::large);
    std::vector<Object*> got;
    dialog->popUp([&](Object* o) { got.push_back(o); }, popUP_manager::Callback{});
    s.step(6);
    EXPECT_TRUE(got.empty());
    s.step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], dialog->GetTotalRoot());
}

// A row has the name as child 0 and the amount as child 1. The expected texts include what the
// dialog adds itself: a space and a colon after the name, and a space before the amount.
TEST(DialogGift, RowsShowNameAndAmountAndAreRemovedFromTheLast) {
    DialogStage s;
    popUP_setting* dialog = s.service().checkNull(Kind::getItem_popUp);
    // Clears the list first, so the count of two below comes from the rows added here.
    dialog->Delete_GiftContent();
    dialog->Add_GiftContant("故事券", "3");
    dialog->Add_GiftContant("金幣", "100");
    Object* list = dialog->gift_content_root.get();
    ASSERT_EQ(list->childCount(), 2u);
    EXPECT_EQ(list->child(0)->child(0)->getComponent<eng::Text>()->text, "故事券 :");
    EXPECT_EQ(list->child(1)->child(1)->getComponent<eng::Text>()->text, " 100");
    dialog->Delete_GiftContent();
    s.step();
    EXPECT_EQ(list->childCount(), 0u);

    // A dialog without a gift list says so and adds nothing.
    s.service().checkNull(Kind::small)->Add_GiftContant("x", "1");
    EXPECT_TRUE(s.log.contains("has no gift list"));
}

// Closing reaches the tutorial only through this hook, which is set on the stage's own engine. The
// count shows that it runs once per closing.
TEST(DialogGift, ClosingTheSummaryLetsTheGiftTutorialStep) {
    DialogStage s;
    int steps = 0;
    DialogHooks::of(s.engine()).giftInfoClosed = [&] { ++steps; };
    s.service().checkNull(Kind::getItem_popUp)->CloseGiftInfo();
    EXPECT_EQ(steps, 1);
}

// Three addresses take three paths: a page on the news host gets the publisher session, a page on
// another host gets nothing added, and the news page itself gets the build's token. The hooks
// record calls in place of a real web view.
TEST(DialogWebPage, OpensThePageInItsContainerOnceUpAndHidesTheViewOnClose) {
    DialogStage s;
    auto info = std::make_shared<ResGetClientInfo>();
    info->news_url = "https://news.example.test/list";
    ServerResCache::ClientInfo() = info;
    // Holds a slash, a plus and a space, characters that would change or break a query if they
    // were not escaped.
    const std::string session = "sess/ion+secret value";
    std::vector<std::pair<std::string, Object*>> opened;
    std::vector<bool> visibility;
    DialogHooks& hooks = DialogHooks::of(s.engine());
    hooks.publisherSession = [&] { return session; };
    hooks.openWebView = [&](const std::string& url, Object* box) { opened.emplace_back(url, box); };
    hooks.setWebViewVisibility = [&](bool v) { visibility.push_back(v); };

    s.service().show_webView_popUp("https://news.example.test/page?id=7");
    s.step(6);
    EXPECT_TRUE(opened.empty()) << "the page waits for the pop-in";
    s.step(1);
    ASSERT_EQ(opened.size(), 1u);
    // The address already has a query, so the session is joined with an ampersand; the news page
    // further down has none and gets a question mark. The slash, plus and space become %2F, %2B
    // and %20.
    EXPECT_EQ(opened[0].first, "https://news.example.test/page?id=7&v=sess%2Fion%2Bsecret%20value");
    EXPECT_EQ(opened[0].second, s.setting(Kind::webView).getContainer());
    ASSERT_TRUE(s.press(Kind::webView, "Close"));
    // Exactly one entry: opening does not use the visibility hook, and closing calls it once with
    // false.
    EXPECT_EQ(visibility, (std::vector<bool>{false}));

    // Another site gets the page without the session.
    s.service().show_webView_popUp("https://elsewhere.example.test/page");
    // Eight frames, one more than the pop-in needs before the page opens.
    s.step(8);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, "https://elsewhere.example.test/page");

    // The news page carries the build's access token instead.
    s.service().show_webView_NEW_popUp(info->news_url);
    s.step(8);
    ASSERT_EQ(opened.size(), 3u);
    const std::string& token = build_settings::news_access_token();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(opened[2].first, info->news_url + "?v=" + web_page::escape(token));

    for (const auto& line : s.log.lines) {
        // The raw and the escaped session both begin with these four letters, so this one search
        // finds either form.
        EXPECT_EQ(line.text.find("sess"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("page?id=7"), std::string::npos) << "the address is never logged: " << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
}

}  // namespace
