/*
 * Shows a panel with a page's title, address and load status instead of the rendered page, and a
 * button that opens the address in the browser. loadUrl resets the panel and starts a request;
 * beginFrame polls it, fills in the title and queues a Loaded or Error event. The listener is
 * called from beginFrame only, so even an address refused at once is reported there and not inside
 * loadUrl. The objects are made on the first load or show, and the pointers to them are tested
 * before use because they are null until then.
 */
#include "engine/desktop/DesktopWebView.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Devices.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlForLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/util/Utf8.h"

namespace eng::desktop {
namespace {

constexpr Color kPanelColor{0.96f, 0.95f, 0.93f, 1};
constexpr Color kBarColor{0.18f, 0.2f, 0.26f, 1};
constexpr Color kTitleColor{0.12f, 0.12f, 0.16f, 1};
constexpr Color kAddressColor{0.4f, 0.42f, 0.48f, 1};
constexpr Color kButtonColor{0.9f, 0.1f, 0.55f, 1};
constexpr float kPadding = 24;

// The prefix must be in lower case, as only the text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isWebAddress(std::string_view url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

size_t findNoCase(std::string_view text, std::string_view what, size_t from) {
    // Written as a sum because text.size() - what.size() would wrap around when the text is the
    // shorter one.
    for (size_t i = from; i + what.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), what)) return i;
    return std::string_view::npos;
}

// An element anchored to its parent's top edge, across its width.
Object* topRow(Object& parent, const char* name, float top, float height) {
    Object* o = Object::create(name, &parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // The anchors span the parent, so the width is a difference from the parent's: -48 leaves 24
    // free on each side.
    rt->sizeDelta = {-2 * kPadding, height};
    rt->setAnchoredPosition({0, -top});
    return o;
}

Text* addText(Object& o, float size, Color color, bool bold) {
    auto* t = o.addComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    // Page titles and addresses come from outside: shown as they are, never as markup.
    t->richText = false;
    t->raycastTarget = false;
    t->alignment = Alignment::MiddleLeft;
    return t;
}

}  // namespace

// What the panel's button needs, held weakly by its click handler: the
// service may go before the button does.
struct DesktopWebView::Shared {
    Engine* engine = nullptr;
    std::string url;
};

DesktopWebView::DesktopWebView(Engine& engine) : m_engine(engine), m_shared(std::make_shared<Shared>()) {
    m_shared->engine = &engine;
}

DesktopWebView::~DesktopWebView() {
    if (m_request) m_request->cancel();
    if (Object* root = m_root.get()) root->destroy();
}

std::string DesktopWebView::titleOf(std::string_view html) {
    // Matched without the closing bracket, so a title tag with attributes is found too; the text
    // then starts after the next '>'.
    const size_t open = findNoCase(html, "<title", 0);
    if (open == std::string_view::npos) return {};
    const size_t start = html.find('>', open);
    if (start == std::string_view::npos) return {};
    const size_t end = findNoCase(html, "</title", start + 1);
    // In "<title>A &amp; B</title>" start is 6 and end is 16, so 9 characters are taken. Without a
    // closing tag the rest of the page counts as the title and the length limit below cuts it.
    std::string_view raw = html.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}, {"&nbsp;", ' '}};
    std::string decoded;
    for (size_t i = 0; i < raw.size();) {
        char c = raw[i];
        size_t step = 1;
        if (c == '&') {
            for (const auto& [name, ch] : kEntities) {
                if (raw.substr(i, name.size()) == name) {
                    c = ch;
                    // Steps over the whole entity, so its result is not decoded again: "&amp;lt;"
                    // becomes "&lt;" and not "<".
                    step = name.size();
                    break;
                }
            }
        }
        i += step;
        // Line breaks and tabs become spaces here, so that the folding below need only look for
        // spaces.
        decoded += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    // Outside text: broken UTF-8 is dropped, white space folded, and a long
    // title cut at a whole character.
    std::vector<char32_t> cps;
    for (char32_t cp : utf8::decode(decoded)) {
        // Skips leading and repeated spaces; " A  B " leaves "A B " and the step after the loop
        // removes the last one.
        if (cp == U' ' && (cps.empty() || cps.back() == U' ')) continue;
        cps.push_back(cp);
    }
    if (!cps.empty() && cps.back() == U' ') cps.pop_back();
    if (cps.size() > kMaxTitleCharacters) {
        cps.resize(kMaxTitleCharacters);
        // The ellipsis comes on top of the limit, so a cut title has kMaxTitleCharacters + 1
        // characters.
        cps.push_back(U'…');
    }
    return utf8::encode(cps);
}

std::string DesktopWebView::addressForScreen(const std::string& url) {
    // The query and fragment may carry session data and stay off the screen; the button still
    // opens the full address.
    const size_t cut = url.find_first_of("?#");
    std::string shown = cut == std::string::npos ? url : url.substr(0, cut);
    return utf8::encode(utf8::decode(shown));
}

void DesktopWebView::build() {
    // Both loadUrl and setVisible call this, in either order; a panel that exists is kept.
    if (m_root.get()) return;
    Object* root = Object::create("desktop_web_view");
    root->dontDestroyOnLoad();
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortingOrder = kCanvasOrder;
    m_root = root;

    Object* panel = Object::create("panel", root);
    auto* prt = panel->addComponent<RectTransform>();
    // Anchored and pivoted at the lower left corner, from which layout measures its position.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {0, 0};
    prt->pivot = {0, 0};
    panel->addComponent<Image>()->color = kPanelColor;  // takes the touches on the page
    m_panel = panel;

    Object* bar = topRow(*panel, "bar", 0, 12);
    // Undoes the side padding that topRow gave, so the bar reaches both edges.
    bar->getComponent<RectTransform>()->sizeDelta = {0, 12};
    auto* barImage = bar->addComponent<Image>();
    barImage->color = kBarColor;
    barImage->raycastTarget = false;

    // The rows must not overlap: the title covers 36 to 96 from the top, the address 100 to 144
    // and the status 150 to 194.
    m_title = addText(*topRow(*panel, "title", 36, 60), 34, kTitleColor, true);
    m_address = addText(*topRow(*panel, "address", 100, 44), 22, kAddressColor, false);
    m_status = addText(*topRow(*panel, "status", 150, 44), 24, kAddressColor, false);

    Object* button = Object::create("open_in_browser", panel);
    auto* brt = button->addComponent<RectTransform>();
    brt->anchorMin = {0.5f, 0};
    brt->anchorMax = {0.5f, 0};
    brt->pivot = {0.5f, 0};
    brt->sizeDelta = {360, 80};
    brt->setAnchoredPosition({0, 2 * kPadding});
    button->addComponent<Image>()->color = kButtonColor;
    auto* b = button->addComponent<Button>();
    Object* label = Object::create("label", button);
    label->addComponent<RectTransform>()->stretchToFill();
    Text* caption = addText(*label, 28, Color::white(), true);
    caption->text = "在瀏覽器中開啟";
    caption->alignment = Alignment::MiddleCenter;
    const std::weak_ptr<Shared> weak = m_shared;
    b->onClick.add([weak] {
        const std::shared_ptr<Shared> s = weak.lock();
        // The address is read at the click, so one handler serves each later loadUrl.
        if (!s || s->url.empty()) return;
        s->engine->service<device::Devices>().externalLinks().openUrl(s->url);
    });
    m_buttonObject = button;
    // loadUrl may build the panel while the view is hidden, and it must stay hidden then.
    root->setActive(m_visible);
    // Applies margins that were set before the panel existed.
    layout();
}

void DesktopWebView::layout() {
    Object* panel = m_panel.get();
    if (!panel) return;
    // Margins are screen pixels of the reference screen, from its edges.
    const float w = std::max(0.f, kReferenceWidth - float(m_margins[0] + m_margins[2]));
    // Margins larger than the screen give a size of 0, not a negative one. Margins of 100 at the
    // top and 50 at the bottom take 150 off the height.
    const float h = std::max(0.f, kReferenceHeight - float(m_margins[1] + m_margins[3]));
    auto* rt = panel->getComponent<RectTransform>();
    rt->sizeDelta = {w, h};
    // Measured from the lower left, so the bottom margin is the vertical offset; the top one acts
    // only through the height.
    rt->setAnchoredPosition({float(m_margins[0]), float(m_margins[3])});
}

void DesktopWebView::setMargins(int left, int top, int right, int bottom) {
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    layout();
}

void DesktopWebView::setVisible(bool visible) {
    m_visible = visible;
    // Hiding a view that was never built makes no objects.
    if (visible) build();
    if (Object* root = m_root.get()) root->setActive(visible);
}

void DesktopWebView::loadUrl(const std::string& url) {
    build();
    // Cancelled and let go, so that the old page's result can't appear under the new address.
    if (m_request) m_request->cancel();
    m_request.reset();
    m_shared->url = url;
    // Undelivered events belong to the previous page.
    m_events.clear();
    if (Text* t = m_title.get()) t->text = "";
    if (Text* t = m_address.get()) t->text = addressForScreen(url);
    const bool web = isWebAddress(url);
    const bool local = startsWithNoCase(url, "file://");
    // Local pages and refused addresses get no button, nor does a desktop without an opener.
    if (Object* b = m_buttonObject.get())
        b->setActive(web && m_engine.service<device::Devices>().externalLinks().canOpenWebPages());
    if (!web && !local) {
        if (Text* t = m_status.get()) t->text = "無法開啟此網址";
        // Queued like a failed load, so the listener isn't called while its own loadUrl call is
        // still running.
        m_events.push_back({device::WebViewEvent::Type::Error, "only web pages and local pages are shown"});
        return;
    }
    if (Text* t = m_status.get()) t->text = "載入中…";
    HttpOptions options;
    options.maxResponseBytes = kMaxPageBytes;
    options.extraCaFile = m_extraCaFile;
    // Local pages go through the same client, so beginFrame handles both kinds alike.
    m_request = m_engine.service<HttpClient>().get(url, options);
    log::info("web view loads ", urlForLog(url));
}

void DesktopWebView::evaluateJs(const std::string&) {
    // No script engine on this panel; the page posts nothing back.
}

void DesktopWebView::emit(device::WebViewEvent event) {
    if (!m_listener) return;
    // A copy, because the listener may replace m_listener while it runs.
    Listener listener = m_listener;
    listener(event);
}

void DesktopWebView::beginFrame() {
    if (m_request && m_request->done()) {
        // Taken out of the member first, so each finished request is handled once.
        std::shared_ptr<HttpRequest> r = std::move(m_request);
        m_request.reset();
        if (r->error().empty()) {
            const std::string title = titleOf(r->text());
            // A page without a usable title shows its address in that place.
            if (Text* t = m_title.get()) t->text = title.empty() ? addressForScreen(m_shared->url) : title;
            if (Text* t = m_status.get()) t->text = "";
            m_events.push_back({device::WebViewEvent::Type::Loaded, m_shared->url});
        } else {
            if (Text* t = m_status.get()) t->text = "無法載入此頁面";
            m_events.push_back({device::WebViewEvent::Type::Error, r->error()});
        }
    }
    if (m_events.empty()) return;
    // A listener may call loadUrl, which clears and refills m_events; looping over the member
    // would break then. What it adds goes out on the next beginFrame.
    std::vector<device::WebViewEvent> events = std::move(m_events);
    m_events.clear();
    for (const device::WebViewEvent& e : events) emit(e);
}

std::string DesktopWebView::shownTitle() const { return m_title.get() ? m_title.get()->text : std::string(); }
std::string DesktopWebView::shownAddress() const { return m_address.get() ? m_address.get()->text : std::string(); }
bool DesktopWebView::browserButtonShown() const {
    const Object* b = m_buttonObject.get();
    // Also false while the whole view is hidden, even if the button itself is switched on.
    return b && b->activeInHierarchy();
}
Object* DesktopWebView::panel() const { return m_panel.get(); }

}  // namespace eng::desktop
