#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/AssetBundleLookup.h"
#include "boot/AssetBundleManager.h"
#include "boot/LocalPackageFetcher.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/core/Log.h"
#include "server/DeEncode.h"
#include "shell/FileManager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

namespace scenario_test {

using LogCapture = testing_support::LogCapture;

// The data-file envelope around a text, under the build's data-file key.
inline std::string encrypt(std::string_view plain) {
    auto sealed = DeEncode::EncryptString(plain, DeEncode::cryptKey(), DeEncode::cryptIV());
    EXPECT_TRUE(sealed) << sealed.message;
    return sealed.value;
}

// A fresh engine whose asset store holds one package "eventlist" with the
// given text assets, written as package files into the temporary data folder
// and loaded through the store the way the title scene does.
struct EventListWorld {
    testing_support::Harness h;
    std::shared_ptr<LocalPackageFetcher> fetcher = std::make_shared<LocalPackageFetcher>();

    explicit EventListWorld(const std::map<std::string, std::string>& texts) {
        AssetBundleManager::SetPackageFetcher(fetcher);
        eng::AssetManifest manifest;
        EXPECT_TRUE(manifest.add("eventlist", {}));
        eng::AssetPackageWriter manifestPackage("android");
        EXPECT_TRUE(manifestPackage.addManifest(manifest));
        EXPECT_TRUE(manifestPackage.writeFile(AssetBundleManager::BundleFolder() / "android"));

        eng::AssetPackageWriter eventlist("eventlist");
        for (const auto& [name, text] : texts) EXPECT_TRUE(eventlist.addText(name, text)) << name;
        EXPECT_TRUE(eventlist.writeFile(AssetBundleManager::BundleFolder() / "eventlist"));

        auto op = AssetBundleManager::Initialize(false);
        EXPECT_TRUE(op);
        h.step(1);
        EXPECT_TRUE(AssetBundleManager::isInitDone());
        AssetBundleManager::add_AllAssetBundle(false);
        fetcher->loadQueued();
        FileManager::SetAssetLookup(std::make_shared<AssetBundleLookup>());
    }
};

}  // namespace scenario_test
