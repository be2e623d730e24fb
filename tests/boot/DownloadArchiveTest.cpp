/*
 * Checks how zip archives are unpacked, first with ArchiveUnpacker alone and then through a whole
 * content update. The direct tests run unpack(), which opens an archive, writes it entry by entry
 * and reports the first error with the number of steps taken. The update tests start from an
 * installed first version, change an archive on the Site and update again, comparing files and
 * recorded preferences before and after. Together they pin down that a refused or interrupted
 * archive leaves the old version in place.
 */
#include <gtest/gtest.h>

#include "boot/ArchiveUnpacker.h"
#include "tests/boot/DownloadFixture.h"

using namespace download_test;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every file and folder below root, relative.
std::vector<std::string> everythingUnder(const fs::path& root) {
    // A missing root gives an empty list, since the iterator would throw on it. The result is
    // sorted because directory iteration has no fixed order.
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// A zip whose one entry name holds a NUL where `marked` has a '#'; the
// writer cannot take such a name, so the bytes are changed afterwards (the
// name is not covered by any checksum).
Bytes zipWithNulInName(const std::string& marked) {
    Bytes zip = makeZip({{marked, "data"}});
    int changed = 0;
    // Only one byte changes per match and the length stays the same, so the sizes and offsets
    // stored in the zip still hold. The name must contain a '#', because its position is used
    // unchecked.
    for (size_t i = 0; i + marked.size() <= zip.size(); ++i) {
        if (std::equal(marked.begin(), marked.end(), zip.begin() + long(i))) {
            zip[i + marked.find('#')] = 0;
            ++changed;
        }
    }
    EXPECT_EQ(changed, 2) << "the name stands in the local header and in the directory";
    return zip;
}

// steps counts the calls to writeNext(), a failing one included. An error with steps at 0
// therefore comes from opening or closing and not from writing an entry.
struct Unpacked {
    std::string error;
    size_t steps = 0;
};

// Stops at the first error, and an archive refused by open() never reaches writeNext(). close() is
// called on every path, but its error is reported only when nothing failed earlier, so the first
// cause is not hidden.
Unpacked unpack(const fs::path& archive, const fs::path& target, ArchiveUnpacker::Limits limits = {}) {
    ArchiveUnpacker u;
    Unpacked out;
    out.error = u.open(archive, target, limits).error();
    while (out.error.empty() && !u.done()) {
        out.error = u.writeNext().error();
        ++out.steps;
    }
    const eng::Status closed = u.close();
    if (out.error.empty()) out.error = closed.error();
    return out;
}

TEST(DownloadArchive, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
    ArchiveUnpacker::Limits small;
    // The two limits are tripped separately: four empty entries exceed 3 entries with no bytes,
    // while 6 + 5 = 11 bytes exceed 10 with only two entries.
    small.maxEntries = 3;
    small.maxTotalBytes = 10;
    struct Case {
        const char* name;
        std::function<Bytes()> zip;
        ArchiveUnpacker::Limits limits;
        std::string because;
    };
    const std::vector<Case> cases = {
        {"a parent reference", [] { return makeZip({{"ok.txt", "1"}, {"../escape.txt", "x"}}); }, {}, "climbs"},
        {"a parent reference deeper down", [] { return makeZip({{"a/../../escape.txt", "x"}}); }, {}, "climbs"},
        {"a current-folder segment", [] { return makeZip({{"./a.txt", "x"}}); }, {}, "climbs"},
        {"an absolute name", [] { return makeZip({{"/tmp/escape.txt", "x"}}); }, {}, "absolute"},
        {"a backslash", [] { return makeZip({{"..\\escape.txt", "x"}}); }, {}, "backslash"},
        {"a control character", [] { return makeZip({{"a\x07.txt", "x"}}); }, {}, "control"},
        {"an empty segment", [] { return makeZip({{"a//b.txt", "x"}}); }, {}, "empty segment"},
        {"a name that is not UTF-8", [] { return makeZip({{"\xff\xfe.txt", "x"}}); }, {}, "UTF-8"},
        {"a NUL in a name", [] { return zipWithNulInName("a#/../../escape.txt"); }, {}, "NUL"},
        {"too many entries", [] { return makeZip({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}); }, small, "entries"},
        {"too many bytes", [] { return makeZip({{"a", "123456"}, {"b", "78901"}}); }, small, "bytes"},
        {"not a zip file", [] { return bytesOf("plain text, long enough to look for a directory in"); }, {},
         "not a zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path archive = dir.path() / "in.zip";
        writeBytes(archive, c.zip());
        // The target lies two folders deep and neither exists yet. An entry that climbs one level
        // would land in "out", still inside the listed directory.
        const Unpacked r = unpack(archive, dir.path() / "out" / "target", c.limits);
        EXPECT_NE(r.error.find(c.because), std::string::npos) << r.error;
        EXPECT_EQ(r.steps, 0u);
        // Not even the target folder may have been made. In the first case this also holds for the
        // harmless ok.txt that stands before the bad name, so all names are checked ahead of the
        // first write.
        EXPECT_EQ(everythingUnder(dir.path()), std::vector<std::string>{"in.zip"});
    }
}

TEST(DownloadArchive, EntriesAreWrittenOnePerStepWithTheirParentFolders) {
    testing_support::TempDir dir;
    const fs::path archive = dir.path() / "in.zip";
    // No folder entries at all: the folders come from the file names.
    writeBytes(archive, makeZip({{"a/b/c.txt", "deep"}, {"top.txt", "top"}, {"empty/", ""}, {"說明/讀我.txt", "中文"}}));
    const fs::path target = dir.path() / "target";
    // The old content is longer than the new "top", so a write that did not cut the file would
    // leave a visible tail.
    writeBytes(target / "top.txt", bytesOf("older and longer"));
    const Unpacked r = unpack(archive, target);
    ASSERT_EQ(r.error, "");
    // Four entries make four steps. The folder entry "empty/" counts as one, while the parents "a"
    // and "a/b" are made within the step of their file.
    EXPECT_EQ(r.steps, 4u);
    const auto files = filesUnder(target);
    EXPECT_EQ(files.at("a/b/c.txt"), bytesOf("deep"));
    EXPECT_EQ(files.at("top.txt"), bytesOf("top")) << "an existing file is replaced whole";
    EXPECT_EQ(files.at("說明/讀我.txt"), bytesOf("中文"));
    EXPECT_TRUE(fs::is_directory(target / "empty"));
}

// The folder entry comes first, so the later file of the same name finds its place taken. The test
// asks for an error and does not fix the step at which it comes.
TEST(DownloadArchive, AFileEntryWhereAFolderStandsFails) {
    testing_support::TempDir dir;
    const fs::path archive = dir.path() / "in.zip";
    writeBytes(archive, makeZip({{"same/", ""}, {"same", "file"}}));
    const Unpacked r = unpack(archive, dir.path() / "target");
    EXPECT_NE(r.error.find("names a folder"), std::string::npos) << r.error;
}

// Starts each test with a completed first update. The site is declared before the stage and is
// thus destroyed after it, and the stage is held by pointer so that a test can end it early.
struct DownloadArchiveUpdate : ::testing::Test {
    Site site;
    std::unique_ptr<DownloadStage> stage = std::make_unique<DownloadStage>(site);

    void SetUp() override {
        const UpdateRun first = stage->contentUpdate();
        ASSERT_TRUE(first.finished) << first.failure;
        // Drops the fetches of the first update, so a later look at the log shows the second one
        // alone.
        site.takeFetches();
    }
    // Goes through the stage, so it must not be called once the stage has been reset.
    fs::path data() { return stage->dataDir() / "data"; }
};

TEST_F(DownloadArchiveUpdate, AnEntryThatClimbsOutIsRefusedAndNothingIsWrittenOutside) {
    const auto before = filesUnder(data() / "video_ads");
    const std::string recorded = stage->prefs().getString("video_ads");
    // The good entry stands first: if entries were written before all names had been checked, the
    // new film could already be on disk.
    site.put("Data/video_ads.zip", makeZip({{"pevo_ads.mp4", "a new film"}, {"../../escape.txt", "x"}}));
    const UpdateRun run = stage->contentUpdate();
    ASSERT_FALSE(run.finished);
    // rfind with position 0 tests for a prefix: the general storage message comes first, then a
    // blank line and the detail.
    EXPECT_TRUE(run.failure.rfind(std::string(DownLoad_manager::kStorageFailText) + "\n\n", 0) == 0) << run.failure;
    EXPECT_NE(run.failure.find("climbs"), std::string::npos) << run.failure;
    for (const auto& e : fs::recursive_directory_iterator(stage->h.dir()))
        EXPECT_NE(e.path().filename(), "escape.txt") << e.path();
    EXPECT_EQ(filesUnder(data() / "video_ads"), before) << "the old film stays";
    EXPECT_EQ(stage->prefs().getString("video_ads"), recorded);
}

TEST_F(DownloadArchiveUpdate, AFileRemovedOnTheServerDisappearsWithTheUpdate) {
    const auto before = filesUnder(data() / "video_1");
    // With no old files there would be nothing to disappear, and the comparison at the end would
    // prove less.
    ASSERT_FALSE(before.empty());
    site.put("Data/video_1.zip", makeZip({{"new/second.mp4", "second film"}}));
    const UpdateRun run = stage->contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    // Only the archive that changed is fetched again.
    EXPECT_EQ(site.takeFetches(), std::vector<std::string>{"/Data/video_1.zip"});
    const std::map<std::string, Bytes> expected = {{"new/second.mp4", bytesOf("second film")}};
    EXPECT_EQ(filesUnder(data() / "video_1"), expected);
}

TEST_F(DownloadArchiveUpdate, AKillWhileUnpackingLeavesTheOldVersionWhole) {
    const auto v1 = filesUnder(data() / "clientData");
    const std::string v1Md5 = stage->prefs().getString("clientData");
    Entries many;
    // Forty entries against a stop at five files leave a wide margin, so the interruption falls in
    // the middle of unpacking.
    for (int i = 0; i < 40; ++i) many.push_back({"Story/" + std::to_string(i) + ".json", "v2 " + std::to_string(i)});
    site.put("Table/clientData.zip", makeZip(many));

    // Killed once a few entries of the new version are on disk.
    const fs::path staging = data() / DownLoad_manager::kStagingFolder / "clientData";
    stage->interruptWhen = [&] { return filesUnder(staging).size() >= 5; };
    const UpdateRun run = stage->contentUpdate();
    ASSERT_FALSE(run.finished);
    // Unfinished without a failure text is how an interrupted run differs from a refused one.
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    testing_support::TempDir disk;
    // The data has to be kept before the stage is destroyed; the next stage is then seeded from
    // this folder like a restart on the same disk.
    stage->keepDataIn(disk.path());
    stage.reset();

    const fs::path seed = disk.path();
    DownloadStage next(site, &seed);
    EXPECT_EQ(filesUnder(next.dataDir() / "data/clientData"), v1);
    // The recorded checksum must still be the old one, or the next run would take the
    // half-unpacked version for installed.
    EXPECT_EQ(next.prefs().getString("clientData"), v1Md5);
    const UpdateRun again = next.contentUpdate();
    ASSERT_TRUE(again.finished) << again.failure;
    std::map<std::string, Bytes> v2;
    for (const auto& [name, text] : many) v2[name] = bytesOf(text);
    // The maps must match exactly, so neither old files nor a gap from the interrupted run may
    // remain.
    EXPECT_EQ(filesUnder(next.dataDir() / "data/clientData"), v2);
}

}  // namespace
