/*
 * Turns a source folder into a complete output folder: asset packages with a manifest, zip
 * archives, hash files and pictures. build() scans the source into a SourceTree, adds generated
 * files, sorts package content into plans, and then writes everything into a staging folder beside
 * the output, which takes the output's place at the very end. Source files are read when a step
 * needs their content, through contentOf, which hides whether a file is real or generated. Most
 * helpers return a text that is empty on success and otherwise tells why the build stops; build()
 * turns the first such text into its failure, and Staging then clears the half-made folder.
 */
#include "tools/contentbuilder/ContentBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackageWriter.h"
#include "server/DeEncode.h"
#include "tools/contentbuilder/ArchiveWriter.h"
#include "tools/contentbuilder/ChapterCheck.h"
#include "tools/contentbuilder/ModeFilesCheck.h"
#include "tools/contentbuilder/ContentNames.h"
#include "tools/contentbuilder/GeneratedMedia.h"

namespace contentbuilder {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Json = nlohmann::ordered_json;

constexpr const char* kPackagesFolder = "packages";
constexpr const char* kClientDataFolder = "clientData";
// The stand-in server's own data beside the content; not built into it.
constexpr const char* kStandinFolder = "standin";
// Pictures the home page shows by web address (banners, news), served as they are.
constexpr const char* kBannerFolder = "banner";
// Differs in case from the source folder, so the pictures' paths change from "banner/a.png" to
// "Banner/a.png".
constexpr const char* kBannerOutput = "Banner";
constexpr const char* kDependenciesFile = "dependencies.txt";
// The source folder itself is depth 0. The message in scanFolder spells the number out, as the one
// in readFile does for the size limit, so a changed limit needs its text changed too.
constexpr int kMaxDepth = 32;
// Larger than any content file this game has; a bigger one is a mistake in the source.
constexpr uintmax_t kMaxSourceFileBytes = uintmax_t(256) << 20;

// build() makes the name of the hash file by cutting four characters off output, so output has to
// end in ".zip". encipherData affects the ".json" and ".quiz" files of the folder; others are
// packed as they are.
struct ArchivePlan {
    const char* folder;  // at the top of the source
    const char* output;  // relative to the output folder
    bool encipherData;
};
// An entry here is enough to make its top folder known, name it in the error text and have it
// packed. An archive is written for each entry even when the source lacks the folder; it then has
// no entries.
constexpr ArchivePlan kArchives[] = {
    {kClientDataFolder, "Table/clientData.zip", true},
    {"video_1", "Data/video_1.zip", false},
    {"video_ads", "Data/video_ads.zip", false},
};

// The folder names allowed inside a package. A new one needs a branch in addKindFiles, where a
// kind without a branch would report success and add nothing, and a mention in the refusal text of
// planPackages.
const std::set<std::string>& kindFolders() {
    static const std::set<std::string> kinds = {"texture", "spriteatlas", "text", "audio", "video", "template"};
    return kinds;
}

std::string knownTopFolders() {
    std::string s = std::string(kPackagesFolder) + ", " + kChapterPackage + ", " + kBannerFolder + ", " + kStandinFolder;
    for (const auto& a : kArchives) s += std::string(", ") + a.folder;
    return s;
}

// Either real is set or generated holds the bytes. An empty generated is a valid empty file, which
// is why contentOf decides by real.
struct SourceFile {
    fs::path real;  // empty for a generated file
    Bytes generated;
};

// The source as a sorted list of relative paths, real files and generated
// ones alike, so every later step sees the same order on every machine.
struct SourceTree {
    // Keys are relative to the source and use "/" on every platform; the prefix tests in the later
    // steps depend on that.
    std::map<std::string, SourceFile> files;
    // Holds each folder above each file, for generated files too. planPackages relies on this: it
    // judges folders first and then trusts the depth and kind of the files below them.
    std::set<std::string> dirs;
};

// The result has at least one part, so parts[0] can be read without a test: "ui/texture/a.png"
// gives three parts and an empty path gives one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return out;
        start = slash + 1;
    }
}

// Returns the part after the last dot, without the dot and with its case kept: "a.tar.gz" gives
// "gz" and "A.PNG" gives "PNG", which the lower-case comparisons in addKindFiles refuse. A name
// whose only dot comes first, such as ".png", has no extension.
std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// Cuts at the same dot as extensionOf, so "a.tar.gz" gives "a.tar".
std::string stemOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string readFile(const fs::path& path, Bytes& out) {
    std::error_code ec;
    // The size is asked before the file is opened, so an oversized file is refused without
    // allocating memory for it.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return path.string() + ": cannot be read (" + ec.message() + ")";
    if (size > kMaxSourceFileBytes) return path.string() + ": larger than 256 MiB";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path.string() + ": cannot be opened";
    out.resize(size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    // A file that became shorter since its size was taken ends the read early and is refused. An
    // empty file passes, since reading zero bytes leaves the stream good.
    if (!in || in.gcount() != std::streamsize(out.size())) return path.string() + ": cannot be read";
    return {};
}

std::string writeFile(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return path.parent_path().string() + ": cannot be created (" + ec.message() + ")";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return path.string() + ": cannot be created";
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Pushes the buffered bytes out now, so that a full disk shows in the test below; the
    // destructor would swallow the error.
    out.flush();
    if (!out) return path.string() + ": cannot be written";
    return {};
}

Bytes toBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Adds everything below dir to the tree, depth first. rel is the path of dir within the source,
// empty for the source itself, and becomes the front part of the keys.
std::string scanFolder(const fs::path& dir, const std::string& rel, int depth, SourceTree& tree) {
    if (depth > kMaxDepth) return "source: \"" + rel + "\" lies more than 32 folders deep";
    std::error_code ec;
    std::vector<fs::path> entries;
    // An error, on opening or on stepping, lands in ec and ends the loop; the test after it
    // catches both cases, so a partly listed folder is not taken for a complete one.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) return "source: " + dir.string() + " cannot be listed (" + ec.message() + ")";
    // The system lists entries in no particular order. Sorting them makes a source with several
    // problems report the same one each time.
    std::sort(entries.begin(), entries.end());
    for (const auto& p : entries) {
        const std::string name = p.filename().string();
        const std::string path = rel.empty() ? name : rel + "/" + name;
        // Comes before the skip of hidden files, so a hidden file with a refused name still stops
        // the build.
        if (std::string why = whyBadFileName(name); !why.empty()) return "source: \"" + path + "\" refused: " + why;
        // Hidden files (".gitkeep", editor droppings) are not content.
        if (name[0] == '.') continue;
        // symlink_status looks at the link itself. The plain status call would follow it, and the
        // test for links below could not succeed.
        const fs::file_status st = fs::symlink_status(p, ec);
        if (ec) return "source: \"" + path + "\" cannot be read (" + ec.message() + ")";
        if (fs::is_symlink(st))
            return "source: \"" + path + "\" refused: a symbolic link; the builder takes plain files and folders only";
        if (fs::is_directory(st)) {
            tree.dirs.insert(path);
            if (std::string why = scanFolder(p, path, depth + 1, tree); !why.empty()) return why;
        } else if (fs::is_regular_file(st)) {
            tree.files[path].real = p;
        } else {
            return "source: \"" + path + "\" refused: neither a file nor a folder";
        }
    }
    return {};
}

// Replaces the description file by the files it describes. Without a description the tree stays as
// it is.
std::string addGenerated(SourceTree& tree) {
    auto it = tree.files.find(kGenerateFileName);
    if (it == tree.files.end()) return {};
    Bytes description;
    if (std::string why = readFile(it->second.real, description); !why.empty()) return why;
    // Erased so that the description is not taken for content. The read has to come first, because
    // erasing makes the iterator invalid.
    tree.files.erase(it);
    eng::Result<std::vector<GeneratedFile>> generated =
        generateFiles(std::string_view(reinterpret_cast<const char*>(description.data()), description.size()));
    if (!generated) return generated.error();
    std::vector<GeneratedFile> made = generated.take();
    for (auto& g : made) {
        if (g.path.find('/') == std::string::npos)
            return std::string(kGenerateFileName) + ": \"" + g.path + "\" lies at the top of the source, which holds no content files";
        // Each made file enters the tree before the next is looked at, so this also catches two
        // generated files with the same path.
        if (tree.files.count(g.path) || tree.dirs.count(g.path))
            return std::string(kGenerateFileName) + ": \"" + g.path + "\" also exists as a file of the source";
        const std::vector<std::string> parts = splitPath(g.path);
        std::string dir;
        // Stops before the last part, which is the file name. For "packages/ui/text/a.txt" it
        // enters "packages", "packages/ui" and "packages/ui/text", the same folders a scan would
        // have found.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            dir += (i ? "/" : "") + parts[i];
            if (tree.files.count(dir))
                return std::string(kGenerateFileName) + ": \"" + g.path + "\" lies inside the file \"" + dir + "\"";
            tree.dirs.insert(dir);
        }
        tree.files[g.path].generated = std::move(g.bytes);
    }
    return {};
}

std::string contentOf(const SourceFile& f, Bytes& out) {
    if (f.real.empty()) {
        // A copy, not a move: the tree is const here and keeps its content for any later reader.
        out = f.generated;
        return {};
    }
    return readFile(f.real, out);
}

// A data file of the source (plain JSON) in the data-file envelope. The JSON
// is written out again compactly, so spacing in the source changes nothing.
std::string encipherJson(const std::string& label, const Bytes& bytes, Json& parsed, Bytes& out) {
    try {
        // parsed is also handed back to the caller, so that addChapters can check the content
        // without parsing it again. The ordered JSON type keeps the keys in the order of the
        // source, and so does the text written from it.
        parsed = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        return label + " is not JSON: " + e.what();
    }
    std::string plain;
    try {
        // dump throws on text that is not valid UTF-8; the catch turns that into a refusal that
        // names the file.
        plain = parsed.dump();
    } catch (const Json::exception& e) {
        return label + " cannot be written as JSON: " + e.what();
    }
    auto sealed = DeEncode::EncryptString(plain, DeEncode::cryptKey(), DeEncode::cryptIV());
    if (!sealed) return label + " cannot be enciphered: " + sealed.message;
    out = toBytes(sealed.value);
    return {};
}

struct PackagePlan {
    // Both maps hold source paths rather than bytes, so the content of a package is read when that
    // package is written.
    std::map<std::string, std::map<std::string, std::string>> kinds;  // kind -> file name -> source path
    std::map<std::string, std::string> chapters;                       // file name -> source path (eventlist/)
    std::vector<std::string> dependencies;
    bool fromFolder = false;
};

// Sorts the tree into one plan per package. Folders are judged before files, because the file loop
// depends on their rules. Paths outside packages/ and the chapter folder are passed over.
std::string planPackages(const SourceTree& tree, std::map<std::string, PackagePlan>& plans) {
    const std::string prefix = std::string(kPackagesFolder) + "/";
    for (const auto& dir : tree.dirs) {
        // A starts-with test; "packages" itself lacks the slash and is passed over. For
        // "packages/ui/texture" the rest is "ui/texture": part 0 is the package and part 1 the
        // kind.
        if (dir.rfind(prefix, 0) != 0) continue;
        const std::vector<std::string> parts = splitPath(dir.substr(prefix.size()));
        const std::string& package = parts[0];
        if (std::string why = whyBadPackageName(package); !why.empty())
            return "source: package folder \"" + dir + "\" refused: " + why;
        if (package == kManifestPackage)
            return "source: package folder \"" + dir + "\" refused: \"android\" is the manifest, which the builder makes";
        // The lookup creates the plan, so a package folder without any files still gets one.
        plans[package].fromFolder = true;
        if (parts.size() >= 2 && !kindFolders().count(parts[1]))
            return "source: \"" + dir +
                   "\" refused: a package folder holds only the folders texture, spriteatlas, text, audio, video, "
                   "template and the file dependencies.txt";
        if (parts.size() >= 3) return "source: \"" + dir + "\" refused: a kind folder holds files only";
    }
    const std::string chapterPrefix = std::string(kChapterPackage) + "/";
    for (const auto& dir : tree.dirs)
        if (dir.rfind(chapterPrefix, 0) == 0)
            return "source: \"" + dir + "\" refused: " + kChapterPackage + "/ holds data files only, no folders";
    // Creates the plan when the chapter folder exists but holds no files.
    if (tree.dirs.count(kChapterPackage)) plans[kChapterPackage];

    for (const auto& [path, file] : tree.files) {
        if (path.rfind(chapterPrefix, 0) == 0) {
            const std::string name = path.substr(chapterPrefix.size());
            // ".json" alone is five characters long and would leave an empty name. addChapters
            // cuts off five characters on the strength of this test.
            if (!endsWith(name, ".json") || name.size() == 5)
                return "source: \"" + path + "\" refused: " + kChapterPackage + "/ holds \".json\" data files only";
            plans[kChapterPackage].chapters[name] = path;
            continue;
        }
        if (path.rfind(prefix, 0) != 0) continue;
        const std::vector<std::string> parts = splitPath(path.substr(prefix.size()));
        if (parts.size() == 1) return "source: \"" + path + "\" refused: packages/ holds package folders only";
        PackagePlan& plan = plans[parts[0]];
        if (parts.size() == 2) {
            if (parts[1] != kDependenciesFile)
                return "source: \"" + path +
                       "\" refused: a package folder holds only kind folders and the file dependencies.txt";
            Bytes text;
            if (std::string why = contentOf(file, text); !why.empty()) return why;
            std::string line;
            std::string all(text.begin(), text.end());
            // A line is handled when its newline arrives; the added one makes sure that a last
            // line without a newline counts too.
            all += '\n';
            for (char c : all) {
                if (c != '\n') {
                    line += c;
                    continue;
                }
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
                const size_t first = line.find_first_not_of(" \t");
                line = first == std::string::npos ? std::string() : line.substr(first);
                // Blank lines and lines that start with "#" are skipped. A "#" further along is no
                // comment: the whole trimmed line is taken as the package name.
                if (!line.empty() && line[0] != '#') {
                    if (std::string why = whyBadPackageName(line); !why.empty())
                        return "source: \"" + path + "\": dependency \"" + line + "\" refused: " + why;
                    plan.dependencies.push_back(line);
                }
                line.clear();
            }
            continue;
        }
        // Three parts are certain here: the folder loop has refused deeper folders and unknown
        // kinds, and shorter paths were dealt with above.
        plan.kinds[parts[1]][parts[2]] = path;
    }
    // Has to wait until every plan exists, since a package may depend on one whose name sorts
    // after its own.
    for (const auto& [name, plan] : plans)
        for (const auto& d : plan.dependencies)
            if (!plans.count(d))
                return "source: package \"" + name + "\" depends on \"" + d + "\", which the source does not hold";
    return {};
}

// Adds the files of one kind to the writer, which takes each asset under a name made from its file
// name. The sprite atlases are handled apart, because two files make one asset.
std::string addKindFiles(const SourceTree& tree, const std::string& kind, const std::map<std::string, std::string>& files,
                         eng::AssetPackageWriter& writer) {
    auto refused = [](const std::string& path, const std::string& why) { return "source: \"" + path + "\" refused: " + why; };
    auto status = [](const std::string& path, const eng::Status& s) {
        return s ? std::string() : "source: \"" + path + "\": " + s.error();
    };
    if (kind == "spriteatlas") {
        // An atlas is a picture and a list of rectangles of the same stem.
        std::map<std::string, std::map<std::string, std::string>> byStem;
        // "hud.json" and "hud.png" meet under "hud" with the extensions "json" and "png" as keys.
        // A group is created by its first file, so it is not empty and the line that takes its
        // first path can rely on that.
        for (const auto& [name, path] : files) byStem[stemOf(name)][extensionOf(name)] = path;
        for (const auto& [stem, parts] : byStem) {
            const std::string& any = parts.begin()->second;
            auto json = parts.find("json");
            std::vector<std::string> pictures;
            for (const char* ext : {"png", "jpg", "jpeg"})
                if (parts.count(ext)) pictures.push_back(parts.at(ext));
            // The count of parts is needed besides the other two tests: a stray "hud.txt" next to
            // a valid pair would otherwise go unnoticed.
            if (json == parts.end() || pictures.size() != 1 || parts.size() != 2)
                return refused(any, "a sprite atlas is one \"<name>.json\" and one \"<name>.png\" or \"<name>.jpg\"");
            Bytes rectsBytes, picture;
            if (std::string why = contentOf(tree.files.at(json->second), rectsBytes); !why.empty()) return why;
            if (std::string why = contentOf(tree.files.at(pictures[0]), picture); !why.empty()) return why;
            std::vector<eng::AtlasSpriteRect> rects;
            try {
                const Json doc = Json::parse(rectsBytes.begin(), rectsBytes.end());
                // at() and get() throw when a member is missing or has the wrong type, and the
                // catch below turns both into one refusal. The pivots may be left out and then lie
                // in the middle, at 0.5.
                for (const auto& s : doc.at("sprites")) {
                    eng::AtlasSpriteRect r;
                    r.name = s.at("name").get<std::string>();
                    r.x = s.at("x").get<int>();
                    r.y = s.at("y").get<int>();
                    r.w = s.at("w").get<int>();
                    r.h = s.at("h").get<int>();
                    r.pivotX = s.value("pivotX", 0.5f);
                    r.pivotY = s.value("pivotY", 0.5f);
                    rects.push_back(std::move(r));
                }
            } catch (const Json::exception& e) {
                return refused(json->second, std::string("not a sprite list {\"sprites\": [{name, x, y, w, h}]}: ") + e.what());
            }
            if (std::string why = status(json->second, writer.addSpriteAtlas(stem, std::move(picture), std::move(rects)));
                !why.empty())
                return why;
        }
        return {};
    }
    for (const auto& [name, path] : files) {
        Bytes bytes;
        if (std::string why = contentOf(tree.files.at(path), bytes); !why.empty()) return why;
        // Textures, sounds and films are named by the stem, so "hud.png" becomes "hud"; texts and
        // templates keep the full file name.
        const std::string ext = extensionOf(name), stem = stemOf(name);
        eng::Status s = eng::Status::success();
        if (kind == "texture") {
            if (ext != "png" && ext != "jpg" && ext != "jpeg") return refused(path, "a texture is a \".png\" or \".jpg\" file");
            s = writer.addTexture(stem, std::move(bytes));
        } else if (kind == "audio") {
            if (ext != "wav" && ext != "ogg") return refused(path, "a sound is a \".wav\" or \".ogg\" file");
            s = writer.addAudio(stem, std::move(bytes));
        } else if (kind == "video") {
            if (ext.empty()) return refused(path, "a film needs an extension such as \".mp4\"");
            s = writer.addVideo(stem, std::move(bytes), ext);
        } else if (kind == "text") {
            s = writer.addText(name, std::string(bytes.begin(), bytes.end()));
        } else if (kind == "template") {
            // A template is added by its name alone; the content of the file is not passed on.
            s = writer.addTemplate(name);
        }
        if (std::string why = status(path, s); !why.empty()) return why;
    }
    return {};
}

// Called for every package, with an empty map for those without chapters. Each file is enciphered,
// checked if it is a chapter, and stored under its name without ".json"; the parsed forms are
// collected for the check across files at the end.
std::string addChapters(const SourceTree& tree, const std::map<std::string, std::string>& chapters,
                        eng::AssetPackageWriter& writer) {
    std::map<std::string, Json> chapterFiles, dataFiles;
    for (const auto& [name, path] : chapters) {
        const std::string stem = name.substr(0, name.size() - 5);
        // A name made of digits alone marks a chapter, and anything else is a data file. "012"
        // therefore counts as a chapter with a bad name and is refused, instead of slipping
        // through as data.
        const bool digits = std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && !isChapterName(stem))
            return "source: \"" + path + "\" refused: a chapter file is named by its id, without leading zeros";
        Bytes bytes, sealed;
        if (std::string why = contentOf(tree.files.at(path), bytes); !why.empty()) return why;
        Json parsed;
        if (std::string why = encipherJson("source: \"" + path + "\"", bytes, parsed, sealed); !why.empty()) return why;
        // Comes after encipherJson because that call fills parsed. The sealed bytes have not
        // reached the writer yet, so a refused chapter is not added.
        if (digits)
            if (std::string why = whyBadChapter(parsed); !why.empty()) return "source: chapter \"" + path + "\": " + why;
        if (auto s = writer.addText(stem, std::string(sealed.begin(), sealed.end())); !s)
            return "source: \"" + path + "\": " + s.error();
        (digits ? chapterFiles : dataFiles)[stem] = std::move(parsed);
    }
    // Needs both maps complete, so it follows the loop. It also runs with two empty maps for
    // packages without chapters and has to accept them.
    if (std::string why = whyBadModeFiles(chapterFiles, dataFiles); !why.empty()) return "source: eventlist: " + why;
    return {};
}

// Compares whole path parts, so "/a/bc" is not inside "/a/b" as a plain text prefix would claim.
// Equal paths count as inside. Both paths have to be resolved beforehand, since links and ".." are
// compared as they are written.
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin(), o = outer.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// An output folder may be replaced when it is absent, empty, or ours.
std::string whyNotReplaceable(const fs::path& dir) {
    std::error_code ec;
    // Looks at the link itself, so a symbolic link to a folder is refused as not being a folder.
    const fs::file_status st = fs::symlink_status(dir, ec);
    if (ec || !fs::exists(st)) return {};
    if (!fs::is_directory(st)) return dir.string() + " exists and is not a folder";
    // The marker is the first file build() writes into staging, so a folder left by an interrupted
    // run is recognised as well.
    if (fs::exists(dir / kOutputMarker, ec)) return {};
    if (fs::is_empty(dir, ec) && !ec) return {};
    return dir.string() + " exists, is not empty and was not made by the content builder; it is left alone";
}

// Owns the staging folder until keep() is called: any earlier return from build() removes it with
// its contents. Errors of the removal are ignored, since a destructor has no way to report them.
class Staging {
public:
    explicit Staging(fs::path dir) : m_dir(std::move(dir)) {}
    ~Staging() {
        if (m_keep) return;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& dir() const { return m_dir; }
    void keep() { m_keep = true; }

private:
    fs::path m_dir;
    bool m_keep = false;
};

}  // namespace

// Everything that can be judged from the paths and the package plans is refused before the first
// file is written. Later failures leave the earlier output in place as long as its removal near
// the end has not begun.
BuildResult build(const fs::path& source, const fs::path& output, const BuildOptions& options) {
    std::vector<std::string> written;
    auto say = [&](const std::string& line) {
        if (options.progress) options.progress(line);
    };
    auto fail = [](std::string why) { return BuildResult::failure(std::move(why)); };

    std::error_code ec;
    // canonical needs the folder to exist, as a source must; weakly_canonical below also takes an
    // output that has yet to be made. Both resolve links, which the comparison in isInside depends
    // on.
    const fs::path src = fs::canonical(source, ec);
    if (ec || !fs::is_directory(src)) return fail(source.string() + ": not a readable folder");
    fs::path out = fs::weakly_canonical(fs::absolute(output, ec), ec);
    if (ec) return fail(output.string() + ": not a usable output folder");
    // "/srv/out/" has an empty last part and is cut to "/srv/out", which gives the staging folder
    // "/srv/out.partial". Uncut, it would be "/srv/out/.partial", inside the folder that is
    // deleted at the end.
    if (out.filename().empty()) out = out.parent_path();
    // Both directions matter: an output inside the source would be read as content on the next
    // run, and a source inside the output would be deleted with the earlier output.
    if (isInside(out, src) || isInside(src, out))
        return fail("the output folder must lie outside the source folder, and the source outside the output");
    if (!out.has_parent_path() || out == out.root_path()) return fail(output.string() + ": not a usable output folder");
    if (std::string why = whyNotReplaceable(out); !why.empty()) return fail(why);
    // A neighbour of the output, so that the final rename normally stays on one file system; a
    // rename cannot move a folder to another.
    const fs::path stagingDir = out.parent_path() / (out.filename().string() + ".partial");
    // The staging folder is deleted next, so it has to pass the same test as the output.
    if (std::string why = whyNotReplaceable(stagingDir); !why.empty()) return fail(why);
    fs::remove_all(stagingDir, ec);

    SourceTree tree;
    if (std::string why = scanFolder(src, {}, 0, tree); !why.empty()) return fail(why);
    if (std::string why = addGenerated(tree); !why.empty()) return fail(why);
    // Looks at top folders alone; deeper ones are judged by the step that uses them. A misspelt
    // top folder would otherwise match no prefix later and be left out without a word.
    for (const auto& dir : tree.dirs) {
        if (dir.find('/') != std::string::npos) continue;
        bool known =
            dir == kPackagesFolder || dir == kChapterPackage || dir == kBannerFolder || dir == kStandinFolder;
        for (const auto& a : kArchives) known = known || dir == a.folder;
        if (!known)
            return fail("source: unknown folder \"" + dir + "\" at the top (known: " + knownTopFolders() + ")");
    }

    std::map<std::string, PackagePlan> plans;
    if (std::string why = planPackages(tree, plans); !why.empty()) return fail(why);

    // Set up after the source has been scanned and planned, so a refusal up to here has written
    // nothing.
    Staging staging(stagingDir);
    if (std::string why = writeFile(stagingDir / kOutputMarker, toBytes("made by murkle-contentbuilder\n")); !why.empty())
        return fail(why);
    // Writes a file and its hash file, made from the same bytes, and notes both in the list that
    // build() returns. The marker is written directly and so does not appear there.
    auto emit = [&](const std::string& rel, const std::string& hashRel, const Bytes& bytes) -> std::string {
        if (std::string why = writeFile(stagingDir / rel, bytes); !why.empty()) return why;
        if (std::string why = writeFile(stagingDir / hashRel, toBytes(hashFileText(bytes))); !why.empty()) return why;
        written.push_back(rel);
        written.push_back(hashRel);
        return {};
    };
    auto sizeText = [](size_t n) { return std::to_string(n) + " bytes"; };

    // Filled while the packages are written and stored in a package of its own afterwards, so it
    // names every plan but not itself.
    eng::AssetManifest manifest;
    for (const auto& [name, plan] : plans) {
        eng::AssetPackageWriter writer(name);
        for (const auto& [kind, files] : plan.kinds)
            if (std::string why = addKindFiles(tree, kind, files, writer); !why.empty()) return fail(why);
        if (std::string why = addChapters(tree, plan.chapters, writer); !why.empty()) return fail(why);
        auto bytes = writer.finish();
        if (!bytes) return fail("package \"" + name + "\": " + bytes.error());
        const std::string rel = std::string(kPlatformFolder) + "/" + name;
        if (std::string why = emit(rel, rel + ".hash", bytes.value()); !why.empty()) return fail(why);
        if (auto s = manifest.add(name, plan.dependencies); !s) return fail(s.error());
        // Counts source files for the progress line: an atlas counts as two, and dependencies.txt
        // is left out.
        size_t assets = plan.chapters.size();
        for (const auto& [kind, files] : plan.kinds) assets += files.size();
        say("package " + name + ": " + std::to_string(assets) + " files, " + sizeText(bytes.value().size()));
    }
    {
        eng::AssetPackageWriter writer(kManifestPackage);
        if (auto s = writer.addManifest(manifest); !s) return fail(s.error());
        auto bytes = writer.finish();
        if (!bytes) return fail(std::string("the manifest package: ") + bytes.error());
        const std::string rel = std::string(kPlatformFolder) + "/" + kManifestPackage;
        if (std::string why = emit(rel, rel + ".hash", bytes.value()); !why.empty()) return fail(why);
        say(std::string("manifest ") + kManifestPackage + ": " + std::to_string(manifest.entries().size()) +
            " packages, " + sizeText(bytes.value().size()));
    }

    for (const auto& plan : kArchives) {
        ArchiveWriter archive;
        const std::string prefix = std::string(plan.folder) + "/";
        // Folders are added by themselves, so one without files also gets an entry in the archive.
        for (const auto& dir : tree.dirs)
            if (dir.rfind(prefix, 0) == 0) archive.addDirectory(dir.substr(prefix.size()));
        for (const auto& [path, file] : tree.files) {
            if (path.rfind(prefix, 0) != 0) continue;
            Bytes bytes;
            if (std::string why = contentOf(file, bytes); !why.empty()) return fail(why);
            // encipherJson parses what it is given, so a ".quiz" file has to be JSON as well.
            // Upper-case endings do not match and such files are packed unchanged.
            if (plan.encipherData && (endsWith(path, ".json") || endsWith(path, ".quiz"))) {
                Json parsed;
                Bytes sealed;
                if (std::string why = encipherJson("source: \"" + path + "\"", bytes, parsed, sealed); !why.empty())
                    return fail(why);
                bytes = std::move(sealed);
            }
            if (!archive.addFile(path.substr(prefix.size()), std::move(bytes)))
                return fail(std::string(plan.output) + ": \"" + path + "\" would be stored twice");
        }
        std::string why;
        const Bytes bytes = archive.finish(why);
        // Success is judged by the error text, which finish() sets on failure and leaves alone
        // otherwise.
        if (!why.empty()) return fail(std::string(plan.output) + ": " + why);
        const std::string rel = plan.output;
        // "Table/clientData.zip" gives "Table/clientData.hash", whereas a package keeps its whole
        // name and has ".hash" added.
        const std::string hashRel = rel.substr(0, rel.size() - 4) + ".hash";
        if (std::string err = emit(rel, hashRel, bytes); !err.empty()) return fail(err);
        say("archive " + rel + ": " + std::to_string(archive.directoryCount()) + " folders, " +
            std::to_string(archive.fileCount()) + " files, " + sizeText(bytes.size()));
    }

    {
        const std::string prefix = std::string(kBannerFolder) + "/";
        for (const auto& dir : tree.dirs)
            if (dir.rfind(prefix, 0) == 0)
                return fail("source: \"" + dir + "\" refused: " + kBannerFolder + "/ holds pictures only, no folders");
        size_t pictures = 0;
        for (const auto& [path, file] : tree.files) {
            if (path.rfind(prefix, 0) != 0) continue;
            if (!endsWith(path, ".png") && !endsWith(path, ".jpg"))
                return fail("source: \"" + path + "\" refused: " + kBannerFolder + "/ holds \".png\" and \".jpg\" pictures only");
            Bytes bytes;
            if (std::string why = contentOf(file, bytes); !why.empty()) return fail(why);
            const std::string rel = std::string(kBannerOutput) + "/" + path.substr(prefix.size());
            // Goes through writeFile rather than emit, so pictures get no hash file.
            if (std::string why = writeFile(stagingDir / rel, bytes); !why.empty()) return fail(why);
            written.push_back(rel);
            ++pictures;
        }
        if (pictures) say(std::string("pictures ") + kBannerOutput + ": " + std::to_string(pictures) + " files");
    }

    // The earlier output goes once every new file has been written. It has to be gone before the
    // rename, which cannot replace a folder that is not empty.
    fs::remove_all(out, ec);
    if (ec) return fail(out.string() + ": the earlier output cannot be removed (" + ec.message() + ")");
    fs::rename(stagingDir, out, ec);
    if (ec) return fail(out.string() + ": cannot be put in place (" + ec.message() + ")");
    // The staging folder now lives under the output's name, so there is nothing left for the
    // destructor to remove.
    staging.keep();
    // The files were noted package by package and archive by archive; sorting gives the caller one
    // list ordered by path.
    std::sort(written.begin(), written.end());
    say(std::to_string(written.size()) + " files written to " + out.string());
    return BuildResult::success(std::move(written));
}

}  // namespace contentbuilder
