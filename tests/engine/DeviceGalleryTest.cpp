/*
 * Saves images through the fake gallery and checks the files on disk, the refusals and the
 * permission states. Saving takes both a granted permission and acceptable album and file names;
 * one test varies the names, one the permission, and one drives the permission request itself.
 * Each table row gets a new DeviceBench, so no folder or permission carries over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DeviceBench.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;

TEST(Gallery, SavesIntoTheAlbumFolderAndRefusesUnsafeNames) {
    struct Case {
        const char* name;
        std::string album;
        std::string file;
        bool saved;
    };
    // A single dot inside a name is fine, as in "card.v2.png", but two in a row refuse it even
    // without a slash, as in "a..png". The length limit is inclusive: kMaxNameLength characters
    // pass and one more fails.
    const std::vector<Case> cases = {
        {"plain names", "MurkleTW", "i_cg01.png", true},
        {"names with spaces and dots", "My Album", "card.v2.png", true},
        {"non-ASCII names", "相簿", "圖片.png", true},
        {"parent folder in file", "MurkleTW", "../x", false},
        {"parent folder in album", "../x", "a.png", false},
        {"bare parent", "MurkleTW", "..", false},
        {"dots inside", "MurkleTW", "a..png", false},
        {"current folder album", ".", "a.png", false},
        {"slash in file", "MurkleTW", "a/b", false},
        {"slash in album", "a/b", "c.png", false},
        {"backslash", "MurkleTW", "a\\b", false},
        {"control character", "MurkleTW", "\x01", false},
        {"line break in album", "Murkle\nTW", "a.png", false},
        {"empty file", "MurkleTW", "", false},
        {"empty album", "", "a.png", false},
        {"absolute path", "MurkleTW", "/etc/passwd", false},
        {"too long", "MurkleTW", std::string(Gallery::kMaxNameLength + 1, 'a'), false},
        {"longest allowed", "MurkleTW", std::string(Gallery::kMaxNameLength, 'a'), true},
    };
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        // Granted up front, so a refusal below can only come from the names.
        b.gallery().setPermission(GalleryPermission::Granted);
        EXPECT_EQ(b.devices.gallery().saveImage(png, c.album, c.file), c.saved);
        const auto dataDir = b.h.engine().dataDir();
        if (c.saved) {
            std::ifstream in(b.gallery().root() / c.album / c.file, std::ios::binary);
            // The extra parentheses keep this a variable; without them the line would declare a
            // function named back.
            const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(back, png);
        } else {
            // Nothing was written anywhere: not in the gallery, not beside it.
            EXPECT_FALSE(std::filesystem::exists(b.gallery().root()));
            EXPECT_FALSE(std::filesystem::exists(dataDir / "x"));
        }
    }
}

TEST(Gallery, SavingNeedsTheWritePermission) {
    DeviceBench b;
    // A new gallery starts as Askable, which blocks saving just as Denied does; neither attempt
    // may create the root folder.
    EXPECT_EQ(b.devices.gallery().writePermission(), GalleryPermission::Askable);
    EXPECT_FALSE(b.devices.gallery().saveImage({1, 2, 3}, "MurkleTW", "a.png"));
    b.gallery().setPermission(GalleryPermission::Denied);
    EXPECT_FALSE(b.devices.gallery().saveImage({1, 2, 3}, "MurkleTW", "a.png"));
    EXPECT_FALSE(std::filesystem::exists(b.gallery().root()));
}

TEST(Gallery, PermissionRequestIsAnsweredPerScript) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        std::optional<bool> answer;
        GalleryPermission after;
    };
    const std::vector<Case> cases = {
        {"granted", Reply::answer(2), true, GalleryPermission::Granted},
        {"denied", Reply::fail(1, "denied"), false, GalleryPermission::Denied},
        {"never answered", std::nullopt, std::nullopt, GalleryPermission::Askable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        // The row with no reply leaves the script empty, so the request stays open and the
        // callback never runs.
        if (c.reply) b.gallery().script().queue("requestWritePermission", *c.reply);
        std::optional<bool> answer;
        b.devices.gallery().requestWritePermission([&](bool granted) { answer = granted; });
        EXPECT_FALSE(answer.has_value());
        b.h.step(5);
        // Two empty optionals compare equal, so this also covers the request that gets no answer.
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(b.devices.gallery().writePermission(), c.after);
    }
}
