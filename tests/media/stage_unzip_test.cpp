// The stage_unzip program: its usage line, the column listing, one named entry or all of them,
// and its exit codes. The program is built with the native tools; the Win32 builds skip this.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"

#ifdef VELMORA_STAGE_UNZIP
#include <sys/wait.h>
#endif

namespace {
#ifdef VELMORA_STAGE_UNZIP
// Runs the program in the working folder; outOutput gets what it printed on either stream.
int RunStageUnzip(const std::string& args, std::string& outOutput) {
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 ") + VELMORA_STAGE_UNZIP + " " + args + " >printed.txt 2>&1";
    const int status = std::system(command.c_str());
    outOutput = ReadTestText("printed.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
}  // namespace

TEST(StageUnzip, CommandLinesAndTheirResults) {
#ifndef VELMORA_STAGE_UNZIP
    GTEST_SKIP() << "stage_unzip is one of the native build's tools";
#else
    ScopedWorkDir dir;
    ZipWriter zip;
    zip.add("s1map/a.txt", std::string("hello"), false);
    zip.add("s1map/b.txt", std::string("world"), true);
    WriteTestFile("s1map.bin", zip.finish());
    const std::string usage = "usage: stage_unzip [-l | -v | -x | -e | -o] archive [entry]\n";
    const std::string heading = " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n";
    const struct {
        const char* args;
        int status;
        std::string printed;
    } cases[] = {
        {"", 2, usage},
        {"-q s1map.bin", 2, usage},
        {"-l s1map.bin s1map/a.txt", 2, usage},
        {"s1map.bin a b", 2, usage},
        {"-x missing", 1, "Cannot open missing or missing.zip\n"},
        {"s1map.bin s1map/c.txt", 1, "file s1map/c.txt not found in the zipfile\n"},
        {"s1map.bin s1map/b.txt", 0, ""},
        {"-e s1map.bin", 0, "..\n"},
    };
    for (const auto& c : cases) {
        std::string printed;
        EXPECT_EQ(RunStageUnzip(c.args, printed), c.status) << c.args;
        EXPECT_EQ(printed, c.printed) << c.args;
    }
    EXPECT_EQ(ReadTestText("s1map/b.txt"), "world");
    EXPECT_FALSE(TestFileExists("s1map/a.txt")) << "the named entry alone";
    EXPECT_EQ(ReadTestText("a.txt"), "hello");
    EXPECT_EQ(ReadTestText("b.txt"), "world");

    std::string listing;
    EXPECT_EQ(RunStageUnzip("-v s1map.bin", listing), 0);
    EXPECT_EQ(listing.rfind(heading, 0), 0u) << listing;
    EXPECT_NE(listing.find("      5  Stored      5     0% 01-01-80 00:00  3610a686    s1map/a.txt\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("    s1map/b.txt\n"), std::string::npos) << listing;
#endif
}
