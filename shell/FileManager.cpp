/*
 * Turns a requested name, for story assets together with a series, into a package name and an
 * entry name, and hands both to the installed lookup through find. Loaders that cache look first
 * under a key built from the corrected request and go to the packages only when it is absent.
 * Built-in sounds, texts and development files come from disk below ResourcesRoot instead, and
 * templates from the engine's registry. The caches, the lookup and the root sit in one FileManager
 * instance, which is how the static loaders share them.
 */
#include "shell/FileManager.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/ImageCodec.h"
#include "engine/util/Files.h"

#ifndef MURKLE_RESOURCES_DIR
// A build that does not define the folder gets a relative path, which is resolved against the
// working directory of the process.
#define MURKLE_RESOURCES_DIR "resources"
#endif

namespace {

// A built-in sound is a few seconds at most; a larger file is not one of ours.
constexpr uintmax_t kMaxResourceBytes = uintmax_t(64) << 20;

bool endsWith(std::string_view s, std::string_view tail) {
    // The length test has to come first: for a text shorter than the tail the subtraction would
    // wrap around and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "a/b/c" gives "c", a name without a slash stays whole, and one that ends in a slash gives an
// empty text.
std::string withoutFolder(std::string_view name) {
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void logMissingA(const std::string& shortName, const std::string& series) {
    eng::log::error("找不到檔案：filename:", shortName, ", seriesID: ", series);
}

void logMissingB(const std::string& name, const std::string& series) {
    eng::log::error("找不到檔案：filename: ", name, ", seriesID: ", series);
}

// The whole file, when it is a regular file of at most the resource limit.
std::optional<std::vector<uint8_t>> readResourceFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxResourceBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and gives an empty vector, which is a success and differs from
    // nullopt. A file that has shrunk since its size was taken fails the read.
    if (!in || (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))) return std::nullopt;
    return bytes;
}

// The first file, in path order, anywhere under `folder` whose name is
// `stem` plus one extension; paths holding ".meta" are skipped. The name is
// only compared, never joined to a path, so it cannot lead elsewhere.
std::optional<std::vector<uint8_t>> firstDevelopmentFile(const std::filesystem::path& folder, const std::string& stem) {
    if (stem.empty()) return std::nullopt;
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // A missing folder sets ec at once and a failed step sets it in increment. Either ends the
    // walk, and the files found until then are still used.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.string().find(".meta") != std::string::npos) continue;
        const std::filesystem::path file = path.filename();
        // stem() cuts only the last extension, so "a.b.png" answers to "a.b" and not to "a".
        if (file.has_extension() && file.stem() == stem && it->is_regular_file(ec)) found.push_back(path);
    }
    // Directory iteration has no defined order; sorting makes the choice between several matches
    // repeatable.
    std::sort(found.begin(), found.end());
    // A match that is too large or unreadable is passed over for the next one in order.
    for (const auto& path : found)
        if (auto bytes = readResourceFile(path)) return bytes;
    return std::nullopt;
}

// The sprite covers the whole texture: 640 by 480 pixels give the rectangle 0, 0, 640, 480. A null
// texture gives a null sprite, so a lookup result can be passed in untested.
eng::SpritePtr spriteOf(const eng::TexturePtr& texture) {
    if (!texture) return nullptr;
    return std::make_shared<eng::Sprite>(texture->name, texture,
                                         eng::Rect{0, 0, float(texture->width), float(texture->height)},
                                         eng::Vec2{0.5f, 0.5f});
}

}  // namespace

FileManager& FileManager::GetInstance() { return *eng::singleton<FileManager>("FileManager"); }

void FileManager::SetAssetLookup(std::shared_ptr<AssetLookup> lookup) { GetInstance().m_lookup = std::move(lookup); }

void FileManager::SetResourcesRoot(std::filesystem::path root) { GetInstance().m_resourcesRoot = std::move(root); }

std::filesystem::path FileManager::ResourcesRoot() {
    const auto& r = GetInstance().m_resourcesRoot;
    return r ? *r : std::filesystem::path(MURKLE_RESOURCES_DIR);
}

FileManager::SpriteCache& FileManager::spritesCache() { return GetInstance().m_spritesCache; }
FileManager::SpriteCache& FileManager::atlasSpritesCache() { return GetInstance().m_atlasSpritesCache; }
int FileManager::FullCollections() { return GetInstance().m_fullCollections; }

// All package lookups pass through here. Without a lookup the warning is logged once per instance,
// not at each request, and the request counts as a miss.
template <class T>
std::shared_ptr<T> FileManager::find(const std::string& package, const std::string& name) {
    FileManager& fm = GetInstance();
    if (!fm.m_lookup) {
        if (!fm.m_warnedNoLookup) eng::log::warn("asset access: no package store is installed");
        fm.m_warnedNoLookup = true;
        return nullptr;
    }
    return fm.m_lookup->getAsset<T>(package, name);
}

// The extension goes first, then the folder: "room/night.png" gives "night". The comparison is
// case-sensitive, so "night.PNG" keeps its ending, and "night.png.jpg" becomes "night.png".
std::string FileManager::ShortName(std::string_view name) {
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) name.remove_suffix(4);
    return withoutFolder(name);
}

std::string FileManager::FolderCut(std::string_view name) { return withoutFolder(name); }

std::optional<std::string> FileManager::Hundreds(std::string_view series) {
    // Nine digits always fit an int; a longer text is no series id.
    if (series.empty() || series.size() > 9) return std::nullopt;
    long n = 0;
    for (char c : series) {
        // A sign or a space rejects the text just as a letter does.
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Integer division drops the last two digits: "257" gives "200" and "57" gives "0". Leading
    // zeros vanish as well, so "0257" also gives "200".
    return std::to_string(n / 100 * 100);
}

// Only the exact text "0" is replaced; "00" and an empty series pass unchanged. Loaders call this
// before they build keys and package names, so requests for "0" and "100" share one cache entry.
std::string FileManager::fixSeries(const std::string& series) {
    if (series != "0") return series;
    eng::log::error("錯誤：series為0，強制修正為100");
    return "100";
}

// Stores only real sprites, so a miss leaves no entry that would hide the asset later. The cache
// holds a reference of its own, which keeps the sprite alive until its key is disposed or
// replaced.
eng::SpritePtr FileManager::cacheSprite(const std::string& key, const eng::TexturePtr& texture) {
    eng::SpritePtr sprite = spriteOf(texture);
    if (sprite) spritesCache()[key] = sprite;
    return sprite;
}

// LoadBGImage("room/night.png", "123") comes here with "bg" twice: the key is "bg123_night", and
// "night" is sought in package "bg123", then in "bg100".
eng::SpritePtr FileManager::spriteByPrefix(const char* packagePrefix, const char* keyPrefix, const std::string& name,
                                           const std::string& seriesIn) {
    const std::string series = fixSeries(seriesIn);
    const std::string shortName = ShortName(name);
    const std::string key = keyPrefix + series + "_" + shortName;
    if (auto it = spritesCache().find(key); it != spritesCache().end()) return it->second;
    // Follows the package being tried, so that the error names the last series looked in.
    std::string used = series;
    eng::TexturePtr tex = find<eng::Texture>(packagePrefix + series, shortName);
    if (!tex && !series.empty()) {
        // A series that is not a number has no hundred, so its search ends with the first package.
        if (auto h = Hundreds(series)) {
            used = *h;
            tex = find<eng::Texture>(packagePrefix + used, shortName);
        }
    }
    if (!tex) {
        logMissingA(shortName, used);
        return nullptr;
    }
    // Cached under the series asked for, so the next call skips the fallback too.
    return cacheSprite(key, tex);
}

eng::SpritePtr FileManager::LoadADVSprite(const std::string& name, const std::string& series) {
    // The two prefixes differ in case. The first names packages; the second begins the cache keys,
    // is compared exactly by DisposeSprite and has to match the key that LoadStand builds.
    return spriteByPrefix("advsprite", "ADVsprite", name, series);
}

eng::SpritePtr FileManager::LoadBGImage(const std::string& name, const std::string& series) {
    return spriteByPrefix("bg", "bg", name, series);
}

eng::SpritePtr FileManager::LoadLovepartSprite(const std::string& name, const std::string& series) {
    return spriteByPrefix("lovepart", "lovepart", name, series);
}

// Tries up to three packages: for series "123" these are "lwffiles123", "lwffiles100" and
// "advsprite100". An empty or non-numeric series gets only the first.
eng::SpritePtr FileManager::LoadStand(const std::string& name, const std::string& seriesIn) {
    eng::log::info("偵測到png立繪");
    const std::string series = fixSeries(seriesIn);
    const std::string shortName = ShortName(name);
    // Shared with LoadADVSprite: a stand and a scenario picture of one name are one sprite.
    const std::string key = "ADVsprite" + series + "_" + shortName;
    // Whichever of the two loaders first succeeds for a name and series decides the picture that
    // both return until the entry is disposed.
    if (auto it = spritesCache().find(key); it != spritesCache().end()) return it->second;
    std::string used = series;
    eng::TexturePtr tex = find<eng::Texture>("lwffiles" + series, shortName);
    if (!tex && !series.empty()) {
        if (auto h = Hundreds(series)) {
            used = *h;
            tex = find<eng::Texture>("lwffiles" + used, shortName);
            if (!tex) tex = find<eng::Texture>("advsprite" + used, shortName);
        }
    }
    if (!tex) {
        logMissingA(shortName, used);
        return nullptr;
    }
    return cacheSprite(key, tex);
}

// Searches the same packages as LoadADVSprite but returns the bare texture. It neither reads nor
// fills the sprite cache, so each call goes to the lookup.
eng::TexturePtr FileManager::LoadADVSpriteTexture(const std::string& name, const std::string& seriesIn) {
    const std::string series = fixSeries(seriesIn);
    const std::string shortName = ShortName(name);
    std::string used = series;
    eng::TexturePtr tex = find<eng::Texture>("advsprite" + series, shortName);
    if (!tex && !series.empty()) {
        if (auto h = Hundreds(series)) {
            used = *h;
            tex = find<eng::Texture>("advsprite" + used, shortName);
        }
    }
    if (!tex) logMissingA(shortName, used);
    return tex;
}

eng::TextAssetPtr FileManager::LoadLWFData(const std::string& name, const std::string& seriesIn) {
    const std::string series = fixSeries(seriesIn);
    // FolderCut keeps the extension, so it is part of the entry name: "hero/hero.lwf" is sought as
    // "hero.lwf". The error logs the name as it was asked for, folder included.
    const std::string cut = FolderCut(name);
    std::string used = series;
    eng::TextAssetPtr data = find<eng::TextAsset>("lwffiles" + series, cut);
    if (!data && !series.empty()) {
        if (auto h = Hundreds(series)) {
            used = *h;
            data = find<eng::TextAsset>("lwffiles" + used, cut);
        }
    }
    if (!data) logMissingB(name, used);
    return data;
}

eng::TexturePtr FileManager::LoadLWFTexture(const std::string& name, const std::string& seriesIn) {
    const std::string series = fixSeries(seriesIn);
    // Here too the extension stays: "hero/face.png" is sought as "face.png", while LoadStand seeks
    // "face" in the same package.
    const std::string cut = FolderCut(name);
    std::string used = series;
    eng::TexturePtr tex = find<eng::Texture>("lwffiles" + series, cut);
    if (!tex && !series.empty()) {
        if (auto h = Hundreds(series)) {
            used = *h;
            tex = find<eng::Texture>("lwffiles" + used, cut);
        }
    }
    if (!tex) logMissingB(name, used);
    return tex;
}

eng::AudioClipPtr FileManager::LoadVoice(const std::string& name, const std::string& series) {
    // Series "0" still becomes "100", which corrects the input and is no fallback. A miss is
    // returned without an error logged here.
    return find<eng::AudioClip>("voice" + fixSeries(series), FolderCut(name));
}

eng::SpritePtr FileManager::LoadCardSprite(const std::string& name) {
    const std::string shortName = ShortName(name);
    // The prefix is added even when the name already starts with it: "card_12" is cached as
    // "card_card_12" and sought in package "card50".
    const std::string key = "card_" + shortName;
    if (auto it = spritesCache().find(key); it != spritesCache().end()) return it->second;
    const std::string group = GetCardGroup(shortName);
    // An empty group means that the name carries no card number. The lookup is then skipped, since
    // it would ask for a package called just "card".
    eng::TexturePtr tex = group.empty() ? nullptr : find<eng::Texture>("card" + group, shortName);
    if (!tex) {
        eng::log::error("找不到檔案：", shortName);
        return nullptr;
    }
    return cacheSprite(key, tex);
}

eng::SpritePtr FileManager::LoadAppealTime(const std::string& name) {
    const std::string shortName = ShortName(name);
    const std::string key = "appealtime_" + shortName;
    if (auto it = spritesCache().find(key); it != spritesCache().end()) return it->second;
    eng::TexturePtr tex = find<eng::Texture>("appealtime", shortName);
    if (!tex) {
        eng::log::error("找不到檔案：", shortName);
        return nullptr;
    }
    return cacheSprite(key, tex);
}

// Makes a new sprite on each call and caches none, so two calls give separate sprites and
// DisposeSprite does not reach them. A miss logs the bare name at info level, not as an error.
eng::SpritePtr FileManager::LoadAcc2Image(const std::string& name) {
    const std::string shortName = ShortName(name);
    eng::TexturePtr tex = find<eng::Texture>("acc2", shortName);
    if (!tex) eng::log::info(shortName);
    return spriteOf(tex);
}

eng::SpritePtr FileManager::LoadADVSpriteInLWFFile(const std::string& name) {
    // The package name has no series in it. A miss passes through spriteOf as null, with nothing
    // logged here.
    return spriteOf(find<eng::Texture>("lwffiles", ShortName(name)));
}

eng::TemplateAssetPtr FileManager::LoadPrefab(const std::string& name) {
    // Templates are builders compiled into the application, registered by name.
    const std::string cut = FolderCut(name);
    // Asked for in the form that may be null, so a call without a running engine ends as a logged
    // miss.
    eng::Engine* e = eng::Engine::currentOrNull();
    if (cut.empty() || !e || !e->service<eng::Templates>().has(cut)) {
        eng::log::error("找不到prefab：", name);
        return nullptr;
    }
    return std::make_shared<eng::TemplateAsset>(eng::TemplateAsset{cut});
}

eng::SpriteAtlasPtr FileManager::LoadSpriteAtlas(const std::string& assetName) {
    // The name goes to the lookup uncut, so a folder part or an extension stays in the entry name.
    return find<eng::SpriteAtlas>("spriteatlas", assetName);
}

eng::VideoClipPtr FileManager::LoadBundleVideo(const std::string& name) {
    return find<eng::VideoClip>("video", FolderCut(name));
}

eng::AudioClipPtr FileManager::LoadBGM(const std::string& name) { return find<eng::AudioClip>("bgm", FolderCut(name)); }

eng::AudioClipPtr FileManager::LoadSE(const std::string& name) { return find<eng::AudioClip>("se", FolderCut(name)); }

eng::TextAssetPtr FileManager::LoadTextAsset(const std::string& name) {
    std::string_view n = name;
    // At most one ending is removed, and the folder after it: "ev/list.json" is sought as "list",
    // "list.txt.json" as "list.txt".
    if (endsWith(n, ".json"))
        n.remove_suffix(5);
    else if (endsWith(n, ".txt"))
        n.remove_suffix(4);
    return find<eng::TextAsset>("eventlist", FolderCut(n));
}

eng::TexturePtr FileManager::LoadTexture(const std::string& id) {
    // Split at the last slash, so "UI/Shop/Icon" seeks "Icon" in package "texture_ui/shop". Only
    // the folder is lowered; the name keeps its case. An id without a slash gives null.
    const size_t slash = id.rfind('/');
    if (slash == std::string::npos) return nullptr;
    std::string folder = id.substr(0, slash);
    // Changes ASCII letters only, so the result does not depend on the locale and the bytes of
    // UTF-8 characters stay intact.
    for (char& c : folder)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return find<eng::Texture>("texture_" + folder, id.substr(slash + 1));
}

eng::AudioClipPtr FileManager::LoadAudio_FromResources(const std::string& name) {
    // The name becomes a path under the resources folder; nothing may lead out of it.
    if (!eng::asset_names::whyBadEntryPath(name).empty()) return nullptr;
    const std::filesystem::path base = ResourcesRoot() / "Audio";
    // The order makes a WAV file win over an Ogg file of the same name. The empty ending serves
    // names that already carry their extension.
    for (const char* ext : {".wav", ".ogg", ""}) {
        // The first readable file decides: what loadClip makes of it is returned, and later
        // endings are not tried.
        if (auto bytes = readResourceFile(base / (name + ext))) return eng::loadClip(name, std::move(*bytes));
    }
    return nullptr;
}

std::optional<std::string> FileManager::LoadText_FromResources(const std::string& name) {
    if (!eng::asset_names::whyBadEntryPath(name).empty()) {
        eng::log::error("LoadText_FromResources: not a resource name: ", name);
        return std::nullopt;
    }
    const std::filesystem::path path = ResourcesRoot() / (name + ".txt");
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string reason;
    std::optional<std::string> text;
    // A failed size query, a file over the limit and a failed read all leave text empty and end in
    // the same logged miss.
    if (!ec && size <= kMaxResourceBytes) text = eng::files::readFile(path, reason);
    if (!text) eng::log::error("LoadText_FromResources Missing TextAsset : ", name);
    return text;
}

// Cards are grouped by fifty and a group is named by its highest number: "card_50" gives (50 - 1)
// / 50 * 50 + 50 = "50", "card_51" gives "100" and "card_120" gives "150". Only the digits after
// the last underscore count.
std::string FileManager::GetCardGroup(const std::string& name) {
    // Neither name ends in a number, so the rule below would give an empty group; their package is
    // fixed here.
    if (name == "bg_event_otokofile" || name == "object_judge_icon_otokofile_question") return "50";
    const size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) return {};
    const std::string_view digits = std::string_view(name).substr(underscore + 1);
    // Nine digits fit even a 32-bit long. The text is empty when the name ends in the underscore.
    if (digits.empty() || digits.size() > 9) return {};
    long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {};
        n = n * 10 + (c - '0');
    }
    // Division truncates toward zero, so 0 falls in the first group like 1 to 50.
    return std::to_string((n - 1) / 50 * 50 + 50);
}

eng::SpritePtr FileManager::LoadAtlasSprite(const eng::SpriteAtlasPtr& atlas, const std::string& name) {
    const std::string atlasName = atlas ? atlas->name() : std::string();
    // The atlas is known to the cache by its name alone, so two atlases need different names for
    // their sprites to be kept apart.
    const std::string key = atlasName + "_" + name;
    auto& cache = atlasSpritesCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    eng::SpritePtr sprite = atlas ? atlas->getSprite(name) : nullptr;
    if (!sprite) {
        eng::log::info(atlasName, "內找不到圖片", name);
        return nullptr;
    }
    cache[key] = sprite;
    return sprite;
}

void FileManager::DisposeSprite(std::string_view type, bool needGC) {
    auto& cache = spritesCache();
    std::string removed;
    int count = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        const std::string& key = it->first;
        // A plain prefix match: type "bg10" takes "bg10_a" and also "bg100_a". Ending the type
        // with the underscore, as in "bg10_", limits it to one series.
        if (key.size() > type.size() && key.compare(0, type.size(), type) == 0) {
            removed += key;
            removed += ",";
            ++count;
            // key refers into this entry, so its text is copied to the log line before erase
            // destroys it. erase returns the next entry, which keeps the loop valid.
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    eng::log::info("已移除快取：", removed);
    if (needGC && count > 0) ++GetInstance().m_fullCollections;
}

// Counts a collection on each call, even for an empty cache, while DisposeSprite counts only when
// asked to and when something was removed. Sprites held elsewhere live on.
void FileManager::DisposeAtlasSprite() {
    atlasSpritesCache().clear();
    ++GetInstance().m_fullCollections;
}

// Desktop development loaders. The built-in resources folder stands for the
// application's streaming-assets folder on this platform.

std::optional<std::vector<uint8_t>> FileManager::LoadLWFData_FromStreamingAsset(const std::string& name,
                                                                              const std::string& /*series*/) {
    // The search expects one extension beyond the given name: "hero" finds "hero.lwf", while
    // "hero.lwf" would need a file such as "hero.lwf.bytes".
    return firstDevelopmentFile(ResourcesRoot() / "PC_VERSON" / "LWFFiles", FolderCut(name));
}

eng::SpritePtr FileManager::LoadADVImage(const std::string& name) {
    const std::string shortName = ShortName(name);
    const auto bytes = firstDevelopmentFile(ResourcesRoot() / "PC_VERSON" / "ADV", shortName);
    // A missing file and an undecodable one get different messages, so the log tells a wrong name
    // from bad contents.
    if (!bytes) {
        eng::log::error("找不到檔案：filename:", shortName);
        return nullptr;
    }
    auto picture = eng::decodeImage(*bytes, shortName);
    if (!picture) {
        eng::log::error("development picture ", shortName, " is neither a PNG nor a JPEG picture");
        return nullptr;
    }
    return spriteOf(std::make_shared<eng::Texture>(std::move(*picture)));
}
