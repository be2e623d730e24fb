/*
 * Supplies the content builder tests with a tiny source tree, a quiet way to run the build on it,
 * and readers for what comes out. Zip output can be inspected in two ways: centralDirectory parses
 * the raw bytes for order, flags and times, while zipFiles lets libzip unpack the contents and
 * complain about a damaged file. The functions are inline because the header may be included in
 * several source files of one program, and they share no state beyond the folders passed to them.
 */
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/image/Texture.h"
#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/contentbuilder/GeneratedMedia.h"

namespace contentbuilder_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Json = nlohmann::json;

// Makes the parent folders as needed and replaces an existing file. Binary mode keeps line ends as
// given, and the temporary stream is closed at the end of its statement, so the file can be read
// back at once.
inline void writeFile(const fs::path& root, const std::string& rel, const std::string& text) {
    const fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Goes through a string built from iterators, so zero bytes in the middle survive.
inline void writeFile(const fs::path& root, const std::string& rel, const Bytes& bytes) {
    writeFile(root, rel, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as empty, so a test that must tell a missing file from an
// empty one has to check that it exists.
inline Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string readText(const fs::path& p) {
    const Bytes b = readFile(p);
    return std::string(b.begin(), b.end());
}

inline Bytes smallPng(int w, int h, uint8_t shade) {
    eng::Texture t(w, h);
    for (auto& px : t.pixels) px = shade;
    return eng::encodePng(t);
}

// Every regular file under `root`, relative and sorted.
inline std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
    // Directory iteration comes in no fixed order, so without the sort a comparison with an
    // expected list could fail by chance.
    std::sort(out.begin(), out.end());
    return out;
}

// One entry of a zip file's central directory, read straight from the bytes,
// so the tests see the order and flags as written rather than as a reader
// chooses to present them.
struct ZipEntry {
    std::string name;
    uint16_t flags = 0;
    uint16_t dosTime = 0, dosDate = 0;
    // A zip file has no separate kind for folders; by convention their names end in a slash.
    bool directory() const { return !name.empty() && name.back() == '/'; }
    // Bit 11 of the flags states that the name is stored as UTF-8, which matters for the names
    // outside ASCII.
    bool utf8Flag() const { return (flags & 0x0800) != 0; }
};

// Reads n bytes, at most 4, with the lowest first: the bytes 22 01 give 0x01 and then 0x0122.
// Reading past the end throws through at() and so fails the test.
inline uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

inline std::vector<ZipEntry> centralDirectory(const Bytes& zip) {
    std::vector<ZipEntry> out;
    // The record that closes a zip file is 22 bytes long without a comment, so anything shorter
    // cannot be one.
    if (zip.size() < 22) return out;
    // Starts at the last place where the closing record fits and walks back, as a comment may
    // follow it.
    size_t eocd = zip.size() - 22;
    while (eocd > 0 && le(zip, eocd, 4) != 0x06054b50) --eocd;
    // Within that record, offset 10 holds the number of entries and offset 16 the position of the
    // first.
    const uint32_t count = le(zip, eocd + 10, 2);
    size_t at = le(zip, eocd + 16, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // A wrong signature ends the walk, so the caller gets the entries read so far and a count
        // that is too small.
        if (le(zip, at, 4) != 0x02014b50) break;
        ZipEntry e;
        e.flags = uint16_t(le(zip, at + 8, 2));
        e.dosTime = uint16_t(le(zip, at + 12, 2));
        e.dosDate = uint16_t(le(zip, at + 14, 2));
        const uint32_t nameLen = le(zip, at + 28, 2), extraLen = le(zip, at + 30, 2), commentLen = le(zip, at + 32, 2);
        e.name.assign(zip.begin() + long(at + 46), zip.begin() + long(at + 46 + nameLen));
        out.push_back(e);
        // An entry is 46 fixed bytes followed by name, extra field and comment. A 9 byte name with
        // neither of the others moves on by 55.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return out;
}

// The bytes of every file entry of a zip file, by name.
inline std::map<std::string, Bytes> zipFiles(const Bytes& zip) {
    std::map<std::string, Bytes> out;
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the bytes with the caller, so the vector must outlive the open archive.
    zip_source_t* src = zip_source_buffer_create(zip.data(), zip.size(), 0, &err);
    // ZIP_CHECKCONS makes the opening itself fail when the headers contradict each other, so being
    // readable here already tests the writer.
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    zip_error_fini(&err);
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one it belongs to
        // the archive and must not be freed here.
        if (src) zip_source_free(src);
        // Records the failure without leaving the function, as the fatal checks cannot be used
        // where a value is returned.
        ADD_FAILURE() << "not a readable zip file";
        return out;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;
        Bytes bytes(size_t(st.size));
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        EXPECT_NE(f, nullptr) << name;
        if (!f) continue;
        // One read must deliver the full stated size; a short read or an error of -1 shows as a
        // mismatch.
        EXPECT_EQ(zip_fread(f, bytes.data(), bytes.size()), zip_int64_t(bytes.size())) << name;
        zip_fclose(f);
        out[name] = std::move(bytes);
    }
    // Closes the archive without any attempt to write it back.
    zip_discard(za);
    return out;
}

// A real film of a few small pictures, quick to make.
inline std::vector<uint8_t> tinyFilm(const std::string& label) {
    contentbuilder::FilmDescription film;
    film.label = label;
    film.width = 16;
    film.height = 16;
    // 4 pictures a second for 500 milliseconds come to 2 pictures.
    film.fps = 4;
    film.milliseconds = 500;
    film.hz = 0;
    std::string error;
    std::vector<uint8_t> bytes = contentbuilder::makeFilm(film, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// A tiny source that touches every part of the layout: each kind folder, a
// dependency, a chapter and a mode data file, the three archives (one of them
// absent, so empty), names outside ASCII and generated media.
inline void writeTinySource(const fs::path& src) {
    writeFile(src, "packages/bg100/texture/bg_room.png", smallPng(4, 6, 0x40));
    // Holds one real name, texture_common; the remark, the carriage return and the empty line are
    // there for the reader to get past.
    writeFile(src, "packages/bg100/dependencies.txt", "# needed beside it\ntexture_common\r\n\n");
    writeFile(src, "packages/texture_common/texture/frame.png", smallPng(2, 2, 0x80));
    writeFile(src, "packages/ui/spriteatlas/buttons.png", smallPng(8, 4, 0xc0));
    // The two sprites split the 8 x 4 picture into a left and a right half, and only the second
    // sets a pivot.
    writeFile(src, "packages/ui/spriteatlas/buttons.json",
              R"({"sprites": [{"name": "ok", "x": 0, "y": 0, "w": 4, "h": 4}, {"name": "no", "x": 4, "y": 0, "w": 4, "h": 4, "pivotX": 0}]})");
    writeFile(src, "packages/ui/text/open.bytes", std::string("\x01\x02raw\x00bytes", 11));
    writeFile(src, "packages/ui/template/small_popUp", "");
    writeFile(src, "packages/bgm/audio/bgm01.wav", contentbuilder::makeToneWav(220, 50));
    writeFile(src, "packages/video/video/intro.mp4", tinyFilm("intro"));
    writeFile(src, "packages/.gitkeep", "");
    // A chapter that keeps to the checked rules: [2] is the third name, counted from 0, and the
    // choice jumps to a label that the last block defines.
    writeFile(src, "eventlist/10000101.json", R"({
        "chara": ["", "主角", "林以辰"], "res": [],
        "scenario": [{"BG": "bg_room", "BGM": "bgm01", "StartTalk": "[2]你好。"},
                     {"ShowChoice": [{"text": "好", "score": 0, "jumpLabel": "end"}]},
                     {"Label": "end", "StartTalk": "[31]完", "EndEvent": 1}]})");
    writeFile(src, "eventlist/ep1_chat.json", R"({"talk": ["一", "二"]})");
    writeFile(src, "clientData/Story/100.json", R"({"type": "Base", "episodes": []})");
    writeFile(src, "clientData/clientTC.json", R"([{"key": "coin", "value": "鑽石"}])");
    writeFile(src, "clientData/appealTime_quiz.quiz", R"({"quiz": [1, 2]})");
    writeFile(src, "clientData/說明/讀我.txt", "not a data file\n");
    // A folder without files shows up in the result only if folders are handled for themselves.
    fs::create_directories(src / "clientData/empty");
    writeFile(src, "video_1/op.mp4", tinyFilm("op"));
    writeFile(src, "banner/banner_01.png", smallPng(6, 2, 0x20));
    writeFile(src, "README.md", "not content\n");
    // The picture joins a package that has files on disk, while the se package exists only through
    // its generated sound.
    writeFile(src, "generate.json", R"({
        "pictures": [{"path": "packages/bg100/texture/bg_gen.png", "style": "figure", "width": 20, "height": 40,
                      "colors": ["#ff0000", "#000000"]}],
        "sounds": [{"path": "packages/se/audio/se_gen.wav", "hz": 440, "milliseconds": 30}]})");
}

inline contentbuilder::BuildResult buildQuietly(const fs::path& src, const fs::path& out,
                                               std::vector<std::string>* progress = nullptr) {
    contentbuilder::BuildOptions options;
    // The pointer is captured by value and may be null, which discards the lines; a list that is
    // given must live until the build returns.
    options.progress = [progress](const std::string& line) {
        if (progress) progress->push_back(line);
    };
    return contentbuilder::build(src, out, options);
}

}  // namespace contentbuilder_test
