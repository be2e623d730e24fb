#pragma once

#include <string>
#include <utility>

#include "boot/AssetBundleLoadAssetOperationFull.h"

// The load of the manifest asset: once loaded, it becomes the store's manifest.
class AssetBundleLoadManifestOperation final : public AssetBundleLoadAssetOperationFull {
public:
    AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName, eng::AssetType type)
        : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName), type) {}
    bool Update() override;
};
