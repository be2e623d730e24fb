#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "boot/PackageFetcher.h"

// Loads queued packages from their files when a pass runs.
class LocalPackageFetcher final : public PackageFetcher {
public:
    void queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) override;
    void startManifestPass() override { loadQueued(); }
    // Loads every queued package in queue order and hands each on; packages
    // queued by those hand-overs wait for the next pass.
    void loadQueued();
    size_t queuedCount() const { return m_queue.size(); }

private:
    struct Item {
        std::string name;
        bool prologue = false;
        OnLoaded onLoaded;
    };
    std::vector<Item> m_queue;
};
