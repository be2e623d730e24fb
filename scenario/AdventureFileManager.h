#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Finds files of the scenario configuration under the application's data
// folder.
class AdventureFileManager {
public:
    // The file of that name in the data folder's "Save", or nothing.
    static std::optional<std::filesystem::path> LoadFile(const std::string& name);
    // The same in the data folder's "/" + path. A path that would lead out
    // of the data folder finds nothing.
    static std::optional<std::filesystem::path> LoadFile(const std::string& name, const std::string& path);
    // Every file of the folder, in name order; none when it is not a folder.
    static std::vector<std::filesystem::path> LoadPath(const std::filesystem::path& path);
};
