#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"
#include "engine/image/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {

class Object;
class AssetManifest;

// What one named asset of a package is. The words are the ones the package
// index uses.
enum class AssetType { Texture, SpriteAtlas, Text, Audio, Video, Template, Manifest };

const char* toString(AssetType type);
[[nodiscard]] std::optional<AssetType> assetTypeFromString(std::string_view word);

// The bytes of a text asset: encrypted chapter, mode and memo files, or any
// other data a loader reads itself (vector-animation files are binary).
struct TextAsset {
    std::string name;
    std::string bytes;

    const std::string& text() const { return bytes; }
};

// A film kept whole; the player takes a file, so a caller that plays it writes
// the bytes out under a name ending in `extension`.
struct VideoClip {
    std::string name;
    std::string extension;  // "mp4", without the point
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

// A UI template by name. Templates are code builders registered with
// eng::Templates and shipped with the application, so a package only names
// them; instantiate() builds one (nullptr and a log line when none of that
// name is registered).
struct TemplateAsset {
    std::string name;

    Object* instantiate(Object* parent = nullptr) const;
};

using TextAssetPtr = std::shared_ptr<TextAsset>;
using VideoClipPtr = std::shared_ptr<VideoClip>;
using TemplateAssetPtr = std::shared_ptr<TemplateAsset>;
using AudioClipPtr = std::shared_ptr<AudioClip>;
using AssetManifestPtr = std::shared_ptr<AssetManifest>;

// Any asset as a package hands it out; monostate when there is none.
using AnyAsset = std::variant<std::monostate, TexturePtr, SpriteAtlasPtr, TextAssetPtr, AudioClipPtr, VideoClipPtr,
                              TemplateAssetPtr, AssetManifestPtr>;

// The asset type that stands for a C++ type, for typed lookups.
template <class T>
struct AssetTypeOf;
template <>
struct AssetTypeOf<Texture> {
    static constexpr AssetType value = AssetType::Texture;
};
template <>
struct AssetTypeOf<SpriteAtlas> {
    static constexpr AssetType value = AssetType::SpriteAtlas;
};
template <>
struct AssetTypeOf<TextAsset> {
    static constexpr AssetType value = AssetType::Text;
};
template <>
struct AssetTypeOf<AudioClip> {
    static constexpr AssetType value = AssetType::Audio;
};
template <>
struct AssetTypeOf<VideoClip> {
    static constexpr AssetType value = AssetType::Video;
};
template <>
struct AssetTypeOf<TemplateAsset> {
    static constexpr AssetType value = AssetType::Template;
};
template <>
struct AssetTypeOf<AssetManifest> {
    static constexpr AssetType value = AssetType::Manifest;
};

// The asset held by `any` when it is a T, else nullptr.
template <class T>
std::shared_ptr<T> assetAs(const AnyAsset& any) {
    if (auto* p = std::get_if<std::shared_ptr<T>>(&any)) return *p;
    return nullptr;
}

// Name rules shared by the reader and the writer. Package and asset names end
// up in file paths and log lines, so they are checked wherever they come in.
namespace asset_names {

inline constexpr size_t kMaxNameBytes = 255;
inline constexpr size_t kMaxEntryPathBytes = 1024;

// Why `name` cannot name a package or an asset (empty when it can): it must be
// non-empty valid UTF-8 of at most kMaxNameBytes bytes, without "/", "\",
// control characters, and be neither "." nor "..".
[[nodiscard]] std::string whyBadName(std::string_view name);
// Why `path` cannot be an entry of a package file (empty when it can): a
// relative path of "/"-separated non-empty segments, none of them "." or "..",
// valid UTF-8 without backslashes or control characters.
[[nodiscard]] std::string whyBadEntryPath(std::string_view path);
bool isValidUtf8(std::string_view text);

}  // namespace asset_names

}  // namespace eng
