// A new player who plays the prologue rather than skipping it, against the
// stand-in on loopback and frame by frame, every touch through the same
// input path as a finger: the room search, the first chat and the first
// timeline with their helps, to the home page, with the stand-in's progress
// as the client shows it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "investigation/ModeMurkleFindFriend.h"
#include "investigation/ModeMurkleSearchRoom.h"
#include "investigation/ModeMurkleTalkTime.h"
#include "investigation/PrefabFF.h"
#include "investigation/PrefabTalkTime.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/modes/EvidenceBoxMode.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "shell/popUP_setting.h"
#include "tests/app/HomeStage.h"
#include "tests/support/Screenshot.h"

using namespace home_test;

namespace {

constexpr int kPrologue = 10000902;

// An object that is active itself still counts as hidden when a parent is switched off, and null
// counts as not shown.
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
template <class C>
bool shown(const eng::Handle<C>& c) {
    // A handle whose object has gone gives null and counts as not shown. The choice is made at
    // compile time, so only the branch that suits the handle's type is built: an object is asked
    // directly, a component through the object it sits on.
    const C* p = c.get();
    if constexpr (std::is_same_v<C, eng::Object>)
        return shown(p);
    else
        return p && shown(&p->object());
}

// A person playing the prologue: what they meet, they answer with the
// control it offers, tapped where it is on the screen.
struct Person {
    explicit Person(HomeStage& stage) : s(stage) {}
    HomeStage& s;
    std::vector<std::string> taps;
    std::vector<std::string> trace;  // the taps and the ones that found their target covered
    std::vector<std::string> helps;
    std::vector<std::string> modes;  // the modes met, in order
    bool exitOffered = false;        // a chat's or timeline's exit could be pressed
    int covered = 0;  // taps in a row that found their target covered
    // Screenshots taken just before the taps of these names, with their file names.
    eng::Renderer* renderer = nullptr;
    std::map<std::string, std::string> pictures;
    std::vector<std::string> homePopUps;
    // Counts frames in a row with nothing to answer. Any step that finds something to do sets it
    // back to 0, and playUntil gives up when it reaches 1200.
    int idleFrames = 0;
    // Remembers the message whose photo was opened last, so that the photo isn't opened again once
    // it has been closed while the same message is still current. Only the address is compared.
    const DataTalkTimeMsg* photoOpenedFor = nullptr;

    Client& c() { return s.c; }

    // Taps the object where it is on the screen, once it has settled, unless
    // something else covers it there: a person's finger lands on the cover.
    bool tapOn(eng::Object& o, const std::string& what) {
        for (int i = 0; i < Client::kSettleFrames; ++i) c().frame(true);
        auto hits = c().engine->service<eng::EventSystem>().raycastAll(eng::tapPoint(o));
        eng::Object* top = hits.empty() ? nullptr : &hits.front()->object();
        // A hit on a child counts as a hit on the target, since a button's label or picture often
        // lies on top of it. Anything else in front means that the tap would go to the cover, so
        // no tap is made.
        if (!top || (top != &o && !top->isChildOf(&o))) {
            trace.push_back(what + " covered by " + (top ? top->name() : std::string("nothing")));
            // A covered target goes into the trace but not into taps, so notYet still reports it
            // as open and a later step tries again. A tap that lands sets this count back to 0.
            ++covered;
            return false;
        }
        covered = 0;
        // The picture is taken before the tap because the tap would close or change the help that
        // it should show.
        if (auto picture = pictures.find(what); renderer && picture != pictures.end())
            testing_support::readScreenshot(*renderer, picture->second);
        taps.push_back(what);
        trace.push_back(what);
        eng::scriptedTap(*c().engine, o);
        c().frame(true);
        c().frame(true);
        return true;
    }
    // Finds the first button of this name that is shown and can be pressed, passing over hidden
    // ones with the same name. It answers true even when the tap was covered: there was something
    // to answer, and the covered count in playUntil ends a wait that leads nowhere.
    bool tapButton(eng::Object& root, const char* name) {
        for (eng::Button* b : root.getComponentsInChildren<eng::Button>())
            if (b->object().name() == name && shown(&b->object()) && b->interactable) {
                tapOn(b->object(), name);
                return true;
            }
        return false;
    }

    // The help's OK, or what the pointing hand points at.
    bool coachMark() {
        TutorialManager* t = TutorialManager::existing();
        if (!t || !TutorialManager::IsShown()) return false;
        if (shown(t->helpGroup)) {
            std::string name = "?";
            if (const eng::Image* picture = t->imageHelp.get(); picture && picture->sprite) name = picture->sprite->name;
            eng::Object* ok = t->transBtnOK.get();
            eng::Button* b = ok ? ok->getComponentInChildren<eng::Button>() : nullptr;
            if (!b) return false;
            // The picture's name is noted only when the tap lands, so a help that is covered for a
            // while still appears once in the list that the test compares.
            if (tapOn(b->object(), "help OK")) helps.push_back(name);
            return true;
        }
        if (!shown(t->tutorialHand)) return false;
        // The hand points at the story footer's evidence button, or at the home page's gift box.
        const TutorialStates& states = TutorialStates::current();
        // State 1 is the stage at which the hand is pointing, and the evidence button goes before
        // the gift box. Once the target has been tapped, the answer is false, and the later checks
        // in step get their turn while the hand may still be on screen.
        const char* target = states.evidence1 == 1 ? "footer_evidence" : states.gift1 == 1 ? "btnGift" : nullptr;
        if (eng::Object* o = target && notYet(target) ? c().find(target) : nullptr) {
            tapOn(*o, target);
            return true;
        }
        return false;
    }

    bool dialogs() {
        if (eng::Object* d = dialog(Kind::small)) {
            const std::string text = d->getComponent<popUP_setting>()->content->text;
            // Both offers to skip the prologue are answered with NO, other small dialogs with YES.
            // OK is tried when the wanted button isn't there, as in a dialog with a single button.
            const bool skip = text == ADVDatabase::Vocab::PrologueSkip1 || text == ADVDatabase::Vocab::PrologueSkip2;
            return tapButton(*d, skip ? "NO" : "YES") || tapButton(*d, "OK");
        }
        if (eng::Object* d = dialog(Kind::small_popUp_super)) return tapButton(*d, "OK") || tapButton(*d, "YES");
        return false;
    }

    bool room(ModeMurkleSearchRoom& r) {
        if (GameMessageSearchRoom* w = r.gameMessage.get(); w && shown(&w->object())) {
            // While the window is busy no tap is made; the false answer lets playUntil run frames
            // until the text is done.
            if (w->isBusy()) return false;
            if (eng::Object* area = w->object().findChild("touchArea")) {
                tapOn(*area, "room talk");
                return true;
            }
        }
        if (shown(r.showImgUI)) {
            tapOn(*r.showImgUI.get(), "room picture");
            return true;
        }
        if (!r.canControl) return false;
        // The phone is tried before the letter, and each is tapped once. If the phone is in
        // another part of the room, it is skipped and the arrow below turns the view, until the
        // part on screen holds it.
        for (const char* thing : {"tutorial_phone", "tutorial_letter"}) {
            auto it = r.allobjs.find(thing);
            // Only what the part on screen holds can be seen.
            if (it == r.allobjs.end() || !shown(it->second) || !it->second->isChildOf(r.roomRoot.get())) continue;
            if (!notYet(thing)) continue;
            tapOn(*it->second.get(), thing);
            return true;
        }
        if (shown(r.arrowRight)) {
            tapOn(*r.arrowRight.get(), "room right");
            return true;
        }
        return false;
    }

    // Only taps that landed are in the list. The name has to be spelled exactly as in the call to
    // tapOn, or the thing would be tapped again and again.
    bool notYet(const std::string& what) { return std::find(taps.begin(), taps.end(), what) == taps.end(); }

    bool chat(ModeMurkleTalkTime& t, GameInterpreter& in) {
        // This is noted before any early return, so an exit that can be pressed for a single step
        // is still remembered at the end of the run.
        exitOffered = exitOffered || (t.btnExit && t.btnExit->interactable);
        if (t.isOSActive()) {
            if (t.gameMessage->isBusy()) return false;
            tapOn(t.osMask->object(), "chat monologue");
            return true;
        }
        // The photo's capture button is tried first. Comparing the addresses tells which of the
        // two is shown, and so which name goes into the trace.
        for (auto* capture : {&t.photoSrcBtn, &t.commonSrcBtn})
            if (shown(*capture)) {
                tapOn(*capture->get(), capture == &t.photoSrcBtn ? "chat photo capture" : "chat capture");
                return true;
            }
        // While the notice of a received item is up, nothing below it is tapped and frames simply
        // pass.
        if (shown(in.itemGetObj)) return false;
        if (t.canSendMsg) {
            tapOn(*t.sendBtn.get(), "chat send");
            return true;
        }
        if (t.step == ModeMurkleTalkTime::kList) {
            for (const auto& row : t.rows()) {
                const DataTalkTimeChara* partner = t.PartnerOf(row.get());
                // Only a row whose partner has something to do is opened. With no such row the
                // list is left alone until the story sets a flag.
                if (partner && partner->actionFlag) {
                    tapOn(row->object(), "chat row " + partner->charaName);
                    return true;
                }
            }
            return false;
        }
        // The photo of a message is opened once, when it asks for it.
        if (t.step == ModeMurkleTalkTime::kChat && t.canOpenPhoto && t.actionMsgData && !shown(t.photoScreen) &&
            photoOpenedFor != t.actionMsgData) {
            PrefabTalkTimeMessage* bubble = t.BubbleOf(t.actionMsgData);
            if (bubble && shown(&bubble->photoThum->object())) {
                photoOpenedFor = t.actionMsgData;
                tapOn(bubble->photoThum->object(), "chat photo");
                return true;
            }
        }
        // The photo's list has run out: the message waits for it to close.
        if (t.step == ModeMurkleTalkTime::kPhoto && !t.actionMsgData) {
            tapOn(*t.backBtn.get(), "chat back");
            return true;
        }
        return false;
    }

    bool timeline(ModeMurkleFindFriend& f, GameInterpreter& in) {
        exitOffered = exitOffered || (f.btnExit && f.btnExit->interactable);
        if (f.isOSActive()) {
            if (f.gameMessage->isBusy()) return false;
            tapOn(f.osMask->object(), "timeline monologue");
            return true;
        }
        for (auto* capture : {&f.photoSrcBtn, &f.commonSrcBtn})
            if (shown(*capture)) {
                tapOn(*capture->get(), capture == &f.photoSrcBtn ? "timeline photo capture" : "timeline capture");
                return true;
            }
        // Returning false here makes playUntil run frames until the item notice has gone, control
        // is given back and the list has stopped moving.
        if (shown(in.itemGetObj) || !f.canControl || f.isRunningList()) return false;
        if (f.step == ModeMurkleFindFriend::StepName::photo) {
            tapOn(*f.backBtn.get(), "timeline back");
            return true;
        }
        // The second post is the one with the photo. Its photo has to be opened before its
        // poster's icon is tapped, and the names already in taps keep the two in that order.
        if (f.allposts.size() < 2 || !f.allposts[1]) return false;
        PrefabFFPost& photoPost = *f.allposts[1].get();
        if (notYet("timeline photo") && shown(photoPost.photoImg)) {
            tapOn(photoPost.photoImg->object(), "timeline photo");
            return true;
        }
        if (!notYet("timeline photo") && notYet("timeline poster") && shown(photoPost.icon)) {
            tapOn(photoPost.icon->object(), "timeline poster");
            return true;
        }
        return false;
    }

    bool step() {
        // Helps and dialogs lie over the pages, so they are answered first; a tap on the page
        // below would only be counted as covered.
        if (coachMark() || dialogs() || s.answerPopUp(homePopUps)) return true;
        GameInterpreter* in = storyInterpreter();
        // A mode is added when it differs from the last one noted, and plain story mode is left
        // out. Going from SearchRoom to the story and back to SearchRoom therefore gives one
        // entry.
        if (in && in->isRunning && in->gameMode != GameInterpreter::kAdvMode &&
            (modes.empty() || modes.back() != in->gameMode))
            modes.push_back(in->gameMode);
        if (in && in->isRunning) {
            // An open evidence box is closed before the modes and the story text get a turn.
            if (in->eviMode && shown(&in->eviMode->object())) {
                eng::Object* back = c().find("evidence_return");
                if (!back) return false;
                tapOn(*back, "evidence return");
                return true;
            }
            // When a mode has nothing to tap, the checks go on below it, since the story text may
            // be what is waiting.
            if (in->searchRoomMode && shown(&in->searchRoomMode->object()))
                if (room(*static_cast<ModeMurkleSearchRoom*>(in->searchRoomMode.get()))) return true;
            if (in->ttMode && shown(&in->ttMode->object()))
                if (chat(*static_cast<ModeMurkleTalkTime*>(in->ttMode.get()), *in)) return true;
            if (in->ffMode && shown(&in->ffMode->object()))
                if (timeline(*static_cast<ModeMurkleFindFriend*>(in->ffMode.get()), *in)) return true;
            const GameMessage* window = in->gameMessage.get();
            // A text can also stop halfway and wait for a tap while the window is still busy. The
            // interpreter's own wait flag does not cover that case, so it is asked for separately.
            const bool heldMidText = window && window->isBusy() && window->waitFlag;
            // At the end of a text the tap is held back until the fixed wait has run down to 0. A
            // text held halfway needs no such wait.
            if (in->gameMode == GameInterpreter::kAdvMode && ((in->isWaitEnter && in->absoluteWait <= 0) || heldMidText)) {
                if (eng::Object* area = c().find("clickArea")) {
                    tapOn(*area, "story");
                    return true;
                }
            }
        }
        return false;
    }

    bool playUntil(const std::function<bool()>& done, int maxFrames = 30000) {
        // The limit counts turns of this loop and not frames, because a turn with a tap runs
        // several frames inside tapOn.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (step()) {
                idleFrames = 0;
                // These limits stop a run that keeps tapping without getting on: more than 300
                // taps in all, or more than 60 covered ones in a row.
                if (taps.size() > 300 || covered > 60) {
                    ADD_FAILURE() << "taps that lead nowhere, the last " << trace.back() << ": " << app::describeScreen(*c().engine);
                    return false;
                }
                continue;
            }
            c().frame();
            // At 60 frames a second, 1200 idle frames are the 20 seconds named in the message.
            if (++idleFrames == 1200) {
                ADVManager* page = ADVManager::existing();
                GameInterpreter* in = storyInterpreter();
                ADD_FAILURE() << "nothing to do for 20 s: " << app::describeScreen(*c().engine)
                              << "; coach mark shown " << TutorialManager::IsShown() << ", story page shown "
                              << (page && shown(&page->object())) << ", story block "
                              << (in ? in->scenarioBlockIndex : -1) << " in mode " << (in ? in->gameMode : "-");
                return false;
            }
        }
        // The goal is asked once more, since the last turn may have reached it.
        return done();
    }
};

}  // namespace

TEST(Prologue, ANewPlayerPlaysItThroughTheSearchTheChatAndTheTimelineToTheHomePage) {
    HomeStage s(false, false, true);
    Person person{s};
    person.renderer = &testing_support::openHeadless(*s.c.engine, eng::Renderer::Drawing::WhenRead);
    // The keys are tap names and have to match those given to tapOn; a name that is never tapped
    // would leave its picture untaken without failing the test.
    person.pictures = {{"chat photo", "prologue_chat_help"},
                       {"timeline photo", "prologue_timeline_help"},
                       {"footer_evidence", "prologue_evidence_help"}};
    // All three signs are needed: the finish has been sent, the home menu is in, and the story
    // page is no longer shown. The request alone goes out before the home page is ready.
    auto homeAfterPrologue = [&] {
        ADVManager* page = ADVManager::existing();
        return s.count("StoryFinish") > 0 && s.menuIn() && !(page && shown(&page->object()));
    };
    ASSERT_TRUE(person.playUntil(homeAfterPrologue)) << testing::PrintToString(person.trace);
    EXPECT_TRUE(s.c.inScene("MyPage"));
    EXPECT_FALSE(TutorialManager::IsShown()) << "no coach mark is left over the home page";

    EXPECT_EQ(person.modes, (std::vector<std::string>{"SearchRoom", "TalkTime", "FindFriend"}));
    EXPECT_FALSE(person.exitOffered) << "the prologue's chat and timeline have no exit";
    EXPECT_THAT(person.taps, testing::Contains("NO")) << "the prologue is played, not skipped";
    // The whole list is compared, so a help that is missing, shown twice or out of order fails the
    // test.
    EXPECT_EQ(person.helps, (std::vector<std::string>{"tutorial_searchroom", "tutorial_searchroom1", "tutorial_tt1",
                                                      "tutorial_ff0", "tutorial_ff1", "tutorial_ff2", "tutorial_evibox1",
                                                      "tutorial_ticket1", "tutorial_present1"}));
    const TutorialStates& states = TutorialStates::current();
    EXPECT_EQ(states.tt1, 6) << "every step of the first chat's help";
    EXPECT_EQ(states.ff1, 6) << "every step of the first timeline's help";
    EXPECT_EQ(states.evidence1, 2) << "the evidence box's help, closed by opening the box";

    // The full list of story requests is compared, so one extra request would fail it. Episode 0
    // of series 100 is started without a ticket, and its chapter is finished once.
    EXPECT_EQ(s.storyRequests(),
              (std::vector<std::string>{R"(StoryStartNext {"episodeID":0,"payTicket":false,"seriesID":100})",
                                        R"(StoryFinish {"chapterID":10000902,"endEvent":1})"}))
        << "no check point and no skip";

    // What the stand-in keeps is what the client shows: the prologue done,
    // the tutorial over and the first episode open.
    Json stored;
    s.edit([&](standin::Player& p) {
        // The defaults differ from the expected values, so a field that is absent fails the checks
        // below: -1 is not 2, and an empty list is not the finished chapter. For "playing", absent
        // and null both mean that no chapter is open.
        stored = {{"tutorialProgress", p.userData.value("tutorialProgress", -1)},
                  {"done", p.seriesRecords.at(0).value("currentChapterDone", Json::array())},
                  {"open", p.seriesRecords.at(0).value("openEpisode", Json::array())},
                  {"playing", p.story.value("playing", Json())}};
    });
    EXPECT_EQ(stored["tutorialProgress"], 2);
    EXPECT_EQ(stored["done"], Json::array({kPrologue}));
    // Episode 0 is the prologue and 1 is the one that finishing it opens.
    EXPECT_EQ(stored["open"], Json::array({0, 1}));
    EXPECT_TRUE(stored["playing"].is_null()) << "no chapter left open";
    // The same facts are now read from the client's own records, so the two sides can't drift
    // apart unnoticed.
    EXPECT_EQ(stored["tutorialProgress"], ServerResCache::UserData()->tutorialProgress);
    const SeriesRecord* series = ServerResCache::StorySeriesRecords()->GetSeriesRecord(100);
    ASSERT_TRUE(series);
    EXPECT_EQ(stored["done"], Json(series->currentChapterDone));
    const EpisodeRecord* prologue = ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 0);
    ASSERT_TRUE(prologue);
    EXPECT_TRUE(prologue->cleared);
}
