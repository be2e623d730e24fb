/*
 * Gives a device test its own engine and typed access to the fakes behind the device interfaces. A
 * test steps frames through the harness, and the accessors downcast what the shared device
 * registry returns at that moment, keeping no pointer of their own.
 */
#pragma once

#include <cstdint>

#include "engine/device/Devices.h"
#include "engine/device/FakeAdNetwork.h"
#include "engine/device/FakeDeepLinks.h"
#include "engine/device/FakeExternalLinks.h"
#include "engine/device/FakeGallery.h"
#include "engine/device/FakePublisherSdk.h"
#include "engine/device/FakePushService.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/device/FakeWebView.h"
#include "tests/support/Harness.h"

namespace testing_support {

// A fresh engine with its device services; the default services are the fakes.
struct DeviceBench {
    // Must stay declared above devices: members are initialised in order, and that reference is
    // obtained from this harness's engine.
    Harness h;
    eng::device::Devices& devices = h.engine().service<eng::device::Devices>();

    uint64_t frame() { return h.engine().time().frameCount; }
    // The cast is to a reference, so if a test has installed another implementation, this throws
    // std::bad_cast rather than giving a null to check; the accessors below behave alike.
    eng::device::FakePublisherSdk& sdk() { return dynamic_cast<eng::device::FakePublisherSdk&>(devices.publisherSdk()); }
    eng::device::FakePushService& push() { return dynamic_cast<eng::device::FakePushService&>(devices.pushService()); }
    eng::device::FakeAdNetwork& primaryAds() { return dynamic_cast<eng::device::FakeAdNetwork&>(devices.primaryAdNetwork()); }
    eng::device::FakeAdNetwork& secondaryAds() { return dynamic_cast<eng::device::FakeAdNetwork&>(devices.secondaryAdNetwork()); }
    eng::device::FakeVideoPlayer& video() { return dynamic_cast<eng::device::FakeVideoPlayer&>(devices.videoPlayer()); }
    eng::device::FakeWebView& web() { return dynamic_cast<eng::device::FakeWebView&>(devices.webView()); }
    eng::device::FakeDeepLinks& links() { return dynamic_cast<eng::device::FakeDeepLinks&>(devices.deepLinks()); }
    eng::device::FakeGallery& gallery() { return dynamic_cast<eng::device::FakeGallery&>(devices.gallery()); }
    eng::device::FakeExternalLinks& external() { return dynamic_cast<eng::device::FakeExternalLinks&>(devices.externalLinks()); }
};

}  // namespace testing_support
