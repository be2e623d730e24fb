// The client's own window loop driven only by mouse and keyboard events in
// SDL's queue, at window coordinates, as a person at the desktop drives it:
// SDL's dummy video driver gives a real window, with SDL's software renderer
// drawing into its surface, without a display; the window's shape is not the
// reference screen's, so every click goes through the letterbox.

#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientRun.h"
#include "app/ScriptRunner.h"
#include "boot/banner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/RunLog.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "home/MyPageMode.h"
#include "investigation/ModeMurkleSearchRoom.h"
#include "investigation/ModeMurkleEvidence.h"
#include "investigation/ModeMurkleFindFriend.h"
#include "investigation/ModeMurkleTalkTime.h"
#include "investigation/PrefabFF.h"
#include "investigation/WindowMurkleSelect.h"
#include "investigation/PrefabTalkTime.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVManager.h"
#include "scenario/PrefabADVChoice.h"
#include "server/ServerResCache.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/GameScreen.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/Screenshot.h"

using namespace startup_test;

namespace {

// SDL's video driver for the run, restored afterwards so the other tests of
// this executable keep their headless pictures.
struct OffscreenVideo {
    OffscreenVideo() {
        // The offscreen driver would do as well, but its OpenGL surface keeps
        // its first size when the window is resized, and its EGL library
        // leaks at exit under the leak checker.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // No sound card here; the mixer still plays into SDL's dummy output.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    ~OffscreenVideo() {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
};

// A person at the window: finds what to press by name, but presses it only
// through events at window coordinates, worked out here from the window's
// size the way the screen is fitted into it (kept in shape, centred, bars
// on the spare sides).
struct Person {
    app::ClientRun& run;
    int width;
    int height;
    bool ended = false;

    static constexpr int kSettleFrames = 10;

    bool frame() {
        if (ended) return false;
        if (!run.frame()) {
            ADD_FAILURE() << "the run ended; on screen: " << app::describeScreen(run.engine());
            ended = true;
        }
        return !ended;
    }
    bool frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!frame()) return false;
        return true;
    }
    bool until(const std::function<bool()>& cond, int maxFrames, const std::string& what) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            if (!frame()) return false;
        }
        if (cond()) return true;
        ADD_FAILURE() << "never: " << what << "; on screen: " << app::describeScreen(run.engine());
        return false;
    }
    eng::Object* find(const std::string& name) { return startup_driver::findShown(run.engine(), name); }
    bool shown(const std::string& name) { return find(name) != nullptr; }

    // The window point over a point of the reference screen (from its
    // bottom-left corner, y up).
    SDL_Point windowPoint(eng::Vec2 reference) const {
        const float scale = std::min(float(width) / eng::kReferenceWidth, float(height) / eng::kReferenceHeight);
        const float left = (float(width) - eng::kReferenceWidth * scale) / 2;
        const float top = (float(height) - eng::kReferenceHeight * scale) / 2;
        return {int(left + reference.x * scale), int(top + (eng::kReferenceHeight - reference.y) * scale)};
    }
    SDL_Point over(const std::string& name) { return windowPoint(eng::tapPoint(*find(name))); }

    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void motion(SDL_Point p, SDL_Point from, bool held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = run.renderer().windowId();
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = p.x;
        e.motion.y = p.y;
        e.motion.xrel = p.x - from.x;
        e.motion.yrel = p.y - from.y;
        push(e);
    }
    void button(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = run.renderer().windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        push(e);
    }
    // Moves the mouse to the point and clicks: down in one frame, up in the next.
    bool clickAt(SDL_Point p) {
        motion(p, {p.x - 5, p.y - 5}, false);
        button(SDL_MOUSEBUTTONDOWN, p);
        if (!frame()) return false;
        button(SDL_MOUSEBUTTONUP, p);
        return frames(2);
    }
    // Waits for the named object, lets the screen settle as a person would,
    // and clicks it.
    bool click(const std::string& name, int maxFrames = 3600) {
        if (!until([&] { return shown(name); }, maxFrames, name) || !frames(kSettleFrames) || !shown(name)) return false;
        return clickAt(over(name));
    }
    // The same for an object a person tells by its place rather than its name.
    bool clickOn(eng::Object* o, const std::string& what) {
        if (!until([&] { return o && o->activeInHierarchy(); }, 600, what) || !frames(kSettleFrames)) return false;
        return clickAt(windowPoint(eng::tapPoint(*o)));
    }
    // Presses on the named object, moves by (dx, dy) window points over a few
    // frames and lets go.
    bool drag(const std::string& name, int dx, int dy) {
        if (!until([&] { return shown(name); }, 600, name)) return false;
        return dragFrom(over(name), dx, dy);
    }
    bool dragFrom(SDL_Point from, int dx, int dy) {
        button(SDL_MOUSEBUTTONDOWN, from);
        if (!frame()) return false;
        constexpr int kSteps = 6;
        SDL_Point at = from;
        for (int i = 1; i <= kSteps; ++i) {
            const SDL_Point next{from.x + dx * i / kSteps, from.y + dy * i / kSteps};
            motion(next, at, true);
            at = next;
            if (!frame()) return false;
        }
        button(SDL_MOUSEBUTTONUP, at);
        return frames(2);
    }
    bool dragOn(eng::Object* o, int dx, int dy) {
        if (!until([&] { return o && o->activeInHierarchy(); }, 600, "what to drag")) return false;
        return dragFrom(windowPoint(eng::tapPoint(*o)), dx, dy);
    }
    // What a keyboard's input method hands over: one text event a character.
    void type(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = run.renderer().windowId();
            text.copy(e.text.text, n, i);
            push(e);
            i += n;
        }
    }
    void key(SDL_Keycode sym) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = run.renderer().windowId();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            push(e);
        }
    }
    std::string fieldText(const std::string& name) {
        eng::Object* o = find(name);
        eng::InputField* field = o ? o->getComponent<eng::InputField>() : nullptr;
        return field ? field->text() : "(no field)";
    }
};

banner* homeBanner(eng::Engine& engine) {
    banner* found = nullptr;
    engine.forEachLiveObject([&](eng::Object& o) {
        if (banner* b = o.getComponent<banner>(); b && !found && o.activeInHierarchy()) found = b;
    });
    return found;
}

// The story's message, once it is shown whole and the story waits for a click.
std::string waitingMessage() {
    GameInterpreter* in = storyInterpreter();
    if (!in || !in->isRunning || in->gameMode != GameInterpreter::kAdvMode || !in->isWaitEnter || in->absoluteWait > 0)
        return {};
    const GameMessage* window = in->gameMessage.get();
    const eng::Text* text = window && !window->isBusy() ? window->windowMsg.get() : nullptr;
    return text ? text->text : std::string();
}

// What the road may not find: the masks of the gift help and the gate's
// help, which the sample leaves out (with them the helps would hold every
// touch but their button's); the room's opening animation (the sample has no
// vector animations); the rank C pattern, which the result window loads but
// shows for higher ranks only; the story map, not built yet (an ending's way
// to it ends on the home page).
constexpr const char* kLeftOut[] = {"bg_tutorial_mask_gift1", "bg_tutorial_mask_motedo1", "seachroom_opn",
                                    "object_achievement_rank_c_pattern", "找不到prefab：storyMap"};

bool inMode(const char* mode) {
    GameInterpreter* in = storyInterpreter();
    return in && in->isRunning && in->gameMode == mode;
}

bool homeShown() {
    MyPageMode* home = MyPageMode::instance();
    ADVManager* page = ADVManager::existing();
    return home && home->object().activeInHierarchy() && !home->entryRunning() && home->Block.get() &&
           !home->Block->activeSelf() && !(page && page->object().activeInHierarchy());
}

// Reads on: every message shown whole gets a click on the page, until `done`.
bool readOn(Person& person, const std::function<bool()>& done, int maxFrames, const std::string& what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (!waitingMessage().empty()) {
            if (!person.click("clickArea")) return false;
            continue;
        }
        if (!person.frame()) return false;
    }
    if (done()) return true;
    ADD_FAILURE() << "never: " << what << "; on screen: " << app::describeScreen(person.run.engine());
    return false;
}

// The room search on screen, as its player sees it.
struct Room {
    Person& person;

    ModeMurkleSearchRoom& mode() { return *static_cast<ModeMurkleSearchRoom*>(storyInterpreter()->searchRoomMode.get()); }
    bool talking() {
        GameMessageSearchRoom* w = mode().gameMessage.get();
        return w && w->object().activeInHierarchy();
    }
    // A line read to its end, then a click on it.
    bool closeTalk() {
        if (!person.until([&] { return talking() && !mode().gameMessage->isBusy(); }, 600, "the room's line")) return false;
        if (!person.clickOn(mode().gameMessage->object().findChild("touchArea"), "the line's touch area")) return false;
        return person.until([&] { return !talking(); }, 60, "the line closed");
    }
    bool idle() { return person.until([&] { return mode().canControl; }, 1200, "the room waiting for the player"); }
    // A click on a thing that answers with a line, read and closed.
    bool talkWith(const std::string& thing) { return person.click(thing) && closeTalk() && idle(); }
    // The found piece shown and gone by itself.
    bool itemGot() {
        return person.until([&] { return !(storyInterpreter()->itemGetObj && storyInterpreter()->itemGetObj->activeInHierarchy()); }, 600,
                            "the found piece put away");
    }
    std::string part() {
        const DataSearchRoomPart* p = mode().currentRoomPartData;
        return p ? p->name.value_or("") : std::string();
    }
};

// The chat on screen.
struct Chat {
    Person& person;

    ModeMurkleTalkTime& mode() { return *static_cast<ModeMurkleTalkTime*>(storyInterpreter()->ttMode.get()); }
    bool settled() {
        const GameScreen* screen = mode().gameScreen.get();
        return mode().object().activeInHierarchy() && !(screen && screen->isBusy());
    }
    bool onStep(int step, const std::string& what) {
        return person.until([&] { return mode().step == step && settled(); }, 1200, what);
    }
    bool openRow(size_t i) {
        if (!person.until([&] { return settled() && mode().rows().size() > i; }, 1200, "the chat's rows")) return false;
        return person.clickOn(&mode().rows()[i]->object(), "a partner's row") && onStep(ModeMurkleTalkTime::kChat, "the chat");
    }
    PrefabTalkTimeMessage* bubble(size_t partner, size_t i) {
        return mode().BubbleOf(&mode().data->charaList.at(partner).messagesRaw.at(i));
    }
    // A monologue read to its end, then a click on it.
    bool endMonologue() {
        if (!person.until([&] { return mode().isOSActive() && !mode().gameMessage->isBusy(); }, 1200, "the monologue"))
            return false;
        return person.clickOn(&mode().osMask->object(), "the monologue's mask") &&
               person.until([&] { return !mode().isOSActive(); }, 60, "the monologue closed");
    }
};

// The social-network timeline on screen.
struct Timeline {
    Person& person;

    ModeMurkleFindFriend& mode() { return *static_cast<ModeMurkleFindFriend*>(storyInterpreter()->ffMode.get()); }
    bool idle() {
        return person.until([&] {
            const GameScreen* screen = mode().gameScreen.get();
            return mode().object().activeInHierarchy() && mode().canControl && !(screen && screen->isBusy());
        }, 1200, "the timeline waiting for the player");
    }
    bool counted(int found) {
        const std::string want = "<color=red>" + std::to_string(found) + "</color> / 3";
        return person.until([&] { return mode().itemCountText->text == want; }, 1200, "the item bar at " + want);
    }
    PrefabFFPost* post(int id) {
        for (const auto& p : mode().allposts)
            if (p && p->data && p->data->postID == id && p->object().activeInHierarchy()) return p.get();
        return nullptr;
    }
    float listTop() { return mode().contentPostList->getComponent<eng::RectTransform>()->anchoredPosition().y; }
};

}  // namespace

// A person's run in a window of 600 x 800 (wider than the screen's shape,
// so there are bars left and right) against the stand-in on the sample.
struct WindowRoadRun {
    static constexpr int kWidth = 600, kHeight = 800;

    OffscreenVideo video;
    Servers servers{sourceRoot() / "content/sample", Servers::sampleStories()};
    testing_support::TempDir data;
    app::ClientRun run{options(servers, data), {kWidth, kHeight}};
    Person person{run, kWidth, kHeight};

    static app::Options options(Servers& servers, testing_support::TempDir& data) {
        app::Options o;
        o.dataDir = data.path() / "client";
        o.gateway = servers.base(servers.gamePort);
        o.seed = 5;
        // Counted frames of a fixed step: the frame clock is the test's, not the wall's.
        o.frames = 60000;
        return o;
    }

    void start() {
        ASSERT_TRUE(servers.running());
        ASSERT_EQ(run.start(), std::nullopt);
        ASSERT_EQ(run.renderer().mode(), eng::Renderer::Mode::Window) << "a window, not the headless drawing";
        ASSERT_NE(run.renderer().windowId(), 0u);
    }

    // A new player from the title to the home page, by mouse and keyboard.
    void toHome() {
        // The title: the film skipped, a guest login, the terms agreed to.
        ASSERT_TRUE(person.click("block_btn", 1200));
        ASSERT_TRUE(person.click("LoginGuest"));
        ASSERT_TRUE(person.until([&] { return person.shown("guestLogin_popUp"); }, 1800, "the guest login notice"));
        ASSERT_TRUE(person.click("OK"));
        ASSERT_TRUE(person.until([&] { return person.shown("TermsofService_popUp"); }, 3600, "the terms"));
        {
            // A click on the bar beside the screen, level with the agree button, presses nothing.
            const SDL_Point yes = person.over("YES");
            person.button(SDL_MOUSEBUTTONDOWN, {kWidth - 3, yes.y});
            ASSERT_TRUE(person.frame());
            person.button(SDL_MOUSEBUTTONUP, {kWidth - 3, yes.y});
            ASSERT_TRUE(person.frames(30));
            ASSERT_TRUE(person.shown("TermsofService_popUp"));
        }
        ASSERT_TRUE(person.click("YES"));

        // The name, typed as a keyboard would: a slip taken back with Backspace.
        ASSERT_TRUE(person.until([&] { return person.shown("name_popUp"); }, 1800, "the name entry"));
        ASSERT_TRUE(person.click("lastName"));
        person.type("林");
        ASSERT_TRUE(person.click("firstName"));
        person.type("小美x");
        person.key(SDLK_BACKSPACE);
        ASSERT_TRUE(person.frames(2));
        EXPECT_EQ(person.fieldText("lastName"), "林");
        EXPECT_EQ(person.fieldText("firstName"), "小美");
        ASSERT_TRUE(person.click("Done"));
        ASSERT_TRUE(person.click("YES", 600));

        // The download, then the home page.
        ASSERT_TRUE(person.until([&] { return person.shown("small_popUp_super"); }, 3600, "the download question"));
        ASSERT_TRUE(person.click("OK"));
        ASSERT_TRUE(person.until([&] { return run.engine().activeSceneName() == "MyPage"; }, 7200, "the home page"));

        // The prologue skipped, the day's login bonuses declined, the two helps
        // read and the gift box opened where the help's hand points.
        for (const char* answer : {"YES", "NO", "OK", "NO", "btnOK", "btnOK", "btnGift"}) {
            SCOPED_TRACE(answer);
            ASSERT_TRUE(person.click(answer, 1200));
            ASSERT_TRUE(person.frames(20));
        }
    }

    // Every picture and template on the way was there but those of kLeftOut.
    void expectNothingMissing() {
        for (const std::string& line : run.engine().service<eng::RunLog>().lines()) {
            if (line.find("找不到") == std::string::npos) continue;
            const bool left = std::any_of(std::begin(kLeftOut), std::end(kLeftOut),
                                          [&](const char* name) { return line.find(name) != std::string::npos; });
            EXPECT_TRUE(left) << line;
        }
    }

    // Closing the window ends the run.
    void close() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = run.renderer().windowId();
        person.push(e);
        EXPECT_FALSE(run.frame());
        EXPECT_EQ(run.finish(), 0);
    }
};

TEST(WindowRoad, APersonWithTheMousePlaysFromTheTitleThroughTwoChaptersAndPastTheCharmPointGate) {
    WindowRoadRun r;
    ASSERT_NO_FATAL_FAILURE(r.start());
    ASSERT_NO_FATAL_FAILURE(r.toHome());
    app::ClientRun& run = r.run;
    Person& person = r.person;

    // The window pulled out into a landscape one: the screen now sits
    // between wide bars, and the clicks follow it there.
    SDL_Window* window = SDL_GetWindowFromID(run.renderer().windowId());
    ASSERT_NE(window, nullptr);
    constexpr int kWideWidth = 1000, kWideHeight = 600;
    SDL_SetWindowSize(window, kWideWidth, kWideHeight);
    person.width = kWideWidth;
    person.height = kWideHeight;
    ASSERT_TRUE(person.frames(2));

    // The banners dragged to the next one, as a finger swipes them.
    banner* banners = homeBanner(run.engine());
    ASSERT_NE(banners, nullptr);
    ASSERT_GT(banners->contents.size(), 1u);
    const int before = banners->auto_index;
    ASSERT_TRUE(person.drag("mypage_banner", -150, 0));
    EXPECT_EQ(banners->auto_index, before + 1) << "a swipe to the left shows the next banner";

    // The episode's chapter list, closed with Escape (the phone's back key)
    // and opened again; a ticket spent on the first chapter, its first messages.
    ASSERT_TRUE(person.click("btnStart"));
    ASSERT_TRUE(person.until([&] { return person.shown("episode_popUp"); }, 600, "the episode pop-up"));
    ASSERT_TRUE(person.frames(Person::kSettleFrames));
    person.key(SDLK_ESCAPE);
    ASSERT_TRUE(person.until([&] { return !person.shown("episode_popUp"); }, 600, "the episode pop-up closed"));
    ASSERT_TRUE(person.click("btnStart"));
    ASSERT_TRUE(person.until([&] { return person.shown("episode_popUp"); }, 600, "the episode pop-up again"));
    ASSERT_TRUE(person.click("playBTN"));
    ASSERT_TRUE(person.click("YES", 600));
    std::string first;
    ASSERT_TRUE(person.until([&] { return !(first = waitingMessage()).empty(); }, 1800, "the chapter's first message"));
    ASSERT_TRUE(person.click("clickArea"));
    std::string second;
    ASSERT_TRUE(person.until([&] { return !(second = waitingMessage()).empty() && second != first; }, 1800,
                             "the next message after a click"));

    const auto frame = run.renderer().readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, kWideWidth);
    EXPECT_EQ(frame->height, kWideHeight);
    testing_support::keepScreenshot(*frame, "window_road_chapter");
    EXPECT_EQ(testing_support::pixelAt(*frame, {100, kWideHeight / 2.f}).sum(), 0) << "the bar beside the screen is black";
    EXPECT_GT(testing_support::pixelAt(*frame, {kWideWidth / 2.f, kWideHeight / 2.f}).sum(), 0) << "the screen is drawn";

    // The chapter read on to the café, which the person searches.
    ASSERT_TRUE(readOn(person, [&] { return inMode("SearchRoom"); }, 3600, "the room search"));
    Room room{person};
    ASSERT_TRUE(room.closeTalk()) << "the room's opening line";
    ASSERT_TRUE(room.idle());
    ASSERT_TRUE(room.talkWith("cafe_cup"));
    ASSERT_TRUE(person.click("cafe_receipt"));
    ASSERT_TRUE(room.closeTalk());
    ASSERT_TRUE(room.itemGot());
    ASSERT_TRUE(person.click("showImgUI", 600)) << "the receipt's picture put away";
    ASSERT_TRUE(room.idle());
    ASSERT_TRUE(person.click("arrowDown"));
    ASSERT_TRUE(room.idle());
    EXPECT_EQ(room.part(), "cafe_backroom");
    ASSERT_TRUE(person.click("cafe_board"));
    ASSERT_TRUE(person.click("helpUI", 600));
    ASSERT_TRUE(room.idle());
    EXPECT_EQ(room.part(), "cafe_counter") << "the board sends the player back";
    ASSERT_TRUE(person.click("arrowRight"));
    ASSERT_TRUE(room.idle());
    ASSERT_TRUE(room.talkWith("cafe_bag"));
    ASSERT_TRUE(person.click("cafe_key"));
    ASSERT_TRUE(room.itemGot());
    ASSERT_TRUE(room.closeTalk());

    // The chapter read to its end: the next chapter is offered for a
    // ticket; not now, and the way leads home.
    ASSERT_TRUE(readOn(person, [&] { return person.shown("NO"); }, 3600, "the next chapter offered"));
    ASSERT_TRUE(person.click("NO"));
    // The ad's bonus, declined before, is offered at every home visit of the day.
    ASSERT_TRUE(person.until([&] { return person.shown("loginBonus_ADSASK_popup"); }, 600, "the ad bonus question"));
    ASSERT_TRUE(person.click("NO"));
    ASSERT_TRUE(person.until(homeShown, 600, "the home page after the first chapter"));

    // The second chapter from the home page's start button.
    ASSERT_TRUE(person.click("btnStart"));
    ASSERT_TRUE(person.click("playBTN", 600));
    ASSERT_TRUE(person.click("YES", 600));
    ASSERT_TRUE(readOn(person, [&] { return inMode("TalkTime"); }, 3600, "the chat"));

    // The chat: the first partner's photo opened from its bubble, the
    // monologue read, the photo captured and closed, the heroine's line sent.
    Chat chat{person};
    ASSERT_TRUE(chat.openRow(0));
    ASSERT_TRUE(person.until([&] { return chat.bubble(0, 2) && chat.bubble(0, 2)->object().activeInHierarchy(); }, 1200,
                             "the photo's bubble"));
    ASSERT_TRUE(person.clickOn(&chat.bubble(0, 2)->photoThum->object(), "the photo's thumbnail"));
    ASSERT_TRUE(chat.onStep(ModeMurkleTalkTime::kPhoto, "the photo"));
    ASSERT_TRUE(chat.endMonologue());
    ASSERT_TRUE(person.click("talktime_photo_shot", 600));
    ASSERT_TRUE(person.until([&] { return chat.mode().actionMsgData == nullptr; }, 1200, "the photo's events over"));
    ASSERT_TRUE(person.click("talktime_back", 600));
    ASSERT_TRUE(chat.onStep(ModeMurkleTalkTime::kChat, "the chat again"));
    ASSERT_TRUE(person.until([&] { return chat.mode().canSendMsg; }, 1200, "the heroine's line typed"));
    ASSERT_TRUE(person.click("talktime_send"));
    ASSERT_TRUE(chat.onStep(ModeMurkleTalkTime::kList, "the partners' list after the first chat"));
    // The second partner's messages come by themselves and end the chat.
    ASSERT_TRUE(chat.openRow(1));
    ASSERT_TRUE(readOn(person, [&] { return inMode("FindFriend"); }, 3600, "the timeline"));

    // The timeline: the home feed dragged up to the photo's post and back,
    // the photo captured, the post's comment captured, the poster's
    // profile captured.
    Timeline timeline{person};
    ASSERT_TRUE(timeline.idle());
    {
        const float before = timeline.listTop();
        ASSERT_TRUE(person.dragOn(timeline.mode().contentPostList->parent(), 0, -120));
        ASSERT_TRUE(person.frames(30));
        EXPECT_GT(timeline.listTop(), before) << "a drag upwards scrolls the feed on";
    }
    ASSERT_TRUE(timeline.idle());
    ASSERT_NE(timeline.post(2), nullptr);
    ASSERT_TRUE(person.clickOn(&timeline.post(2)->photoImg->object(), "the post's photo"));
    ASSERT_TRUE(person.click("ff_photo_shot", 600));
    ASSERT_TRUE(timeline.counted(1));
    ASSERT_TRUE(timeline.idle());
    ASSERT_TRUE(person.click("ff_back"));
    ASSERT_TRUE(timeline.idle());
    // On its text: a click on its photo would open the photo again.
    ASSERT_TRUE(person.clickOn(&timeline.post(2)->msgBox->object(), "the photo's post"));
    ASSERT_TRUE(person.click("ff_shot", 600));
    ASSERT_TRUE(timeline.counted(2));
    ASSERT_TRUE(timeline.idle());
    ASSERT_TRUE(person.clickOn(&timeline.post(2)->icon->object(), "the poster's icon"));
    ASSERT_TRUE(timeline.idle());
    ASSERT_TRUE(person.click("profileBtn"));
    ASSERT_TRUE(person.click("ff_shot", 600));
    ASSERT_TRUE(timeline.counted(3));

    // The question after it, answered with the second choice.
    ASSERT_TRUE(readOn(person, [&] {
        ADVChoiceManager* list = ADVChoiceManager::existing();
        return list && list->choicesList.size() == 2 && list->choicesList[1]->button->interactable;
    }, 3600, "the chapter's question"));
    ASSERT_TRUE(person.clickOn(&ADVChoiceManager::existing()->choicesList[1]->button->object(), "the second answer"));
    // The chapter's end stops before the third chapter at the charm-point
    // gate, with its help; the new player's points already reach it.
    ASSERT_TRUE(readOn(person, [&] { return person.shown("GoChallenge"); }, 3600, "the charm-point gate"));
    ASSERT_TRUE(person.click("btnOK", 600));
    ASSERT_TRUE(person.click("GoChallenge", 600));
    ASSERT_TRUE(person.click("YES", 600)) << "a ticket for the third chapter";
    std::string third;
    ASSERT_TRUE(person.until([&] { return !(third = waitingMessage()).empty(); }, 1800, "the third chapter"));
    EXPECT_NE(third.find("三個人都在等我的答案"), std::string::npos) << third;

    r.expectNothingMissing();

    r.close();
}

// The third chapter's investigation by mouse, to its ending and home. The
// stand-in holds the first two chapters and the charm-point gate as done
// (the test above plays them): the whole road in one window run takes
// longer than a test may, since the software renderer draws every frame.
TEST(WindowRoad, APersonWithTheMousePlaysTheThirdChaptersInvestigationToItsEndingAndHome) {
    WindowRoadRun r;
    ASSERT_NO_FATAL_FAILURE(r.start());
    ASSERT_NO_FATAL_FAILURE(r.toHome());
    Person& person = r.person;
    r.servers.game->withPlayers([&](standin::PlayerStore& store) {
        standin::Player* p = store.find(ServerResCache::UserData()->UID);
        ASSERT_TRUE(p);
        p->seriesRecords[0]["currentChapterDone"] = nlohmann::json::array({10000902, 10001001, 10001002});
        p->story["motedoPassed"] = nlohmann::json::array({10001003});
    });
    r.servers.game->clearRequests();
    ASSERT_TRUE(person.until(homeShown, 600, "the home page"));
    ASSERT_TRUE(person.click("btnReload"));
    ASSERT_TRUE(person.click("NO", 600)) << "the ad bonus, offered at every home visit of the day";
    ASSERT_TRUE(person.until(homeShown, 600, "the home page again"));
    ASSERT_TRUE(person.click("btnStart"));
    ASSERT_TRUE(person.click("playBTN", 600));
    ASSERT_TRUE(person.click("YES", 600)) << "a ticket for the third chapter";

    // The choice window: its drum dragged up by one row to the second
    // answer, which the confirmation takes.
    ASSERT_TRUE(readOn(person, [&] { return inMode("Select") && person.shown("select_confirm"); }, 3600,
                       "the choice window"));
    auto* choice = static_cast<WindowMurkleSelect*>(storyInterpreter()->selectModeObj.get());
    ASSERT_TRUE(person.until([&] { return !choice->isBusy(); }, 600, "the choice window in place"));
    const float scale = float(WindowRoadRun::kHeight) / eng::kReferenceHeight;
    ASSERT_TRUE(person.dragOn(&choice->scorllRect->object(), 0, -int(WindowMurkleSelect::kRowHeight * scale)));
    ASSERT_TRUE(person.frames(30));
    EXPECT_EQ(choice->selectIndex, 1) << "the drum rests on the second answer";
    if (const auto frame = r.run.renderer().readFrame()) testing_support::keepScreenshot(*frame, "window_road_choice");
    ASSERT_TRUE(person.click("select_confirm"));

    // The evidence box: the receipt looked at, then the letter shown.
    ASSERT_TRUE(readOn(person, [&] { return inMode("Evidence") && person.shown("evidence_confirm"); }, 3600,
                       "the evidence box"));
    auto* box = static_cast<ModeMurkleEvidence*>(storyInterpreter()->eviMode.get());
    ASSERT_TRUE(person.clickOn(box->listScollRoot->findDescendant("1"), "the receipt's cell"));
    EXPECT_EQ(box->bigBoxName->text, "咖啡店的收據");
    ASSERT_TRUE(person.clickOn(box->listScollRoot->findDescendant("0"), "the letter's cell"));
    EXPECT_EQ(box->bigBoxName->text, "沒寄出的信");
    ASSERT_TRUE(person.click("evidence_confirm"));

    // The culprit: the first of the men, confirmed.
    ASSERT_TRUE(readOn(person, [&] { return inMode("CharaSelect") && person.shown("chara_btn1"); }, 3600,
                       "the culprit selection"));
    ASSERT_TRUE(person.frames(240)) << "the men come in";
    ASSERT_TRUE(person.click("chara_btn1"));
    ASSERT_TRUE(person.click("chara_confirm", 600));

    // The result window, its ending choice, the ending's chapter and home.
    ASSERT_TRUE(person.click("btnNext", 3600));
    ASSERT_TRUE(person.until([&] { return person.shown("ending3"); }, 600, "the endings"));
    ASSERT_TRUE(person.click("ending3"));
    ASSERT_TRUE(person.click("YES", 600));
    ASSERT_TRUE(readOn(person, homeShown, 3600, "the home page after the ending"));

    EXPECT_EQ(storyOperations(*r.servers.game),
              (std::vector<std::string>{
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"question_zhou","penaltyScore":10})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"evidence_letter","penaltyScore":0})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                  R"(StoryFinish {"chapterID":10001003,"endEvent":2})",
                  R"(StoryResultSelect {"chapterID":10001004})",
                  R"(StoryFinish {"chapterID":10001004,"endEvent":1})",
              }))
        << "the second answer, the letter, the culprit, the ending and its chapter";
    r.expectNothingMissing();
    r.close();
}

// Started for a window where there is no display: a run that nothing drives
// says so and how to run headless instead of waiting unseen on the title; a
// run that a script or a frame count drives goes on headless.
TEST(WindowRoad, WithoutADisplayOnlyADrivenRunGoesOnHeadless) {
    struct Case {
        const char* name;
        std::string arguments;
        int status;
        const char* says;
    };
    testing_support::TempDir data;
    const std::string script = (data.path() / "quit.txt").string();
    {
        std::ofstream(script) << "wait 3\nquit\n";
    }
    const std::vector<Case> cases = {
        {"nothing drives it", "", app::ClientRun::kNoDisplayStatus, "scripts/run --headless --script"},
        {"a script", "--script '" + script + "'", 0, "running headless"},
        {"counted frames", "--frames 5", 0, "running headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = data.path() / "output.txt";
        // Nobody answers on port 1; the runs end before they would need a server.
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                                    MURKLE_EXECUTABLE + "' --data '" + (data.path() / "client").string() +
                                    "' --gateway http://127.0.0.1:1/ " + c.arguments + " > '" + output.string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        std::ifstream in(output);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(WEXITSTATUS(status), c.status) << said;
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}
