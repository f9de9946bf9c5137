// "error.log" and the file utilities beside it: the log's bytes, file joins and word dumps.
#include <gtest/gtest.h>

#include "media/error_log.h"
#include "tests/support/test_files.h"

TEST(ErrorLog, StartTextIsFollowedDirectlyByTheFirstReport) {
    ScopedWorkDir dir;
    LogError("dropped");  // before the log is open nothing is written
    OpenErrorLog();
    LogError("x");
    LogErrorf("%s file open error in VIDEO::Load()", "a.vd");
    EXPECT_EQ(ReadTestText("error.log"), "Log error startx\r\na.vd file open error in VIDEO::Load()\r\n");
    CloseErrorLog();
    EXPECT_EQ(ReadTestText("error.log"), "Log error startx\r\na.vd file open error in VIDEO::Load()\r\nLog error End");
    LogError("after");
    EXPECT_EQ(g_errorLog, nullptr);
}

TEST(ErrorLog, JoinCopiesBothFilesWholeAndKeepsTheTargetOnFailure) {
    ScopedWorkDir dir;
    std::vector<uint8_t> first(2048), odd(1025);
    for (size_t i = 0; i < first.size(); ++i) first[i] = uint8_t(i * 7);
    for (size_t i = 0; i < odd.size(); ++i) odd[i] = uint8_t(i * 3 + 1);
    WriteTestFile("a", first);
    WriteTestFile("empty", std::vector<uint8_t>{});
    WriteTestFile("odd", odd);
    JoinFiles("a", "empty", "t1");
    EXPECT_EQ(ReadTestFile("t1"), first);
    JoinFiles("odd", "a", "t2");
    std::vector<uint8_t> both = odd;
    both.insert(both.end(), first.begin(), first.end());
    EXPECT_EQ(ReadTestFile("t2"), both);

    JoinFiles("missing", "a", "t1");
    JoinFiles("a", "missing", "t1");
    EXPECT_EQ(ReadTestFile("t1"), first) << "a failed join leaves the old target";
    JoinFiles("missing", "a", "t3");
    EXPECT_FALSE(TestFileExists("t3"));
}

TEST(ErrorLog, WordDumpsInTheirFormats) {
    ScopedWorkDir dir;
    OpenErrorLog();
    const uint16_t words[] = {0x1F, 0xFFFF};
    DumpWordsToLog(2, 1, words);
    CloseErrorLog();
    EXPECT_EQ(ReadTestText("error.log"), "Log error start\r\n\r\n    1f  ffff\r\n\r\n\r\nLog error End");

    const uint16_t block[] = {1, 2, 3, 0xABC, 0x10, 0x20};  // 3 words a row
    DumpWordsToFile("dump.txt", block, 3, 1, 0, 3, 2);
    EXPECT_EQ(ReadTestText("dump.txt"), "\n   2    3 \n  10   20 \n");
}
