// Quarlock's log: the entry format, long and unwritable entries, and the debug level and path
// fetched from Orbdex once.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/test_files.h"

namespace {

std::string LocalStamp(std::time_t when) {
    const std::tm* t = std::localtime(&when);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                  t->tm_hour, t->tm_min, t->tm_sec);
    return text;
}

class QuarlockLog : public ::testing::Test {
protected:
    void SetUp() override {
        ClearOrbdexEnvironment();
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }
    void TearDown() override {
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }
    ScopedWorkDir dir_;
};

}  // namespace

TEST_F(QuarlockLog, EntriesAppendTitleLocalTimeAndMessage) {
    std::time_t before = std::time(nullptr);
    WriteLog("記錄.log", "%s >> %s failed\n", "Qlk_GetCrlInfo", "DB_GetCrlInfo");
    WriteLog("記錄.log", "second %d\n", 2);
    std::time_t after = std::time(nullptr);
    std::string text = ReadTestText("記錄.log");

    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m,
                                 std::regex("Quarlock at (\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d)\r?\n"
                                            "Qlk_GetCrlInfo >> DB_GetCrlInfo failed\r?\n"
                                            "Quarlock at (\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d)\r?\n"
                                            "second 2\r?\n")))
        << text;
    for (int i : {1, 2}) EXPECT_TRUE(m[i] == LocalStamp(before) || m[i] == LocalStamp(after)) << m[i];
}

TEST_F(QuarlockLog, LongMessagesAreCutAt4095Characters) {
    std::string longText(5000, 'x');
    WriteLog("long.log", "%s", longText.c_str());
    std::string text = ReadTestText("long.log");
    size_t header = text.find('\n') + 1;
    EXPECT_EQ(text.size() - header, 4095u);
    EXPECT_EQ(text.find_first_not_of('x', header), std::string::npos);
}

TEST_F(QuarlockLog, UnopenableOrMissingPathsLoseTheEntryQuietly) {
    WriteLog("no such folder/q.log", "lost\n");
    WriteLog("", "lost\n");
    WriteLog(nullptr, "lost\n");
    EXPECT_FALSE(TestFileExists("no such folder/q.log"));
}

TEST_F(QuarlockLog, LevelAndPathAreFetchedOnceTheLevelIsKnown) {
    EXPECT_EQ(DebugLevel(), -1);
    ASSERT_TRUE(ORBDEX_SetDebug(3, "first.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 3);
    EXPECT_STREQ(LogPath(), "first.log");

    ASSERT_TRUE(ORBDEX_SetDebug(5, "second.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 3);
    EXPECT_STREQ(LogPath(), "first.log");
}

TEST_F(QuarlockLog, ANegativeLevelIsAskedForAgain) {
    ASSERT_TRUE(ORBDEX_SetDebug(-1, "unset.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), -1);
    ASSERT_TRUE(ORBDEX_SetDebug(2, "set.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 2);
    EXPECT_STREQ(LogPath(), "set.log");
}

TEST_F(QuarlockLog, LevelAndPathComeFromOrbdexSettings) {
    WriteTestFile("orbdex.ini", std::string("debug_level = 4\nlog_path = 金鑰.log\n"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 4);
    EXPECT_STREQ(LogPath(), "金鑰.log");
}
