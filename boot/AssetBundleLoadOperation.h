#pragma once

#include <memory>

#include "engine/core/Routine.h"

// A load that a routine can wait on; stepped once per frame by the store
// while it is in the store's list of operations in progress.
class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    // True while the operation needs further steps.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;

    // Waits until the operation is done. It always takes at least one frame,
    // so a caller that loops on it until the manifest is set never spins
    // inside a frame.
    static eng::Routine Run(std::shared_ptr<AssetBundleLoadOperation> operation);
};
