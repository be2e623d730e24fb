/*
 * Turns page loads into scripted events and logs the other calls. Loads and page messages alike
 * become scheduled deliveries that reach the listener through emit(), which drops an event when no
 * listener is set.
 */
#include "engine/device/FakeWebView.h"

#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

namespace eng::device {

void FakeWebView::emit(WebViewEvent event) {
    if (!m_listener) return;
    // A copy, so the listener may replace itself while it runs.
    Listener listener = m_listener;
    listener(event);
}

void FakeWebView::setMargins(int left, int top, int right, int bottom) {
    m_script.record("setMargins", {std::to_string(left), std::to_string(top), std::to_string(right), std::to_string(bottom)});
}

void FakeWebView::setVisible(bool visible) { m_script.record("setVisible", {visible ? "true" : "false"}); }

void FakeWebView::loadUrl(const std::string& url) {
    Reply reply = m_script.onCall("loadUrl", {url});
    log::info("web view loads ", urlForLog(url));
    // A new page replaces the one still loading; its answer no longer applies.
    m_script.cancel(kTag);
    m_url = url;
    if (reply.kind == Reply::Kind::Never) return;
    m_script.schedule(reply.frames, [this, reply, url] {
        if (reply.kind == Reply::Kind::Answer)
            emit({WebViewEvent::Type::Loaded, url});
        else
            emit({WebViewEvent::Type::Error, reply.error});
    }, kTag);
}

void FakeWebView::evaluateJs(const std::string& script) { m_script.record("evaluateJs", {script}); }

void FakeWebView::pageMessage(std::string text, int afterFrames) {
    // Scheduled without a tag, so a later loadUrl() does not cancel the message.
    m_script.schedule(afterFrames, [this, text = std::move(text)] { emit({WebViewEvent::Type::Message, text}); });
}

void FakeWebView::pageLoaded(int afterFrames) {
    // The address is read at delivery: if loadUrl() is called in between, the event carries the
    // newer one.
    m_script.schedule(afterFrames, [this] { emit({WebViewEvent::Type::Loaded, m_url}); });
}

}  // namespace eng::device
