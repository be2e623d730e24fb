#pragma once

#include <optional>
#include <string>

#include "boot/AssetBundleLoadAssetOperation.h"

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, eng::AssetType type);

    bool Update() override;
    bool IsDone() override;

protected:
    eng::AnyAsset loadedAsset() const override;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    eng::AssetType m_Type;
    // The asset load; present once started. Loads from a loaded package finish
    // within the step that starts them.
    std::optional<eng::AnyAsset> m_Request;
};
