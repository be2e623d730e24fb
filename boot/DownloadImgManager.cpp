/*
 * Each request records its address as the newest for its element, then runs as a routine that
 * looks in memory, then on disk, then on the network. The pending table, keyed by the element's
 * life token, settles overlaps: a finished routine touches the element only if its own address is
 * still the recorded one. The routines run on another object and can outlive both the manager and
 * the element, so they reach the interface through handles and look up the manager again after
 * waiting.
 */
#include "boot/DownloadImgManager.h"

#include <span>
#include <system_error>

#include "boot/DownLoad_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlForLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/util/Files.h"
#include "engine/util/Utf8.h"
#include "shell/CoroutineHub.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kHashSeed = 5381;
constexpr uint32_t kHashMix = 1566083941;

void showLoading(const eng::Handle<eng::Image>& loading, bool on) {
    if (eng::Image* l = loading.get()) l->object().setActive(on);
}

}  // namespace

DownloadImgManager* DownloadImgManager::GetInstance() { return eng::singleton<DownloadImgManager>(kObjectName); }

DownloadImgManager* DownloadImgManager::instance() { return eng::existingSingleton<DownloadImgManager>(); }

DownloadImgManager::DownloadImgManager(const DownloadImgManager& o)
    : eng::Component(o), bannerDirectory(o.bannerDirectory), bannerFileUrl(o.bannerFileUrl) {}

void DownloadImgManager::awake() {
    // The first instance stays registered; a later one does not replace it. onDestroy likewise
    // clears the registration only if it is its own.
    if (!instance()) engine().setManager<DownloadImgManager>(this);
    const std::string persistent = engine().dataDir().string();
    bannerDirectory = persistent + kFolder;
    // An absolute folder already begins with "/", which is the third slash.
    bannerFileUrl = "file://" + std::string(persistent.rfind('/', 0) == 0 ? "" : "/") + persistent + kFolder;
}

void DownloadImgManager::onDestroy() {
    if (instance() == this) engine().setManager<DownloadImgManager>(nullptr);
}

// Hashes UTF-16 units, so a code point above 0xFFFF is first split in two: U+1F600 becomes D83D
// and DE00. Units at even positions go into h1 and those at odd positions into h2, with unsigned
// arithmetic that wraps. The address "a" gives 372029373, and a negative result puts a minus sign
// in the file name. Any change here renames the cache files, so stored pictures would no longer be
// found.
int32_t DownloadImgManager::AddressHash(std::string_view url) {
    std::u16string units;
    for (char32_t cp : eng::utf8::decode(url)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(char16_t(0xD800 + (cp >> 10)));
            units.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(char16_t(cp));
        }
    }
    uint32_t h1 = kHashSeed, h2 = kHashSeed;
    for (size_t i = 0; i < units.size(); i += 2) {
        h1 = (h1 * 33u) ^ uint32_t(units[i]);
        if (i + 1 < units.size()) h2 = (h2 * 33u) ^ uint32_t(units[i + 1]);
    }
    return int32_t(h1 + h2 * kHashMix);
}

std::string DownloadImgManager::CacheFileName(std::string_view url) { return std::to_string(AddressHash(url)); }

DownloadImgManager::Key DownloadImgManager::keyOf(const eng::RawImage* container) {
    return container ? container->lifeToken().get() : nullptr;
}

// A null container gives false, as DownloadImg never stores a null key.
bool DownloadImgManager::IsDownloading(const eng::RawImage* container) const {
    auto it = DownloadImgTable.find(keyOf(container));
    return it != DownloadImgTable.end() && it->second.element.get() == container;
}

// If an element asks for A and then B, the table holds B, so A's routine finds itself outdated.
// Two requests for the same address both match until the first to finish erases the entry.
bool DownloadImgManager::holdsNewest(Key key, const std::string& url) const {
    auto it = DownloadImgTable.find(key);
    return it != DownloadImgTable.end() && it->second.url == url;
}

void DownloadImgManager::dropPending(Key key, const std::string& url) {
    if (holdsNewest(key, url)) DownloadImgTable.erase(key);
}

void DownloadImgManager::removeGoneElements() {
    std::erase_if(DownloadImgTable, [](const auto& entry) { return entry.second.element.expired(); });
}

void DownloadImgManager::DownloadImg(const std::string& url, eng::RawImage* container, eng::Image* loadingSprite,
                                     bool needCache) {
    if (url.empty() || !container) return;
    removeGoneElements();
    // Replaces any earlier request of this element, whose routine goes on but no longer sets the
    // texture.
    DownloadImgTable[keyOf(container)] = Pending{container, url};
    if (!container->object().activeSelf()) container->object().setActive(true);
    const eng::Handle<eng::Image> loading(loadingSprite);
    showLoading(loading, true);
    CoroutineHub::GetInstance()->startRoutine(load(url, container, loading, needCache));
}

// Any miss, whether no file, another address, an unreadable file or bytes that do not decode,
// gives nothing, and load then fetches the picture.
std::optional<eng::Texture> DownloadImgManager::readCachedFile(const std::string& url) const {
    const fs::path file = fs::path(bannerDirectory) / CacheFileName(url);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::string why;
    const std::optional<std::string> address = eng::files::readFile(file.string() + kAddressSuffix, why);
    // Another address with the same name, or a file from before addresses were kept.
    if (!address || *address != url) return std::nullopt;
    const std::optional<std::string> bytes = eng::files::readFile(file, why);
    if (!bytes) return std::nullopt;
    return eng::decodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                            CacheFileName(url));
}

void DownloadImgManager::writeCacheFile(const std::string& url, const std::vector<uint8_t>& bytes) const {
    const fs::path file = fs::path(bannerDirectory) / CacheFileName(url);
    const std::string addressFile = file.string() + kAddressSuffix;
    std::error_code ec;
    // The old address goes first: a picture without its address is fetched again.
    fs::remove(addressFile, ec);
    std::string why;
    const std::span<const char> raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The address is written last, and only if the picture was stored. An interruption in between
    // leaves a picture without an address, which readCachedFile ignores.
    if (!eng::files::replaceFileAtomically(file, raw, why) || !eng::files::replaceFileAtomically(addressFile, url, why))
        eng::log::warn("image cache: cannot store ", eng::urlForLog(url), ": ", why);
}

// The address is taken by value because the routine outlives the caller's string.
eng::Routine DownloadImgManager::load(std::string url, eng::Handle<eng::RawImage> container,
                                      eng::Handle<eng::Image> loading, bool needCache) {
    const Key key = container.token().get();
    DownloadImgManager* m = instance();
    if (!m) co_return;
    eng::TexturePtr texture;
    if (auto hit = m->banner.find(url); hit != m->banner.end()) {
        texture = hit->second;
    } else {
        std::error_code ec;
        fs::create_directories(m->bannerDirectory, ec);
        std::optional<eng::Texture> picture = m->readCachedFile(url);
        std::shared_ptr<eng::HttpRequest> request;
        if (!picture) {
            eng::HttpOptions options;
            options.maxResponseBytes = kMaxPictureBytes;
            request = m->engine().service<eng::HttpClient>().get(url, options);
        }
        // A file read is done at once; the frame still passes as for any request.
        auto done = [request] { return !request || request->done(); };
        co_await eng::nextFrame();
        co_await eng::waitUntil(done);
        // The manager may have been destroyed during the wait, so the earlier pointer must not be
        // used.
        m = instance();
        if (!m) co_return;
        if (request && DownLoad_manager::ReplyCarriesFile(*request))
            picture = eng::decodeImage(std::span(request->bytes()), CacheFileName(url));
        if (!picture) {
            eng::log::warn("download failed: ", eng::urlForLog(url));
            showLoading(loading, false);
            // Ends the pending state for this address; a newer request of the element keeps its
            // entry.
            m->dropPending(key, url);
            co_return;
        }
        texture = std::make_shared<eng::Texture>(std::move(*picture));
        // An overlapping request may have cached the same address meanwhile; its texture and file
        // are then kept.
        if (!m->banner.count(url)) {
            if (needCache) m->banner[url] = texture;
            // Written even without needCache, which governs memory only. A picture read from disk
            // has no request and is not written again.
            if (request) m->writeCacheFile(url, request->bytes());
        }
    }
    co_await eng::nextFrame();
    m = instance();
    if (!m) co_return;
    showLoading(loading, false);
    // Tested after the last wait, since a newer request may have come in during that frame.
    if (!m->holdsNewest(key, url)) co_return;
    if (eng::RawImage* element = container.get()) element->texture = texture;
    m->DownloadImgTable.erase(key);
}
