#pragma once

#include <string>

#include "engine/device/DeviceService.h"

namespace eng::device {

// Hands an address to the system: web pages open in the browser, store pages in
// the store, "mailto:" links in the mail client.
class ExternalLinks : public DeviceService {
public:
    virtual void openUrl(const std::string& url) = 0;
    // Whether this device has something to open web pages with.
    virtual bool canOpenWebPages() const = 0;
};

}  // namespace eng::device
