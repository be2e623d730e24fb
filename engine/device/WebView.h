#pragma once

#include <functional>
#include <string>

#include "engine/device/DeviceService.h"

namespace eng::device {

// What the page side reports, handed to the listener at the start of a frame.
struct WebViewEvent {
    enum class Type { Loaded, Message, Error };

    Type type = Type::Loaded;
    std::string text;  // the address for Loaded, the page's text for Message, the error for Error

    friend bool operator==(const WebViewEvent&, const WebViewEvent&) = default;
};

// An embedded browser over a rectangle of the screen, placed by its margins
// from the screen's edges in pixels. Made hidden.
class WebView : public DeviceService {
public:
    using Listener = std::function<void(const WebViewEvent&)>;

    virtual void setListener(Listener listener) = 0;
    virtual void setMargins(int left, int top, int right, int bottom) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void loadUrl(const std::string& url) = 0;
    // Runs a script in the loaded page; what it posts back arrives as a Message.
    virtual void evaluateJs(const std::string& script) = 0;
};

}  // namespace eng::device
