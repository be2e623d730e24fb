#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace eng::device {
struct AdEvent;
}

// Shows an advertisement when a screen offers a reward for watching one. For
// each reward key it keeps a rewarded ad of each of the two networks loaded
// ahead; without one it tries an interstitial of each network, and after
// that either reports the failure or plays the house film and grants the
// reward. Network events only set what the next per-frame update reads. One
// persistent instance, made from its template under the dialogs' canvas.
class AdManager final : public eng::Component {
public:
    ENG_COMPONENT(AdManager)

    static constexpr const char* kTemplate = "AdManager";
    static constexpr const char* kHouseFilm = "video_ads/pevo_ads.mp4";
    static constexpr std::array<const char*, 5> rewardedAdKeys = {
        "double_login_bonus", "ad_login_bonus", "ticket_gacha", "additional_ticket_gacha", "appeal_time_bonus"};
    // The key whose calls try the secondary network first half of the time.
    static constexpr const char* kShuffledKey = "additional_ticket_gacha";
    static constexpr double kCooldownSeconds = 60;
    static constexpr int kMaxFailures = 60;
    static constexpr double kInterstitialWaitSeconds = 5;
    static constexpr double kInterstitialPollSeconds = 0.1;

    // Which of the four ad kinds a unit id is for.
    enum class ADtype { fb = 0, admob = 1, fb2 = 2, admob2 = 3 };

    using Action = std::function<void()>;

    // One reward key's ads. A handle is the unit id of the ad it stands for;
    // absent when none was made.
    struct AdObject {
        std::optional<std::string> fbObj, admobObj, fbObj2, admobObj2;
        std::string objKey;  // empty until the networks have started
        int fbFailedCount = 0;
        bool fbIsLoading = false;
        bool fbIsSuccess = false;
        double fbColdtime = 0;
        int admobFailedCount = 0;
        bool admobIsLoading = false;
        bool admobIsSuccess = false;
        double admobColdtime = 0;
        bool admobShowIsSuccess = false;
        bool fbIsLoading2 = false, fbIsSuccess2 = false;
        bool admobIsLoading2 = false, admobIsSuccess2 = false;
    };

    AdManager() = default;
    // A copy starts without records or a pending ad.
    AdManager(const AdManager& o) : eng::Component(o) {}

    // The manager, made from its template on first use; nullptr without one.
    static AdManager* instance();
    // The registered manager, or nullptr; never makes one.
    static AdManager* existing();
    // True once the secondary network reported it has started; never cleared.
    static bool& mobileAdsInit();

    // The unit id of that kind for the key, from the client information; none
    // for a key outside the five or an empty field.
    static std::optional<std::string> GetUnitID(ADtype type, const std::string& key);

    // Absent until the first Reload.
    std::optional<std::map<std::string, AdObject>> adObjs;
    // The reward of the ad on screen; one slot.
    Action adCallBack;
    bool needCloseProcess = false;
    bool admobIncompleteCloseProcess = false;

    // Starts the networks until they have started; afterwards re-requests the
    // rewarded ads that are due.
    void Reload();
    // Shows an ad for the key. rewardCB runs once the reward is earned;
    // failCB when no ad could be shown, and without one the house film plays
    // and the reward follows. Returns at once.
    void CallAd(const std::string& key, Action rewardCB, Action failCB);

protected:
    void onEnable() override;
    void start() override;
    void onDestroy() override;
    void update() override;

private:
    void listen();
    void onEvent(bool primary, const eng::device::AdEvent& event);
    void Init();
    void initComplete();
    void reloadObject(AdObject& o);
    void InitFBObj(AdObject& o);
    void InitAdmobObj(AdObject& o);
    void InitFBObj2(AdObject& o);
    void InitAdmobObj2(AdObject& o);
    void Show(AdObject& o, bool primaryFirst, Action rewardCB, Action failCB);
    static eng::Routine ShowInterstitialAd(std::string key, int type, Action rewardCB, Action failCB);
    void ShowAdFail(const std::string& key, Action rewardCB, Action failCB);
    double now() const;

    eng::ManagerPlacement m_placement;
    bool m_listening = false;
    // The fail action of the ad on screen, for a network that cannot show it.
    Action m_failOnScreen;
    std::string m_keyOnScreen;
    bool m_showFailedProcess = false;
};
