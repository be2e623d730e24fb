/*
 * Polls the store until the package can be used or has a recorded error, then takes the named
 * asset from it. Update() is the step that fills m_Request or m_DownloadingError, and IsDone() and
 * loadedAsset() read what it left.
 */
#include "boot/AssetBundleLoadAssetOperationFull.h"

#include "boot/AssetBundleManager.h"
#include "engine/core/Log.h"

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName,
                                                                     eng::AssetType type)
    : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Request) return false;
    LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    // No usable package yet, or a recorded failure: either way the step asks to be called again,
    // and IsDone() tells the two apart by the error text.
    if (!bundle) return true;
    eng::AnyAsset asset;
    if (bundle->m_AssetBundle) {
        const eng::AssetInfo* info = bundle->m_AssetBundle->find(m_AssetName);
        if (info && info->type == m_Type) asset = bundle->m_AssetBundle->loadAny(m_AssetName);
    }
    // Set even when the asset is absent or of another type, so the operation finishes with an
    // empty asset instead of waiting forever.
    m_Request = std::move(asset);
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        eng::log::error(m_DownloadingError);
        return true;
    }
    return m_Request.has_value();
}

eng::AnyAsset AssetBundleLoadAssetOperationFull::loadedAsset() const { return m_Request ? *m_Request : eng::AnyAsset{}; }
