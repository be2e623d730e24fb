#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "server/StepClock.h"

// The scenario's shared tables: the step clock's values, the speaker names of
// the running chapter, the player names used when there is no player status,
// the banner texts, the message-shake clips, and the confirm and cancel
// sounds and dialog texts of the story flows.
//
// Every member is static. The speaker names live in the running engine, so a
// new engine starts without any; the step clock is the server layer's
// StepClock, which the player status runs.
class ADVDatabase final : public eng::EngineService {
public:
    explicit ADVDatabase(eng::Engine&) {}

    // One step of the step clock, in seconds.
    static constexpr float fps = StepClock::kStep;
    // Steps to run in this frame (1 before the clock's first frame).
    static int updateTimes() { return StepClock::instance().updateTimes(); }
    static float totalDeltatime() { return StepClock::instance().totalDeltatime(); }
    static float leftDeltatime() { return StepClock::instance().leftDeltatime(); }
    // The interpreter drops the carried remainder at every chapter start.
    static void setLeftDeltatime(float seconds) { StepClock::instance().setLeftDeltatime(seconds); }

    // The speaker names of the running chapter; a speaker code is an index into it.
    static std::vector<std::string>& CharaName();
    // The name of speaker code n; empty when the list has no entry n.
    static std::string SpeakerName(int n);

    // {"USER_FIRST_NAME" → "名", "USER_LAST_NAME" → "姓"}.
    static const std::map<std::string, std::string>& PlayerData();
    // The player's names from the player status when it exists, else the fallbacks above.
    static std::string UserFirstName();
    static std::string UserLastName();
    // Banner texts by the key of the command "Note".
    static const std::map<std::string, std::string>& NoteText();
    // Message-text animation clips by the key of the command "TalkAnime".
    static const std::map<std::string, std::string>& TalkAnimeName();

    // The confirm and cancel sounds of every screen, from the built-in resources.
    struct Sound {
        static constexpr const char* kOK = "se_01";
        static constexpr const char* kCancel = "se_02";
        static void PlaySE_OK();
        static void PlaySE_Cancel();
    };

    // Dialog texts of the story flows. Several callers pick one by its
    // position, so the order is part of the interface.
    struct Vocab {
        static constexpr std::string_view ReturnTitleCommon = "要返回My Page嗎？";
        static constexpr std::string_view ErrorEPisnotOpen = "章節即將開放，敬請期待";
        static constexpr std::string_view ErrorServerAPICommon = "伺服器資料有更動\n\n即將返回My Page 頁面";
        static constexpr std::string_view ErrorNoEnoughTicket = "票券不足。\n\n即將返回My Page 頁面";
        static constexpr std::string_view ErrorGachaLimit = "今日觀看次數已使用完畢，\n將於每日00:00重置。";
        static constexpr std::string_view PrologueSkip1 =
            "<color=#e3007e>請問您是否需要跳過\n序章教學的前篇</color><size=22>\n\n（可在MyPage→？→<color=#e3007e>"
            "序章回顧</color>回顧哦）</size>";
        static constexpr std::string_view PrologueSkip2 =
            "<color=#e3007e>請問您是否需要跳過\n序章教學的後篇</color><size=22>\n\n（可在MyPage→？→<color=#e3007e>"
            "序章回顧</color>回顧哦）</size>";

        static constexpr int kCount = 7;
        // The text at that position; absent outside 0 to 6.
        [[nodiscard]] static std::optional<std::string_view> At(int position);
    };

private:
    std::vector<std::string> m_charaName;
};
