#pragma once

#include <functional>
#include <string>

#include "engine/device/DeviceService.h"

namespace eng::device {

enum class AdKind { Rewarded, Interstitial };

// What an advertising network reports about one ad unit (or, for Initialized,
// about itself), handed to the listener at the start of a frame.
struct AdEvent {
    enum class Type { Initialized, Loaded, Failed, ShowFailed, Rewarded, Closed };

    Type type = Type::Loaded;
    std::string unitId;  // empty for Initialized
    AdKind kind = AdKind::Rewarded;
    std::string error;   // Failed and ShowFailed only

    friend bool operator==(const AdEvent&, const AdEvent&) = default;
};

// One advertising network. Ads are named by their unit ids; one unit holds at
// most one ad. A shown ad is gone once it has closed: load the unit again.
class AdNetwork : public DeviceService {
public:
    using Listener = std::function<void(const AdEvent&)>;

    virtual void setListener(Listener listener) = 0;
    // Starts the network; Initialized follows once it is ready.
    virtual void initialize() = 0;
    // Loaded or Failed follows.
    virtual void load(const std::string& unitId, AdKind kind) = 0;
    // For a loaded ad: Rewarded (rewarded kind, when earned) and Closed follow;
    // ShowFailed when it cannot be shown.
    virtual void show(const std::string& unitId) = 0;
    // Drops the unit's ad; nothing more is reported for it.
    virtual void dispose(const std::string& unitId) = 0;
    virtual bool isLoaded(const std::string& unitId) const = 0;
};

}  // namespace eng::device
