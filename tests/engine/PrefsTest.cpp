/*
 * Checks that stored preferences outlive the engine that set them, and how broken files, failed
 * writes and bad text are handled. Most tests put an engine on a folder, change values, let a
 * step, save() or the engine's destruction write them, and then read the folder through a second
 * engine, which has nothing but the files to learn them from. The folder helper is declared before
 * its engines and so outlives them, as a dying engine still writes to it. Errors are judged by
 * captured log messages and by the raw bytes on disk.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using testing_support::TempDir;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Sets just the folder and a manual clock, so two engines on one folder meet only through its
// files. The config is moved because it owns the clock through a unique_ptr and cannot be copied.
std::unique_ptr<Engine> engineOn(const fs::path& dataDir) {
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.wallClock = std::make_unique<ManualWallClock>();
    return std::make_unique<Engine>(std::move(cfg));
}

// A data folder of its own per test, so engines can come and go on it.
struct PrefsFolder {
    // Must stay above dir, whose initialiser reads it: members are built in the order they are
    // declared.
    TempDir tmp;
    fs::path dir = tmp.path() / "data";
    PrefsFolder() { fs::create_directories(dir); }
    fs::path file() const { return dir / Prefs::kFileName; }
    // Where an unreadable file is kept. The suffix goes after the whole file name, so both lie in
    // the same folder.
    fs::path damaged() const { return dir / (std::string(Prefs::kFileName) + Prefs::kDamagedSuffix); }
    fs::path temp() const { return dir / (std::string(Prefs::kFileName) + Prefs::kTempSuffix); }
};

// Returns the exact bytes, with no newline translation. A missing file also gives an empty string,
// so a test that cares about the difference has to check that the file exists first.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Replaces whatever the file held. The stream closes when it goes out of scope, so an engine made
// after this call sees the bytes.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Makes a folder read-only for this process, root included: running as root
// the test also gives up, for a while, the capability that overrides file modes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path dir) : m_dir(std::move(dir)) {
        ::chmod(m_dir.c_str(), 0555);
        // For root the mode bits alone stop nothing, so the capabilities have to go as well; for
        // other users the chmod is enough.
        if (::geteuid() == 0) {
            // Process id 0 means the calling thread. This version of the interface spreads the
            // capability bits over two structs, hence the arrays of two.
            m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
            if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
                __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
                // All three capabilities have numbers below 32 and so sit in the first struct.
                // Only the effective set is lowered; the permitted set keeps them, which is what
                // lets the destructor raise them again.
                lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
                m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
            }
        }
    }
    // Takes the capabilities back before the chmod, which may need them when the folder belongs to
    // another user. Nothing is restored if lowering them did not succeed.
    ~ReadOnlyFolder() {
        if (m_lowered) ::syscall(SYS_capset, &m_header, m_saved);
        ::chmod(m_dir.c_str(), 0755);
    }
    // False where the folder could not be made read-only for this process.
    bool effective() const {
        // Tries the real thing instead of reading mode bits: if a new file can be created, the
        // folder is still writable. The probe is removed again, so the folder's contents stay as
        // they were.
        const fs::path probe = m_dir / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    fs::path m_dir;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// Sound as it stands, with one value per section. Cut to half its 63 characters it ends just
// inside the floats section, after "a" has been given in full, so a reader that kept what it had
// parsed so far would show "a".
const std::string kValidDocument = R"({"ints": {"a": 1}, "floats": {"f": 0.5}, "strings": {"s": "x"}})";

}  // namespace

// The first engine lives in an inner scope, so its saving is over before the second one loads. No
// frame is stepped, which leaves the write to the destructor.
TEST(Prefs, ValuesOfEveryKindSurviveANewEngineOnTheSameDataFolder) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct FloatCase {
        std::string key;
        float value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    // The limits of int catch a detour through a narrower type, and the zero catches a stored
    // value being taken for a missing one.
    const std::vector<IntCase> ints = {
        {"bgm_on", 1}, {"zero", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
    // JSON has no number for infinity or NaN, so the last three need some other form in the file
    // and must still come back as floats.
    const std::vector<FloatCase> floats = {
        {"tenth", 0.1f},  // not exact in binary; must come back bit for bit
        {"negative", -1234.5678f},
        {"largest", std::numeric_limits<float>::max()},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"whole", 3.0f},  // must stay a float, not turn into an int
        {"infinite", std::numeric_limits<float>::infinity()},
        {"negInfinite", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // The strings with a NUL inside are given their lengths, 7 and 3, because building them from a
    // plain literal would stop at the NUL.
    const std::vector<TextCase> texts = {
        {"loginID", "玩家 一號"},
        {"名字", "值"},
        {"emoji 🎴", "🃏🀄"},
        {"quotes", "say \"hi\" \\ back\\slash"},
        {"control", "line\nbreak\ttab\r"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"", "the empty key"},
        {"empty", ""},
    };

    PrefsFolder folder;
    {
        auto e = engineOn(folder.dir);
        auto& p = e->service<Prefs>();
        for (const auto& c : ints) p.setInt(c.key, c.value);
        for (const auto& c : floats) p.setFloat(c.key, c.value);
        for (const auto& c : texts) p.setString(c.key, c.value);
        // Set and deleted with no save in between; the key must not turn up in the file.
        p.setInt("gone", 5);
        p.deleteKey("gone");
    }  // destroying the engine saves
    auto e = engineOn(folder.dir);
    auto& p = e->service<Prefs>();
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        // The default, 42, is none of the stored values, so a lost key cannot pass for a kept one.
        EXPECT_EQ(p.getInt(c.key, 42), c.value);
    }
    for (const auto& c : floats) {
        SCOPED_TRACE(c.key);
        const float got = p.getFloat(c.key, 42);
        // NaN is unequal even to itself, so it needs its own check. The others are compared
        // exactly, without the tolerance of EXPECT_FLOAT_EQ.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, c.value);
        EXPECT_EQ(p.getInt(c.key, -7), -7) << "a float must not come back as an int";
    }
    for (const auto& c : texts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.getString(c.key, "default"), c.value);
    }
    EXPECT_FALSE(p.hasKey("gone"));
}

// The second engine does nothing but delete, so the deletion alone has to cause a save. Otherwise
// the file of the first engine would bring "a" and "b" back.
TEST(Prefs, DeleteAllSurvivesANewEngine) {
    PrefsFolder folder;
    {
        auto e = engineOn(folder.dir);
        e->service<Prefs>().setInt("a", 1);
        e->service<Prefs>().setString("b", "x");
    }
    {
        auto e = engineOn(folder.dir);
        e->service<Prefs>().deleteAll();
    }
    auto e = engineOn(folder.dir);
    EXPECT_FALSE(e->service<Prefs>().hasKey("a"));
    EXPECT_FALSE(e->service<Prefs>().hasKey("b"));
}

// Each default differs from what a conversion would give: the text "12" read as an int must be -1,
// not 12.
TEST(Prefs, AValueReadAsAnotherTypeGivesTheDefault) {
    testing_support::Harness h;
    auto& p = h.engine().service<Prefs>();
    p.setInt("i", 7);
    p.setFloat("f", 2.5f);
    p.setString("s", "12");
    struct Case {
        const char* name;
        // Runs in the loop below, not where the table is built, so the reads must come before "i"
        // is set to text.
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {"int as float", [&] { return p.getFloat("i", -1) == -1; }},
        {"int as text", [&] { return p.getString("i", "d") == "d"; }},
        {"float as int", [&] { return p.getInt("f", -1) == -1; }},
        {"float as text", [&] { return p.getString("f", "d") == "d"; }},
        {"text of digits as int", [&] { return p.getInt("s", -1) == -1; }},
        {"text as float", [&] { return p.getFloat("s", -1) == -1; }},
        {"missing key", [&] { return p.getInt("nope", 3) == 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holds());
    }
    p.setString("i", "now text");
    EXPECT_EQ(p.getInt("i", -1), -1) << "setting another type replaces the value and its type";
    EXPECT_EQ(p.getString("i"), "now text");
}

// Follows one engine through both ways of writing while it is still alive: the end of a step, then
// save() without a step. A second engine on the same folder shows what has reached the disk.
TEST(Prefs, WritesAtTheEndOfTheFrameInWhichAValueChanged) {
    PrefsFolder folder;
    auto e = engineOn(folder.dir);
    e->service<Prefs>().setInt("shakeOn", 1);
    EXPECT_FALSE(fs::exists(folder.file())) << "nothing is written in the middle of a frame";
    e->step(kFrame);
    {
        auto peek = engineOn(folder.dir);
        EXPECT_EQ(peek->service<Prefs>().getInt("shakeOn", -1), 1);
    }
    e->service<Prefs>().setString("userID", "u1");
    EXPECT_TRUE(e->service<Prefs>().save());
    auto peek = engineOn(folder.dir);
    EXPECT_EQ(peek->service<Prefs>().getString("userID"), "u1") << "save() writes at once";
}

// The cases go from text that does not parse, through JSON of the wrong shape, to a single wrong
// value. One bad value condemns the whole file: 4294967296 is 2 to the 32nd and fits no int, and
// 1e300 is far above the largest float, about 3.4e38.
TEST(Prefs, ADamagedFileIsKeptAsideAndReadAsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", kValidDocument.substr(0, kValidDocument.size() / 2)},
        {"not JSON", "bgm_on=1\nse_on=0\n"},
        {"binary noise", std::string("\x00\xff\x13\x37\x80", 5)},
        {"a list", "[1, 2, 3]"},
        {"a bare number", "42"},
        {"a section missing", R"({"ints": {}, "floats": {}})"},
        {"a section that is not an object", R"({"ints": [1], "floats": {}, "strings": {}})"},
        {"an unknown section", R"({"ints": {}, "floats": {}, "strings": {}, "bools": {}})"},
        {"text in the ints", R"({"ints": {"a": "1"}, "floats": {}, "strings": {}})"},
        {"a fraction in the ints", R"({"ints": {"a": 1.5}, "floats": {}, "strings": {}})"},
        {"an int too large", R"({"ints": {"a": 4294967296}, "floats": {}, "strings": {}})"},
        {"a float too large", R"({"ints": {}, "floats": {"f": 1e300}, "strings": {}})"},
        {"text in the floats", R"({"ints": {}, "floats": {"f": "half"}, "strings": {}})"},
        {"null in the floats", R"({"ints": {}, "floats": {"f": null}, "strings": {}})"},
        {"a number in the strings", R"({"ints": {}, "floats": {}, "strings": {"s": 3}})"},
        {"an object as a value", R"({"ints": {}, "floats": {}, "strings": {"s": {"x": 1}}})"},
        {"one key in two sections", R"({"ints": {"k": 1}, "floats": {}, "strings": {"k": "x"}})"},
        {"text that is not UTF-8", "{\"ints\": {}, \"floats\": {}, \"strings\": {\"s\": \"\xc3\x28\"}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsFolder folder;
        writeAll(folder.file(), c.content);
        LogCapture logs;
        auto e = engineOn(folder.dir);
        auto& p = e->service<Prefs>();
        // These are the keys used inside the broken documents, so a file loaded in part would show
        // here.
        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_FALSE(p.hasKey("f"));
        EXPECT_FALSE(p.hasKey("s"));
        EXPECT_FALSE(p.hasKey("k"));
        EXPECT_EQ(logs.countContaining("damaged", log::Level::Error), 1u);
        // Has to stop the case: readAll gives an empty string for a missing file too, which would
        // match the content of the "empty" case.
        ASSERT_TRUE(fs::exists(folder.damaged()));
        EXPECT_EQ(readAll(folder.damaged()), c.content);

        p.setInt("bgm_on", 1);
        e->step(kFrame);
        EXPECT_EQ(readAll(folder.damaged()), c.content) << "saving must not write over the damaged file";
        // Ends the first engine, with its last save, before the next one reads the folder.
        e.reset();
        auto again = engineOn(folder.dir);
        EXPECT_EQ(again->service<Prefs>().getInt("bgm_on"), 1) << "a fresh file is written beside it";
    }
}

TEST(Prefs, AFolderInThePlaceOfTheFileIsKeptAsideToo) {
    PrefsFolder folder;
    // The inner folder makes it non-empty and shows below that it was moved with its contents, not
    // replaced.
    fs::create_directories(folder.file() / "inner");
    LogCapture logs;
    auto e = engineOn(folder.dir);
    auto& p = e->service<Prefs>();
    EXPECT_EQ(logs.countContaining("damaged", log::Level::Error), 1u);
    EXPECT_TRUE(fs::is_directory(folder.damaged() / "inner"));
    p.setInt("a", 2);
    EXPECT_TRUE(p.save());
}

// Plants the temp file that a save would leave if it died before its rename. The planted text says
// a is 2 and adds "b", so reading it by mistake would show in either key.
TEST(Prefs, AStaleTempFileFromAnInterruptedSaveLeavesTheOldValuesIntact) {
    struct Case {
        const char* name;
        std::string staleTemp;
    };
    const std::string newer = R"({"ints": {"a": 2, "b": 9}, "floats": {}, "strings": {}})";
    const std::vector<Case> cases = {
        {"killed while writing", newer.substr(0, 20)},
        {"killed before the rename", newer},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsFolder folder;
        {
            auto e = engineOn(folder.dir);
            e->service<Prefs>().setInt("a", 1);
        }
        // Taken after the first engine has saved; the comparison below shows that opening the
        // folder alone does not change the file.
        const std::string before = readAll(folder.file());
        writeAll(folder.temp(), c.staleTemp);

        LogCapture logs;
        auto e = engineOn(folder.dir);
        auto& p = e->service<Prefs>();
        EXPECT_EQ(p.getInt("a"), 1) << "the temp file is never read";
        EXPECT_FALSE(p.hasKey("b"));
        EXPECT_EQ(logs.countContaining("", log::Level::Error), 0u);
        EXPECT_EQ(readAll(folder.file()), before);

        p.setInt("c", 3);
        e->step(kFrame);
        EXPECT_FALSE(fs::exists(folder.temp())) << "the next save replaces the stale temp file";
        e.reset();
        auto again = engineOn(folder.dir);
        EXPECT_EQ(again->service<Prefs>().getInt("a"), 1);
        EXPECT_EQ(again->service<Prefs>().getInt("c"), 3);
    }
}

// Each case saves once on a sound folder, breaks it, changes values, and repairs it at the end.
// The values must live on in memory and reach the disk with the first save after the repair.
TEST(Prefs, AFailedWriteIsLoggedOnceAndKeepsTheValuesInMemory) {
    struct Case {
        const char* name;
        // Breaks the folder and returns what repairs it.
        std::function<std::function<void()>(const fs::path& dir)> breakFolder;
    };
    const std::vector<Case> cases = {
        {"read-only folder",
         [](const fs::path& dir) -> std::function<void()> {
             // Held by a shared_ptr because a std::function needs a copyable target. The returned
             // lambda keeps the last reference, so calling it destroys the guard and makes the
             // folder writable again.
             auto guard = std::make_shared<ReadOnlyFolder>(dir);
             EXPECT_TRUE(guard->effective());
             return [guard]() mutable { guard.reset(); };
         }},
        {"folder removed",
         [](const fs::path& dir) -> std::function<void()> {
             fs::remove_all(dir);
             return [dir] { fs::create_directories(dir); };
         }},
        {"temp name taken by a folder",
         [](const fs::path& dir) -> std::function<void()> {
             const fs::path tmp = dir / (std::string(Prefs::kFileName) + Prefs::kTempSuffix);
             // With something inside it, the folder cannot be cleared away by a plain remove of
             // the temp name.
             fs::create_directories(tmp / "x");
             return [tmp] { fs::remove_all(tmp); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsFolder folder;
        auto e = engineOn(folder.dir);
        auto& p = e->service<Prefs>();
        p.setInt("a", 1);
        e->step(kFrame);

        auto repair = c.breakFolder(folder.dir);
        LogCapture logs;
        p.setInt("a", 2);
        p.setString("b", "kept");
        e->step(kFrame);
        EXPECT_EQ(logs.countContaining("not saved", log::Level::Error), 1u);
        EXPECT_EQ(p.getInt("a"), 2);
        EXPECT_EQ(p.getString("b"), "kept");
        // The values still differ from the file during these frames, but nothing new is set, so
        // the count of messages stays at one.
        for (int i = 0; i < 5; ++i) e->step(kFrame);
        EXPECT_EQ(logs.countContaining("not saved", log::Level::Error), 1u) << "no retry every frame while nothing changes";
        // An explicit save does try again and reports the failure. It comes after the count, so
        // whatever it logs is not included.
        EXPECT_FALSE(p.save());

        repair();
        // No value has changed since the failed write, so this works only if the unsaved state was
        // remembered.
        EXPECT_TRUE(p.save());
        e.reset();
        auto again = engineOn(folder.dir);
        EXPECT_EQ(again->service<Prefs>().getInt("a"), 2);
        EXPECT_EQ(again->service<Prefs>().getString("b"), "kept");
    }
}

// The failing save runs inside the destructor here. It must log, and must not create the missing
// folder.
TEST(Prefs, AnEngineDestroyedWhileTheFolderIsGoneDoesNotCrash) {
    PrefsFolder folder;
    LogCapture logs;
    auto e = engineOn(folder.dir);
    e->service<Prefs>().setInt("a", 1);
    fs::remove_all(folder.dir);
    e.reset();
    EXPECT_EQ(logs.countContaining("not saved", log::Level::Error), 1u);
    EXPECT_FALSE(fs::exists(folder.dir));
}

TEST(Prefs, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    PrefsFolder folder;
    writeAll(folder.file(), "garbage");
    LogCapture logs;
    // Lives outside the block, so the same engine goes on after the folder has become writable
    // again.
    std::unique_ptr<Engine> e;
    {
        ReadOnlyFolder readOnly(folder.dir);
        ASSERT_TRUE(readOnly.effective());
        e = engineOn(folder.dir);
        // Asked for inside the block, so that the service meets the garbage while it cannot be
        // moved.
        e->service<Prefs>();
    }
    EXPECT_EQ(logs.countContaining("cannot be moved aside", log::Level::Error), 1u);
    auto& p = e->service<Prefs>();
    p.setInt("a", 1);
    e->step(kFrame);
    // The folder is writable by now, so the write itself could succeed. It is refused because the
    // old file was never put aside, and the destructor below must hold to that too.
    EXPECT_FALSE(p.save());
    e.reset();
    EXPECT_EQ(readAll(folder.file()), "garbage");
}

// One string that is not UTF-8 would make the whole file count as damaged at the next start. So it
// is refused when set, as value or as key, and "good" is saved without it.
TEST(Prefs, TextThatIsNotUtf8IsRefusedAndTheFileStaysReadable) {
    PrefsFolder folder;
    {
        LogCapture logs;
        auto e = engineOn(folder.dir);
        auto& p = e->service<Prefs>();
        p.setString("good", "好");
        p.setString("bad value", "\xff\xfe");
        p.setString("overlong", "\xc0\xaf");
        p.setString("surrogate", "\xed\xa0\x80");
        p.setString("cut", "\xe5\xa5");
        p.setInt("bad key \xff", 1);
        EXPECT_FALSE(p.hasKey("bad value"));
        EXPECT_FALSE(p.hasKey("overlong"));
        EXPECT_FALSE(p.hasKey("surrogate"));
        EXPECT_FALSE(p.hasKey("cut"));
        EXPECT_FALSE(p.hasKey("bad key \xff"));
        EXPECT_TRUE(p.save());
    }
    // A new capture, so the errors counted are those of the engine that reads the file, not those
    // of the refusals.
    LogCapture logs;
    auto e = engineOn(folder.dir);
    EXPECT_EQ(e->service<Prefs>().getString("good"), "好");
    EXPECT_EQ(logs.countContaining("", log::Level::Error), 0u);
}
