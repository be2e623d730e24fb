#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"

namespace eng {

// The package file format: a zip archive whose first entry, "package.json",
// is the index of the named assets the package holds:
//
//     {"format": 1, "name": "advsprite100", "assets": [
//         {"name": "a01", "type": "texture", "entry": "texture/a01.png"},
//         {"name": "ui_common", "type": "spriteatlas", "entry": "spriteatlas/ui_common.json",
//          "texture": "spriteatlas/ui_common.png"},
//         {"name": "small_popUp", "type": "template"}]}
//
// A texture entry is a PNG or JPEG file; a sprite atlas entry is the JSON
// {"sprites": [{"name", "x", "y", "w", "h", "pivotX", "pivotY"}]} of
// rectangles (pixels, y from the top) cut from its texture entry; a text or
// video entry is kept as bytes; an audio entry is a WAV or Ogg Vorbis file; a
// manifest entry is AssetManifest's JSON; a template has no entry.
namespace package_format {
inline constexpr const char* kIndexEntry = "package.json";
inline constexpr int kVersion = 1;
// Limits past which a file is taken as hostile rather than content.
inline constexpr uint64_t kMaxPackageBytes = uint64_t(1) << 30;
inline constexpr uint64_t kMaxEntryBytes = uint64_t(256) << 20;
inline constexpr uint64_t kMaxIndexBytes = uint64_t(8) << 20;
inline constexpr uint64_t kMaxEntries = 65536;
}  // namespace package_format

// What the index says of one asset.
struct AssetInfo {
    std::string name;
    AssetType type = AssetType::Text;
    std::string entry;         // path inside the archive; empty for a template
    std::string textureEntry;  // a sprite atlas's picture
};

// One opened package, read in memory. Opening checks the archive and the
// index whole: a file that is not a zip, is cut short or damaged in its
// directory, holds an entry name that could escape a folder (a "..", an
// absolute path, a backslash, a control character), an entry over the size
// limits, or an index naming an entry the archive lacks is refused. The data
// of an entry is checked (CRC, decoding) when the asset is loaded; a damaged
// entry then gives nothing and a log line.
//
// Lookups are by name; asking for a name as the wrong type gives nothing.
// Loads decode anew on every call; callers that reuse an asset keep it.
class AssetPackage {
public:
    ~AssetPackage();
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    // `source` names the bytes in error texts (a file name, a package name).
    static Result<std::shared_ptr<AssetPackage>> open(std::vector<uint8_t> bytes, std::string source = {});
    static Result<std::shared_ptr<AssetPackage>> openFile(const std::filesystem::path& path);

    // The name the package's index gives itself.
    const std::string& name() const { return m_name; }
    // In index order.
    const std::vector<AssetInfo>& assets() const { return m_assets; }
    const AssetInfo* find(std::string_view assetName) const;

    // The asset of that name, whatever its type; monostate when there is none
    // or its entry is damaged (logged).
    AnyAsset loadAny(std::string_view assetName) const;
    // The asset of that name when it is a T; nullptr otherwise.
    template <class T>
    std::shared_ptr<T> load(std::string_view assetName) const {
        const AssetInfo* info = find(assetName);
        if (!info || info->type != AssetTypeOf<T>::value) return nullptr;
        return assetAs<T>(loadInfo(*info));
    }

    // The bytes of an entry, CRC-checked.
    Result<std::vector<uint8_t>> readEntry(std::string_view entryPath) const;

private:
    struct Zip;
    AssetPackage() = default;
    AnyAsset loadInfo(const AssetInfo& info) const;
    Status readIndex();

    std::string m_source;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    std::unique_ptr<Zip> m_zip;
    std::string m_name;
    std::vector<AssetInfo> m_assets;
    std::map<std::string, size_t, std::less<>> m_byName;
    std::map<std::string, uint64_t, std::less<>> m_entryIndex;  // entry path -> archive index
};

using AssetPackagePtr = std::shared_ptr<AssetPackage>;

}  // namespace eng
