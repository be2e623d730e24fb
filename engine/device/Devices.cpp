/*
 * Fills each service slot with a fake that gets the engine's frame time, then runs the slots in
 * one fixed order each frame. A replacement takes over its slot at once, while the service it
 * displaces waits in m_retired until endFrame.
 */
#include "engine/device/Devices.h"

#include "engine/device/FakeAdNetwork.h"
#include "engine/device/FakeDeepLinks.h"
#include "engine/device/FakeExternalLinks.h"
#include "engine/device/FakeGallery.h"
#include "engine/device/FakeKeepAwake.h"
#include "engine/device/FakePublisherSdk.h"
#include "engine/device/FakePushService.h"
#include "engine/device/FakeVibration.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/device/FakeWebView.h"

namespace eng::device {

Devices::Devices(Engine& engine) {
    const FrameTime& t = engine.time();
    m_publisherSdk = std::make_unique<FakePublisherSdk>(t);
    m_pushService = std::make_unique<FakePushService>(t);
    m_primaryAds = std::make_unique<FakeAdNetwork>(t);
    m_secondaryAds = std::make_unique<FakeAdNetwork>(t);
    m_videoPlayer = std::make_unique<FakeVideoPlayer>(t);
    m_webView = std::make_unique<FakeWebView>(t);
    m_deepLinks = std::make_unique<FakeDeepLinks>(t);
    m_gallery = std::make_unique<FakeGallery>(t, engine.dataDir());
    m_externalLinks = std::make_unique<FakeExternalLinks>(t);
    m_vibration = std::make_unique<FakeVibration>(t);
    m_keepAwake = std::make_unique<FakeKeepAwake>(t);
}

Devices::~Devices() = default;

void Devices::beginFrame() {
    // Each slot is read when its turn comes: a callback of one service may have
    // replaced another, and the new one is the one to run.
    using Slot = DeviceService* (*)(Devices&);
    // The order decides when a replacement first runs. If a push service callback replaces the web
    // view, the new one runs in this same frame, since its slot comes later; a publisher SDK
    // replaced there first runs in the next frame.
    static constexpr Slot kSlots[] = {
        [](Devices& d) -> DeviceService* { return d.m_publisherSdk.get(); },
        [](Devices& d) -> DeviceService* { return d.m_pushService.get(); },
        [](Devices& d) -> DeviceService* { return d.m_primaryAds.get(); },
        [](Devices& d) -> DeviceService* { return d.m_secondaryAds.get(); },
        [](Devices& d) -> DeviceService* { return d.m_videoPlayer.get(); },
        [](Devices& d) -> DeviceService* { return d.m_webView.get(); },
        [](Devices& d) -> DeviceService* { return d.m_deepLinks.get(); },
        [](Devices& d) -> DeviceService* { return d.m_gallery.get(); },
        [](Devices& d) -> DeviceService* { return d.m_externalLinks.get(); },
        [](Devices& d) -> DeviceService* { return d.m_vibration.get(); },
        [](Devices& d) -> DeviceService* { return d.m_keepAwake.get(); },
    };
    // No null check is needed: the constructor fills each slot and replace asserts on null. A
    // service that replaces itself during this call stays alive in m_retired, so its beginFrame
    // can finish.
    for (Slot slot : kSlots) slot(*this)->beginFrame();
}

}  // namespace eng::device
