// The stage_unzip program: its usage line, the column listing, one named entry or all of them,
// its exit codes and the reasons of its refusals. The program is built with the native tools; the Win32 builds skip this.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/native_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/zip_fixtures.h"
#include "tools/formats/zip_writer.h"

namespace {
#ifdef VELMORA_STAGE_UNZIP
// Runs the stage_unzip program with the given arguments, collects its standard output and error,
// and returns its exit status.
int RunStageUnzip(const std::string& args, std::string& outPrinted, std::string& outReported) {
    return RunNativeTool(VELMORA_STAGE_UNZIP, args, outPrinted, outReported);
}
#endif
}  // namespace

TEST(StageUnzip, CommandLinesAndTheirResults) {
#ifndef VELMORA_STAGE_UNZIP
    GTEST_SKIP() << "stage_unzip is one of the native build's tools";
#else
    ScopedWorkDir dir;
    ZipWriter zip;
    // The listing below shows a.txt, added with false, as Stored.
    zip.add("s1map/a.txt", std::string("hello"), false);
    zip.add("s1map/b.txt", std::string("world"), true);
    WriteTestFile("s1map.bin", zip.finish());
    ZipWriter hostile;
    // A name with "..", a plain name and a name ending in "/." show which entries are refused and
    // which are still extracted.
    hostile.add("../escape.txt", std::string("out"), false);
    hostile.add("ok.txt", std::string("ok"), false);
    hostile.add("a/.", std::string("dot"), false);
    WriteTestFile("hostile.bin", hostile.finish());
    ZipWriter big;
    big.add("small.txt", std::string("hello"), false);
    big.add("big", std::string("tiny"), true);
    std::vector<uint8_t> bigBytes = big.finish();
    // Entry 1's size becomes 300 << 20 = 314572800 bytes; with small.txt's 5 bytes before it, that
    // is 314572805. Both go over the 268435456 allowed for one entry, so listing and extracting
    // refuse the whole archive.
    SetStoredSize(bigBytes, 1, 300u << 20);
    WriteTestFile("big.bin", bigBytes);
    std::vector<uint8_t> junk = zip.finish();
    // One byte after the end record is enough for the archive to be refused.
    junk.push_back('j');
    WriteTestFile("junk.bin", junk);
    const std::string usage = "usage: stage_unzip [-l | -v | -x | -e | -o] archive [entry]\n";
    const std::string heading = " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n";
    const std::string escapes = "hostile.bin: entry ../escape.txt not extracted, its name leaves the working folder\n";
    const std::string tooLarge =
        "stage archive refused: entry 1 holds 314572800 bytes, 314572805 with those before it (at most 268435456 an "
        "entry, 1073741824 in all)\n";
    const struct {
        const char* args;
        int status;
        std::string printed;   // on the standard output
        std::string reported;  // on the standard error
    } cases[] = {
        {"", 2, "", usage},
        {"-q s1map.bin", 2, "", usage},
        {"-l s1map.bin s1map/a.txt", 2, "", usage},
        {"s1map.bin a b", 2, "", usage},
        {"-x missing", 1, "Cannot open missing or missing.zip\n", ""},
        {"s1map.bin s1map/c.txt", 1, "file s1map/c.txt not found in the zipfile\n", ""},
        {"s1map.bin s1map/b.txt", 0, "", ""},
        {"-e s1map.bin", 0, "..\n", ""},
        {"-x hostile.bin", 1, "...\n",
         escapes + "hostile.bin: entry a/. not extracted, its name cannot be written here\n"},
        {"hostile.bin ../escape.txt", 1, "", escapes},
        {"-x big.bin", 1, "\n", tooLarge},
        {"-l big.bin", 1, "", tooLarge},
        {"big.bin big", 1, "", tooLarge},
        {"-l junk.bin", 1, "", "junk.bin: archive refused, its end record is not the one that ends the file\n"},
    };
    // The cases run in order in one working folder, so files extracted by earlier cases remain for
    // the checks after the loop.
    for (const auto& c : cases) {
        std::string printed, reported;
        EXPECT_EQ(RunStageUnzip(c.args, printed, reported), c.status) << c.args;
        EXPECT_EQ(printed, c.printed) << c.args;
        EXPECT_EQ(reported, c.reported) << c.args;
    }
    // ok.txt is extracted although the other hostile entries are refused. Nothing of big.bin is
    // written, not even small.txt before the oversized entry.
    EXPECT_EQ(ReadTestText("ok.txt"), "ok");
    EXPECT_FALSE(TestFileExists("../escape.txt"));
    EXPECT_FALSE(TestFileExists("big"));
    EXPECT_FALSE(TestFileExists("small.txt"));
    EXPECT_EQ(ReadTestText("s1map/b.txt"), "world");
    EXPECT_FALSE(TestFileExists("s1map/a.txt")) << "the named entry alone";
    // Only the "-e" case can have produced a.txt and b.txt at the top: it writes entries without
    // their folders.
    EXPECT_EQ(ReadTestText("a.txt"), "hello");
    EXPECT_EQ(ReadTestText("b.txt"), "world");

    std::string listing, reported;
    EXPECT_EQ(RunStageUnzip("-v s1map.bin", listing, reported), 0);
    // rfind at position 0 succeeds only when the listing begins with the heading.
    EXPECT_EQ(listing.rfind(heading, 0), 0u) << listing;
    EXPECT_NE(listing.find("      5  Stored      5     0% 01-01-80 00:00  3610a686    s1map/a.txt\n"),
              std::string::npos)
        << listing;
    // For b.txt only the name is matched, because its size and ratio depend on the compressor.
    EXPECT_NE(listing.find("    s1map/b.txt\n"), std::string::npos) << listing;
#endif
}
