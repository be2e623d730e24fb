#pragma once

#include <string>

#include "boot/PackageFetcher.h"

// The package store's fetcher when packages come from the content server:
// each package is queued in the content downloader at the package address
// base + its name, compared by MD5, fetched when changed, stored under
// "bundle/" and loaded there. The title scene installs it with
// AssetBundleManager::SetPackageFetcher before its content update.
class DownLoadPackageFetcher final : public PackageFetcher {
public:
    void queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) override;
    // The check pass, then a download pass with one worker and no size prompt.
    void startManifestPass() override;
};
