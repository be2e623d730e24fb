/*
 * Drives the device's web view and the application's deep links. Both openWebView forms go through
 * prepareOpening, which hides the previous page and removes left-over containers, and then start
 * one routine that sets the margins, waits a frame, shows the view and loads the page from Url.
 * Deep links take another path: the listener only stores the newest address, and update acts on it
 * once the home scene is free. The device's web view is shared state, so m_made and m_visible
 * record what this manager last did to it.
 */
#include "boot/webView_manager.h"

#include <cmath>
#include <utility>

#include "boot/DeepLinkHooks.h"
#include "boot/roles/ShopTabs.h"
#include "boot/roles/StoryStart.h"
#include "boot/video_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/device/Devices.h"
#include "engine/net/UrlForLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/util/Files.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "server/ServerResCache.h"
#include "shell/popUP_manager.h"
#include "shell/roles/HomeNavigation.h"

namespace {

// Replaces spaces only and leaves existing escapes alone: "a b%20c" becomes "a%20b%20c".
std::string spacesEscaped(std::string_view url) {
    std::string out;
    for (char c : url) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

eng::device::WebView& webView() { return eng::Engine::current().service<eng::device::Devices>().webView(); }

}  // namespace

webView_manager* webView_manager::instance() { return eng::existingSingleton<webView_manager>(); }

webView_manager* webView_manager::GetInstance() {
    if (webView_manager* m = instance()) return m;
    if (!eng::Engine::currentOrNull()) return nullptr;
    webView_manager* m = eng::singleton<webView_manager>(kObjectName);
    // The canvas root is filled in only when this call had to look beyond the registered instance;
    // a manager placed by a scene keeps its own popUp_root.
    if (popUP_manager* dialogs = popUP_manager::GetInstance()) m->popUp_root = dialogs->getCanvasRoot();
    return m;
}

void webView_manager::awake() {
    // Links only record what arrived; the frame's update acts on them.
    const eng::Handle<webView_manager> self(this);
    engine().service<eng::device::Devices>().deepLinks().setListener([self](const std::string& link) {
        webView_manager* m = self.get();
        if (!m) return;
        eng::log::info("deep link received: ", eng::urlForLog(link));
        m->deeplinkURL = link;
    });
    m_listening = true;
}

void webView_manager::onDestroy() {
    if (m_listening && instance() == this) engine().service<eng::device::Devices>().deepLinks().setListener({});
}

void webView_manager::onEnable() { m_placement.claim(*this); }

void webView_manager::start() {
    m_placement.settle(*this);
}

// Common first half of both openings. It must run before a new container is created, since it
// removes each child of popUp_root that bears the container name.
void webView_manager::prepareOpening(const std::string& url) {
    eng::device::WebView& view = webView();
    if (!m_made) {
        m_made = true;
        m_visible = false;
    } else {
        // The view still holds the former page; hiding it keeps that page from showing at the new
        // position until the routine makes it visible again.
        view.setVisible(false);
        m_visible = false;
    }
    Url = url;
    if (eng::Object* root = popUp_root.get()) {
        // Destruction is deferred, so the child count and the indices stay valid while the loop
        // runs.
        for (size_t i = 0; i < root->childCount(); ++i) {
            eng::Object* child = root->child(i);
            if (child->name() == kContainerName && !child->isBeingDestroyed()) {
                // Hidden at once: destruction waits for the end of the frame.
                child->setActive(false);
                child->destroy();
            }
        }
    }
}

// The caller keeps ownership of the container. It must not be a child of popUp_root named
// "webUse_bg", because prepareOpening would destroy it first.
void webView_manager::openWebView(const std::string& url, eng::Object* container) {
    prepareOpening(url);
    Container = container;
    if (!container) {
        eng::log::error("web view opened without a container: ", eng::urlForLog(url));
        return;
    }
    container->setActive(true);
    startOpening();
}

void webView_manager::openWebView(const std::string& url, eng::Vec2 size_) {
    prepareOpening(url);
    size = size_;
    eng::Object* root = popUp_root.get();
    if (!root) {
        eng::log::error("web view: no parent for its own container");
        return;
    }
    eng::Object* bg = eng::Object::create(kContainerName, root);
    // Kept inactive while the components are added, so the rectangle has its position and size
    // before the container is activated for the opening.
    bg->setActive(false);
    auto* rt = bg->addComponent<eng::RectTransform>();
    rt->setAnchoredPosition({0, 0});
    rt->sizeDelta = size_;
    bg->addComponent<eng::Image>();
    bg->setActive(true);
    Container = bg;
    startOpening();
}

void webView_manager::startOpening() {
    // Only the newest opening goes on: it decides the margins and the page.
    if (m_opening.running()) stopRoutine(m_opening);
    m_opening = startRoutine(opening());
}

// Turns world corners into distances from the screen edges. Corner 0 is bottom left and corner 2
// top right, so left and bottom are read directly while right and top are measured from the far
// edge: on a reference width of 1000, a right corner at x = 900 gives a right margin of 100. A
// container without a RectTransform gets zero margins, which covers the whole screen.
std::array<int, 4> webView_manager::MarginsOf(eng::Object& container) {
    auto* rt = container.getComponent<eng::RectTransform>();
    if (!rt) return {0, 0, 0, 0};
    // The screen is the reference screen: world positions are its pixels.
    const std::array<eng::Vec2, 4> corners = rt->worldCorners();
    const eng::Vec2 bottomLeft = corners[0], topRight = corners[2];
    const int left = int(std::lround(bottomLeft.x));
    const int bottom = int(std::lround(bottomLeft.y));
    const int right = std::abs(int(std::lround(eng::kReferenceWidth)) - int(std::lround(topRight.x)));
    const int top = std::abs(int(std::lround(eng::kReferenceHeight)) - int(std::lround(topRight.y)));
    return {left, top, right, bottom};
}

// The whole address must equal a listed entry; a prefix or another spelling of the same path does
// not match. The caller builds file names from the result, so they come from the list.
std::optional<std::string> webView_manager::LocalPage(std::string_view url) {
    for (const std::string& page : kLocalPages)
        if (url == page) return page;
    return std::nullopt;
}

// Reads Container and Url as left by the opening that started it. A web address is loaded
// directly; a listed local page is first copied from the resources into the data folder and loaded
// from there. A failed read or store ends the routine with a log line and loads nothing.
eng::Routine webView_manager::opening() {
    eng::device::WebView& view = webView();
    eng::Object* container = Container.get();
    const std::array<int, 4> m = container ? MarginsOf(*container) : std::array<int, 4>{0, 0, 0, 0};
    const eng::Handle<webView_manager> self(this);
    // The listener is set before the page is requested, so the Loaded event of this page reaches
    // it.
    view.setListener([self](const eng::device::WebViewEvent& e) {
        // Messages, load errors and page starts are not acted on.
        if (e.type != eng::device::WebViewEvent::Type::Loaded || !self.get()) return;
        eng::Engine::current().service<eng::device::Devices>().webView().evaluateJs(kUserAgentScript);
    });
    view.setMargins(m[0], m[1], m[2], m[3]);
    co_await eng::nextFrame();
    view.setVisible(true);
    m_visible = true;
    const std::string url = Url;
    if (url.rfind("http", 0) == 0) {
        view.loadUrl(spacesEscaped(url));
        co_return;
    }
    const std::optional<std::string> page = LocalPage(url);
    if (!page) {
        // Anything else that is not a web address could name any file or scheme.
        eng::log::error("web view: the address is neither a web page nor a page of the application: ",
                        eng::urlForLog(url));
        co_return;
    }
    // For "html/webview_test.html" the stem is "html/webview_test", and the loop below handles
    // that name with each of the three extensions.
    const std::string stem = page->substr(0, page->size() - std::string_view(".html").size());
    std::filesystem::path written;
    // The .html file must stay last: after the loop, written holds the path of the last file
    // stored, and that is the page to load. This order also puts the picture and the script in
    // place before the page.
    for (const char* extension : {".jpg", ".js", ".html"}) {
        const std::string relative = stem + extension;
        std::string reason;
        const std::optional<std::string> bytes = eng::files::readFile(FileManager::ResourcesRoot() / relative, reason);
        if (!bytes) {
            eng::log::error("web view: the page's file ", relative, " is missing: ", reason);
            co_return;
        }
        written = engine().dataDir() / relative;
        std::error_code ec;
        std::filesystem::create_directories(written.parent_path(), ec);
        if (!eng::files::replaceFileAtomically(written, *bytes, reason)) {
            eng::log::error("web view: the page's file ", relative, " cannot be stored: ", reason);
            co_return;
        }
    }
    view.loadUrl(spacesEscaped("file://" + written.string()));
}

// Changes of visibility after an opening should go through here, because web_OpenClose flips
// m_visible and would go the wrong way if it no longer matched the view.
void webView_manager::SetVisibility(bool Visibility) {
    if (!m_made) return;
    webView().setVisible(Visibility);
    m_visible = Visibility;
}

void webView_manager::web_OpenClose() {
    if (!m_made) return;
    SetVisibility(!m_visible);
}

webView_manager::DeepLink webView_manager::SplitDeepLink(std::string_view url) {
    const size_t first = url.find('?');
    if (first == std::string_view::npos) return {std::string(url), {}};
    const size_t second = url.find('?', first + 1);
    const std::string_view parameter =
        url.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return {std::string(url.substr(0, first)), std::string(parameter)};
}

// The position in the table is the tab number, so the order of the names matters: "coin" gives 2,
// as does "2". "12", "7" and an empty parameter give 0.
int webView_manager::ShopTab(std::string_view parameter) {
    static constexpr std::string_view kTabs[] = {"sale", "ticket", "coin", "motedo"};
    for (int i = 0; i < 4; ++i)
        if (parameter == kTabs[i]) return i;
    if (parameter.size() == 1 && parameter[0] >= '0' && parameter[0] <= '3') return parameter[0] - '0';
    return 0;
}

// Asks for existing managers only, so a check made from update does not create one; a manager that
// does not exist does not block the link. The same goes for a story hook that is not set.
bool webView_manager::CanActOnDeepLink() const {
    if (engine().activeSceneName() != kHomeScene) return false;
    if (const loading_manager* loading = loading_manager::instance(); loading && loading->isLoading) return false;
    if (const popUP_manager* dialogs = popUP_manager::instance(); dialogs && dialogs->isPOPing) return false;
    if (const video_manager* films = video_manager::instance()) {
        const eng::Object* player = films->video_Controller.get();
        if (player && player->activeInHierarchy()) return false;
    }
    const DeepLinkHooks& hooks = DeepLinkHooks::of(engine());
    return !(hooks.storyOrTutorialRunning && hooks.storyOrTutorialRunning());
}

void webView_manager::update() {
    if (deeplinkURL.empty() || !CanActOnDeepLink()) return;
    // The link is taken out before it is acted on, so it is handled once and a link that arrives
    // during the handling is kept. The clear is needed because a moved-from string need not be
    // empty, and emptiness is the test above.
    const std::string link = std::move(deeplinkURL);
    deeplinkURL.clear();
    ActOnDeepLink(link);
}

// The action is compared as a whole, including case. The link has already left the slot, so one
// that cannot be served, for instance without hunt data or a registered role, is dropped and not
// tried again.
void webView_manager::ActOnDeepLink(const std::string& url) {
    const DeepLink link = SplitDeepLink(url);
    if (link.action == kHuntFreeStoryLink) {
        const auto& hunt = ServerResCache::HuntData();
        if (!hunt) {
            eng::log::info("deep link to the hunt event's free chapter, but no hunt event is known");
            return;
        }
        if (StoryStart* story = eng::role<StoryStart>()) story->goAdventure(hunt->freeStoryID);
        return;
    }
    if (link.action == kShopLink) {
        // Closing comes before the shop is opened, so that the close is not applied on top of the
        // new tab.
        if (HomeNavigation* home = eng::role<HomeNavigation>()) home->closePageAndPopup();
        if (ShopTabs* shop = eng::role<ShopTabs>()) shop->popShopTab(ShopTab(link.parameter));
        return;
    }
    eng::log::info("deep link not known: ", eng::urlForLog(url));
}

void webView_manager::remapReferences(const eng::CloneMap& map) {
    map.remap(popUp_root);
    map.remap(Container);
}
