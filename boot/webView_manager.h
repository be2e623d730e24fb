#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class Object;
}

// Shows web pages over a rectangle of the screen through the device's web
// view, and receives the deep links of the application's own scheme. One
// persistent instance.
//
// Deep links are outside input: each is kept (only the newest) until the home
// scene "MyPage" is open with nothing else running over it (no loading
// overlay, no dialog, no chapter, no tutorial), and only then acted on.
class webView_manager final : public eng::Component {
public:
    ENG_COMPONENT(webView_manager)

    static constexpr const char* kObjectName = "webView_manager";
    static constexpr const char* kContainerName = "webUse_bg";
    static constexpr const char* kHomeScene = "MyPage";
    static constexpr const char* kHuntFreeStoryLink = "murkletw://HuntEventFreeStory";
    static constexpr const char* kShopLink = "murkletw://GoShop";
    // The local pages that come with the application, relative to its
    // streaming-assets folder; any other address that is not a web address
    // is refused. The diagnostic scene's test page is the only one.
    static inline const std::vector<std::string> kLocalPages = {"html/webview_test.html"};
    // Posts the browser's user-agent text back to the message handler.
    static constexpr const char* kUserAgentScript = "window.postMessage(navigator.userAgent, '*');";

    webView_manager() = default;
    webView_manager(const webView_manager& o)
        : eng::Component(o), Url(o.Url), size(o.size), popUp_root(o.popUp_root), Container(o.Container) {}

    static webView_manager* instance();
    // The manager; without one, a persistent object "webView_manager" whose
    // containers go under the dialog service's normal canvas root.
    static webView_manager* GetInstance();
    static bool isInit() { return instance() != nullptr; }

    std::string Url;
    eng::Vec2 size{};
    eng::Handle<eng::Object> popUp_root;
    eng::Handle<eng::Object> Container;
    // The newest deep link not yet acted on.
    std::string deeplinkURL;

    // Covers the container with the page at url.
    void openWebView(const std::string& url, eng::Object* container);
    // Builds its own container "webUse_bg" of that size under popUp_root and covers it.
    void openWebView(const std::string& url, eng::Vec2 size_);
    // Shows or hides the web view; nothing before the first opening.
    void SetVisibility(bool Visibility);
    // Flips the web view's visibility; nothing before the first opening.
    void web_OpenClose();

    // The web view has been made (by the first opening).
    bool webViewMade() const { return m_made; }

    // The address split at "?": what comes before the first, and what lies
    // between the first and a second.
    struct DeepLink {
        std::string action;
        std::string parameter;
    };
    static DeepLink SplitDeepLink(std::string_view url);
    // The shop tab of a link's parameter: one of the four names (exact case)
    // or one of the digits 0 to 3; anything else is tab 0 (sale).
    static int ShopTab(std::string_view parameter);
    // Whether a link may be acted on now.
    bool CanActOnDeepLink() const;
    // The margins of a container on the screen: left, top, right, bottom, whole pixels.
    static std::array<int, 4> MarginsOf(eng::Object& container);
    // The local page's relative path when it is one the application ships; nothing otherwise.
    static std::optional<std::string> LocalPage(std::string_view url);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void prepareOpening(const std::string& url);
    void startOpening();
    eng::Routine opening();
    void ActOnDeepLink(const std::string& url);

    eng::RoutineHandle m_opening;
    bool m_made = false;
    bool m_visible = false;
    eng::ManagerPlacement m_placement;
    bool m_listening = false;
};
