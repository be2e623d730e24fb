#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/AdNetwork.h"
#include "engine/device/DeepLinks.h"
#include "engine/device/ExternalLinks.h"
#include "engine/device/Gallery.h"
#include "engine/device/KeepAwake.h"
#include "engine/device/PublisherSdk.h"
#include "engine/device/PushService.h"
#include "engine/device/Vibration.h"
#include "engine/device/VideoPlayer.h"
#include "engine/device/WebView.h"

namespace eng::device {

// The device's services, one of each, reached through the running engine:
// engine.service<eng::device::Devices>(). Each starts as its fake (this machine
// has none of them) and can be replaced by a real implementation or a scripted
// fake. Every service gets its beginFrame at the start of each frame, so device
// answers reach the game there and nowhere else.
class Devices final : public EngineService {
public:
    explicit Devices(Engine& engine);
    ~Devices() override;

    PublisherSdk& publisherSdk() { return *m_publisherSdk; }
    PushService& pushService() { return *m_pushService; }
    AdNetwork& primaryAdNetwork() { return *m_primaryAds; }
    AdNetwork& secondaryAdNetwork() { return *m_secondaryAds; }
    VideoPlayer& videoPlayer() { return *m_videoPlayer; }
    WebView& webView() { return *m_webView; }
    DeepLinks& deepLinks() { return *m_deepLinks; }
    Gallery& gallery() { return *m_gallery; }
    ExternalLinks& externalLinks() { return *m_externalLinks; }
    Vibration& vibration() { return *m_vibration; }
    KeepAwake& keepAwake() { return *m_keepAwake; }

    // The replaced service lives until the end of the frame, so a replacement
    // made from inside one of its own callbacks is safe.
    void setPublisherSdk(std::unique_ptr<PublisherSdk> s) { replace(m_publisherSdk, std::move(s)); }
    void setPushService(std::unique_ptr<PushService> s) { replace(m_pushService, std::move(s)); }
    void setPrimaryAdNetwork(std::unique_ptr<AdNetwork> s) { replace(m_primaryAds, std::move(s)); }
    void setSecondaryAdNetwork(std::unique_ptr<AdNetwork> s) { replace(m_secondaryAds, std::move(s)); }
    void setVideoPlayer(std::unique_ptr<VideoPlayer> s) { replace(m_videoPlayer, std::move(s)); }
    void setWebView(std::unique_ptr<WebView> s) { replace(m_webView, std::move(s)); }
    void setDeepLinks(std::unique_ptr<DeepLinks> s) { replace(m_deepLinks, std::move(s)); }
    void setGallery(std::unique_ptr<Gallery> s) { replace(m_gallery, std::move(s)); }
    void setExternalLinks(std::unique_ptr<ExternalLinks> s) { replace(m_externalLinks, std::move(s)); }
    void setVibration(std::unique_ptr<Vibration> s) { replace(m_vibration, std::move(s)); }
    void setKeepAwake(std::unique_ptr<KeepAwake> s) { replace(m_keepAwake, std::move(s)); }

    void beginFrame() override;
    void endFrame() override { m_retired.clear(); }

private:
    template <class T>
    void replace(std::unique_ptr<T>& slot, std::unique_ptr<T> next) {
        assert(next && "a device service cannot be replaced by nothing");
        m_retired.push_back(std::move(slot));
        slot = std::move(next);
    }

    std::unique_ptr<PublisherSdk> m_publisherSdk;
    std::unique_ptr<PushService> m_pushService;
    std::unique_ptr<AdNetwork> m_primaryAds;
    std::unique_ptr<AdNetwork> m_secondaryAds;
    std::unique_ptr<VideoPlayer> m_videoPlayer;
    std::unique_ptr<WebView> m_webView;
    std::unique_ptr<DeepLinks> m_deepLinks;
    std::unique_ptr<Gallery> m_gallery;
    std::unique_ptr<ExternalLinks> m_externalLinks;
    std::unique_ptr<Vibration> m_vibration;
    std::unique_ptr<KeepAwake> m_keepAwake;
    std::vector<std::unique_ptr<DeviceService>> m_retired;
};

}  // namespace eng::device
