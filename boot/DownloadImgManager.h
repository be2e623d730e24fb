#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/image/Texture.h"

namespace eng {
class Image;
class RawImage;
struct LifeToken;
}  // namespace eng

// Puts a picture that lives at a web address into a raw image of the
// interface, through a cache in memory (kept for the process) and a cache of
// files under the persistent folder's "/data/banner/" (kept across runs).
// Requests for one element may overlap; the newest one decides what it shows.
//
// A file is written only for a reply with a good status whose bytes decode as
// a picture, through a temporary file renamed over the old one, and the
// address is kept beside it ("<name>.url"): two addresses whose names share a
// hash never show each other's picture, and a file that does not decode is
// fetched again.
class DownloadImgManager final : public eng::Component {
public:
    ENG_COMPONENT(DownloadImgManager)

    static constexpr const char* kObjectName = "DownloadImgManager";
    static constexpr const char* kFolder = "/data/banner/";
    static constexpr const char* kAddressSuffix = ".url";
    // A picture larger than this is refused rather than held in memory.
    static constexpr size_t kMaxPictureBytes = size_t(16) << 20;

    // The manager, made on first use on a persistent object.
    static DownloadImgManager* GetInstance();
    // The manager if it was made; never makes one.
    static DownloadImgManager* instance();

    // The disk cache folder, and the same folder as a file address.
    std::string bannerDirectory;
    std::string bannerFileUrl;
    // Picture address to texture; only grows.
    std::map<std::string, eng::TexturePtr> banner;

    DownloadImgManager() = default;
    // A copy starts with the folder texts and an empty memory cache.
    DownloadImgManager(const DownloadImgManager& o);

    // Loads the picture at url into container; loadingSprite (may be null)
    // shows while it loads. needCache keeps the texture in memory. Returns at
    // once; the work runs on the persistent routine host. An empty address or
    // no element does nothing.
    void DownloadImg(const std::string& url, eng::RawImage* container, eng::Image* loadingSprite, bool needCache);

    // A request for the element is pending.
    bool IsDownloading(const eng::RawImage* container) const;
    const std::map<std::string, eng::TexturePtr>& GetBannerList() const { return banner; }
    const std::string& GetBannerPath() const { return bannerDirectory; }

    // The 32-bit hash of an address over its UTF-16 code units, and the
    // cache file name made of it (signed decimal).
    static int32_t AddressHash(std::string_view url);
    static std::string CacheFileName(std::string_view url);

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Pending {
        eng::Handle<eng::RawImage> element;
        std::string url;
    };
    using Key = const eng::LifeToken*;
    static Key keyOf(const eng::RawImage* container);

    // The routine's steps, each resolving the manager anew after a wait.
    static eng::Routine load(std::string url, eng::Handle<eng::RawImage> container, eng::Handle<eng::Image> loading,
                             bool needCache);
    std::optional<eng::Texture> readCachedFile(const std::string& url) const;
    void writeCacheFile(const std::string& url, const std::vector<uint8_t>& bytes) const;
    bool holdsNewest(Key key, const std::string& url) const;
    void dropPending(Key key, const std::string& url);
    void removeGoneElements();

    std::map<Key, Pending> DownloadImgTable;
};
