/*
 * Finds a file by its name in a folder under the data folder: LoadPath lists the folder and
 * LoadFile picks the entry whose name matches.
 */
#include "scenario/AdventureFileManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

std::optional<fs::path> AdventureFileManager::LoadFile(const std::string& name) { return LoadFile(name, "Save"); }

std::optional<fs::path> AdventureFileManager::LoadFile(const std::string& name, const std::string& path) {
    // Normalising first brings any way out to the front: "a/../../b" becomes "../b" and is
    // refused, while "a/../b" becomes "b" and is accepted.
    const fs::path relative = fs::path(path).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) {
        eng::log::error("adventure files: ", path, " lies outside the data folder");
        return std::nullopt;
    }
    // The name is compared with the folder's entries, never joined to a path.
    for (const fs::path& file : LoadPath(eng::Engine::current().dataDir() / relative))
        if (file.filename() == name) return file;
    return std::nullopt;
}

std::vector<fs::path> AdventureFileManager::LoadPath(const fs::path& path) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // A directory is read in no fixed order, so sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}
