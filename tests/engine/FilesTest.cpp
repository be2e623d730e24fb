/*
 * Drives eng::files::ReplacingFile against real files: bytes go to a ".tmp" file beside the
 * target, and a successful commit puts them under the target's own name. The fixture's target
 * starts out holding "old", so its content tells whether it was kept or replaced. Several cases
 * depend on object lifetime, because dropping an uncommitted writer removes its temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/util/Files.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a missing target fails as a
    // content mismatch.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(eng::files::ReplacingFile& f, std::string_view text) {
    f.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

struct ReplacingFileTest : ::testing::Test {
    testing_support::TempDir dir;
    fs::path target = dir.path() / "sub" / "package";
    fs::path temp = dir.path() / "sub" / "package.tmp";

    void SetUp() override {
        fs::create_directories(target.parent_path());
        // The unnamed stream dies at the end of this statement, which flushes and closes it before
        // a test reads the file.
        std::ofstream(target, std::ios::binary) << "old";
    }
};

TEST_F(ReplacingFileTest, TheOldFileStaysUntilTheNewOneIsCommittedWhole) {
    eng::files::ReplacingFile f(target);
    ASSERT_TRUE(f.error().empty()) << f.error();
    put(f, "new ");
    EXPECT_EQ(contentOf(target), "old") << "readers see the old file while the new one is written";
    put(f, "content");
    ASSERT_TRUE(f.commit()) << f.error();
    EXPECT_EQ(contentOf(target), "new content");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ReplacingFileTest, AFileNeverCommittedIsRemovedAndTheOldOneKept) {
    {
        eng::files::ReplacingFile f(target);
        put(f, "half of it");
        EXPECT_TRUE(fs::exists(temp));
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ReplacingFileTest, AFolderMadeForTheFileAndALeftoverTemporaryFileOverwritten) {
    const fs::path deep = dir.path() / "a" / "b" / "file";
    // Longer than "fresh", so a writer that did not truncate would leave the old tail in the
    // committed file.
    std::ofstream(target.string() + ".tmp", std::ios::binary) << "left by a killed run, longer than the new one";
    eng::files::ReplacingFile f(deep), g(target);
    put(f, "x");
    put(g, "fresh");
    ASSERT_TRUE(f.commit()) << f.error();
    ASSERT_TRUE(g.commit()) << g.error();
    EXPECT_EQ(contentOf(deep), "x");
    EXPECT_EQ(contentOf(target), "fresh");
}

// An earlier writer of the same path that is dropped late (a fetch whose
// request is still being released) must not take the newer writer's file.
TEST_F(ReplacingFileTest, AnEarlierWriterDroppedLateLeavesTheNewerOnesFileAlone) {
    auto early = std::make_unique<eng::files::ReplacingFile>(target);
    put(*early, "first try");
    eng::files::ReplacingFile late(target);
    put(late, "second try");
    // Both writers use package.tmp, so a destructor that deleted by path alone would take away the
    // file late is still writing.
    early.reset();
    EXPECT_TRUE(fs::exists(temp));
    ASSERT_TRUE(late.commit()) << late.error();
    EXPECT_EQ(contentOf(target), "second try");

    // Opening newer takes over the temporary path, so stale must refuse to commit even though
    // nothing has been written yet.
    eng::files::ReplacingFile stale(target);
    eng::files::ReplacingFile newer(target);
    EXPECT_FALSE(stale.commit()) << "it would move the newer writer's file into place";
    EXPECT_FALSE(stale.error().empty());
    put(newer, "newest");
    ASSERT_TRUE(newer.commit()) << newer.error();
    EXPECT_EQ(contentOf(target), "newest");
}

TEST_F(ReplacingFileTest, AFolderWhereTheTemporaryFileGoesIsAnErrorAndTheOldFileKept) {
    fs::create_directories(temp);
    eng::files::ReplacingFile f(target);
    EXPECT_FALSE(f.error().empty());
    put(f, "lost");
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_TRUE(fs::is_directory(temp)) << "what it did not make it leaves alone";
}

}  // namespace
