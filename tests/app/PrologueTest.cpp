// A new player who plays the prologue rather than skipping it, against the
// stand-in on loopback and frame by frame, every touch through the same
// input path as a finger: the room search, the first chat and the first
// timeline with their helps, to the home page, with the stand-in's progress
// as the client shows it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "shell/popUP_setting.h"
#include "tests/app/HomeStage.h"

using namespace home_test;

namespace {

constexpr int kPrologue = 10000902;

GameInterpreter* storyInterpreter() {
    ADVManager* page = ADVManager::existing();
    return page ? page->interpreter.get() : nullptr;
}

bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
template <class C>
bool shown(const eng::Handle<C>& c) {
    const C* p = c.get();
    if constexpr (std::is_same_v<C, eng::Object>)
        return shown(p);
    else
        return p && shown(&p->object());
}

// A person playing the prologue: what they meet, they answer with the
// control it offers, tapped where it is on the screen.
struct Person {
    HomeStage& s;
    std::vector<std::string> taps;
    std::vector<std::string> trace;  // each tap with where it went and what followed
    std::vector<std::string> helps;
    int idleFrames = 0;
    const DataTalkTimeMsg* photoOpenedFor = nullptr;

    Client& c() { return s.c; }

    void tapOn(eng::Object& o, const std::string& what) {
        taps.push_back(what);
        trace.push_back(what);
        for (int i = 0; i < Client::kSettleFrames; ++i) c().frame(true);
        {
            const eng::Vec2 at = eng::tapPoint(o);
            auto hits = c().engine->service<eng::EventSystem>().raycastAll(at);
            trace.back() += " [at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " hits " +
                           (hits.empty() ? std::string("nothing") : hits.front()->object().name()) + "]";
        }
        eng::scriptedTap(*c().engine, o);
        c().frame(true);
        c().frame(true);
        if (GameInterpreter* in = storyInterpreter(); in && in->ttMode && shown(&in->ttMode->object()))
            trace.back() += " -> step " + std::to_string(static_cast<ModeMurkleTalkTime*>(in->ttMode.get())->step);
        if (TutorialManager::existing() && TutorialManager::IsShown()) trace.back() += " (coach shown)";
    }
    bool tapButton(eng::Object& root, const char* name) {
        for (eng::Button* b : root.getComponentsInChildren<eng::Button>())
            if (b->object().name() == name && shown(&b->object()) && b->interactable) {
                tapOn(b->object(), name);
                return true;
            }
        return false;
    }

    // The help's OK, or the thing the pointing hand points at, by the mode.
    bool coachMark() {
        TutorialManager* t = TutorialManager::existing();
        if (!t || !TutorialManager::IsShown()) return false;
        if (shown(t->helpGroup)) {
            std::string name = "?";
            if (const eng::Image* picture = t->imageHelp.get(); picture && picture->sprite) name = picture->sprite->name;
            helps.push_back(name);
            eng::Object* ok = t->transBtnOK.get();
            if (!ok) return false;
            eng::Button* b = ok->getComponentInChildren<eng::Button>();
            if (!b) return false;
            tapOn(b->object(), "help OK");
            return true;
        }
        // On the home page the hand points at the gift box.
        if (shown(t->tutorialHand) && c().inScene("MyPage") && !shown(ADVManager::existing() ? &ADVManager::existing()->object() : nullptr)) {
            if (eng::Object* gift = c().find("btnGift")) {
                tapOn(*gift, "gift box");
                return true;
            }
        }
        return false;
    }

    bool dialogs() {
        if (eng::Object* d = dialog(Kind::small)) {
            const std::string text = d->getComponent<popUP_setting>()->content->text;
            const bool skip = text == ADVDatabase::Vocab::PrologueSkip1 || text == ADVDatabase::Vocab::PrologueSkip2;
            return tapButton(*d, skip ? "NO" : "YES") || tapButton(*d, "OK");
        }
        if (eng::Object* d = dialog(Kind::small_popUp_super)) return tapButton(*d, "OK") || tapButton(*d, "YES");
        return false;
    }

    bool room(ModeMurkleSearchRoom& r) {
        if (GameMessageSearchRoom* w = r.gameMessage.get(); w && shown(&w->object())) {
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
        for (const char* thing : {"tutorial_phone", "tutorial_letter"}) {
            auto it = r.allobjs.find(thing);
            // Only what the part on screen holds can be seen.
            if (it == r.allobjs.end() || !shown(it->second) || !it->second->isChildOf(r.roomRoot.get())) continue;
            if (std::find(taps.begin(), taps.end(), thing) != taps.end()) continue;
            tapOn(*it->second.get(), thing);
            return true;
        }
        if (shown(r.arrowRight)) {
            tapOn(*r.arrowRight.get(), "room right");
            return true;
        }
        return false;
    }

    bool once(const std::string& what) { return std::find(taps.begin(), taps.end(), what) == taps.end(); }

    bool chat(ModeMurkleTalkTime& t, GameInterpreter& in) {
        if (t.isOSActive()) {
            if (t.gameMessage->isBusy()) return false;
            tapOn(t.osMask->object(), "chat monologue");
            return true;
        }
        for (auto* capture : {&t.photoSrcBtn, &t.commonSrcBtn})
            if (shown(*capture)) {
                tapOn(*capture->get(), capture == &t.photoSrcBtn ? "chat photo capture" : "chat capture");
                return true;
            }
        if (shown(in.itemGetObj)) return false;
        if (t.canSendMsg) {
            tapOn(*t.sendBtn.get(), "chat send");
            return true;
        }
        if (t.step == ModeMurkleTalkTime::kList) {
            for (const auto& row : t.rows()) {
                const DataTalkTimeChara* partner = t.PartnerOf(row.get());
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
        if (shown(in.itemGetObj) || !f.canControl || f.isRunningList()) return false;
        if (f.step == ModeMurkleFindFriend::StepName::photo) {
            tapOn(*f.backBtn.get(), "timeline back");
            return true;
        }
        if (f.allposts.size() < 2 || !f.allposts[1]) return false;
        PrefabFFPost& photoPost = *f.allposts[1].get();
        if (once("timeline photo") && shown(photoPost.photoImg)) {
            tapOn(photoPost.photoImg->object(), "timeline photo");
            return true;
        }
        if (!once("timeline photo") && once("timeline poster") && shown(photoPost.icon)) {
            tapOn(photoPost.icon->object(), "timeline poster");
            return true;
        }
        return false;
    }

    bool step() {
        if (coachMark() || dialogs()) return true;
        GameInterpreter* in = storyInterpreter();
        if (in && in->isRunning) {
            if (in->searchRoomMode && shown(&in->searchRoomMode->object()))
                if (room(*static_cast<ModeMurkleSearchRoom*>(in->searchRoomMode.get()))) return true;
            if (in->ttMode && shown(&in->ttMode->object()))
                if (chat(*static_cast<ModeMurkleTalkTime*>(in->ttMode.get()), *in)) return true;
            if (in->ffMode && shown(&in->ffMode->object()))
                if (timeline(*static_cast<ModeMurkleFindFriend*>(in->ffMode.get()), *in)) return true;
            const GameMessage* window = in->gameMessage.get();
            const bool heldMidText = window && window->isBusy() && window->waitFlag;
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
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (step()) {
                idleFrames = 0;
                if (taps.size() > 300) {
                    ADD_FAILURE() << "taps that lead nowhere, the last " << trace.back() << ": " << app::describeScreen(*c().engine);
                    return false;
                }
                continue;
            }
            c().frame();
            if (++idleFrames == 1200) {
                TutorialManager* t = TutorialManager::existing();
                MyPageMode* home = MyPageMode::instance();
                ADD_FAILURE() << "nothing to do for 20 s: " << app::describeScreen(*c().engine) << "\ncoach "
                              << (t && TutorialManager::IsShown()) << " hand " << (t && shown(t->tutorialHand)) << " help "
                              << (t && shown(t->helpGroup)) << " story page "
                              << shown(ADVManager::existing() ? &ADVManager::existing()->object() : nullptr) << " entry "
                              << (home && home->entryRunning()) << " finish " << s.count("StoryFinish") << " menu " << s.menuIn();
                if (GameInterpreter* in = storyInterpreter())
                    ADD_FAILURE() << "story: running " << in->isRunning << " mode " << in->gameMode << " waitEnter " << in->isWaitEnter
                                  << " absoluteWait " << in->absoluteWait << " pause " << in->isPause() << " block " << in->scenarioBlockIndex
                                  << " clickArea " << (c().find("clickArea") != nullptr);
                return false;
            }
        }
        return done();
    }
};

}  // namespace

TEST(Prologue, ANewPlayerPlaysItThroughTheSearchTheChatAndTheTimelineToTheHomePage) {
    HomeStage s(false, false, true);
    Person person{s};
    auto homeAfterPrologue = [&] { return s.count("StoryFinish") > 0 && s.menuIn() && !shown(ADVManager::existing() ? &ADVManager::existing()->object() : nullptr); };
    const bool home = person.playUntil(homeAfterPrologue);
    for (const auto& t : person.trace) std::cerr << t << "\n";
    for (const auto& h : person.helps) std::cerr << "help " << h << "\n";
    ASSERT_TRUE(home) << app::describeScreen(*s.c.engine);
}
