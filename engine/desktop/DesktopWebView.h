#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/device/WebView.h"

namespace eng {
class Button;
class Engine;
class HttpRequest;
class Object;
class Text;
}  // namespace eng

namespace eng::desktop {

// The web view of the desktop, which has no browser to embed: over the
// rectangle that the margins leave, a panel shows the page's title and
// address and, when the desktop has a browser, a button that opens the page
// there (through the device's external links). Loading a page fetches it
// (http, https or a local file) to read its title; the page then counts as
// loaded, or failed when it cannot be fetched. Scripts do not run: nothing is
// posted back. The address is shown without its query and fragment, which may
// carry a session string.
class DesktopWebView final : public device::WebView {
public:
    // Above the dialogs that it covers, below the loading overlay.
    static constexpr int kCanvasOrder = 950;
    static constexpr size_t kMaxPageBytes = size_t(1) << 20;
    static constexpr size_t kMaxTitleCharacters = 60;

    explicit DesktopWebView(Engine& engine);
    ~DesktopWebView() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void setMargins(int left, int top, int right, int bottom) override;
    void setVisible(bool visible) override;
    void loadUrl(const std::string& url) override;
    void evaluateJs(const std::string& script) override;
    void beginFrame() override;

    // Certificates trusted beside the system's for fetching pages (a local stand-in).
    void setExtraCaFile(std::string file) { m_extraCaFile = std::move(file); }

    // What the panel shows, for tests and scripts.
    std::string shownTitle() const;
    std::string shownAddress() const;
    bool browserButtonShown() const;
    Object* panel() const;

    // The page's title from its HTML: the first <title> element, entities
    // decoded, white space folded, at most kMaxTitleCharacters; empty when none.
    static std::string titleOf(std::string_view html);
    // The address as the panel shows it: without query and fragment.
    static std::string addressForScreen(const std::string& url);

private:
    struct Shared;
    void build();
    void layout();
    void emit(device::WebViewEvent event);

    Engine& m_engine;
    Listener m_listener;
    std::shared_ptr<Shared> m_shared;
    Handle<Object> m_root;
    Handle<Object> m_panel;
    Handle<Text> m_title;
    Handle<Text> m_address;
    Handle<Text> m_status;
    Handle<Object> m_buttonObject;
    std::shared_ptr<HttpRequest> m_request;
    std::vector<device::WebViewEvent> m_events;
    std::string m_extraCaFile;
    int m_margins[4] = {0, 0, 0, 0};
    bool m_visible = false;
};

}  // namespace eng::desktop
