/*
 * Checks that a mail link is recorded in full while the log shows its scheme but neither the
 * address nor the subject.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DeviceBench.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;
using testing_support::LogCapture;

TEST(ExternalLinks, MailLinkIsRecordedWholeButLoggedWithoutTheAddress) {
    DeviceBench b;
    // The capture has to exist before openUrl is called, or the log line would be missed.
    LogCapture logs;
    const std::string mail = "mailto:support@example.com?subject=Q%20:%20acc-1&body=hello";
    b.devices.externalLinks().openUrl(mail);
    EXPECT_EQ(b.external().script().calls(), (std::vector<DeviceCall>{{"openUrl", {mail}}}));
    EXPECT_TRUE(logs.contains("mailto:"));
    EXPECT_FALSE(logs.contains("support@"));
    EXPECT_FALSE(logs.contains("acc-1"));
}
