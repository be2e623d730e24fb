/*
 * Opens a zip archive held in memory, checks its directory and JSON index, and decodes the assets
 * it lists on request. openFile reads a file and hands the bytes to open, which fills the map from
 * entry path to archive index and only then calls readIndex, since the index is checked against
 * that map. loadAny and load both end in loadInfo, which reads raw data through readEntry and
 * decodes it by type. Faults in the structure refuse the whole package, while damaged data in an
 * asset's entry shows up only when that asset is loaded. All reads share one libzip handle, which
 * libzip itself does not lock between threads.
 */
#include "engine/assets/AssetPackage.h"

#include <zip.h>

#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetManifest.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"

namespace eng {
namespace {

using nlohmann::json;
namespace pf = package_format;

// Compared with the length of the sprite list before the picture is decoded or a sprite is built,
// so an oversized list costs no more than its parsing.
constexpr size_t kMaxAtlasSprites = 100000;

std::string zipErrorText(zip_error_t* e) {
    const char* s = zip_error_strerror(e);
    return s ? s : "unknown archive error";
}

// Gives the text after the last dot, provided that dot lies in the last path component:
// "video/intro.mp4" gives "mp4", while in "v1.2/clip" the dot at 2 comes before the slash at 4 and
// the result is empty.
std::string extensionOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot + 1));
}

}  // namespace

// Owns the libzip handle, so once open has stored it here, an early return releases it along with
// the package. Discarding drops the handle without trying to write anything back.
struct AssetPackage::Zip {
    zip_t* archive = nullptr;
    ~Zip() {
        if (archive) zip_discard(archive);
    }
};

// Defined here because the unique_ptr to Zip needs the complete type to delete it. Members go in
// reverse order of declaration, so m_zip closes the archive before m_bytes, which libzip reads
// from, is released; keep that order in the class.
AssetPackage::~AssetPackage() = default;

// Works in three stages: hand the bytes to libzip, vet every archive entry, then read the index. A
// failure at any stage returns an error text led by the source, and the half-built package is
// dropped.
Result<std::shared_ptr<AssetPackage>> AssetPackage::open(std::vector<uint8_t> bytes, std::string source) {
    using R = Result<std::shared_ptr<AssetPackage>>;
    if (source.empty()) source = "(bytes)";
    if (bytes.size() > pf::kMaxPackageBytes) return R::failure(source + ": the file is larger than a package may be");

    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AssetPackage> pkg(new AssetPackage());
    pkg->m_source = source;
    // The vector is moved to its lasting place before libzip is given a pointer into it; the data
    // must stay put and unchanged for as long as the archive is open.
    pkg->m_bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    pkg->m_zip = std::make_unique<Zip>();

    zip_error_t err;
    zip_error_init(&err);
    // The source reads the bytes the package keeps; libzip never frees or copies them.
    zip_source_t* src = zip_source_buffer_create(pkg->m_bytes->data(), pkg->m_bytes->size(), 0, &err);
    if (!src) {
        std::string why = zipErrorText(&err);
        zip_error_fini(&err);
        return R::failure(source + ": " + why);
    }
    // ZIP_CHECKCONS asks libzip for stricter consistency checks of the archive's structure. On
    // success the archive takes over the source; on failure the source still belongs to this
    // function, which is why only the failure branch frees it.
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        std::string why = zipErrorText(&err);
        zip_source_free(src);
        zip_error_fini(&err);
        return R::failure(source + ": not a readable package archive (" + why + ")");
    }
    zip_error_fini(&err);
    pkg->m_zip->archive = za;

    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || uint64_t(count) > pf::kMaxEntries) return R::failure(source + ": too many entries");
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw form skips character set conversion, so the checks below see the name's bytes as
        // stored.
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) return R::failure(source + ": an entry has no readable name");
        std::string_view name(raw);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            return R::failure(source + ": entry \"" + std::string(name) + "\" cannot be read");
        // A folder entry ends in a slash, which is taken off before the path check: "texture/" is
        // checked as "texture". Folders go through the same checks as files but never enter
        // m_entryIndex, so an asset cannot name one.
        const bool directory = !name.empty() && name.back() == '/';
        const std::string_view checked = directory ? name.substr(0, name.size() - 1) : name;
        if (std::string why = asset_names::whyBadEntryPath(checked); !why.empty())
            return R::failure(source + ": entry \"" + std::string(name) + "\" refused: " + why);
        // The valid bits say which fields libzip filled in. A size it does not report is refused
        // like one that is too large, since readEntry sizes its buffer from it.
        if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > pf::kMaxEntryBytes)
            return R::failure(source + ": entry \"" + std::string(name) + "\" is larger than an entry may be");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return R::failure(source + ": entry \"" + std::string(name) + "\" is encrypted");
        if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return R::failure(source + ": entry \"" + std::string(name) + "\" uses an unknown compression");
        if (directory) continue;
        // Each path must stand for a single entry, or a lookup by path would be ambiguous.
        if (!pkg->m_entryIndex.emplace(std::string(name), zip_uint64_t(i)).second)
            return R::failure(source + ": entry \"" + std::string(name) + "\" appears twice");
    }

    if (Status s = pkg->readIndex(); !s) return R::failure(source + ": " + s.error());
    return R::success(std::move(pkg));
}

// The size is checked before the buffer is allocated, so an oversized file is refused without
// being read. open repeats the check for bytes that come from elsewhere.
Result<std::shared_ptr<AssetPackage>> AssetPackage::openFile(const std::filesystem::path& path) {
    using R = Result<std::shared_ptr<AssetPackage>>;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return R::failure(path.string() + ": cannot be read (" + ec.message() + ")");
    if (size > pf::kMaxPackageBytes) return R::failure(path.string() + ": the file is larger than a package may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::failure(path.string() + ": cannot be opened");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that ends early sets the stream's fail state, so a file that shrank after it was
    // measured is refused. An empty file skips the read and is left for open to judge.
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return R::failure(path.string() + ": cannot be read whole");
    return open(std::move(bytes), path.string());
}

// The pointer leads into m_assets, which does not change once open has returned, so it holds as
// long as the package does.
const AssetInfo* AssetPackage::find(std::string_view assetName) const {
    auto it = m_byName.find(assetName);
    return it == m_byName.end() ? nullptr : &m_assets[it->second];
}

// Reads a whole entry into a buffer of the size the archive declares, and accepts it only if the
// data ends exactly there, the checksum matches and the close reports no error.
Result<std::vector<uint8_t>> AssetPackage::readEntry(std::string_view entryPath) const {
    using R = Result<std::vector<uint8_t>>;
    auto it = m_entryIndex.find(entryPath);
    if (it == m_entryIndex.end()) return R::failure("no entry \"" + std::string(entryPath) + "\"");
    zip_t* za = m_zip->archive;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, it->second, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 || st.size > pf::kMaxEntryBytes)
        return R::failure("entry \"" + std::string(entryPath) + "\" cannot be read");
    zip_file_t* f = zip_fopen_index(za, it->second, 0);
    if (!f) return R::failure("entry \"" + std::string(entryPath) + "\" cannot be opened: " + zip_strerror(za));
    std::vector<uint8_t> out(static_cast<size_t>(st.size));
    uint64_t got = 0;
    std::string failure;
    // zip_fread may return fewer bytes than asked for, so the loop goes on from where it stopped.
    // A return of 0 before the declared size means the data ran out early.
    while (got < st.size) {
        const zip_int64_t n = zip_fread(f, out.data() + got, st.size - got);
        if (n < 0) {
            failure = zip_file_strerror(f);
            break;
        }
        if (n == 0) {
            failure = "cut short";
            break;
        }
        got += uint64_t(n);
    }
    if (failure.empty()) {
        // Reading on to the end is what makes libzip compare the checksum.
        uint8_t extra = 0;
        const zip_int64_t n = zip_fread(f, &extra, 1);
        if (n < 0)
            failure = zip_file_strerror(f);
        else if (n > 0)
            failure = "longer than its directory says";
    }
    // The file is closed after a failure as well, and the earlier failure text wins over the one
    // for closing.
    const int closed = zip_fclose(f);
    if (failure.empty() && closed != 0) failure = "damaged";
    if (!failure.empty()) return R::failure("entry \"" + std::string(entryPath) + "\": " + failure);
    return R::success(std::move(out));
}

// Fills m_name, m_assets and m_byName from the index. A failure can leave them partly filled, so
// the package must then be dropped, as open does.
Status AssetPackage::readIndex() {
    auto it = m_entryIndex.find(std::string_view(pf::kIndexEntry));
    if (it == m_entryIndex.end()) return Status::failure("no package index");
    zip_stat_t st;
    zip_stat_init(&st);
    // The index has a tighter limit than other entries, 8 MiB against 256 MiB, checked before
    // readEntry allocates its buffer.
    if (zip_stat_index(m_zip->archive, it->second, 0, &st) != 0 || st.size > pf::kMaxIndexBytes)
        return Status::failure("the package index is larger than an index may be");
    auto bytes = readEntry(pf::kIndexEntry);
    if (!bytes) return Status::failure("the package index: " + bytes.error());
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // tests for.
    const json j = json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Status::failure("the package index is not a JSON object");

    auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer() || format->get<int64_t>() != pf::kVersion)
        return Status::failure("the package index is not of format 1");
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) return Status::failure("the package index has no name");
    if (std::string why = asset_names::whyBadName(name->get<std::string>()); !why.empty())
        return Status::failure("the package name is refused: " + why);
    m_name = name->get<std::string>();

    auto assets = j.find("assets");
    if (assets == j.end() || !assets->is_array()) return Status::failure("the package index has no asset list");
    if (assets->size() > pf::kMaxEntries) return Status::failure("the package index lists too many assets");

    // Reads an entry path from the field `key` into `out` and refuses one that is malformed, is
    // the index itself or is not in m_entryIndex. On failure `out` may already hold the refused
    // text, so the caller must give up on the asset.
    auto entryField = [&](const json& a, const char* key, const std::string& assetName, std::string& out) -> Status {
        auto e = a.find(key);
        if (e == a.end() || !e->is_string())
            return Status::failure("asset \"" + assetName + "\" has no \"" + key + "\"");
        out = e->get<std::string>();
        if (std::string why = asset_names::whyBadEntryPath(out); !why.empty())
            return Status::failure("asset \"" + assetName + "\": " + why);
        if (out == pf::kIndexEntry) return Status::failure("asset \"" + assetName + "\" points at the index");
        if (m_entryIndex.find(out) == m_entryIndex.end())
            return Status::failure("asset \"" + assetName + "\" names entry \"" + out + "\", which is missing");
        return Status::success();
    };

    for (const auto& a : *assets) {
        if (!a.is_object()) return Status::failure("an asset of the index is not an object");
        auto an = a.find("name");
        if (an == a.end() || !an->is_string()) return Status::failure("an asset of the index has no name");
        AssetInfo info;
        info.name = an->get<std::string>();
        if (std::string why = asset_names::whyBadName(info.name); !why.empty())
            return Status::failure("asset name refused: " + why);
        auto at = a.find("type");
        std::optional<AssetType> type;
        // A missing, non-text or unknown type leaves the optional empty, and all three meet the
        // same refusal below.
        if (at != a.end() && at->is_string()) type = assetTypeFromString(at->get<std::string>());
        if (!type) return Status::failure("asset \"" + info.name + "\" has no known type");
        info.type = *type;
        // A template has no data, so an "entry" given for it is ignored and info.entry stays
        // empty.
        if (info.type != AssetType::Template) {
            if (Status s = entryField(a, "entry", info.name, info.entry); !s) return s;
        }
        if (info.type == AssetType::SpriteAtlas) {
            if (Status s = entryField(a, "texture", info.name, info.textureEntry); !s) return s;
        }
        if (m_byName.count(info.name)) return Status::failure("asset \"" + info.name + "\" is listed twice");
        // The map keeps a position rather than a pointer because m_assets may move its elements as
        // it grows. The size is taken before push_back, so it is the position the asset is about
        // to get: 0 for the first.
        m_byName.emplace(info.name, m_assets.size());
        m_assets.push_back(std::move(info));
    }
    return Status::success();
}

AnyAsset AssetPackage::loadAny(std::string_view assetName) const {
    const AssetInfo* info = find(assetName);
    if (!info) return {};
    return loadInfo(*info);
}

AnyAsset AssetPackage::loadInfo(const AssetInfo& info) const {
    auto fail = [&](const std::string& why) -> AnyAsset {
        log::error("asset package ", m_source, ": ", toString(info.type), " \"", info.name, "\": ", why);
        return {};
    };
    // Logs its own failures through `fail`, so its callers return an empty asset without logging
    // again.
    auto decodePicture = [&](const std::string& entry) -> std::optional<Texture> {
        auto bytes = readEntry(entry);
        if (!bytes) {
            fail(bytes.error());
            return std::nullopt;
        }
        auto tex = decodeImage(bytes.value(), info.name);
        if (!tex) fail("the picture cannot be decoded");
        return tex;
    };

    switch (info.type) {
        case AssetType::Template:
            return std::make_shared<TemplateAsset>(TemplateAsset{info.name});
        case AssetType::Texture: {
            auto tex = decodePicture(info.entry);
            if (!tex) return {};
            tex->name = info.name;
            return std::make_shared<Texture>(std::move(*tex));
        }
        case AssetType::Text: {
            auto bytes = readEntry(info.entry);
            if (!bytes) return fail(bytes.error());
            auto t = std::make_shared<TextAsset>();
            t->name = info.name;
            t->bytes.assign(bytes.value().begin(), bytes.value().end());
            return t;
        }
        case AssetType::Audio: {
            auto bytes = readEntry(info.entry);
            if (!bytes) return fail(bytes.error());
            auto clip = loadClip(info.name, bytes.take());
            if (!clip) return {};  // loadClip has said why
            return clip;
        }
        case AssetType::Video: {
            auto bytes = readEntry(info.entry);
            if (!bytes) return fail(bytes.error());
            auto v = std::make_shared<VideoClip>();
            v->name = info.name;
            // The video is passed on undecoded, and its extension comes from the entry path.
            v->extension = extensionOf(info.entry);
            v->bytes = std::make_shared<const std::vector<uint8_t>>(bytes.take());
            return v;
        }
        case AssetType::Manifest: {
            auto bytes = readEntry(info.entry);
            if (!bytes) return fail(bytes.error());
            auto m = AssetManifest::fromJson(std::string_view(reinterpret_cast<const char*>(bytes.value().data()),
                                                              bytes.value().size()));
            if (!m) return fail(m.error());
            return std::make_shared<AssetManifest>(m.take());
        }
        case AssetType::SpriteAtlas: {
            auto bytes = readEntry(info.entry);
            if (!bytes) return fail(bytes.error());
            const json j = json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
            // The member is looked up only if the value is an object; the test after it refuses
            // anything else before the iterator is used.
            auto sprites = j.is_object() ? j.find("sprites") : j.end();
            if (j.is_discarded() || !j.is_object() || sprites == j.end() || !sprites->is_array())
                return fail("the sprite list is not readable");
            if (sprites->size() > kMaxAtlasSprites) return fail("too many sprites");
            auto tex = decodePicture(info.textureEntry);
            if (!tex) return {};
            tex->name = info.name;
            // All sprites of the atlas are given this one shared texture, so the picture is
            // decoded once per load.
            auto texture = std::make_shared<Texture>(std::move(*tex));
            auto atlas = std::make_shared<SpriteAtlas>(info.name);
            std::set<std::string> seen;
            // Any bad sprite gives up the whole atlas, so a caller never gets one with sprites
            // left out.
            for (const auto& s : *sprites) {
                if (!s.is_object()) return fail("a sprite is not an object");
                auto sn = s.find("name");
                if (sn == s.end() || !sn->is_string()) return fail("a sprite has no name");
                const std::string spriteName = sn->get<std::string>();
                if (std::string why = asset_names::whyBadName(spriteName); !why.empty())
                    return fail("sprite name refused: " + why);
                if (!seen.insert(spriteName).second) return fail("sprite \"" + spriteName + "\" is listed twice");
                int64_t r[4];
                const char* keys[4] = {"x", "y", "w", "h"};
                for (int k = 0; k < 4; ++k) {
                    auto v = s.find(keys[k]);
                    // Only JSON integers pass: 16 is taken, 16.0 is not.
                    if (v == s.end() || !v->is_number_integer())
                        return fail("sprite \"" + spriteName + "\" has no whole " + keys[k]);
                    r[k] = v->get<int64_t>();
                }
                if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->width ||
                    r[1] + r[3] > texture->height)
                    return fail("sprite \"" + spriteName + "\" lies outside its picture");
                float pivot[2] = {0.5f, 0.5f};
                const char* pkeys[2] = {"pivotX", "pivotY"};
                for (int k = 0; k < 2; ++k) {
                    auto v = s.find(pkeys[k]);
                    // Each axis stands alone: a sprite giving only "pivotY": 0 gets the pivot
                    // (0.5, 0).
                    if (v == s.end()) continue;
                    if (!v->is_number()) return fail("sprite \"" + spriteName + "\" has a bad pivot");
                    const double d = v->get<double>();
                    if (!std::isfinite(d) || d < 0 || d > 1) return fail("sprite \"" + spriteName + "\" has a bad pivot");
                    pivot[k] = float(d);
                }
                atlas->add(std::make_shared<Sprite>(spriteName, texture,
                                                    Rect{float(r[0]), float(r[1]), float(r[2]), float(r[3])},
                                                    Vec2{pivot[0], pivot[1]}));
            }
            return atlas;
        }
    }
    // Each case returns, so this is reached only by a type value outside the cases above.
    return {};
}

}  // namespace eng
