#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/AssetBundleLoadManifestOperation.h"
#include "boot/LoadedAssetBundle.h"
#include "boot/PackageFetcher.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The store of downloaded asset packages: the manifest, the packages
// registered by name with their reference counts, the names whose load gave
// nothing, and the synchronous lookup GetAsset. Every operation is static; the
// state lives in the running engine's instance, on the persistent object
// "AssetBundleManager", whose per-frame update steps the load operations.
class AssetBundleManager final : public eng::Component {
public:
    ENG_COMPONENT(AssetBundleManager)

    enum class LogMode { All = 0, JustErrors = 1 };
    enum class LogType { Info, Warning, Error };
    enum class Platform { Android, IPhonePlayer, WebGLPlayer, WindowsPlayer, OSXPlayer, Other };

    static constexpr const char* kManifestAssetName = "AssetBundleManifest";
    static constexpr const char* kPrologueManifestBundle = "ios";

    LogMode m_LogMode = LogMode::All;
    std::string m_BaseDownloadingURL;
    std::vector<std::string> m_ActiveVariants;
    eng::AssetManifestPtr m_AssetBundleManifest;
    int DownloadingMax = 0;
    int DownloadingCurrent = 0;
    float DownloadingCurrentProg = 0;
    std::map<std::string, LoadedAssetBundle> m_LoadedAssetBundles;
    std::map<std::string, std::string> m_DownloadingErrors;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    std::map<std::string, std::vector<std::string>> m_Dependencies;

    static AssetBundleManager& GetInstance();

    // "android", "ios", "webgl", "windows", "osx"; nothing for other platforms.
    [[nodiscard]] static std::optional<std::string> GetPlatformForAssetBundles(Platform platform);
    // The running platform's word: this client runs as the Android one.
    static std::string GetPlatformName();

    // Queues the manifest package, runs the manifest pass and returns the
    // operation that sets the manifest; the prologue mode reads the package
    // "ios" from the application's own folder at once and returns nothing.
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(bool onlyPrologueBundle);
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(const std::string& manifestAssetBundleName,
                                                                        bool onlyPrologueBundle);
    static bool isInitDone();
    // Queues every package of the manifest, each followed by its dependencies.
    static void add_AllAssetBundle(bool onlyPrologueBundle);

    // The asset of type T named assetName in the package; nullptr for an empty
    // name, a package not usable (not registered, failed, or missing a
    // dependency) or no T of that name.
    template <class T>
    static std::shared_ptr<T> GetAsset(const std::string& assetBundleName, const std::string& assetName) {
        if (assetName.empty()) return nullptr;
        std::string error;
        const LoadedAssetBundle* bundle = GetLoadedAssetBundle(assetBundleName, error);
        if (!bundle || !bundle->m_AssetBundle) return nullptr;
        return bundle->m_AssetBundle->load<T>(assetName);
    }
    // The registered package, or nullptr (with the recorded error text in
    // `error` when there is one). Valid until the store changes.
    [[nodiscard]] static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error);

    static void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest = false);
    // True when the package was registered already (its count goes up).
    static bool LoadAssetBundleInternal(const std::string& assetBundleName);
    static void LoadDependencies(const std::string& assetBundleName);
    static std::string RemapVariantName(const std::string& assetBundleName);
    static void UnloadAssetBundle(const std::string& assetBundleName);
    static void UnloadAssetBundleInternal(const std::string& assetBundleName);
    static void UnloadAllAssetBundle();
    static void Log(LogType logType, const std::string& text);
    // The developer preparation: requests every package of the manifest, then
    // once per frame requests again those whose load failed, until none did.
    static eng::Routine PrepareAllAssetBundle();

    // Where package files are stored: the persistent data folder's "bundle/".
    static std::filesystem::path BundleFolder();
    // Packages shipped with the application: its resources' "bundle/".
    static std::filesystem::path PrologueBundleFolder();
    // Reads a stored package file; nullptr (logged) when it is missing,
    // damaged, or holds a package of another name.
    [[nodiscard]] static std::shared_ptr<const eng::AssetPackage> LoadPackageFile(const std::string& name, bool prologue);
    // Registers a loaded package under its name with count 1; a package whose
    // load gave nothing is registered with an error record. `doneLine` is
    // logged (information level) between the two.
    static void RegisterPackage(const std::string& name, std::shared_ptr<const eng::AssetPackage> package,
                                const std::string& doneLine);

    static void SetPackageFetcher(std::shared_ptr<PackageFetcher> fetcher);
    // The installed fetcher; a LocalPackageFetcher until one is set.
    static PackageFetcher& Fetcher();

protected:
    void update() override;

private:
    std::shared_ptr<PackageFetcher> m_fetcher;
};
