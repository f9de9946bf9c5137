// "error.log" byte for byte, JoinFiles and the hex dumps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/error_log.h"
#include "tests/support/test_files.h"

// LogError before OpenErrorLog and after CloseErrorLog writes nothing. The expected text shows the
// start line with no line break before the first report. Each report ends in CR LF, and the end
// line has nothing after it. The printf form formats like LogError's plain text.
TEST(ErrorLog, StartLineIsFollowedDirectlyByTheFirstReport) {
    ScopedWorkDir dir;
    LogError("dropped before the log opens");
    OpenErrorLog();
    ASSERT_NE(g_errorLog, nullptr);
    LogError("x");
    LogErrorf("%s file open error in VIDEO::Load()", "a.vd");
    CloseErrorLog();
    EXPECT_EQ(g_errorLog, nullptr);
    LogError("dropped after close");
    EXPECT_EQ(ReadTestText("error.log"), "Log error startx\r\na.vd file open error in VIDEO::Load()\r\nLog error End");
}

TEST(ErrorLog, OpeningAgainStartsAFreshLogAndKeepsNoOldStream) {
    ScopedWorkDir dir;
    OpenErrorLog();
    LogError("from the first opening");
    // More openings than a process usually may hold streams (512 in the Windows C runtime, 1024
    // files on Linux by default): each must release the one before it.
    for (int i = 0; i < 1100 && g_errorLog; ++i) OpenErrorLog();
    // The loop stops early if an opening fails, and this assert catches that. The file holds only
    // the last opening's start line and the report after it, so the "from the first opening"
    // report is gone. Each opening starts the file over.
    ASSERT_NE(g_errorLog, nullptr);
    LogError("x");
    CloseErrorLog();
    EXPECT_EQ(ReadTestText("error.log"), "Log error startx\r\nLog error End");
}

TEST(ErrorLog, DumpWordsToLogWritesRightAlignedHex) {
    ScopedWorkDir dir;
    OpenErrorLog();
    const uint16_t words[] = {0x1F, 0xFFFF};
    // Each word is written as lower-case hex right-aligned in six columns: 0x1F gives four blanks
    // and "1f", and 0xFFFF gives two blanks and "ffff". The dump is framed by blank CR LF lines.
    DumpWordsToLog(2, 1, words);
    CloseErrorLog();
    EXPECT_EQ(ReadTestText("error.log"), "Log error start\r\n\r\n    1f  ffff\r\n\r\n\r\nLog error End");
}

TEST(ErrorLog, DumpWordsToFileHonoursStrideAndRectangle) {
    ScopedWorkDir dir;
    const uint16_t words[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3 x 3, stride 3
    // With stride 3 and rectangle (1, 1)-(3, 3), only rows 1-2 and columns 1-2 are dumped: 5, 6
    // and 8, 9. Each is four columns wide and followed by a blank, after a leading newline.
    DumpWordsToFile("dump.txt", words, 3, 1, 1, 3, 3);
    EXPECT_EQ(ReadTestText("dump.txt"), "\n   5    6 \n   8    9 \n");
}

TEST(JoinFiles, ConcatenatesAcrossBlockBoundaries) {
    struct Case { size_t first, second; };
    // The sizes sit on and just past multiples of 1024, with empty first and second inputs. The
    // target must always be the exact concatenation.
    for (Case c : {Case{2048, 0}, Case{1025, 3}, Case{0, 0}, Case{1, 1024}}) {
        ScopedWorkDir dir;
        std::vector<uint8_t> a(c.first), b(c.second);
        for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(i * 3);
        for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 5 + 1);
        WriteTestFile("a.bin", a);
        WriteTestFile("b.bin", b);
        JoinFiles("a.bin", "b.bin", "t.bin");
        std::vector<uint8_t> want = a;
        want.insert(want.end(), b.begin(), b.end());
        EXPECT_EQ(ReadTestFile("t.bin"), want) << c.first << "+" << c.second;
    }
}

TEST(JoinFiles, MissingSourceKeepsTheOldTarget) {
    ScopedWorkDir dir;
    WriteTestFile("t.bin", std::string("old"));
    WriteTestFile("a.bin", std::string("first"));
    testing::internal::CaptureStdout();
    // The first call lacks its second input and the second call lacks its first. Each prints its
    // message with no newline, and neither touches the old target or leaves a ".tmp" beside it.
    JoinFiles("a.bin", "missing.bin", "t.bin");
    JoinFiles("missing.bin", "a.bin", "t.bin");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file fn2Error open file fn1");
    EXPECT_EQ(ReadTestText("t.bin"), "old");
    EXPECT_FALSE(TestFileExists("t.bin.tmp"));
}
