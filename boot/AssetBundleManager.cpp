/*
 * Keeps packages in a map by name, filled by callbacks handed to the package fetcher. A load
 * request either raises the count of a registered package or queues a fetch, whose result arrives
 * in RegisterPackage. Lookups then read three maps together: errors, packages and recorded
 * dependencies. The manifest has to be set before ordinary loads, since dependencies and variants
 * come from it; Initialize() starts that, and update() steps the operation that completes it.
 */
#include "boot/AssetBundleManager.h"

#include <climits>

#include "boot/LocalPackageFetcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/FileManager.h"

namespace {

std::string notValidText(const std::string& name) { return name + " is not a valid asset bundle."; }

// "base.variant.more" -> ("base", "variant"), the way a split at every point reads it.
std::pair<std::string, std::string> splitVariant(const std::string& name) {
    // For "ui.hd.x", dot is 2 and next is 5, so the variant starts at 3 and has 5 - 2 - 1 = 2
    // characters: "hd". A name without a point has an empty variant.
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return {name, {}};
    const size_t next = name.find('.', dot + 1);
    return {name.substr(0, dot), name.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1)};
}

}  // namespace

AssetBundleManager& AssetBundleManager::GetInstance() {
    return *eng::singleton<AssetBundleManager>("AssetBundleManager");
}

std::optional<std::string> AssetBundleManager::GetPlatformForAssetBundles(Platform platform) {
    switch (platform) {
        case Platform::Android: return "android";
        case Platform::IPhonePlayer: return "ios";
        case Platform::WebGLPlayer: return "webgl";
        case Platform::WindowsPlayer: return "windows";
        case Platform::OSXPlayer: return "osx";
        case Platform::Other: break;
    }
    return std::nullopt;
}

// The dereference relies on the Android case returning a word; a platform that yields nothing must
// not be passed here.
std::string AssetBundleManager::GetPlatformName() { return *GetPlatformForAssetBundles(Platform::Android); }

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(bool onlyPrologueBundle) {
    return Initialize(GetPlatformName(), onlyPrologueBundle);
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(const std::string& manifestAssetBundleName,
                                                                               bool onlyPrologueBundle) {
    AssetBundleManager& s = GetInstance();
    if (onlyPrologueBundle) {
        // Read directly from disk, without the fetcher, so the manifest is set before this
        // returns. If the file cannot be read, the manifest is null and isInitDone() stays false.
        auto package = LoadPackageFile(kPrologueManifestBundle, true);
        s.m_AssetBundleManifest = package ? package->load<eng::AssetManifest>(kManifestAssetName) : nullptr;
        s.m_LoadedAssetBundles[kPrologueManifestBundle] = LoadedAssetBundle{package, 1};
        return nullptr;
    }
    // The true flag lets this one load through while no manifest is set, and skips the dependency
    // walk that would need it.
    LoadAssetBundle(manifestAssetBundleName, true);
    Fetcher().startManifestPass();
    auto operation = std::make_shared<AssetBundleLoadManifestOperation>(manifestAssetBundleName, kManifestAssetName,
                                                                        eng::AssetType::Manifest);
    // The list keeps the operation alive and has update() step it, even if the caller drops the
    // returned pointer.
    s.m_InProgressOperations.push_back(operation);
    return operation;
}

bool AssetBundleManager::isInitDone() { return GetInstance().m_AssetBundleManifest != nullptr; }

void AssetBundleManager::add_AllAssetBundle(bool onlyPrologueBundle) {
    AssetBundleManager& s = GetInstance();
    if (!s.m_AssetBundleManifest) return;
    // Held by value: a later manifest pass may replace the store's while packages are queued.
    const eng::AssetManifestPtr manifest = s.m_AssetBundleManifest;
    const std::string how = onlyPrologueBundle ? "LocalLoading: " : "Downloading: ";
    PackageFetcher& fetcher = Fetcher();
    // These requests go straight to the fetcher, without LoadDependencies(), so m_Dependencies
    // gets no entries and a package becomes usable without waiting for its dependencies. A
    // dependency shared by two packages is passed on twice. The callbacks capture name and text by
    // value because they may run after this loop has ended.
    for (const std::string& name : manifest->allPackages()) {
        fetcher.queuePackage(name, onlyPrologueBundle, [name, how](std::shared_ptr<const eng::AssetPackage> p) {
            RegisterPackage(name, std::move(p), "Bundle" + how + name + " is done");
        });
        for (const std::string& dep : manifest->allDependencies(name)) {
            fetcher.queuePackage(dep, onlyPrologueBundle, [dep, how](std::shared_ptr<const eng::AssetPackage> p) {
                RegisterPackage(dep, std::move(p), "Dependency" + how + dep + " is done");
            });
        }
    }
}

// Turns a fetch result into store state. A null package still gets an entry, but its error record
// makes GetLoadedAssetBundle() refuse it.
void AssetBundleManager::RegisterPackage(const std::string& name, std::shared_ptr<const eng::AssetPackage> package,
                                         const std::string& doneLine) {
    AssetBundleManager& s = GetInstance();
    if (!package) {
        s.m_DownloadingErrors[name] = notValidText(name);
    } else {
        // A package that loads after an earlier failure (the title scene's
        // restart fetches it again) is usable again.
        s.m_DownloadingErrors.erase(name);
    }
    Log(LogType::Info, doneLine);
    s.m_LoadedAssetBundles[name] = LoadedAssetBundle{std::move(package), 1};
}

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error) {
    AssetBundleManager& s = GetInstance();
    // Errors are checked first because a failed package is also in the package map, with a null
    // pointer. That is also why a later success has to erase the record.
    if (auto e = s.m_DownloadingErrors.find(assetBundleName); e != s.m_DownloadingErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = s.m_LoadedAssetBundles.find(assetBundleName);
    if (it == s.m_LoadedAssetBundles.end()) return nullptr;
    // A package with recorded dependencies is withheld until each of them is registered; one
    // without a record is usable at once. The returned pointer refers to a map node, which stays
    // in place while other entries come and go, but dies when its own entry is erased.
    auto deps = s.m_Dependencies.find(assetBundleName);
    if (deps == s.m_Dependencies.end()) return &it->second;
    for (const std::string& d : deps->second)
        if (!s.m_LoadedAssetBundles.count(d)) return nullptr;
    return &it->second;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
    Log(LogType::Info, "Loading Asset Bundle " + std::string(isLoadingAssetBundleManifest ? "Manifest: " : ": ") +
                           assetBundleName);
    if (!isLoadingAssetBundleManifest && !GetInstance().m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return;
    }
    // Only a package that was not registered has its dependencies walked; for a registered one the
    // call just raises its count.
    const bool registered = LoadAssetBundleInternal(assetBundleName);
    if (!registered && !isLoadingAssetBundleManifest) LoadDependencies(assetBundleName);
}

// Registered means that an entry exists, which happens only when the fetch reports back. A second
// request before then queues the name again instead of counting.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName) {
    AssetBundleManager& s = GetInstance();
    if (auto it = s.m_LoadedAssetBundles.find(assetBundleName); it != s.m_LoadedAssetBundles.end()) {
        ++it->second.m_ReferencedCount;
        return true;
    }
    Fetcher().queuePackage(assetBundleName, false, [assetBundleName](std::shared_ptr<const eng::AssetPackage> p) {
        RegisterPackage(assetBundleName, std::move(p), "Downloading " + assetBundleName + " is done");
    });
    return false;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
    AssetBundleManager& s = GetInstance();
    if (!s.m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return;
    }
    // A local copy, so the names can be remapped to the active variants in place.
    std::vector<std::string> deps = s.m_AssetBundleManifest->allDependencies(assetBundleName);
    if (deps.empty()) return;
    for (auto& d : deps) d = RemapVariantName(d);
    // Recorded under the remapped names, the same ones that are requested below, because the
    // lookup compares them with the registered names. Going through LoadAssetBundleInternal()
    // means the dependencies of a dependency are not walked here.
    s.m_Dependencies[assetBundleName] = deps;
    for (const auto& d : deps) LoadAssetBundleInternal(d);
}

// Picks, among the manifest's variant packages with the same base name, the one whose variant
// stands earliest in m_ActiveVariants. With active variants "hd", "sd" and candidates "ui.sd",
// "ui.hd", the first scores 1 and the second 0, so "ui.hd" is chosen.
std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
    AssetBundleManager& s = GetInstance();
    if (!s.m_AssetBundleManifest) return assetBundleName;
    const std::vector<std::string> withVariant = s.m_AssetBundleManifest->packagesWithVariant();
    const std::string base = splitVariant(assetBundleName).first;
    // Worse than any real position but still below the initial INT_MAX, so the first candidate
    // with an inactive variant is kept as a fallback until an active one beats it.
    constexpr int kNotActive = INT_MAX - 1;
    int bestFit = INT_MAX;
    int bestFitIndex = -1;
    for (size_t i = 0; i < withVariant.size(); ++i) {
        const auto [candidateBase, variant] = splitVariant(withVariant[i]);
        if (candidateBase != base) continue;
        int found = kNotActive;
        for (size_t k = 0; k < s.m_ActiveVariants.size(); ++k) {
            if (s.m_ActiveVariants[k] == variant) {
                found = int(k);
                break;
            }
        }
        if (found < bestFit) {
            bestFit = found;
            bestFitIndex = int(i);
        }
    }
    // This value is reached only after a candidate was accepted, so bestFitIndex is a valid index
    // here.
    if (bestFit == kNotActive)
        Log(LogType::Warning, "Ambigious asset bundle variant chosen because there was no matching active variant: " +
                                  withVariant[size_t(bestFitIndex)]);
    // Without a candidate of the same base, the name is returned unchanged.
    return bestFitIndex >= 0 ? withVariant[size_t(bestFitIndex)] : assetBundleName;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
    // The package goes before its dependencies: its lookup needs them registered, and would
    // otherwise find it unusable and drop it whatever its count.
    UnloadAssetBundleInternal(assetBundleName);
    AssetBundleManager& s = GetInstance();
    auto it = s.m_Dependencies.find(assetBundleName);
    if (it == s.m_Dependencies.end()) return;
    // Copied because erasing the record destroys the list.
    const std::vector<std::string> deps = it->second;
    s.m_Dependencies.erase(it);
    for (const auto& d : deps) UnloadAssetBundleInternal(d);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName) {
    AssetBundleManager& s = GetInstance();
    std::string error;
    LoadedAssetBundle* bundle = GetLoadedAssetBundle(assetBundleName, error);
    if (!bundle) {
        // An unusable package is dropped without regard to its count; for an unknown name the
        // erase does nothing.
        s.m_LoadedAssetBundles.erase(assetBundleName);
        return;
    }
    // With a count of 2 the first call leaves 1 and keeps the package; the second reaches 0 and
    // removes it.
    if (--bundle->m_ReferencedCount > 0) return;
    // Assets already taken from the package are copies of their own and stay valid.
    s.m_LoadedAssetBundles.erase(assetBundleName);
    Log(LogType::Info, assetBundleName + " has been unloaded successfully");
}

void AssetBundleManager::UnloadAllAssetBundle() {
    // Names are collected first, since unloading erases entries and would invalidate the iterator
    // of a loop over the map.
    std::vector<std::string> names;
    for (const auto& [name, bundle] : GetInstance().m_LoadedAssetBundles) names.push_back(name);
    for (const auto& name : names) UnloadAssetBundle(name);
}

// Errors are logged in both modes; warnings and information only under LogMode::All.
void AssetBundleManager::Log(LogType logType, const std::string& text) {
    if (logType == LogType::Error) {
        eng::log::error("[AssetBundleManager] ", text);
    } else if (GetInstance().m_LogMode == LogMode::All) {
        if (logType == LogType::Warning)
            eng::log::warn("[AssetBundleManager] ", text);
        else
            eng::log::info("[AssetBundleManager] ", text);
    }
}

eng::Routine AssetBundleManager::PrepareAllAssetBundle() {
    AssetBundleManager& s = GetInstance();
    // Without a manifest there is no list to request, so the routine ends at once.
    if (!s.m_AssetBundleManifest) co_return;
    const std::vector<std::string> names = s.m_AssetBundleManifest->allPackages();
    s.DownloadingMax = int(names.size());
    s.DownloadingCurrent = 0;
    for (const auto& name : names) LoadAssetBundle(name, false);
    while (true) {
        co_await eng::nextFrame();
        // The store is looked up again after the wait: it belongs to the running engine.
        AssetBundleManager& now = GetInstance();
        if (now.m_DownloadingErrors.empty()) break;
        const auto failed = now.m_DownloadingErrors;
        for (const auto& [name, error] : failed) {
            Log(LogType::Warning, error);
            LoadAssetBundle(name, false);
        }
        GetInstance().m_DownloadingErrors.clear();
    }
}

std::filesystem::path AssetBundleManager::BundleFolder() { return eng::Engine::current().dataDir() / "bundle"; }

std::filesystem::path AssetBundleManager::PrologueBundleFolder() { return FileManager::ResourcesRoot() / "bundle"; }

std::shared_ptr<const eng::AssetPackage> AssetBundleManager::LoadPackageFile(const std::string& name, bool prologue) {
    // The name becomes a file name; one that could leave the folder is refused.
    if (std::string why = eng::asset_names::whyBadName(name); !why.empty()) {
        Log(LogType::Error, "package name \"" + name + "\" refused: " + why);
        return nullptr;
    }
    const std::filesystem::path path = (prologue ? PrologueBundleFolder() : BundleFolder()) / name;
    auto opened = eng::AssetPackage::openFile(path);
    if (!opened) {
        Log(LogType::Error, opened.error());
        return nullptr;
    }
    // The store's key is the requested name, so a renamed file must not pass as another package.
    if (opened.value()->name() != name) {
        Log(LogType::Error, path.string() + " holds the package " + opened.value()->name());
        return nullptr;
    }
    return opened.take();
}

// Passing null drops the current fetcher, and the next Fetcher() call makes a local one.
void AssetBundleManager::SetPackageFetcher(std::shared_ptr<PackageFetcher> fetcher) {
    GetInstance().m_fetcher = std::move(fetcher);
}

// The reference is good only while this fetcher stays installed, so it should not be kept across
// SetPackageFetcher().
PackageFetcher& AssetBundleManager::Fetcher() {
    AssetBundleManager& s = GetInstance();
    if (!s.m_fetcher) s.m_fetcher = std::make_shared<LocalPackageFetcher>();
    return *s.m_fetcher;
}

void AssetBundleManager::update() {
    // By index: an operation's step may add operations behind it.
    for (size_t i = 0; i < m_InProgressOperations.size();) {
        // Held by its own pointer, because a step that adds operations may reallocate the vector.
        // Additions go to the end, so i still names this operation afterwards; on removal i stays,
        // as the next one moves into its place.
        std::shared_ptr<AssetBundleLoadOperation> op = m_InProgressOperations[i];
        if (op->Update())
            ++i;
        else
            m_InProgressOperations.erase(m_InProgressOperations.begin() + std::ptrdiff_t(i));
    }
}
