// Quarlock's log: the entry format, long and unwritable entries, and the debug level and path
// fetched from Orbdex once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/test_files.h"

namespace {

// Uses the format of the header line each entry begins with, in local time.
std::string LocalStamp(std::time_t when) {
    const std::tm* t = std::localtime(&when);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", t);
    return text;
}

// The file's lines without their line ends.
std::vector<std::string> LogLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Removes the carriage return a Windows text-mode line end leaves behind.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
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
    // The file name is not ASCII. Each WriteLog call adds a header line, then the formatted
    // message.
    WriteLog("記錄.log", "%s >> %s failed\n", "Qlk_GetCrlInfo", "DB_GetCrlInfo");
    WriteLog("記錄.log", "second %d\n", 2);
    std::time_t after = std::time(nullptr);
    std::string text = ReadTestText("記錄.log");

    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> lines = LogLines(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[1], "Qlk_GetCrlInfo >> DB_GetCrlInfo failed");
    EXPECT_EQ(lines[3], "second 2");
    // The header lines are checked at 0 and 2. Each is matched against the stamps of both the
    // start and the end time, since the second may tick between them.
    for (int i : {0, 2})
        EXPECT_TRUE(lines[i] == "Quarlock at " + LocalStamp(before) || lines[i] == "Quarlock at " + LocalStamp(after))
            << lines[i];
}

TEST_F(QuarlockLog, LongMessagesAreCutAt4095Characters) {
    std::string longText(5000, 'x');
    WriteLog("long.log", "%s", longText.c_str());
    std::string text = ReadTestText("long.log");
    // Skips the header line, so only the message's length is measured: 5000 characters become
    // 4095.
    size_t header = text.find('\n') + 1;
    EXPECT_EQ(text.size() - header, 4095u);
    EXPECT_EQ(text.find_first_not_of('x', header), std::string::npos);
}

TEST_F(QuarlockLog, UnopenableOrMissingPathsLoseTheEntryQuietly) {
    // None of these calls fails or creates a file; the entry is simply dropped.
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

    // Once a level is known, later settings are not fetched, so the level stays 3 and the path
    // stays first.log.
    ASSERT_TRUE(ORBDEX_SetDebug(5, "second.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 3);
    EXPECT_STREQ(LogPath(), "first.log");
}

TEST_F(QuarlockLog, ANegativeLevelIsAskedForAgain) {
    ASSERT_TRUE(ORBDEX_SetDebug(-1, "unset.log"));
    // A negative level is not kept as known, so the next InitDebugLevel asks Orbdex again.
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), -1);
    ASSERT_TRUE(ORBDEX_SetDebug(2, "set.log"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 2);
    EXPECT_STREQ(LogPath(), "set.log");
}

TEST_F(QuarlockLog, LevelAndPathComeFromOrbdexSettings) {
    // No SetDebug call is made here; both values are read from the settings file in the work
    // folder.
    WriteTestFile("orbdex.ini", std::string("debug_level = 4\nlog_path = 金鑰.log\n"));
    InitDebugLevel();
    EXPECT_EQ(DebugLevel(), 4);
    EXPECT_STREQ(LogPath(), "金鑰.log");
}

// A settings file the default connection refuses: the store's failure line is followed by
// Orbdex's reason, which names the file's line.
TEST_F(QuarlockLog, ARefusedSettingsFileIsLoggedWithItsReason) {
    WriteTestFile("orbdex.ini", std::string("debug_level = 1\nbogus line\n"));
    ASSERT_TRUE(ORBDEX_SetDebug(1, "store.log"));
    int count = -1;
    // Because the default connection is refused, the count fails with QLK_E_DB.
    EXPECT_EQ(Qlk_GetCrlCount(&count, nullptr), QLK_E_DB);
    const std::vector<std::string> lines = LogLines(ReadTestText("store.log"));
    const std::string failed = "DB_GetCrlCount >> AllocNewStmt failed";
    auto at = std::find(lines.begin(), lines.end(), failed);
    ASSERT_NE(at, lines.end()) << ReadTestText("store.log");
    // Orbdex's reason is searched for only from the failure line onward, so it must come after
    // that line.
    EXPECT_NE(std::find(at, lines.end(),
                        "DB_GetCrlCount >> Orbdex: default connection refused: orbdex.ini: line 2: expected name=value"),
              lines.end())
        << ReadTestText("store.log");
}

// A list longer than 300000 octets is traced only at the tracing level, into "large.log" in the
// log file's folder, and the trace stops at 1 MiB however long the list.
TEST_F(QuarlockLog, LargeListsAreTracedOnlyWhenAskedAndWithinALimit) {
    // A SEQUENCE tag whose 0x83 says three length octets follow. They are filled in below once the
    // content size is known.
    std::vector<uint8_t> list = {0x30, 0x83, 0, 0, 0};
    const int kElements = 60000;  // 360000 octets, about 5 MB of trace lines unbounded
    // Each element is a four-octet INTEGER of six octets in all, so 60000 elements make 360000
    // content octets.
    for (int i = 0; i < kElements; ++i) list.insert(list.end(), {0x02, 0x04, 0x01, 0x02, 0x03, uint8_t(i)});
    size_t content = list.size() - 5;
    // The content length is written big-endian across the three length octets.
    list[2] = uint8_t(content >> 16);
    list[3] = uint8_t(content >> 8);
    list[4] = uint8_t(content);
    auto decode = [&] {
        ASN_SEQOF_T<ASN_INT> ints(-1, 0);
        ASN_CONTEXT ctx;
        ctx.Rewind();
        ctx.AttachInput(list.data(), int32_t(list.size()));
        EXCEPTION_HANDLE failure;
        // RunCodec returns false and fills failure if decoding throws.
        EXPECT_TRUE(RunCodec([&] { ints.Decode(ctx, int32_t(list.size())); }, failure)) << failure.Message();
        EXPECT_EQ(ints.ComponentCount(), uint32_t(kElements));
    };
    std::filesystem::create_directory("logs");

    // One level below tracing, no trace is written: not beside the log, not in the work folder,
    // and not at the fixed Windows path.
    ASSERT_TRUE(ORBDEX_SetDebug(LOG_TRACE_LEVEL - 1, "logs/q.log"));
    InitDebugLevel();
    decode();
    EXPECT_FALSE(TestFileExists("logs/large.log"));
    EXPECT_FALSE(TestFileExists("large.log"));
    EXPECT_FALSE(TestFileExists("c:\\temp\\large.log"));

    // The level is cleared first, because a known level is never fetched again.
    ForgetDebugLevel();
    ASSERT_TRUE(ORBDEX_SetDebug(LOG_TRACE_LEVEL, "logs/q.log"));
    InitDebugLevel();
    decode();
    ASSERT_TRUE(TestFileExists("logs/large.log"));
    std::string trace = ReadTestText("logs/large.log");
    EXPECT_LE(trace.size(), size_t(1) << 20);
    // The trace ends within 100 octets of 1 MiB rather than running to the full list.
    EXPECT_GT(trace.size(), (size_t(1) << 20) - 100);
    EXPECT_EQ(trace.compare(0, 42, "Before Decode, tot = 360000, lConsumed = 0"), 0) << trace.substr(0, 80);
    EXPECT_FALSE(TestFileExists("large.log"));
}
