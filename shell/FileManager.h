#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "shell/AssetLookup.h"

// Asset access: turns a request for a picture, template, sound, animation or
// text of some kind (and, for story assets, of some series) into an asset of a
// downloaded package, by the naming rule of each kind. Story loaders try the
// package of the series, then that of its hundred ("101" falls back to
// "100"), so a series needs packages of its own only where it differs.
//
// Every operation is static; the caches and the installed store live in the
// running engine's instance, so a new engine starts with empty caches. Every
// miss gives nullptr; callers test for it.
class FileManager final : public eng::Component {
public:
    ENG_COMPONENT(FileManager)

    using SpriteCache = std::map<std::string, eng::SpritePtr, std::less<>>;

    // The running engine's instance, made on first use.
    static FileManager& GetInstance();

    // Where packages are looked up; installed by the app at start-up.
    static void SetAssetLookup(std::shared_ptr<AssetLookup> lookup);
    // The folder of the application's built-in resources (with "Audio/" in
    // it); the source tree's resources/ folder until set.
    static void SetResourcesRoot(std::filesystem::path root);
    static std::filesystem::path ResourcesRoot();

    // Sprites made by the loaders, by cache key; shared by every caller.
    static SpriteCache& spritesCache();
    static SpriteCache& atlasSpritesCache();

    // Loaders by series: the package of the series, then of its hundred. An
    // empty series tries the package named by the prefix alone.
    [[nodiscard]] static eng::SpritePtr LoadADVSprite(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::SpritePtr LoadStand(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::SpritePtr LoadBGImage(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::SpritePtr LoadLovepartSprite(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::TexturePtr LoadADVSpriteTexture(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::TextAssetPtr LoadLWFData(const std::string& name, const std::string& series);
    [[nodiscard]] static eng::TexturePtr LoadLWFTexture(const std::string& name, const std::string& series);
    // Only the series' own voice package: voices have no fallback.
    [[nodiscard]] static eng::AudioClipPtr LoadVoice(const std::string& name, const std::string& series);

    // Loaders without series.
    [[nodiscard]] static eng::SpritePtr LoadCardSprite(const std::string& name);
    [[nodiscard]] static eng::SpritePtr LoadAppealTime(const std::string& name);
    [[nodiscard]] static eng::SpritePtr LoadAcc2Image(const std::string& name);
    [[nodiscard]] static eng::SpritePtr LoadADVSpriteInLWFFile(const std::string& name);
    // A handle to the UI template of that name, to instantiate later.
    [[nodiscard]] static eng::TemplateAssetPtr LoadPrefab(const std::string& name);
    [[nodiscard]] static eng::SpriteAtlasPtr LoadSpriteAtlas(const std::string& assetName);
    [[nodiscard]] static eng::VideoClipPtr LoadBundleVideo(const std::string& name);
    [[nodiscard]] static eng::AudioClipPtr LoadBGM(const std::string& name);
    [[nodiscard]] static eng::AudioClipPtr LoadSE(const std::string& name);
    [[nodiscard]] static eng::TextAssetPtr LoadTextAsset(const std::string& name);
    // id is "folder/name": the name in the package "texture_" + folder in lower case.
    [[nodiscard]] static eng::TexturePtr LoadTexture(const std::string& id);
    // "Audio/" + name of the built-in resources, a WAV or Ogg file.
    [[nodiscard]] static eng::AudioClipPtr LoadAudio_FromResources(const std::string& name);
    // The built-in text resource name + ".txt", or nothing (logged) when it
    // is missing or unreadable.
    [[nodiscard]] static std::optional<std::string> LoadText_FromResources(const std::string& name);

    // Desktop development builds: files under the built-in resources'
    // "PC_VERSON/LWFFiles" and "PC_VERSON/ADV" instead of packages, the first
    // (in path order) named as asked plus any extension. The client never
    // calls them. The series is not used.
    static std::optional<std::vector<uint8_t>> LoadLWFData_FromStreamingAsset(const std::string& name,
                                                                             const std::string& series);
    // A PNG or JPEG picture as a sprite, not cached.
    static eng::SpritePtr LoadADVImage(const std::string& name);

    // The card package number of a card picture name ("50", "100", ...); ""
    // when the name does not end in "_" and digits.
    static std::string GetCardGroup(const std::string& name);
    // A sprite of the atlas, cached under the atlas's name + "_" + name.
    [[nodiscard]] static eng::SpritePtr LoadAtlasSprite(const eng::SpriteAtlasPtr& atlas, const std::string& name);
    // Drops every cached sprite whose key is `type` followed by at least one
    // more character (every sprite for an empty type).
    static void DisposeSprite(std::string_view type, bool needGC);
    static void DisposeAtlasSprite();
    // Full memory collections run so far by DisposeSprite and DisposeAtlasSprite.
    // Memory is freed as soon as the last holder lets go here, so a collection
    // only counts; the count shows when one would have run.
    static int FullCollections();

    // The naming rules.
    // At most one trailing ".png" or ".jpg" removed, then the folder part.
    static std::string ShortName(std::string_view name);
    // Only the folder part (up to and including the last "/") removed.
    static std::string FolderCut(std::string_view name);
    // The series rounded down to its hundred; nothing when it is not a number.
    [[nodiscard]] static std::optional<std::string> Hundreds(std::string_view series);

private:
    template <class T>
    static std::shared_ptr<T> find(const std::string& package, const std::string& name);
    static std::string fixSeries(const std::string& series);
    static eng::SpritePtr spriteByPrefix(const char* packagePrefix, const char* keyPrefix, const std::string& name,
                                         const std::string& series);
    static eng::SpritePtr cacheSprite(const std::string& key, const eng::TexturePtr& texture);

    SpriteCache m_spritesCache;
    SpriteCache m_atlasSpritesCache;
    std::shared_ptr<AssetLookup> m_lookup;
    std::optional<std::filesystem::path> m_resourcesRoot;
    int m_fullCollections = 0;
    bool m_warnedNoLookup = false;
};
