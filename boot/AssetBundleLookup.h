#pragma once

#include <memory>
#include <string>

#include "shell/AssetLookup.h"

// Asset access's view of the store: lookups follow GetAsset's rules.
class AssetBundleLookup final : public AssetLookup {
public:
    std::shared_ptr<const eng::AssetPackage> findPackage(const std::string& packageName) override;
};
