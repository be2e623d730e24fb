#pragma once

#include <memory>

#include "boot/AssetBundleLoadOperation.h"
#include "engine/assets/AssetTypes.h"

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    // The loaded asset as a T; nullptr before the load has finished or when it is no T.
    template <class T>
    std::shared_ptr<T> GetAsset() const {
        return eng::assetAs<T>(loadedAsset());
    }

protected:
    virtual eng::AnyAsset loadedAsset() const = 0;
};
