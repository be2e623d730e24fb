#pragma once

#include "engine/device/ReplyScript.h"
#include "engine/device/WebView.h"

namespace eng::device {

// A web view on a machine without one. Every call is recorded (the full
// address included: records stay in memory). "loadUrl" is answered per script:
// an answer reports Loaded with the address, a failure Error; nothing scripted
// means the page never finishes loading. Tests speak for the page with
// pageMessage() and pageLoaded().
class FakeWebView final : public WebView {
public:
    explicit FakeWebView(const FrameTime& time) : m_script(time) {}

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void setMargins(int left, int top, int right, int bottom) override;
    void setVisible(bool visible) override;
    void loadUrl(const std::string& url) override;
    void evaluateJs(const std::string& script) override;
    void beginFrame() override { m_script.runDue(); }

    ReplyScript& script() { return m_script; }
    // The page posts a text to the application.
    void pageMessage(std::string text, int afterFrames = 1);
    // The page in view has finished loading.
    void pageLoaded(int afterFrames = 1);

private:
    static constexpr const char* kTag = "page";

    void emit(WebViewEvent event);

    ReplyScript m_script;
    Listener m_listener;
    std::string m_url;
};

}  // namespace eng::device
