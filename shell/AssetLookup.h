#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetPackage.h"

// How asset access reaches the store of downloaded packages, which lives in a
// layer above it: the app installs the store's implementation at start-up
// (FileManager::SetAssetLookup); tests install the real store or a fake.
class AssetLookup {
public:
    virtual ~AssetLookup() = default;

    // The loaded package of that name as lookups may use it; nullptr when it is
    // not loaded, failed to load or misses a package it depends on.
    virtual std::shared_ptr<const eng::AssetPackage> findPackage(const std::string& packageName) = 0;

    // The asset of type T named assetName in the package; nullptr when the name
    // is empty, the package is not usable, or it holds no T of that name.
    template <class T>
    std::shared_ptr<T> getAsset(const std::string& packageName, const std::string& assetName) {
        if (assetName.empty()) return nullptr;
        auto package = findPackage(packageName);
        return package ? package->load<T>(assetName) : nullptr;
    }
};
