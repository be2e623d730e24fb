#pragma once

#include <memory>

#include "engine/assets/AssetPackage.h"

// A registered package and how many load requests hold it.
struct LoadedAssetBundle {
    std::shared_ptr<const eng::AssetPackage> m_AssetBundle;  // nullptr when its load gave nothing
    int m_ReferencedCount = 1;
};
