/*
 * Answers lookups from the store and drops the error text, so failed and unregistered packages
 * both give nullptr.
 */
#include "boot/AssetBundleLookup.h"

#include "boot/AssetBundleManager.h"

std::shared_ptr<const eng::AssetPackage> AssetBundleLookup::findPackage(const std::string& packageName) {
    std::string error;
    const LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(packageName, error);
    return bundle ? bundle->m_AssetBundle : nullptr;
}
