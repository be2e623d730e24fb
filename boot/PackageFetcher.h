#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetPackage.h"

// Gets package files loaded for the store. The content downloader fetches,
// checks and stores them first; until it is installed, packages are read from
// files already in the persistent data folder's "bundle/".
class PackageFetcher {
public:
    using OnLoaded = std::function<void(std::shared_ptr<const eng::AssetPackage>)>;

    virtual ~PackageFetcher() = default;
    // Queues the package; onLoaded runs with it once loaded (nullptr when its
    // file could not be loaded). A package already queued keeps its first entry.
    virtual void queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) = 0;
    // Runs the pass that brings in the manifest package: one worker, no size prompt.
    virtual void startManifestPass() = 0;
};
