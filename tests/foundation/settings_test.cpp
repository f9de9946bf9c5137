// The settings store: missing values, numbers, round trips (the registry under Wine).
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"

TEST(Settings, MissingReadsAsEmptyAndZero) {
    DeleteVelmoraSetting("velmora_test_missing");
    // The buffer is filled with "junk" first, so the empty string afterwards shows that a failed
    // read still clears it.
    char text[16] = "junk";
    EXPECT_FALSE(ReadVelmoraSetting("velmora_test_missing", text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ReadVelmoraSettingNumber("velmora_test_missing"), 0);
}

TEST(Settings, WrittenValueReadsBackAndParsesLeadingDigits) {
    ASSERT_TRUE(WriteVelmoraSetting("velmora_test_stage", "12abc"));
    char text[16];
    ASSERT_TRUE(ReadVelmoraSetting("velmora_test_stage", text, sizeof text));
    EXPECT_STREQ(text, "12abc");
    // Only leading digits count: "12abc" reads as 12, while "x1", with no leading digit, reads as
    // 0.
    EXPECT_EQ(ReadVelmoraSettingNumber("velmora_test_stage"), 12);
    ASSERT_TRUE(WriteVelmoraSetting("velmora_test_stage", "x1"));
    EXPECT_EQ(ReadVelmoraSettingNumber("velmora_test_stage"), 0);
    // Three bytes hold "x1" and its terminator exactly, so the whole value fits.
    char small[3];
    ASSERT_TRUE(ReadVelmoraSetting("velmora_test_stage", small, sizeof small));
    EXPECT_STREQ(small, "x1");
    DeleteVelmoraSetting("velmora_test_stage");
}
