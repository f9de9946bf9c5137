// The stage-archive unit on archives made at test time by our own writer and by the zip program:
// listing, extraction with folders and times, progress, deletion, and hostile or damaged archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "media/error_log.h"
#include "media/stage_archive.h"
#include "tests/support/zip_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"

namespace {

// 2021-06-15 13:45:30 as an MS-DOS date and time.
constexpr uint32_t kDosTime = (uint32_t((41 << 9) | (6 << 5) | 15) << 16) | ((13 << 11) | (45 << 5) | 15);

// Copies the first g_extractedCount names, the ones the last listing or extraction left in the
// table.
std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int i = 0; i < g_extractedCount; ++i) names.push_back(g_extractedNames[i]);
    return names;
}

// The local time of a file's last write, as "YYYY-MM-DD hh:mm:ss".
std::string LastWrite(const std::string& path) {
    // The time is read back in local time because an MS-DOS time carries no time zone. A file that
    // cannot be stat'ed gives "missing", which no expected time equals.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "missing";
    std::time_t t = st.st_mtime;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    return text;
}

// A missing path counts as no folder, so a folder that was never made fails IsFolder.
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFDIR);
}

// Fills the name table from an accepted archive of two entries, as a stage entered before leaves it.
void ListAnotherArchive() {
    // Two names are left in the table. A later refused call that must report a count of 0 thus
    // shows that the table was emptied, not merely left untouched.
    ZipWriter zip;
    zip.add("s9map/a.txt", std::string("a"), false);
    zip.add("s9map/b.txt", std::string("b"), false);
    WriteTestFile("other.bin", zip.finish());
    ASSERT_EQ(UnzipArchive("l", "other.bin"), 0);
    ASSERT_EQ(g_extractedCount, 2);
}

// Each progress report is recorded as (entry index, entry count); SetUp clears the record before
// every test.
std::vector<std::pair<int, int>> g_progress;
void RecordProgress(int entry, int count) { g_progress.emplace_back(entry, count); }

// Every test starts with an empty table, no callback and a fresh folder.
class StageArchiveTest : public ::testing::Test {
protected:
    // RecordProgress is installed on every test and removed in TearDown. TearDown also closes any
    // error log a test opened. This runs before dir_, a member destroyed after TearDown, leaves
    // the work folder.
    void SetUp() override {
        g_extractedCount = 0;
        g_progress.clear();
        SetUnzipProgress(RecordProgress);
    }
    void TearDown() override {
        SetUnzipProgress(nullptr);
        CloseErrorLog();
    }
    ScopedWorkDir dir_;
};

}  // namespace

// The archive holds a folder entry, a deflated entry that replaces a file already on disk,
// backslash separators and a multibyte name. Listing keeps archive order. Extraction reports
// progress 0-3 of 4, writes each entry with its time and leaves no ".tmp" file. Deletion then
// returns 1, empties the table and removes files but not folders.
TEST_F(StageArchiveTest, ExtractsNestedFoldersWithTheEntriesTimesAndReportsEachEntry) {
    ZipWriter zip;
    zip.add("s1map/", std::string(), false, kDosTime);
    zip.add("s1map/cod/var.cod", std::vector<uint8_t>(2000, 7), true, kDosTime);
    zip.add("s1map\\tile\\TILE1.cel", std::string("cells"), false, kDosTime);
    zip.add("s1map/功能.map", std::string("big5"), true, kDosTime);  // trail byte 0x5C, not a folder
    WriteTestFile("s1map.bin", zip.finish());
    WriteTestFile("s1map/cod/var.cod", std::string("old contents"));  // replaced

    ASSERT_EQ(UnzipArchive("l", "s1map.bin"), 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"s1map/", "s1map/cod/var.cod", "s1map\\tile\\TILE1.cel",
                                                   "s1map/功能.map"}));
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(ReadTestFile("s1map/cod/var.cod"), std::vector<uint8_t>(2000, 7));
    EXPECT_EQ(LastWrite("s1map/cod/var.cod"), "2021-06-15 13:45:30");
    EXPECT_EQ(ReadTestText("s1map/功能.map"), "big5");
    EXPECT_EQ(LastWrite("s1map/功能.map"), "2021-06-15 13:45:30");
    EXPECT_EQ(ReadTestText("s1map\\tile\\TILE1.cel"), "cells");
    EXPECT_FALSE(TestFileExists("s1map/cod/var.cod.tmp"));

    ASSERT_EQ(DeleteExtractedFiles(), 1);
    EXPECT_EQ(g_extractedCount, 0);
    EXPECT_FALSE(TestFileExists("s1map/cod/var.cod"));
    EXPECT_FALSE(TestFileExists("s1map/功能.map"));
    EXPECT_TRUE(IsFolder("s1map/cod"));  // folders are not files: they stay
}

TEST_F(StageArchiveTest, ModeLettersAndTheZipFallback) {
    ZipWriter zip;
    zip.add("a/b.txt", std::string("b"));
    WriteTestFile("stage.zip", zip.finish());

    // "L" lists. "v" writes nothing either. "E" extracts without folders, and any other letter
    // extracts with them. The name "stage" falls back to "stage.zip" when no file of that name
    // exists.
    ASSERT_EQ(UnzipArchive("L", "stage"), 0);  // opened as "stage.zip"
    EXPECT_EQ(Listed(), std::vector<std::string>{"a/b.txt"});
    EXPECT_FALSE(TestFileExists("a/b.txt"));  // listing writes nothing
    ASSERT_EQ(UnzipArchive("v", "stage.zip"), 0);
    EXPECT_FALSE(TestFileExists("a/b.txt"));
    ASSERT_EQ(UnzipArchive("E", "stage"), 0);  // without paths
    EXPECT_EQ(ReadTestText("b.txt"), "b");
    EXPECT_FALSE(IsFolder("a"));
    ASSERT_EQ(UnzipArchive("q", "stage"), 0);  // any other letter: with paths
    EXPECT_EQ(ReadTestText("a/b.txt"), "b");
}

TEST_F(StageArchiveTest, AMissingArchiveIsReportedOnTheStandardOutput) {
    testing::internal::CaptureStdout();
    // The message names both paths tried, and kUnzipNoArchive is returned.
    const int result = UnzipArchive("l", "s9map.bin");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open s9map.bin or s9map.bin.zip\n");
    EXPECT_EQ(result, kUnzipNoArchive);
}

TEST_F(StageArchiveTest, ArchivesOfTheZipProgramExtractWithTheirTimes) {
#ifdef _WIN32
    GTEST_SKIP() << "the zip program runs in the native build";
#else
    WriteTestFile("src/s2map/cod/s2cod.lib", std::vector<uint8_t>(30000, 3));
    WriteTestFile("src/s2map/map1.map", std::string(700, 'm'));
    // touch sets both files to the same local moment that kDosTime holds before zip records them.
    // The listing is sorted because the zip program chooses the entry order and adds folder
    // entries of its own.
    ASSERT_EQ(std::system("cd src && touch -t 202106151345.30 s2map/cod/s2cod.lib s2map/map1.map && "
                          "zip -q -r ../s2map.bin s2map"),
              0);
    ASSERT_EQ(UnzipArchive("l", "s2map.bin"), 0);
    std::vector<std::string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"s2map/", "s2map/cod/", "s2map/cod/s2cod.lib", "s2map/map1.map"}));
    ASSERT_EQ(UnzipArchive("x", "s2map.bin"), 0);
    EXPECT_EQ(ReadTestFile("s2map/cod/s2cod.lib"), std::vector<uint8_t>(30000, 3));
    EXPECT_EQ(LastWrite("s2map/cod/s2cod.lib"), "2021-06-15 13:45:30");
    EXPECT_EQ(LastWrite("s2map/map1.map"), "2021-06-15 13:45:30");
#endif
}

TEST_F(StageArchiveTest, HostileNamesAreNeitherExtractedNorDeletedAndAreLogged) {
    // Each hostile name either climbs out of the working folder or names a drive, a root, a server
    // share or a stream. The good entry sits first, and the 300-byte name, longer than a table
    // slot, sits last.
    OpenErrorLog();
    WriteTestFile("../victim.txt", std::string("keep"));
    const char* hostile[] = {"../victim.txt", "..\\victim.txt", "C:\\victim.txt", "c:victim.txt",
                             "\\\\server\\share\\victim.txt", "/victim.txt", "\\victim.txt",
                             "s1map/../../victim.txt", "s1map\\..\\..\\victim.txt", "ok.txt:stream"};
    ZipWriter zip;
    zip.add("s1map/good.txt", std::string("good"));
    for (const char* name : hostile) zip.add(name, std::string("evil"));
    zip.add(std::string(300, 'n'), std::string("long"));  // longer than a table entry
    WriteTestFile("hostile.bin", zip.finish());

    ASSERT_EQ(UnzipArchive("l", "hostile.bin"), 0);
    // Twelve entries are listed: the good one, the ten hostile ones and the long one. The long
    // name lands in slot 11 as an empty string, so neither extraction nor deletion can use it.
    ASSERT_EQ(g_extractedCount, 12);
    EXPECT_STREQ(g_extractedNames[11], "");  // the long name is listed, never as a file
    // Extraction returns kUnzipUnsafeName but carries on past each refused name. Only
    // s1map/good.txt is written. Neither the file outside the work folder nor a cut-down 255-byte
    // form of the long name appears.
    EXPECT_EQ(UnzipArchive("x", "hostile.bin"), kUnzipUnsafeName);
    EXPECT_EQ(ReadTestText("s1map/good.txt"), "good");  // the others were extracted
    EXPECT_EQ(ReadTestText("../victim.txt"), "keep");
    EXPECT_FALSE(TestFileExists("victim.txt"));
    EXPECT_FALSE(TestFileExists(std::string(255, 'n')));

    // Deletion goes through the same names as extraction, so it removes good.txt and leaves the
    // file outside alone. The log names each refusal for both steps.
    DeleteExtractedFiles();
    EXPECT_EQ(ReadTestText("../victim.txt"), "keep");
    EXPECT_FALSE(TestFileExists("s1map/good.txt"));
    std::remove("../victim.txt");

    CloseErrorLog();
    const std::string log = ReadTestText("error.log");
    EXPECT_NE(log.find("hostile.bin: entry ../victim.txt not extracted"), std::string::npos) << log;
    EXPECT_NE(log.find("hostile.bin: entry nnnn"), std::string::npos) << log;
    EXPECT_NE(log.find("\\\\server\\share\\victim.txt not deleted"), std::string::npos) << log;
}

TEST_F(StageArchiveTest, NamesThatCannotBeWrittenAreSkippedAndTheRestExtracted) {
    // Every name here passes the safety check but cannot be written. "." and "s1map/." name
    // folders, and 255 bytes exceed a file system's name limit. The "s1map/" name is 6 characters,
    // so the 'k' entry reaches exactly kMaxWrittenNameLength and must still be written.
    OpenErrorLog();
    ZipWriter zip;
    zip.add(".", std::string("dot"), false);
    zip.add("first.txt", std::string("one"), false);
    zip.add("s1map/.", std::string("dot"), false);
    zip.add(std::string(255, 'm'), std::string("long"), false);  // fits the table, not a file system
    zip.add("s1map/" + std::string(kMaxWrittenNameLength - 6, 'k'), std::string("longest"), false);
    zip.add("last.txt", std::string("two"), false);
    WriteTestFile("odd.bin", zip.finish());
#ifndef _WIN32  // a name of 255 bytes passes Windows' path limit
    // Outside Windows, a player's file already bears the 255-byte name; neither extraction nor
    // deletion may touch it.
    WriteTestFile(std::string(255, 'm'), std::string("the player's"));
#endif
    ASSERT_EQ(UnzipArchive("l", "odd.bin"), 0);
    EXPECT_EQ(UnzipArchive("x", "odd.bin"), kUnzipUnsafeName);
    EXPECT_EQ(ReadTestText("first.txt"), "one");
    EXPECT_EQ(ReadTestText("last.txt"), "two");
    EXPECT_EQ(ReadTestText("s1map/" + std::string(kMaxWrittenNameLength - 6, 'k')), "longest");
    // The deletion passes over what the extraction passed over.
    DeleteExtractedFiles();
    EXPECT_FALSE(TestFileExists("last.txt"));
#ifndef _WIN32
    EXPECT_EQ(ReadTestText(std::string(255, 'm')), "the player's");
#endif
    CloseErrorLog();
    const std::string log = ReadTestText("error.log");
    EXPECT_NE(log.find("odd.bin: entry . not extracted, its name cannot be written here"), std::string::npos) << log;
    EXPECT_NE(log.find("odd.bin: entry s1map/. not extracted"), std::string::npos) << log;
    EXPECT_NE(log.find("odd.bin: entry mmmm"), std::string::npos) << log;
}

TEST_F(StageArchiveTest, AnArchiveOfEntriesAboveTheSizeLimitsIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::vector<uint32_t> sizes;  // stored sizes of the entries after "first.txt"
        int want;
    };
    // The stored sizes are patched in after writing, so the archive stays tiny. Five entries of
    // 255 MiB each fall under the single-entry limit that the second case crosses by one byte, but
    // together they are refused.
    const Case cases[] = {
        {"an entry of 4000 MiB", {4000u << 20}, kUnzipTooLarge},
        {"an entry one byte above 256 MiB", {(256u << 20) + 1}, kUnzipTooLarge},
        {"five entries of 255 MiB", {255u << 20, 255u << 20, 255u << 20, 255u << 20, 255u << 20}, kUnzipTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipWriter zip;
        zip.add("first.txt", std::string("one"), false);
        for (size_t i = 0; i < c.sizes.size(); ++i) zip.add("big" + std::to_string(i), std::string("tiny"), true);
        std::vector<uint8_t> bytes = zip.finish();
        // Index i + 1 skips first.txt at index 0, so only the big entries get their stored sizes
        // raised.
        for (size_t i = 0; i < c.sizes.size(); ++i) SetStoredSize(bytes, int(i + 1), c.sizes[i]);
        WriteTestFile("big.bin", bytes);
        // Every entry point must refuse with the same code before anything is written. That covers
        // listing, printing, whole and named extraction, the byte check and the open check. The
        // earlier two-name table must end empty, and printing may output nothing.
        ListAnotherArchive();
        testing::internal::CaptureStdout();
        EXPECT_EQ(UnzipArchive("l", "big.bin"), c.want);
        EXPECT_EQ(g_extractedCount, 0) << "a refused listing lists nothing";
        EXPECT_EQ(PrintArchiveListing("big.bin"), c.want);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(UnzipArchive("x", "big.bin"), c.want);
        EXPECT_EQ(ExtractNamedEntry("big.bin", "big0", false), c.want);
        EXPECT_EQ(ExtractNamedEntry("big.bin", "first.txt", false), c.want);
        EXPECT_FALSE(TestFileExists("first.txt"));
        EXPECT_FALSE(TestFileExists("big0"));
        EXPECT_FALSE(TestFileExists("big0.tmp"));
        EXPECT_EQ(CheckArchiveBytes(bytes.data(), bytes.size()), c.want);
        EXPECT_FALSE(CanOpenArchive("big.bin"));
    }
}

TEST_F(StageArchiveTest, AFalseEndRecordInTheCommentIsRefused) {
    ZipWriter zip;
    zip.add("first.txt", std::string("one"), false);
    const std::vector<uint8_t> plain = zip.finish();
    // The real end record's comment: `before` bytes, a record of no entries, `after` bytes.
    auto withComment = [&](size_t before, bool fake, size_t after) {
        std::vector<uint8_t> comment(before, 'c');
        if (fake) {
            const uint8_t empty[22] = {'P', 'K', 5, 6};
            comment.insert(comment.end(), empty, empty + 22);
        }
        comment.insert(comment.end(), after, 'd');
        return WithComment(plain, comment);
    };
    // minizip reads a zip64 record of no entries before the end record, wherever its locator lies.
    const size_t endRecord = plain.size() - 22;
    // The archive is copied up to the real end record; then a zip64 record and locator pointing at
    // offset endRecord; then the real end record.
    std::vector<uint8_t> zip64BeforeTheEnd(plain.begin(), plain.begin() + endRecord);
    const std::vector<uint8_t> zip64 = Zip64RecordAndLocator(endRecord);
    zip64BeforeTheEnd.insert(zip64BeforeTheEnd.end(), zip64.begin(), zip64.end());
    zip64BeforeTheEnd.insert(zip64BeforeTheEnd.end(), plain.begin() + endRecord, plain.end());
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int want;
    } cases[] = {
        {"a comment", withComment(10, false, 0), 0},
        {"a false record ending the file", withComment(3, true, 0), kUnzipFalseEndRecord},
        {"a false record inside the comment", withComment(0, true, 7), kUnzipFalseEndRecord},
        {"bytes after the comment", [&] {
             std::vector<uint8_t> b = withComment(4, false, 0);
             b.push_back('x');
             return b;
         }(), kUnzipFalseEndRecord},
        {"a zip64 record and its locator in the comment", WithComment(plain, Zip64RecordAndLocator(plain.size())),
         kUnzipFalseEndRecord},
        {"a zip64 record and its locator before the end record", zip64BeforeTheEnd, kUnzipFalseEndRecord},
        {"a zip64 locator alone in the comment", WithComment(plain, {'P', 'K', 6, 7, 0, 0, 0, 0}), kUnzipFalseEndRecord},
    };
    // Only the plain comment is accepted. Every other layout is refused as kUnzipFalseEndRecord by
    // every entry point. first.txt is removed first, so its presence afterwards shows that
    // extraction ran.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("first.txt");
        WriteTestFile("commented.bin", c.bytes);
        ListAnotherArchive();
        testing::internal::CaptureStdout();
        EXPECT_EQ(UnzipArchive("l", "commented.bin"), c.want);
        // An accepted archive lists its one entry; a refused one empties the two-name table.
        EXPECT_EQ(g_extractedCount, c.want == 0 ? 1 : 0);
        EXPECT_EQ(PrintArchiveListing("commented.bin"), c.want);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(UnzipArchive("x", "commented.bin"), c.want);
        EXPECT_EQ(TestFileExists("first.txt"), c.want == 0);
        EXPECT_EQ(CheckArchiveBytes(c.bytes.data(), c.bytes.size()), c.want);
        EXPECT_EQ(CanOpenArchive("commented.bin"), c.want == 0);
    }
}

TEST_F(StageArchiveTest, AnArchiveOfMoreEntriesThanTheTableIsRefusedWhole) {
    ZipWriter zip;
    // The loop runs one past the capacity: i <= kExtractedNameCapacity adds kExtractedNameCapacity
    // + 1 entries, one more than the table holds.
    for (int i = 0; i <= kExtractedNameCapacity; ++i) zip.add("f/" + std::to_string(i), std::string("x"), false);
    WriteTestFile("many.bin", zip.finish());
    // The refusal comes before any work, so no name is listed, no folder "f" is made and no
    // progress is reported.
    EXPECT_EQ(UnzipArchive("l", "many.bin"), kUnzipTooManyEntries);
    EXPECT_EQ(g_extractedCount, 0);
    EXPECT_EQ(UnzipArchive("x", "many.bin"), kUnzipTooManyEntries);
    EXPECT_EQ(ExtractNamedEntry("many.bin", "f/0", false), kUnzipTooManyEntries);
    EXPECT_FALSE(IsFolder("f"));
    EXPECT_TRUE(g_progress.empty());
    EXPECT_FALSE(CanOpenArchive("many.bin"));

    // Exactly kExtractedNameCapacity entries fill the table and are accepted.
    ZipWriter full;  // exactly as many as the table holds
    for (int i = 0; i < kExtractedNameCapacity; ++i) full.add("g" + std::to_string(i), std::string("x"), false);
    WriteTestFile("full.bin", full.finish());
    EXPECT_EQ(UnzipArchive("l", "full.bin"), 0);
    EXPECT_EQ(g_extractedCount, kExtractedNameCapacity);
    EXPECT_TRUE(CanOpenArchive("full.bin"));
}

TEST_F(StageArchiveTest, ADamagedEntryLeavesNoFileAndStopsTheExtraction) {
    struct Case {
        const char* what;
        bool garbled;  // the second entry's data is overwritten; else its CRC is wrong
    };
    // In both cases, first.txt is extracted, and second.txt keeps its old text with no ".tmp"
    // left. Extraction then stops, so third.txt is never reached and keeps the player's text.
    for (Case c : {Case{"bad CRC", false}, Case{"garbled data", true}}) {
        SCOPED_TRACE(c.what);
        std::remove("first.txt");
        WriteTestFile("second.txt", std::string("previous"));
        WriteTestFile("third.txt", std::string("the player's"));
        ZipWriter zip;
        zip.add("first.txt", std::string("one"), false);
        std::vector<uint8_t> noise(40000);
        uint32_t state = 1;
        // The noise comes from a linear congruential generator, so deflate cannot shrink it.
        // Overwriting bytes 100-1000 of its data therefore stays inside the compressed stream.
        for (uint8_t& b : noise) b = uint8_t((state = state * 1103515245u + 12345u) >> 16);  // stays large when deflated
        zip.add("second.txt", noise, true);
        zip.add("third.txt", std::string("three"), false);
        if (!c.garbled) zip.corruptCrc(1);
        std::vector<uint8_t> bytes = zip.finish();
        if (c.garbled) {
            // The central directory stays (the archive opens) but the middle of the entry's
            // deflated data is overwritten.
            const uint8_t signature[] = {'P', 'K', 3, 4};
            // The search starts one byte in, so the first entry's header at offset 0 is skipped
            // and the second entry's is found.
            auto second = std::search(bytes.begin() + 1, bytes.end(), signature, signature + 4);
            ASSERT_NE(second, bytes.end());
            // The local header is 30 fixed bytes followed by the 10-byte name "second.txt". This
            // assumes the writer adds no extra field.
            const auto data = second + 30 + 10;  // header and "second.txt"
            std::fill(data + 100, data + 1000, 0xFF);
        }
        WriteTestFile("damaged.bin", bytes);
        ASSERT_EQ(UnzipArchive("l", "damaged.bin"), 0);
        testing::internal::CaptureStdout();
        const int result = UnzipArchive("x", "damaged.bin");
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(result, 0);
        EXPECT_NE(printed.find("error"), std::string::npos) << printed;
        EXPECT_EQ(ReadTestText("first.txt"), "one");
        EXPECT_EQ(ReadTestText("second.txt"), "previous");
        EXPECT_FALSE(TestFileExists("second.txt.tmp"));
        EXPECT_EQ(ReadTestText("third.txt"), "the player's");
        // Only what was written goes again.
        EXPECT_EQ(g_extractedCount, 1);
        DeleteExtractedFiles();
        EXPECT_FALSE(TestFileExists("first.txt"));
        EXPECT_EQ(ReadTestText("second.txt"), "previous");
        EXPECT_EQ(ReadTestText("third.txt"), "the player's");
    }
}

// The heading, folder and stored lines are compared whole. For the deflated line, only its length,
// method, ratio, time, CRC and name are checked. Columns 15-21 hold a compressed size that depends
// on zlib and are skipped.
TEST_F(StageArchiveTest, TheColumnListingShowsEveryEntryUnderItsHeading) {
    ZipWriter zip;
    zip.add("s1map/", std::string(), false, kDosTime);
    zip.add("s1map/a.txt", std::string("hello"), false, kDosTime);
    const std::vector<uint8_t> sevens(2000, 7);
    zip.add("s1map/功能.map", sevens, true, kDosTime);
    WriteTestFile("s1map.bin", zip.finish());

    testing::internal::CaptureStdout();
    EXPECT_EQ(PrintArchiveListing("s1map.bin"), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    char crc[9];
    // The expected CRC of the 2000 sevens is computed with zlib, in the same eight-digit
    // lower-case hex as the listing.
    std::snprintf(crc, sizeof crc, "%08lx", (unsigned long)crc32(0, sevens.data(), uInt(sevens.size())));
    const std::string heading = " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n";
    const std::string folder = "      0  Stored      0     0% 06-15-21 13:45  00000000    s1map/\n";
    const std::string text = "      5  Stored      5     0% 06-15-21 13:45  3610a686    s1map/a.txt\n";
    ASSERT_EQ(printed.substr(0, heading.size() + folder.size() + text.size()), heading + folder + text);
    const std::string deflated = printed.substr(heading.size() + folder.size() + text.size());
    EXPECT_EQ(deflated.substr(0, 15), "   2000  Defl:N") << deflated;
    EXPECT_EQ(deflated.substr(22), "    99% 06-15-21 13:45  " + std::string(crc) + "    s1map/功能.map\n") << deflated;
    EXPECT_FALSE(TestFileExists("s1map/a.txt")) << "listing writes nothing";
    EXPECT_EQ(g_extractedCount, 0) << "nor fills the name table";

    testing::internal::CaptureStdout();
    EXPECT_EQ(PrintArchiveListing("none"), kUnzipNoArchive);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open none or none.zip\n");
}

// The last argument false keeps the entry's folders and true drops them. A name matches only when
// the whole path matches with the same letter case. An unsafe entry is refused with
// kUnzipUnsafeName and nothing printed, even though it is in the archive.
TEST_F(StageArchiveTest, OneNamedEntryIsExtractedAlone) {
    ZipWriter zip;
    zip.add("s1map/cod/var.cod", std::string("variables"), true, kDosTime);
    zip.add("s1map/stage1.msg", std::string("messages"), false, kDosTime);
    zip.add("../escape.txt", std::string("out"), false, kDosTime);
    WriteTestFile("s1map.bin", zip.finish());

    EXPECT_EQ(ExtractNamedEntry("s1map.bin", "s1map/cod/var.cod", false), 0);
    EXPECT_EQ(ReadTestText("s1map/cod/var.cod"), "variables");
    EXPECT_EQ(LastWrite("s1map/cod/var.cod"), "2021-06-15 13:45:30");
    EXPECT_FALSE(TestFileExists("s1map/stage1.msg")) << "only the entry asked for";

    EXPECT_EQ(ExtractNamedEntry("s1map.bin", "s1map/stage1.msg", true), 0);
    EXPECT_EQ(ReadTestText("stage1.msg"), "messages") << "without its folders";

    const struct {
        const char* entry;
        int result;
        const char* printed;
    } refused[] = {
        {"s1map/STAGE1.MSG", kUnzipEntryNotFound, "file s1map/STAGE1.MSG not found in the zipfile\n"},
        {"stage1.msg", kUnzipEntryNotFound, "file stage1.msg not found in the zipfile\n"},
        {"../escape.txt", kUnzipUnsafeName, ""},
    };
    for (const auto& r : refused) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ExtractNamedEntry("s1map.bin", r.entry, false), r.result) << r.entry;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.printed);
    }
    EXPECT_FALSE(TestFileExists("../escape.txt"));
}

TEST(StageArchiveNames, OnlyNamesInsideTheWorkingFolderAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"s1map/cod/var.cod", true}, {"s1map\\cod\\var.cod", true}, {"a..b/c", true}, {"./a", true},
        {"功\\x", true},  // 0xA5 0x5C: one character, no separator
        {"", false}, {"..", false}, {"a/..", false}, {"../a", false}, {"a\\..\\b", false}, {"/a", false},
        {"\\a", false}, {"\\\\server\\a", false}, {"C:\\a", false}, {"C:a", false}, {"a:b", false},
    };
    // Empty names, ".." in any position, roots, server shares, drives and any colon are unsafe.
    // Names up to 255 bytes may be safe; 256 bytes never are.
    for (const Case& c : cases) EXPECT_EQ(IsSafeArchiveName(c.name), c.safe) << c.name;
    EXPECT_FALSE(IsSafeArchiveName(std::string(256, 'a').c_str()));
    EXPECT_TRUE(IsSafeArchiveName(std::string(255, 'a').c_str()));
}

// Names Windows opens as another name, or as no file: trailing dots and blanks (of any folder),
// devices, 8.3 short forms, characters it refuses and the extraction's own folder. None is written,
// so none can stand for another listed file; the keys fold the letter cases Windows folds.
TEST(StageArchiveNames, NamesWindowsResolvesToAnotherAreNotWritable) {
    struct Case {
        const char* name;
        bool writable;
    };
    const Case cases[] = {
        {"s1map/a.map", true}, {"./s1map/./a.map", true}, {"s1map/.hidden", true}, {"s1map/a..b", true},
        {"a..b/c", true}, {"s1map/console.map", true}, {"s1map/com10.txt", true}, {"s1map/nul1", true},
        {"s1map/a~1.longer", true}, {"s1map/a~b.map", true}, {"s1map/~unzip/x", true},
        {"s1map/\xA5\x7C.map", true},  // 四: a trail byte 0x7C is no "|"
        {"s1map/\xA5\x7E" "1.map", true},  // 外1: nor is 0x7E a "~"
        {"s1map/a.map.", false}, {"s1map/a.map ", false}, {"s1map/a.map. ", false}, {"s1map/a.map..", false},
        {"s1map./a.map", false}, {"s1map /a.map", false}, {"s1map/.../a", false}, {"s1map/...", false},
        {"s1map/CON", false}, {"s1map/con.map", false}, {"s1map/Nul", false}, {"s1map/aux .txt", false},
        {"s1map/COM1.txt", false}, {"s1map/lpt9", false}, {"s1map/CONIN$", false}, {"prn/a.map", false},
        {"s1map/LONGNA~1.MAP", false}, {"s1map/PROGR~12", false}, {"S1MAP~1/a.map", false},
        {"s1map/a<b", false}, {"s1map/a>b", false}, {"s1map/a|b", false}, {"s1map/a?b", false},
        {"s1map/a*b", false}, {"s1map/a\"b", false}, {"s1map/a\tb", false}, {"~unzip/s1map/a.map", false},
        {"~UNZIP\\a", false},
    };
    // For every case, IsWritableArchiveName and IsExtractedFileName must agree.
    for (const Case& c : cases) {
        EXPECT_EQ(IsWritableArchiveName(c.name), c.writable) << c.name;
        EXPECT_EQ(IsExtractedFileName(c.name), c.writable) << c.name;
    }
    const struct {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"s1map/\xA2\xCF.map", "S1MAP\\\xA2\xE9.MAP", true},   // Ａ and ａ
        {"s1map/\xA2\xE8", "s1map/\xA3\x43", true},            // Ｚ and ｚ
        {"s1map/\xA3\x44\xA3\x5B", "s1map/\xA3\x5C\xA3\x73", true},  // ΑΩ and αω
        {"s1map/\xA2\xCC.map", "s1map/\xA4\x51.map", true},       // 十, under either code
        {"s1map/\xF9\xF9", "s1map/\xA2\xA4", true},               // ═, under either code
        {"s1map/\xA2\xCF", "s1map/a", false}, {"s1map/\xA2\xE9", "s1map/\xA2\xEA", false},
        {"s1map/\xA5\x41", "s1map/\xA5\x61", false},  // trail bytes compared exactly
    };
    // Separators and letter case are folded as the pairs show. Trail bytes are compared exactly,
    // so the last pair differs.
    for (const auto& p : pairs) EXPECT_EQ(IsSameArchivePath(p.a, p.b), p.same) << p.a << " " << p.b;
}
