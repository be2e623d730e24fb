/*
 * Runs the title scene from the opening film to the home scene. After the film the client
 * information is requested and the installed version judged; a pass shows the login panel. A login
 * then goes through the game server and the publisher bridge, and new players also through the
 * terms and the name entry, before the content check and download start. Server and dialog
 * callbacks that need the controller hold a handle and do nothing once it is gone. The review
 * flag, prologue flag and version live in an engine service, so they survive reloads of the scene.
 */
#include "boot/TitleMode.h"

#include <charconv>

#include "boot/AssetBundleManager.h"
#include "boot/DownLoadPackageFetcher.h"
#include "boot/DownLoad_manager.h"
#include "boot/downLoad_Page.h"
#include "boot/pevoSDK_interface.h"
#include "boot/roles/LeftoverPopups.h"
#include "boot/video_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Roles.h"
#include "engine/device/Devices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace version_gate {

// Splits at the points and reads each part as a decimal number: "1.2.10" gives 1, 2, 10. An empty
// text, "1..2", "1." and "1.2a" give nothing, and so does a part too large for long, which
// from_chars reports as an error.
std::optional<std::vector<long>> parse(std::string_view version) {
    std::vector<long> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        const std::string_view part = version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        long n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // Digits only: no sign, no space, no empty part.
        if (part.empty() || part.front() == '-' || part.front() == '+' || ec != std::errc() ||
            end != part.data() + part.size())
            return std::nullopt;
        parts.push_back(n);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

int compare(const std::vector<long>& a, const std::vector<long>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const long x = i < a.size() ? a[i] : 0;
        const long y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// The order of the tests matters: an unreadable version wins over everything, and a forced update
// wins over review. With 1.3 installed, a minimum of 1.2 and 1.2 in the store, the build is newer
// than the store's and gets Review; once alreadyReview is set, the same numbers give Pass.
Verdict judge(std::string_view installed, std::string_view minimum, std::string_view store, bool alreadyReview) {
    const auto own = parse(installed);
    const auto least = parse(minimum);
    const auto current = parse(store);
    if (!own || !least || !current) return Verdict::ParseFail;
    if (compare(*own, *least) < 0) return Verdict::ForcedUpdate;
    if (!alreadyReview && compare(*current, *own) < 0) return Verdict::Review;
    return Verdict::Pass;
}

}  // namespace version_gate

namespace {

using Layout = popUP_manager::buttonType;

// The flags and the version of the title scene: they outlive the scene, one
// set per running engine.
struct TitleState final : eng::EngineService {
    explicit TitleState(eng::Engine&) {}
    bool isReview = false;
    bool isGoPrologue = false;
    std::string version = TitleMode::kBuiltVersion;
};

TitleState& state() { return eng::Engine::current().service<TitleState>(); }

popUP_manager& dialogs() { return *popUP_manager::GetInstance(); }

void startLoading() { loading_manager::GetInstance()->startLoading(false, 0); }

void doneLoading() {
    // Uses instance() and a null check, so that ending the loading display does not create a
    // manager just to close it.
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

eng::Prefs& prefs() { return eng::Engine::current().service<eng::Prefs>(); }

void setBackKey(bool allowed) { AndroidBackManager::instance()->SetControl(allowed); }

// Starts a routine on the title scene's controller; gone controller, nothing.
template <class F>
auto onTitle(eng::Handle<TitleMode> self, F f) {
    // The handle and member pointer are captured by value because the reply arrives after the
    // caller has returned.
    return [self, f](auto&&... args) {
        if (TitleMode* t = self.get()) (t->*f)(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// These return references into the engine service, so an assignment through them changes the value
// for later title scenes too.
bool& TitleMode::isReview() { return state().isReview; }
bool& TitleMode::isGoPrologue() { return state().isGoPrologue; }
std::string& TitleMode::applicationVersion() { return state().version; }

// Each handle to another object has to be listed here; one left out would keep its old target
// after cloning. The developer field exists only in developer builds, hence the matching
// condition.
void TitleMode::remapReferences(const eng::CloneMap& map) {
    map.remap(downLoad_);
    map.remap(CanvasGroup_);
    map.remap(ID_ver);
#if MURKLE_DEVELOPER_BUILD
    map.remap(userID);
#endif
    for (auto& p : platforms) map.remap(p);
}

// Leaves the screen invisible and deaf to input while the film plays. afterOpeningFilm undoes the
// canvas group, but the platform panels stay off until the version check passes.
void TitleMode::start() {
    closeManagerPOPUP();
    if (eng::CanvasGroup* group = CanvasGroup_.get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    for (auto& p : platforms)
        if (eng::Object* o = p.get()) o->setActive(false);
    startRoutine(init());
}

void TitleMode::closeManagerPOPUP() {
    // The managers of the layers above close what they still show; a manager
    // that was never made has nothing open and is not made here.
    if (LeftoverPopups* left = eng::role<LeftoverPopups>()) left->closeLeftoverPopups();
    if (popUP_manager* service = popUP_manager::instance()) service->pop_close();
}

eng::Routine TitleMode::init() {
    co_await eng::nextFrame();
    loading_Manager = loading_manager::GetInstance();
    popUP_instance = popUP_manager::GetInstance();
    // The back key stays off until afterOpeningFilm turns it on again.
    setBackKey(false);
    const std::string film = (FileManager::ResourcesRoot() / "video" / kOpeningFilm).string();
    video_manager::GetInstance()->playVideoFromURL(
        film, [self = eng::Handle<TitleMode>(this)](eng::Object*) {
            if (TitleMode* t = self.get()) t->afterOpeningFilm();
        },
        true);
    // Shows the ID kept from the last login; checkPlayerStatus replaces it once the server has
    // answered.
    showIdAndVersion(prefs().getString("userID"));
#if MURKLE_DEVELOPER_BUILD
    if (eng::InputField* field = userID.get()) field->setTextWithoutNotify(prefs().getString("loginID"));
#endif
}

void TitleMode::afterOpeningFilm() {
    AudioManager::PlayBGM_FromResources(kTitleMusic);
    if (eng::CanvasGroup* group = CanvasGroup_.get()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    start_GetClientInfo();
    setBackKey(true);
}

void TitleMode::showIdAndVersion(const std::string& publicId) {
    if (eng::Text* t = ID_ver.get()) t->text = "ID: " + publicId + "\nVer: " + applicationVersion();
}

// Starts the loading display that done_GetClientInfo ends in each outcome except Review, where it
// stays up for the second request.
void TitleMode::start_GetClientInfo() {
    startLoading();
    ServerAPIManager::GetInstance()->GetClientInfo(onTitle(eng::Handle<TitleMode>(this), &TitleMode::done_GetClientInfo));
}

void TitleMode::restartTitle() { work_sceneChange(kSceneName); }

void TitleMode::done_GetClientInfo() {
    const auto& info = ServerResCache::ClientInfo();
    // Absent client information becomes empty version texts, which do not parse, so a failed
    // request ends in ParseFail.
    const std::string minimum = info ? info->min_game_version_android : std::string();
    const std::string store = info ? info->game_version_android : std::string();
    switch (version_gate::judge(applicationVersion(), minimum, store, isReview())) {
        case version_gate::Verdict::ParseFail:
            eng::log::error("Parse fail");
            // Confirming reloads the title scene, which asks for the client information afresh.
            dialogs().show_small_popUp(kParseFailText, Layout::onlyOK, [](eng::Object*) { work_sceneChange(kSceneName); });
            doneLoading();
            return;
        case version_gate::Verdict::ForcedUpdate: {
            // info cannot be null here, since a null one has already been judged ParseFail. The
            // address is copied because the button may be pressed long after this function has
            // returned.
            const std::string storePage = info->google_play_url;
            dialogs().show_small_popUp(kUpdateText, Layout::onlyOK, [storePage](eng::Object*) {
                eng::Engine::current().service<eng::device::Devices>().externalLinks().openUrl(storePage);
                work_sceneChange(kSceneName);
            });
            doneLoading();
            return;
        }
        case version_gate::Verdict::Review:
            // The review server answers from here on; its client information decides again.
            isReview() = true;
            // With the review flag set before the second request, the next judgement cannot return
            // Review again, so this happens at most once per engine run.
            ServerUtil::SetReviewMode(true);
            ServerUtil::ClearSession();
            ServerAPIManager::GetInstance()->GetClientInfo(
                onTitle(eng::Handle<TitleMode>(this), &TitleMode::done_GetClientInfo));
            return;
        case version_gate::Verdict::Pass:
            // Only the panel at index 1 is shown; start has switched the others off and they stay
            // off.
            if (platforms.size() > 1)
                if (eng::Object* panel = platforms[1].get()) panel->setActive(true);
            doneLoading();
            return;
    }
}

void TitleMode::do_login(int type) {
    using Kind = pevoSDK_interface::loginType;
    // Any number other than 0, 1 or 2 means guest, negative ones included.
    const Kind kind = type == 0 ? Kind::facebook : type == 1 ? Kind::google : type == 2 ? Kind::apple : Kind::guest;
    const eng::Handle<TitleMode> self(this);
    // Kept as one closure because a guest must first confirm a dialog, while the other kinds run
    // it at once. It holds copies, as the dialog calls it after do_login has returned.
    auto request = [self, kind] {
        auto loggedIn = [self](std::string session) {
            if (TitleMode* t = self.get()) t->start_login(session, "pevo");
        };
        auto failed = [](std::string error) {
            // A player who cancels gets no failure notice.
            if (error == pevoSDK_interface::kUserCancelled) return;
            // Refused only while the kept maintenance notice is up, which says more.
            (void)popUP_manager::GetInstance()->show_small_popUp_super(kLoginFailText, Layout::onlyOK, {}, false);
        };
        pevoSDK_interface::GetInstance()->Login(kind, loggedIn, failed);
    };
    if (kind == Kind::guest) {
        dialogs().show_guestLogin_popUp([request](eng::Object*) { request(); });
    } else {
        request();
    }
}

#if MURKLE_DEVELOPER_BUILD
void TitleMode::toMyPage() {
    AudioManager::PlaySE_FromResources("se_01");
    // A missing field is treated like an empty one and leads to the warning.
    const std::string typed = userID.get() ? userID->text() : std::string();
    if (typed.empty()) {
        dialogs().show_warnSucess_popUp(kNoUserIdText, Layout::warn);
        return;
    }
    // As the type is not "pevo", start_login stores the typed id, and init puts it back in the
    // field next time.
    start_login(typed, "guest");
}

void TitleMode::toTestArea() {
    if (!engine().hasScene(kTestScene)) {
        eng::log::error("scene ", kTestScene, " does not exist");
        return;
    }
    startRoutine(openTestArea());
}

// Goes straight from the manifest and the packages to the test scene, without the archive check
// and download that check_update leads to.
eng::Routine TitleMode::openTestArea() {
    eng::Routine manifest = loadManifest(false);
    co_await manifest;
    eng::Routine prepare = AssetBundleManager::PrepareAllAssetBundle();
    co_await prepare;
    eng::Engine::current().loadScene(kTestScene);
}
#endif

// The loading display started here stays up through done_Login and the bridge's reply until
// checkPlayerStatus ends it.
void TitleMode::start_login(const std::string& loginToken, const std::string& loginType) {
    startLoading();
    // A typed developer id is no secret and comes back in the field; a
    // publisher session is one, so it is never written to the preferences.
    if (loginType != "pevo") prefs().setString("loginID", loginToken);
    ServerAPIManager::GetInstance()->Login(loginType, loginToken,
                                           onTitle(eng::Handle<TitleMode>(this), &TitleMode::done_Login));
}

// A missing account is stored as an empty string and the sequence still continues;
// checkPlayerStatus then decides by the cached user data.
void TitleMode::done_Login(std::optional<std::string> account) {
    pevoSDK_interface* bridge = pevoSDK_interface::GetInstance();
    bridge->userAccount = account.value_or(std::string());
    const auto& info = ServerResCache::ClientInfo();
    bridge->tellSDK_donelogin(info ? info->server_id : std::string(),
                              onTitle(eng::Handle<TitleMode>(this), &TitleMode::checkPlayerStatus));
}

void TitleMode::checkPlayerStatus() {
    const auto& user = ServerResCache::UserData();
    const std::string publicId = user ? user->publicID : std::string();
    // Without user data this overwrites the stored ID with an empty string, and the player is
    // taken for a new one below.
    prefs().setString("userID", publicId);
    showIdAndVersion(publicId);
    doneLoading();
    // Progress other than 0 marks a returning player, who goes directly to the content check.
    // Progress 0 leads to the terms and the name entry first.
    if (user && user->tutorialProgress != 0)
        prepare_intoMyPage(false);
    else
        popUp_TermsofService();
}

// Agreeing leads to the name entry. Refusing leads to a notice whose button opens this dialog
// again, so a new player gets no further without agreeing.
void TitleMode::popUp_TermsofService() {
    const eng::Handle<TitleMode> self(this);
    dialogs().show_TermsofService_popUp(
        [self](eng::Object*) {
            if (TitleMode* t = self.get()) t->view_TermsofService();
        },
        [self](eng::Object*) {
            if (TitleMode* t = self.get()) t->Agree();
        },
        [self](eng::Object*) {
            if (TitleMode* t = self.get()) t->notAgree();
        });
}

void TitleMode::view_TermsofService() {
    const auto& info = ServerResCache::ClientInfo();
    dialogs().show_webView_popUp(info ? info->terms_of_service_url : std::string());
}

void TitleMode::Agree() { popUP_nameEditor(); }

void TitleMode::notAgree() {
    const eng::Handle<TitleMode> self(this);
    dialogs().show_small_popUp(kDisagreeText, Layout::onlyOK, [self](eng::Object*) {
        if (TitleMode* t = self.get()) t->popUp_TermsofService();
    });
}

void TitleMode::popUP_nameEditor() {
    const eng::Handle<TitleMode> self(this);
    dialogs().show_name_popUp(
        [self](eng::Object*) {
            if (TitleMode* t = self.get()) t->prepare_intoMyPage(false);
        },
        false);
}

// The unnamed argument is not read; it only selects this overload over the routine without
// parameters. A call while check_update is still running is dropped, so a second press does not
// queue the files twice.
void TitleMode::prepare_intoMyPage(bool) {
    isGoPrologue() = false;
    if (m_update.running()) return;
    m_update = startRoutine(check_update(false));
}

eng::Routine TitleMode::loadManifest(bool onlyPrologueBundle) {
    // Repeats with a new operation until the manifest is in, so a failed load is tried again; if
    // it is already in, the loop ends at once.
    while (!AssetBundleManager::isInitDone()) {
        auto manifest = AssetBundleManager::Initialize(onlyPrologueBundle);
        eng::Routine waiting = AssetBundleLoadOperation::Run(manifest);
        co_await waiting;
    }
}

eng::Routine TitleMode::check_update(bool onlyPrologueBundle) {
    LoadingGuard loading;
    // The packages come from the content server, through the downloader.
    AssetBundleManager::SetPackageFetcher(std::make_shared<DownLoadPackageFetcher>());
    // A restarted title scene loads every package again from the start.
    if (AssetBundleManager::isInitDone()) AssetBundleManager::UnloadAllAssetBundle();
    // loadManifest does nothing while isInitDone holds, which is why the old packages are unloaded
    // first. The fetcher also has to be set by now, since the manifest itself is fetched through
    // it.
    eng::Routine manifest = loadManifest(onlyPrologueBundle);
    co_await manifest;
    DownLoad_manager* downloader = DownLoad_manager::GetInstance();
    const eng::Handle<DownLoad_manager> d(downloader);
    auto busy = [d] { return !d.get() || d->isDownLoading; };
    co_await eng::waitWhile(busy);
    if (!d.get()) co_return;

    const auto& info = ServerResCache::ClientInfo();
    const std::string cdn = info ? info->cdn_url : std::string();
    // The server can switch off the MD5 comparison for clientData, and it is off when there is no
    // client information; the two video archives are compared regardless.
    const bool compareClientData = info && info->check_clientData_md5;
    // The base names clientData, video_1 and video_ads match kArchiveKeys in
    // boot/DownloadRules.cpp. An archive added here needs its lower-case name there too, or a
    // package could take its key.
    d->AddDownLoad(cdn + "/Table/clientData.zip", compareClientData, DownLoad_manager::data_Type::zip, nullptr, false);
    d->AddDownLoad(cdn + "/Data/video_1.zip", true, DownLoad_manager::data_Type::zip, nullptr, false);
    d->AddDownLoad(cdn + "/Data/video_ads.zip", true, DownLoad_manager::data_Type::zip, nullptr, false);
    AssetBundleManager::add_AllAssetBundle(false);

    // The pass may end after this routine was stopped with its scene.
    auto checked = std::make_shared<bool>(false);
    // The archives and packages must be queued before this call, because the check covers what has
    // been added.
    d->start_checkHash([checked] { *checked = true; });
    auto checking = [checked] { return !*checked; };
    co_await eng::waitWhile(checking);
    // The overload without parameters runs as a routine of its own, so check_update can finish
    // while the download continues.
    startRoutine(prepare_intoMyPage());
    loading.done();
}

eng::Routine TitleMode::prepare_intoMyPage() {
    // The page may disappear during the wait, so it is looked up again through the handle before
    // each use.
    const eng::Handle<downLoad_Page> page = downLoad_;
    if (downLoad_Page* p = page.get()) p->startDownload(false, [](eng::Object*) {});
    DownLoad_manager* downloader = DownLoad_manager::GetInstance();
    const eng::Handle<DownLoad_manager> d(downloader);
    // The completion callback is empty because the end is noticed by polling isDownLoading below.
    downloader->start_download([] {}, true, 2);
    // A downloader that is gone counts as busy, so the home scene is not entered without it.
    auto busy = [d] { return !d.get() || d->isDownLoading; };
    co_await eng::waitWhile(busy);
    if (downLoad_Page* p = page.get()) p->downLoading = false;
    work_sceneChange(kHomeScene);
}

// Nothing is deleted before the player confirms, and the No button does nothing. The callbacks
// hold no controller, so they work even if the title scene has gone.
void TitleMode::deleteFile() {
    dialogs().show_small_popUp(
        kDeleteAskText, Layout::onlyYesNo,
        [](eng::Object*) {
            startLoading();
            DownLoad_manager* downloader = DownLoad_manager::GetInstance();
            downloader->deleteData();
            downloader->deleteEpisode(1);
            doneLoading();
            // Refused only while the kept maintenance notice is up, which says more.
            (void)popUP_manager::GetInstance()->show_small_popUp_super(kDeletedText, Layout::onlyOK, {}, false);
        },
        [](eng::Object*) {});
}

// Dialog callbacks that capture no controller call this, so it has to remain static.
void TitleMode::work_sceneChange(const std::string& sceneName) { SceneChange::LoadScene(sceneName); }
