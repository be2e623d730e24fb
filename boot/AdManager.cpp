/*
 * Turns a request for a rewarded ad into one of three outcomes: the reward action runs, the fail
 * action runs, or the call ends because the ad was closed early. Reload starts the networks, and
 * once the secondary one reports its start, each key gets a rewarded ad loaded ahead. CallAd shows
 * a loaded one or hands over to a coroutine that loads an interstitial on demand. Events find
 * their record by unit id and leave flags behind; update reads those flags and runs the caller's
 * actions. The actions of the ad on screen sit in single member slots, so they must be stored
 * before a network is told to show.
 */
#include "boot/AdManager.h"

#include <algorithm>

#include "boot/DownLoad_manager.h"
#include "boot/video_manager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Devices.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/CoroutineHub.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

using eng::device::AdEvent;
using eng::device::AdKind;
using eng::device::AdNetwork;

namespace {

// The start flag is kept by the engine rather than by AdManager, so a manager made later under the
// same engine still finds it set.
struct AdState final : eng::EngineService {
    explicit AdState(eng::Engine&) {}
    bool mobileAdsInit = false;
};

// Needs a current engine. In this file true means the primary network, whose fields start with fb,
// and false the secondary one, whose fields start with admob.
AdNetwork& network(bool primary) {
    eng::device::Devices& devices = eng::Engine::current().service<eng::device::Devices>();
    return primary ? devices.primaryAdNetwork() : devices.secondaryAdNetwork();
}

using UnitField = std::string ResGetClientInfo::*;

// The 20 Android unit-id fields, by kind and then by reward key.
constexpr std::array<std::array<UnitField, 5>, 4> kUnitFields = {{
    {&ResGetClientInfo::ad_fb_android_double_login_bonus, &ResGetClientInfo::ad_fb_android_ad_login_bonus,
     &ResGetClientInfo::ad_fb_android_ticket_gacha, &ResGetClientInfo::ad_fb_android_additional_ticket_gacha,
     &ResGetClientInfo::ad_fb_android_appeal_time_bonus},
    {&ResGetClientInfo::ad_admob_android_double_login_bonus, &ResGetClientInfo::ad_admob_android_ad_login_bonus,
     &ResGetClientInfo::ad_admob_android_ticket_gacha, &ResGetClientInfo::ad_admob_android_additional_ticket_gacha,
     &ResGetClientInfo::ad_admob_android_appeal_time_bonus},
    {&ResGetClientInfo::interstitial_ad_fb_android_double_login_bonus,
     &ResGetClientInfo::interstitial_ad_fb_android_ad_login_bonus,
     &ResGetClientInfo::interstitial_ad_fb_android_ticket_gacha,
     &ResGetClientInfo::interstitial_ad_fb_android_additional_ticket_gacha,
     &ResGetClientInfo::interstitial_ad_fb_android_appeal_time_bonus},
    {&ResGetClientInfo::interstitial_ad_admob_android_double_login_bonus,
     &ResGetClientInfo::interstitial_ad_admob_android_ad_login_bonus,
     &ResGetClientInfo::interstitial_ad_admob_android_ticket_gacha,
     &ResGetClientInfo::interstitial_ad_admob_android_additional_ticket_gacha,
     &ResGetClientInfo::interstitial_ad_admob_android_appeal_time_bonus},
}};

// Looks a record up without adding one, which operator[] on the map would do. Returns nullptr
// without a manager, before the first Reload, or for a key that is not a reward key. The pointer
// is good only until Init replaces the map, so it is looked up again after a wait.
AdManager::AdObject* recordOf(AdManager* m, const std::string& key) {
    if (!m || !m->adObjs) return nullptr;
    auto it = m->adObjs->find(key);
    return it == m->adObjs->end() ? nullptr : &it->second;
}

}  // namespace

AdManager* AdManager::existing() { return eng::existingSingleton<AdManager>(); }

// Without an engine, a template or the component on the made object this returns nullptr, so
// callers have to test it. Without a popUP_manager the object is made with no parent.
AdManager* AdManager::instance() {
    if (AdManager* m = existing()) return m;
    if (!eng::Engine::currentOrNull()) return nullptr;
    eng::TemplateAssetPtr made = FileManager::LoadPrefab(kTemplate);
    if (!made) return nullptr;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* object = made->instantiate(dialogs ? dialogs->getCanvasRoot() : nullptr);
    AdManager* m = object ? object->getComponent<AdManager>() : nullptr;
    if (!m) {
        eng::log::error("ads: the template ", kTemplate, " carries no manager");
        // An object without the component would stay in the scene, and each further call would add
        // another.
        if (object) object->destroy();
        return nullptr;
    }
    return m;
}

bool& AdManager::mobileAdsInit() { return eng::Engine::current().service<AdState>().mobileAdsInit; }

// The row of kUnitFields is the value of the ADtype and the column is the key's place in
// rewardedAdKeys, so the enum, the key list and the table must keep the same order. For example,
// admob2 with "ticket_gacha" reads row 3, column 2, which is
// interstitial_ad_admob_android_ticket_gacha. It also gives none while there is no client
// information.
std::optional<std::string> AdManager::GetUnitID(ADtype type, const std::string& key) {
    const auto at = std::find_if(rewardedAdKeys.begin(), rewardedAdKeys.end(), [&](const char* k) { return key == k; });
    const ResGetClientInfo* info = ServerResCache::ClientInfo().get();
    if (at == rewardedAdKeys.end() || !info) return std::nullopt;
    const std::string& id = info->*kUnitFields[size_t(type)][size_t(at - rewardedAdKeys.begin())];
    if (id.empty()) return std::nullopt;
    return id;
}

// One clock serves the cooldown stamps and the interstitial wait, so their differences can be
// compared with the limits in seconds.
double AdManager::now() const { return engine().time().unscaledTime; }

// Only an instance whose claim succeeds listens. One that is turned down keeps m_listening false,
// so its onDestroy leaves the listeners of the other instance in place.
void AdManager::onEnable() {
    if (m_placement.claim(*this)) listen();
}

void AdManager::start() { m_placement.settle(*this); }

void AdManager::onDestroy() {
    if (!m_listening) return;
    network(true).setListener({});
    network(false).setListener({});
}

void AdManager::listen() {
    if (m_listening) return;
    m_listening = true;
    // The listeners hold a handle instead of a bare pointer, so an event that arrives after the
    // manager is gone is dropped.
    const eng::Handle<AdManager> self(this);
    for (bool primary : {true, false}) {
        network(primary).setListener([self, primary](const AdEvent& event) {
            if (AdManager* m = self.get()) m->onEvent(primary, event);
        });
    }
}

// Requests.

void AdManager::InitFBObj(AdObject& o) {
    // The flags and the handle are set before the load is requested, because onEvent finds the
    // record by the handle and then overwrites the flags.
    o.fbIsLoading = true;
    o.fbIsSuccess = false;
    o.fbObj = GetUnitID(ADtype::fb, o.objKey);
    if (!o.fbObj) {
        eng::log::warn("ads: no primary rewarded unit for ", o.objKey);
        return;
    }
    network(true).load(*o.fbObj, AdKind::Rewarded);
}

void AdManager::InitAdmobObj(AdObject& o) {
    o.admobIsLoading = true;
    o.admobIsSuccess = false;
    // Clears the earned mark of the ad shown before; otherwise closing the next ad early would
    // count as a finished one.
    o.admobShowIsSuccess = false;
    o.admobObj = GetUnitID(ADtype::admob, o.objKey);
    if (!o.admobObj) {
        eng::log::warn("ads: no secondary rewarded unit for ", o.objKey);
        return;
    }
    network(false).load(*o.admobObj, AdKind::Rewarded);
}

// Called by ShowInterstitialAd when no rewarded ad is ready, so unlike the rewarded requests it
// has no cooldown stamp and no failure count.
void AdManager::InitFBObj2(AdObject& o) {
    o.fbIsLoading2 = true;
    o.fbIsSuccess2 = false;
    o.fbObj2 = GetUnitID(ADtype::fb2, o.objKey);
    if (!o.fbObj2) {
        eng::log::warn("ads: no primary interstitial unit for ", o.objKey);
        return;
    }
    network(true).load(*o.fbObj2, AdKind::Interstitial);
}

void AdManager::InitAdmobObj2(AdObject& o) {
    o.admobIsLoading2 = true;
    o.admobIsSuccess2 = false;
    o.admobObj2 = GetUnitID(ADtype::admob2, o.objKey);
    if (!o.admobObj2) {
        eng::log::warn("ads: no secondary interstitial unit for ", o.objKey);
        return;
    }
    network(false).load(*o.admobObj2, AdKind::Interstitial);
}

// Start and scheduled re-requests.

void AdManager::Reload() {
    // Until the secondary network has reported its start, every call goes through Init again and
    // replaces the records with empty ones.
    if (!mobileAdsInit()) {
        Init();
        return;
    }
    if (!adObjs) return;
    for (const char* key : rewardedAdKeys) reloadObject((*adObjs)[key]);
}

void AdManager::Init() {
    std::map<std::string, AdObject> fresh;
    for (const char* key : rewardedAdKeys) fresh[key] = AdObject{};
    // The records are in place before the networks start, so an event that comes during initialize
    // already finds them.
    adObjs = std::move(fresh);
    network(true).initialize();
    network(false).initialize();
}

void AdManager::initComplete() {
    mobileAdsInit() = true;
    if (!adObjs) adObjs.emplace();
    const double t = now();
    for (const char* key : rewardedAdKeys) {
        AdObject& o = (*adObjs)[key];
        // The key has to be filled in before the two requests, since they take the unit id from
        // it.
        o.objKey = key;
        InitAdmobObj(o);
        InitFBObj(o);
        // The stamps count from this first request, so the earliest repeat by Reload is more than
        // kCooldownSeconds later.
        o.admobColdtime = t;
        o.fbColdtime = t;
    }
}

void AdManager::reloadObject(AdObject& o) {
    const double t = now();
    // All four conditions must hold. With a stamp of 100, a call at 160 is still too early because
    // 60 is not greater than 60, while one at 161 passes. A key that has failed 60 times on a
    // network is no longer requested here, and an ad that is loading or waiting to be shown is
    // left alone.
    auto due = [t](double stamp, int failures, bool loading, bool loaded) {
        return t - stamp > kCooldownSeconds && failures < kMaxFailures && !loading && !loaded;
    };
    if (due(o.fbColdtime, o.fbFailedCount, o.fbIsLoading, o.fbIsSuccess)) {
        o.fbColdtime = t;
        InitFBObj(o);
    }
    if (due(o.admobColdtime, o.admobFailedCount, o.admobIsLoading, o.admobIsSuccess)) {
        o.admobColdtime = t;
        InitAdmobObj(o);
    }
}

// Network events: flags, counts and the next rewarded request only.

void AdManager::onEvent(bool primary, const AdEvent& event) {
    // Handled before the check for records, because initComplete creates them if they are absent.
    if (event.type == AdEvent::Type::Initialized) {
        // Only the secondary network reports its start.
        if (!primary) initComplete();
        return;
    }
    if (!adObjs) return;
    const bool rewarded = event.kind == AdKind::Rewarded;
    for (auto& [key, o] : *adObjs) {
        // Network and kind together choose one of the four handles, and the two flags below are
        // chosen the same way, so all three belong to the same ad.
        std::optional<std::string>& handle =
            primary ? (rewarded ? o.fbObj : o.fbObj2) : (rewarded ? o.admobObj : o.admobObj2);
        if (!handle || *handle != event.unitId) continue;
        bool& loading = primary ? (rewarded ? o.fbIsLoading : o.fbIsLoading2)
                                : (rewarded ? o.admobIsLoading : o.admobIsLoading2);
        bool& loaded = primary ? (rewarded ? o.fbIsSuccess : o.fbIsSuccess2)
                               : (rewarded ? o.admobIsSuccess : o.admobIsSuccess2);
        switch (event.type) {
            case AdEvent::Type::Loaded:
                loading = false;
                loaded = true;
                break;
            case AdEvent::Type::Failed:
                loading = false;
                // Interstitial failures are not counted, as only reloadObject reads these counts
                // and it requests rewarded ads alone.
                if (rewarded) ++(primary ? o.fbFailedCount : o.admobFailedCount);
                eng::log::warn("ads: a load for ", key, " failed: ", event.error);
                break;
            case AdEvent::Type::Rewarded:
                eng::log::info("ads: reward earned for ", key);
                // Only the secondary network needs this mark. For the primary one, a closed
                // rewarded ad counts as earned.
                if (!primary) o.admobShowIsSuccess = true;
                break;
            case AdEvent::Type::ShowFailed:
                // The ad that was to be shown cannot be: the call ends through
                // its fail path rather than waiting for a close that never comes.
                eng::log::warn("ads: the ad for ", key, " cannot be shown: ", event.error);
                m_showFailedProcess = true;
                break;
            case AdEvent::Type::Closed:
                loaded = false;
                if (!rewarded) {
                    needCloseProcess = true;
                    // Dispose reads the id through the handle, so the handle is cleared
                    // afterwards. No new interstitial is requested; the next one is loaded when a
                    // call needs it.
                    network(primary).dispose(*handle);
                    handle.reset();
                } else if (primary) {
                    needCloseProcess = true;
                    network(true).dispose(*handle);
                    InitFBObj(o);
                } else {
                    (o.admobShowIsSuccess ? needCloseProcess : admobIncompleteCloseProcess) = true;
                    // This must come after the choice above, because InitAdmobObj clears
                    // admobShowIsSuccess.
                    InitAdmobObj(o);
                }
                break;
            case AdEvent::Type::Initialized:
                break;
        }
        // The first record that holds the unit id takes the event, and later ones are not looked
        // at.
        return;
    }
    // This can happen when an interstitial load answers after ShowInterstitialAd gave up and
    // cleared the handle.
    eng::log::info("ads: an event for unit ", event.unitId, " that no record holds");
}

// Showing.

void AdManager::CallAd(const std::string& key, Action rewardCB, Action failCB) {
    // The loading display and the back button lock begin before any ad is looked for, so they also
    // cover the wait for an interstitial. ShowAdFail undoes both.
    if (loading_manager* loading = loading_manager::GetInstance()) loading->startLoading(false, 0);
    if (AndroidBackManager* back = AndroidBackManager::instance()) back->canControl = false;
    AdObject* o = recordOf(this, key);
    if (!o) {
        eng::log::error("ads: no ad records for ", key, adObjs ? " (not a reward key)" : " (not reloaded yet)");
        ShowAdFail(key, std::move(rewardCB), std::move(failCB));
        return;
    }
    // The random draw is made for the shuffled key alone; other keys start with the primary
    // network.
    const bool secondaryFirst = key == kShuffledKey && engine().random().range(0, 2) == 0;
    Show(*o, !secondaryFirst, std::move(rewardCB), std::move(failCB));
}

// Tries the loaded rewarded ads in the given order. The actions are moved only on the path that
// returns, so they are still whole when both networks have nothing and the interstitial routine
// takes them.
void AdManager::Show(AdObject& o, bool primaryFirst, Action rewardCB, Action failCB) {
    for (bool primary : {primaryFirst, !primaryFirst}) {
        const bool ready = primary ? o.fbIsSuccess : o.admobIsSuccess;
        const std::optional<std::string>& handle = primary ? o.fbObj : o.admobObj;
        if (!ready || !handle) continue;
        AudioManager::PauseBGM();
        // Stored before show, since the events that follow lead update to these slots.
        adCallBack = std::move(rewardCB);
        m_failOnScreen = std::move(failCB);
        m_keyOnScreen = o.objKey;
        network(primary).show(*handle);
        return;
    }
    CoroutineHub* hub = CoroutineHub::GetInstance();
    // Type 0 starts with the primary network and type 1 with the secondary, which keeps the order
    // chosen in CallAd.
    eng::Routine routine = ShowInterstitialAd(o.objKey, primaryFirst ? 0 : 1, std::move(rewardCB), std::move(failCB));
    if (hub)
        hub->startRoutine(std::move(routine));
    else
        startRoutine(std::move(routine));
}

// The key and the actions are taken by value because the coroutine outlives the call that made it.
// It is static and asks for the manager again after each wait, as the manager or its records may
// have changed meanwhile.
eng::Routine AdManager::ShowInterstitialAd(std::string key, int type, Action rewardCB, Action failCB) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second attempt uses the other network. With type 1, attempt 0 compares false with
        // true and gives the secondary; attempt 1 compares false with false and gives the primary.
        const bool primary = (type == 0) == (attempt == 0);
        AdObject* o = recordOf(existing(), key);
        if (!o) co_return;
        primary ? existing()->InitFBObj2(*o) : existing()->InitAdmobObj2(*o);
        const double start = existing()->now();
        for (;;) {
            AdManager* m = existing();
            o = recordOf(m, key);
            if (!o) co_return;
            const bool waiting = primary ? o->fbIsLoading2 : o->admobIsLoading2;
            // The wait ends when onEvent clears the loading flag, whether by success or failure,
            // or after five seconds. Two silent networks therefore delay the fail path by about
            // ten seconds.
            if (!waiting || m->now() - start >= kInterstitialWaitSeconds) break;
            co_await eng::waitRealSeconds(kInterstitialPollSeconds);
        }
        AdManager* m = existing();
        std::optional<std::string>& handle = primary ? o->fbObj2 : o->admobObj2;
        if ((primary ? o->fbIsSuccess2 : o->admobIsSuccess2) && handle) {
            AudioManager::PauseBGM();
            m->adCallBack = std::move(rewardCB);
            m->m_failOnScreen = std::move(failCB);
            m->m_keyOnScreen = key;
            network(primary).show(*handle);
            co_return;
        }
        // Reached after a failed load or a timeout. With the handle cleared, a late Loaded event
        // no longer matches this record and cannot mark it as ready.
        if (handle) network(primary).dispose(*handle);
        handle.reset();
        (primary ? o->fbIsLoading2 : o->admobIsLoading2) = false;
    }
    // The actions were not moved in either attempt, since the branch that moves them ends the
    // coroutine.
    if (AdManager* m = existing()) m->ShowAdFail(key, std::move(rewardCB), std::move(failCB));
}

// Shared end for an unknown key, for two failed interstitials and for an ad that could not be
// shown. A fail action takes precedence and the reward is then dropped; only without one does the
// house film play and the reward follow.
void AdManager::ShowAdFail(const std::string& key, Action rewardCB, Action failCB) {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
    if (AndroidBackManager* back = AndroidBackManager::instance()) back->canControl = true;
    if (failCB) {
        failCB();
        return;
    }
    AudioManager::PauseBGM();
    video_manager* films = video_manager::GetInstance();
    DownLoad_manager* downloads = DownLoad_manager::GetInstance();
    const std::string film = (downloads ? downloads->rootDirectory : std::string()) + kHouseFilm;
    // Key and reward are captured by value, because the film ends long after this call has
    // returned.
    auto afterFilm = [key, rewardCB = std::move(rewardCB)](eng::Object*) {
        // The reward does not wait for the server's answer; a failed report
        // is silent and changes nothing for the player.
        if (ServerAPIManager* api = ServerAPIManager::GetInstance()) api->WatchPevoAD(key);
        AudioManager::ResumeBGM();
        if (rewardCB) rewardCB();
    };
    // Without a player the film is skipped and the reward is given at once.
    if (!films) {
        afterFilm(nullptr);
        return;
    }
    films->playVideoFromURL(film, std::move(afterFilm), false);
}

// Runs the callers' actions from the frame update instead of from inside a network event. Each
// flag is cleared before its work, so one event is handled once.
void AdManager::update() {
    if (m_showFailedProcess) {
        m_showFailedProcess = false;
        AudioManager::ResumeBGM();
        // The actions are moved out and the slots emptied before anything runs, because an action
        // may call CallAd again and fill the slots with a new ad's actions.
        Action reward = std::move(adCallBack);
        Action fail = std::move(m_failOnScreen);
        adCallBack = nullptr;
        m_failOnScreen = nullptr;
        ShowAdFail(m_keyOnScreen, std::move(reward), std::move(fail));
    }
    if (needCloseProcess) {
        needCloseProcess = false;
        AudioManager::ResumeBGM();
        if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
        Action reward = std::move(adCallBack);
        adCallBack = nullptr;
        m_failOnScreen = nullptr;
        if (reward) reward();
    }
    // The secondary ad was closed before its reward was earned, so both actions are dropped and
    // neither runs.
    if (admobIncompleteCloseProcess) {
        admobIncompleteCloseProcess = false;
        AudioManager::ResumeBGM();
        if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
        adCallBack = nullptr;
        m_failOnScreen = nullptr;
    }
}
