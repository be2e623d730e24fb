/*
 * Collects encoded assets in memory and writes them as one zip package with a JSON index. An add
 * method has claimName check the name, checks the content where it can, stores any bytes through
 * addEntry and only then lists the asset in m_assets, so a refused asset leaves neither an entry
 * nor a listing. finish builds the index and the archive from those two collections without
 * changing them, and writeFile puts the result on disk through a temporary file. Names, paths and
 * entry sizes meet the same checks that the reader applies.
 */
#include "engine/assets/AssetPackageWriter.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"

namespace eng {
namespace {

namespace pf = package_format;
using ordered_json = nlohmann::ordered_json;

// 1980-01-01 00:00, the first moment a zip time stamp can hold, in its own
// DOS encoding: written as is, so no time zone is consulted.
constexpr zip_uint16_t kDosTime = 0;
// A DOS date packs the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
// bits 0 to 4, so this is 0, 1 and 1, or 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// A plain file readable by all, as a Unix zip tool records it.
constexpr zip_uint32_t kUnixFileAttributes = 0100644u << 16;

// Tells the format from the leading bytes rather than from a file name, and gives nullptr for
// anything else. It proves only the signature, so callers decode the picture as well.
const char* pictureExtension(const std::vector<uint8_t>& b) {
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return "png";
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "jpg";
    return nullptr;
}

// A WAV file has "RIFF" at bytes 0 to 3 and "WAVE" at 8 to 11; the four bytes between hold a
// length and are not compared. "OggS" marks only the container, so addAudio also runs loadClip on
// the data.
const char* soundExtension(const std::vector<uint8_t>& b) {
    if (b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") && std::equal(b.begin() + 8, b.begin() + 12, "WAVE"))
        return "wav";
    if (b.size() >= 4 && std::equal(b.begin(), b.begin() + 4, "OggS")) return "ogg";
    return nullptr;
}

std::vector<uint8_t> toBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string zipErrorText(zip_error_t* e) {
    const char* s = zip_error_strerror(e);
    return s ? s : "unknown archive error";
}

}  // namespace

// A constructor cannot return a Status, so a bad package name is kept in m_error, which claimName
// and finish report.
AssetPackageWriter::AssetPackageWriter(std::string packageName) : m_name(std::move(packageName)) {
    if (std::string why = asset_names::whyBadName(m_name); !why.empty())
        m_error = "package name \"" + m_name + "\" refused: " + why;
}

// Only checks; the name is taken when the caller appends to m_assets. Names are unique across all
// types, so a text and a texture cannot share one.
Status AssetPackageWriter::claimName(const std::string& name) const {
    if (!m_error.empty()) return Status::failure(m_error);
    if (std::string why = asset_names::whyBadName(name); !why.empty())
        return Status::failure("asset name \"" + name + "\" refused: " + why);
    for (const auto& a : m_assets)
        if (a.name == name) return Status::failure("asset \"" + name + "\" is already in the package");
    if (m_assets.size() >= pf::kMaxEntries) return Status::failure("the package holds too many assets");
    return Status::success();
}

Status AssetPackageWriter::addEntry(const std::string& path, std::vector<uint8_t> bytes, bool compress) {
    if (bytes.size() > pf::kMaxEntryBytes) return Status::failure("entry \"" + path + "\" is larger than an entry may be");
    if (std::string why = asset_names::whyBadEntryPath(path); !why.empty())
        return Status::failure("entry \"" + path + "\" refused: " + why);
    if (m_entries.count(path)) return Status::failure("entry \"" + path + "\" is already in the package");
    m_entries.emplace(path, Entry{std::move(bytes), compress});
    return Status::success();
}

Status AssetPackageWriter::addTexture(std::string name, std::vector<uint8_t> encodedPicture) {
    if (Status s = claimName(name); !s) return s;
    const char* ext = pictureExtension(encodedPicture);
    // The picture is decoded only to prove that it can be; the bytes stored are the ones given.
    if (!ext || !decodeImage(encodedPicture, name)) return Status::failure("texture \"" + name + "\" is not a PNG or JPEG picture");
    const std::string path = "texture/" + name + "." + ext;
    // Pictures are compressed already; deflating them again only costs time.
    if (Status s = addEntry(path, std::move(encodedPicture), false); !s) return s;
    m_assets.push_back({name, AssetType::Texture, path, {}});
    return Status::success();
}

Status AssetPackageWriter::addTexture(std::string name, const Texture& texture) {
    std::vector<uint8_t> png = encodePng(texture);
    if (png.empty()) return Status::failure("texture \"" + name + "\" is empty");
    return addTexture(std::move(name), std::move(png));
}

// Stores two entries for one asset, the sprite list as JSON and the picture. Every sprite is
// checked against the decoded picture's size before anything is stored.
Status AssetPackageWriter::addSpriteAtlas(std::string name, std::vector<uint8_t> encodedPicture,
                                               std::vector<AtlasSpriteRect> sprites) {
    if (Status s = claimName(name); !s) return s;
    const char* ext = pictureExtension(encodedPicture);
    std::optional<Texture> tex = ext ? decodeImage(encodedPicture, name) : std::nullopt;
    if (!tex) return Status::failure("sprite atlas \"" + name + "\" has no PNG or JPEG picture");
    ordered_json list = ordered_json::array();
    std::set<std::string> seen;
    for (const auto& r : sprites) {
        if (std::string why = asset_names::whyBadName(r.name); !why.empty())
            return Status::failure("sprite atlas \"" + name + "\": sprite name \"" + r.name + "\" refused: " + why);
        if (!seen.insert(r.name).second)
            return Status::failure("sprite atlas \"" + name + "\": sprite \"" + r.name + "\" is listed twice");
        // A sprite may touch the picture's border: in a picture 64 wide, x 60 with w 4 ends at 64
        // and passes, while w 5 ends at 65 and is refused.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || int64_t(r.x) + r.w > tex->width || int64_t(r.y) + r.h > tex->height)
            return Status::failure("sprite atlas \"" + name + "\": sprite \"" + r.name + "\" lies outside its picture");
        // NaN compares false with both bounds and would slip past the range tests, hence isfinite.
        // JSON has no way to write it either.
        if (!std::isfinite(r.pivotX) || !std::isfinite(r.pivotY) || r.pivotX < 0 || r.pivotX > 1 || r.pivotY < 0 || r.pivotY > 1)
            return Status::failure("sprite atlas \"" + name + "\": sprite \"" + r.name + "\" has a bad pivot");
        ordered_json s;
        s["name"] = r.name;
        s["x"] = r.x;
        s["y"] = r.y;
        s["w"] = r.w;
        s["h"] = r.h;
        s["pivotX"] = r.pivotX;
        s["pivotY"] = r.pivotY;
        list.push_back(std::move(s));
    }
    ordered_json doc;
    doc["sprites"] = std::move(list);
    const std::string jsonPath = "spriteatlas/" + name + ".json";
    const std::string picturePath = "spriteatlas/" + name + "." + ext;
    if (m_entries.count(jsonPath) || m_entries.count(picturePath))
        return Status::failure("sprite atlas \"" + name + "\" is already in the package");
    if (Status s = addEntry(jsonPath, toBytes(doc.dump(1)), true); !s) return s;
    if (Status s = addEntry(picturePath, std::move(encodedPicture), false); !s) {
        // The list went in first, so it is taken out again if the picture is refused; finish
        // writes every stored entry and would otherwise include one that no asset names.
        m_entries.erase(jsonPath);
        return s;
    }
    m_assets.push_back({name, AssetType::SpriteAtlas, jsonPath, picturePath});
    return Status::success();
}

Status AssetPackageWriter::addText(std::string name, std::string bytes) {
    if (Status s = claimName(name); !s) return s;
    // No extension: a text asset's name may carry its own (".bytes" and the like).
    const std::string path = "text/" + name;
    if (Status s = addEntry(path, toBytes(bytes), true); !s) return s;
    m_assets.push_back({name, AssetType::Text, path, {}});
    return Status::success();
}

Status AssetPackageWriter::addAudio(std::string name, std::vector<uint8_t> encodedSound) {
    if (Status s = claimName(name); !s) return s;
    const char* ext = soundExtension(encodedSound);
    if (!ext || !loadClip(name, encodedSound)) return Status::failure("sound \"" + name + "\" is not a WAV or Ogg Vorbis file");
    const std::string path = "audio/" + name + "." + ext;
    // WAV sound usually shrinks when deflated, while Ogg Vorbis is compressed already. The
    // string_view makes this a comparison of text instead of pointers.
    const bool compress = std::string_view(ext) == "wav";
    if (Status s = addEntry(path, std::move(encodedSound), compress); !s) return s;
    m_assets.push_back({name, AssetType::Audio, path, {}});
    return Status::success();
}

Status AssetPackageWriter::addVideo(std::string name, std::vector<uint8_t> bytes, std::string extension) {
    if (Status s = claimName(name); !s) return s;
    // One to eight ASCII letters or digits. With no dot or slash allowed, the reader's extensionOf
    // finds exactly this text after the last dot of the path.
    const bool extOk = !extension.empty() && extension.size() <= 8 &&
                       std::all_of(extension.begin(), extension.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                       });
    if (!extOk) return Status::failure("video \"" + name + "\": extension \"" + extension + "\" refused");
    if (bytes.empty()) return Status::failure("video \"" + name + "\" is empty");
    const std::string path = "video/" + name + "." + extension;
    if (Status s = addEntry(path, std::move(bytes), false); !s) return s;
    m_assets.push_back({name, AssetType::Video, path, {}});
    return Status::success();
}

// A template is a listing only: its entry path is empty, so finish leaves "entry" out of the
// index.
Status AssetPackageWriter::addTemplate(std::string name) {
    if (Status s = claimName(name); !s) return s;
    m_assets.push_back({name, AssetType::Template, {}, {}});
    return Status::success();
}

Status AssetPackageWriter::addManifest(const AssetManifest& manifest, std::string name) {
    if (Status s = claimName(name); !s) return s;
    // Reading a manifest back refuses an unlisted dependency, so such a manifest is stopped here,
    // before it is stored.
    if (Status s = manifest.checkComplete(); !s) return s;
    const std::string path = "manifest/" + name + ".json";
    if (Status s = addEntry(path, toBytes(manifest.toJson()), true); !s) return s;
    m_assets.push_back({name, AssetType::Manifest, path, {}});
    return Status::success();
}

// Builds the archive in a memory buffer managed by libzip, then copies it out. Nothing in the
// writer changes, so it can be called again, also after further adds.
Result<std::vector<uint8_t>> AssetPackageWriter::finish() const {
    using R = Result<std::vector<uint8_t>>;
    if (!m_error.empty()) return R::failure(m_error);

    std::vector<const AssetInfo*> sorted;
    for (const auto& a : m_assets) sorted.push_back(&a);
    // Names are unique, so sorting by them gives one definite order, and the index does not depend
    // on the order of the add calls.
    std::sort(sorted.begin(), sorted.end(), [](const AssetInfo* a, const AssetInfo* b) { return a->name < b->name; });
    ordered_json assets = ordered_json::array();
    for (const AssetInfo* a : sorted) {
        ordered_json e;
        e["name"] = a->name;
        e["type"] = toString(a->type);
        if (!a->entry.empty()) e["entry"] = a->entry;
        if (!a->textureEntry.empty()) e["texture"] = a->textureEntry;
        assets.push_back(std::move(e));
    }
    ordered_json index;
    index["format"] = pf::kVersion;
    index["name"] = m_name;
    index["assets"] = std::move(assets);
    const std::vector<uint8_t> indexBytes = toBytes(index.dump(1));

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out) {
        std::string why = zipErrorText(&err);
        zip_error_fini(&err);
        return R::failure("cannot make the archive: " + why);
    }
    // Kept past zip_close, which would otherwise free the buffer holding the result.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!za) {
        std::string why = zipErrorText(&err);
        // Two references are held here, the original and the one from zip_source_keep, and the
        // failed open took over neither.
        zip_source_free(out);
        zip_source_free(out);
        zip_error_fini(&err);
        return R::failure("cannot make the archive: " + why);
    }
    zip_error_fini(&err);

    // libzip is given pointers, not copies, and reads the data when zip_close runs, so indexBytes
    // and m_entries must stay unchanged until then. zip_file_add takes over the source only on
    // success; otherwise it has to be freed here.
    auto add = [&](const std::string& path, const std::vector<uint8_t>& bytes, bool compress) -> bool {
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        if (!s) return false;
        const zip_int64_t idx = zip_file_add(za, path.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(s);
            return false;
        }
        const auto i = zip_uint64_t(idx);
        return zip_set_file_compression(za, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 9 : 0) == 0 &&
               zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) == 0 &&
               zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kUnixFileAttributes) == 0;
    };

    // The index goes in first, as the format has it, and the loop stops at the first entry that
    // fails.
    bool ok = add(pf::kIndexEntry, indexBytes, true);
    for (auto it = m_entries.begin(); ok && it != m_entries.end(); ++it) ok = add(it->first, it->second.bytes, it->second.compress);
    if (!ok) {
        // The text belongs to the archive, so it is copied before the archive is discarded.
        // Discarding releases the archive's reference to the source, and zip_source_free the one
        // kept above.
        std::string why = zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        return R::failure("cannot add to the archive: " + why);
    }
    // The entries are compressed and written only now. A successful zip_close frees `za`; a failed
    // one leaves it open, so it still has to be discarded.
    if (zip_close(za) != 0) {
        std::string why = zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        return R::failure("cannot write the archive: " + why);
    }

    std::vector<uint8_t> bytes;
    // The kept source now holds the finished archive. Seeking to the end and asking for the
    // position gives its size; once a step fails, the later ones are skipped and only the cleanup
    // runs.
    bool read = zip_source_open(out) == 0;
    if (read) {
        read = zip_source_seek(out, 0, SEEK_END) == 0;
        const zip_int64_t size = read ? zip_source_tell(out) : -1;
        read = size >= 0 && zip_source_seek(out, 0, SEEK_SET) == 0;
        if (read) {
            bytes.resize(size_t(size));
            read = zip_source_read(out, bytes.data(), bytes.size()) == size;
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (!read) return R::failure("cannot read the finished archive back");
    return R::success(std::move(bytes));
}

// Writes to a file beside the target and renames it into place, so a failed write leaves an
// existing package as it was. For "a.pkg" the temporary file is "a.pkg.tmp", in the same folder,
// which keeps the rename within one file system.
Status AssetPackageWriter::writeFile(const std::filesystem::path& path) const {
    auto bytes = finish();
    if (!bytes) return Status::failure(bytes.error());
    std::error_code ec;
    // An error here is not reported by itself; without the folder, creating the temporary file
    // fails and says so.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows does not normally let
        // an open file be renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Status::failure(temp.string() + ": cannot be created");
        out.write(reinterpret_cast<const char*>(bytes.value().data()), std::streamsize(bytes.value().size()));
        // Flushing before the test brings out write errors, such as a full disk, that buffering
        // would still hide.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return Status::failure(temp.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A separate error code keeps the rename's own error for the text below.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Status::failure(path.string() + ": cannot be replaced (" + ec.message() + ")");
    }
    return Status::success();
}

}  // namespace eng
