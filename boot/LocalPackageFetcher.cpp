/*
 * Holds package requests in a queue until a pass loads them and hands each to its callback.
 */
#include "boot/LocalPackageFetcher.h"

#include "boot/AssetBundleManager.h"

void LocalPackageFetcher::queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) {
    // The callback of a repeated request is dropped and will not run.
    for (const auto& item : m_queue)
        if (item.name == name && item.prologue == prologue) return;
    m_queue.push_back({name, prologue, std::move(onLoaded)});
}

void LocalPackageFetcher::loadQueued() {
    std::vector<Item> pass;
    // Callbacks may queue more packages, which would invalidate a loop over m_queue itself.
    pass.swap(m_queue);
    for (auto& item : pass) {
        auto package = AssetBundleManager::LoadPackageFile(item.name, item.prologue);
        if (item.onLoaded) item.onLoaded(std::move(package));
    }
}
