/*
 * Checks the verdict on an installed version against the required minimum and the version in the
 * store, with one table row for each rule and each kind of malformed text.
 */
#include <gtest/gtest.h>

#include "boot/TitleMode.h"

using version_gate::Verdict;

// A malformed text in any of the three places gives ParseFail. Otherwise an installed version
// below the minimum forces an update, and one above the store's asks for review mode unless that
// is already on; the rest pass. The order counts: 1.0.0 with minimum 1.1.0 and store 0.9.0 meets
// both conditions and must give ForcedUpdate.
TEST(VersionGate, JudgesInstalledAgainstMinimumAndStoreVersions) {
    struct Case {
        const char* name;
        const char* installed;
        const char* minimum;
        const char* store;
        // Turns the Review verdict into Pass, so a game already in review mode is not sent there
        // again.
        bool alreadyReview;
        Verdict verdict;
    };
    // Parts are compared as numbers from the left: 1.2.10 is above 1.2.9, although it would sort
    // lower as text. The 20-digit part in the last row does not fit in 64 bits and must be
    // refused, not wrapped round.
    const Case cases[] = {
        {"parts compare as numbers", "1.2.10", "1.2.9", "1.2.10", false, Verdict::Pass},
        {"the second part decides before the third", "1.3.0", "1.2.9", "1.3.0", false, Verdict::Pass},
        {"equal to the minimum", "1.2.9", "1.2.9", "1.2.9", false, Verdict::Pass},
        {"below the minimum", "1.2.8", "1.2.9", "1.2.9", false, Verdict::ForcedUpdate},
        {"below the minimum at the first part", "0.9.99", "1.0.0", "1.0.0", false, Verdict::ForcedUpdate},
        {"a forced update before the review test", "1.0.0", "1.1.0", "0.9.0", false, Verdict::ForcedUpdate},
        {"newer than the store", "2.0.0", "1.0.0", "1.9.9", false, Verdict::Review},
        {"newer than the store at the third part", "1.0.1", "1.0.0", "1.0.0", false, Verdict::Review},
        {"newer than the store, already in review mode", "2.0.0", "1.0.0", "1.9.9", true, Verdict::Pass},
        {"equal to the store", "1.4.0", "1.0.0", "1.4.0", false, Verdict::Pass},
        {"older than the store", "1.3.0", "1.0.0", "1.4.0", false, Verdict::Pass},
        {"a missing part counts as 0", "1.2", "1.2.0", "1.2.0", false, Verdict::Pass},
        {"a missing part below a present one", "1.2", "1.2.1", "1.2.1", false, Verdict::ForcedUpdate},
        {"an empty part", "1..0", "1.0.0", "1.0.0", false, Verdict::ParseFail},
        {"a letter", "1.0.0", "1.0.a", "1.0.0", false, Verdict::ParseFail},
        {"an empty store version", "1.0.0", "1.0.0", "", false, Verdict::ParseFail},
        {"a sign", "1.0.0", "1.0.0", "-1.0.0", false, Verdict::ParseFail},
        {"a space", "1.0.0", " 1.0.0", "1.0.0", false, Verdict::ParseFail},
        {"a trailing point", "1.0.", "1.0.0", "1.0.0", false, Verdict::ParseFail},
        {"a part too large to read", "1.0.99999999999999999999", "1.0.0", "1.0.0", false, Verdict::ParseFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(version_gate::judge(c.installed, c.minimum, c.store, c.alreadyReview), c.verdict);
    }
}
