#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"

namespace eng {

// The list of packages that make up the content, in a fixed order, with the
// packages each one needs loaded beside it. It travels as an asset of a
// package of its own, as JSON:
//
//     {"packages": [{"name": "bg100", "dependencies": ["texture_common"]}, ...]}
class AssetManifest {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;  // direct ones, in the order given
    };

    // Appends a package; refused for a bad or repeated name, a bad dependency
    // name or a package that names itself.
    Status add(std::string name, std::vector<std::string> dependencies = {});
    // Refused unless every dependency is a listed package.
    Status checkComplete() const;

    // Reads the JSON form; every name is checked and every dependency must be listed.
    static Result<AssetManifest> fromJson(std::string_view text);
    // Keys in a fixed order, so equal manifests give equal bytes.
    std::string toJson() const;

    const std::vector<Entry>& entries() const { return m_entries; }
    bool has(std::string_view name) const { return m_index.count(std::string(name)) != 0; }
    std::vector<std::string> allPackages() const;
    // Names of the form base.variant, in manifest order.
    std::vector<std::string> packagesWithVariant() const;
    std::vector<std::string> directDependencies(std::string_view name) const;
    // Every package `name` needs, directly or through others, each once, in
    // the order a depth-first walk of the direct lists meets them; `name`
    // itself is never among them, even in a cycle.
    std::vector<std::string> allDependencies(std::string_view name) const;

private:
    std::vector<Entry> m_entries;
    std::map<std::string, size_t> m_index;
};

}  // namespace eng
