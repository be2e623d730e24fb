#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/image/Texture.h"

namespace eng {

// One sprite of an atlas to write: a rectangle in pixels, y from the top.
struct AtlasSpriteRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
};

// Makes package files in the format AssetPackage reads. Every asset is checked
// as it is added (names, picture and sound decoding, atlas rectangles), so a
// package the writer made always opens. The output depends only on what was
// added: entries are sorted by path after the index, every entry carries the
// same fixed time stamp and attributes, and the compression of each kind is
// fixed, so the same input gives the same bytes in any order, time or zone.
class AssetPackageWriter {
public:
    static constexpr const char* kManifestAssetName = "AssetBundleManifest";

    explicit AssetPackageWriter(std::string packageName);

    // PNG or JPEG bytes.
    Status addTexture(std::string name, std::vector<uint8_t> encodedPicture);
    // The texture as a PNG file.
    Status addTexture(std::string name, const Texture& texture);
    Status addSpriteAtlas(std::string name, std::vector<uint8_t> encodedPicture, std::vector<AtlasSpriteRect> sprites);
    Status addText(std::string name, std::string bytes);
    // WAV or Ogg Vorbis bytes.
    Status addAudio(std::string name, std::vector<uint8_t> encodedSound);
    // `extension` without the point, e.g. "mp4".
    Status addVideo(std::string name, std::vector<uint8_t> bytes, std::string extension = "mp4");
    Status addTemplate(std::string name);
    Status addManifest(const AssetManifest& manifest, std::string name = kManifestAssetName);

    // The package file.
    Result<std::vector<uint8_t>> finish() const;
    // Writes the package file through a temporary file renamed over `path`.
    Status writeFile(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::vector<uint8_t> bytes;
        bool compress = true;
    };
    Status claimName(const std::string& name) const;
    Status addEntry(const std::string& path, std::vector<uint8_t> bytes, bool compress);

    std::string m_name;
    std::string m_error;  // a bad package name is reported by every call
    std::vector<AssetInfo> m_assets;
    std::map<std::string, Entry> m_entries;  // sorted by path
};

}  // namespace eng
