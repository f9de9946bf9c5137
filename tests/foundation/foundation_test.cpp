// What every later module relies on: Big5 literals, minizip, the sanitizers, atomic writes, a
// file's presence.
#include <gtest/gtest.h>
#include <unzip.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/file_system.h"
#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"

// strlen counts bytes, so a two-byte character followed by '~' has length 3. The character's
// second byte is 0x5C, the same value as a backslash.
TEST(Foundation, StringLiteralsAreBig5) {
    const char* s = "功~";
    ASSERT_EQ(std::strlen(s), 3u);
    EXPECT_EQ((unsigned char)s[0], 0xA5);
    EXPECT_EQ((unsigned char)s[1], 0x5C);
    EXPECT_EQ((unsigned char)s[2], 0x7E);
    // The path is compared byte by byte with the expected encoding, with the separator kept as a
    // single '\\' byte.
    const char* path = "屬性\\人物.txt";
    const unsigned char want[] = {0xC4, 0xDD, 0xA9, 0xCA, '\\', 0xA4, 0x48, 0xAA, 0xAB, '.', 't', 'x', 't'};
    ASSERT_EQ(std::strlen(path), sizeof want);
    EXPECT_EQ(std::memcmp(path, want, sizeof want), 0);
}

// Builds a two-entry archive with the project's own writer, once with the flag false and once with
// it true, and reads it back with minizip to check names, order and contents.
TEST(Foundation, MinizipListsAndExtractsAnArchive) {
    ScopedWorkDir dir;
    ZipWriter zip;
    zip.add("a.txt", std::string("hello"), false);
    std::vector<uint8_t> big(5000);
    // The value wraps modulo 256 (i = 40 gives 280, stored as 24), so the 5000 bytes are not
    // uniform.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    zip.add("cod/s1cod.lib", big, true);
    WriteTestFile("t.zip", zip.finish());

    unzFile uf = unzOpen("t.zip");
    ASSERT_NE(uf, nullptr);
    unz_global_info info;
    ASSERT_EQ(unzGetGlobalInfo(uf, &info), UNZ_OK);
    EXPECT_EQ(info.number_entry, 2u);

    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> contents;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char name[256];
        unz_file_info fi;
        ASSERT_EQ(unzGetCurrentFileInfo(uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        names.push_back(name);
        ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
        // The buffer is sized from the entry's uncompressed size, so a single read must return the
        // whole entry.
        std::vector<uint8_t> data(fi.uncompressed_size);
        int got = unzReadCurrentFile(uf, data.data(), unsigned(data.size()));
        EXPECT_EQ(got, int(data.size()));
        EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK);  // also checks the CRC
        contents.push_back(data);
    }
    unzClose(uf);
    ASSERT_EQ(names, (std::vector<std::string>{"a.txt", "cod/s1cod.lib"}));
    EXPECT_EQ(std::string(contents[0].begin(), contents[0].end()), "hello");
    EXPECT_EQ(contents[1], big);
}

// A writer destroyed without a commit must leave the old contents and no "keep.dat.tmp" behind.
// WriteWholeFile then replaces the file as a whole.
TEST(Foundation, AtomicWriteKeepsOldFileOnFailure) {
    ScopedWorkDir dir;
    WriteTestFile("keep.dat", std::string("old"));
    {
        AtomicFileWriter w("keep.dat");
        ASSERT_TRUE(w.write("new", 3));
        // destroyed without commit: the write is abandoned
    }
    EXPECT_EQ(ReadTestText("keep.dat"), "old");
    EXPECT_FALSE(TestFileExists("keep.dat.tmp"));
    ASSERT_TRUE(WriteWholeFile("keep.dat", "new!", 4));
    EXPECT_EQ(ReadTestText("keep.dat"), "new!");
    // a folder that does not exist cannot take the temporary file
    EXPECT_FALSE(WriteWholeFile("no_such_folder/x.dat", "x", 1));
}

// Files count as present whatever their size, and so do folders. Paths that are missing, that have
// a missing parent, that run through a file, or that are empty do not.
TEST(Foundation, AFileIsThereByItsAttributes) {
    ScopedWorkDir dir;
    WriteTestFile("file.dat", std::string("x"));
    WriteTestFile("empty.dat", std::string());
    ASSERT_EQ(MakeFolder("folder"), MakeFolderResult::kCreated);
    struct Case {
        const char* path;
        bool there;
    } cases[] = {
        {"file.dat", true},      {"empty.dat", true},        {"folder", true},
        {"missing.dat", false},  {"nowhere/file.dat", false}, {"file.dat/inner", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileIsThere(c.path), c.there) << '"' << c.path << '"';
}

TEST(Foundation, ReadWholeFileRefusesAFileLongerThanItsBound) {
    ScopedWorkDir dir;
    WriteTestFile("ten.dat", std::string("0123456789"));
    // The output starts non-empty, so the exact match below shows that the read replaces its
    // contents rather than appending to them.
    std::vector<uint8_t> out = {1, 2, 3};
    ASSERT_TRUE(ReadWholeFile("ten.dat", out, 10));
    EXPECT_EQ(out, std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    // At a bound one byte short of the file's size, the read fails and leaves the output empty.
    EXPECT_FALSE(ReadWholeFile("ten.dat", out, 9));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadWholeFile("missing.dat", out, 9));

    WriteTestFile("big.dat", std::string(200000, 'x'));
    std::vector<uint8_t> fresh;
    // A fresh vector with capacity 0 after the refusal shows the size is checked before any buffer
    // is reserved.
    EXPECT_FALSE(ReadWholeFile("big.dat", fresh, 150000));
    EXPECT_EQ(fresh.capacity(), 0u) << "nothing is allocated for a file over the bound";
}

#if defined(__SANITIZE_ADDRESS__)
// The threadsafe death-test style runs the dying block in a fresh run of the test binary. volatile
// keeps the size unknown until run time, so the overflow happens when the code runs and is
// reported then.
TEST(Foundation, NativeBuildRunsUnderAddressSanitizer) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            char* p = new char[8];
            volatile size_t n = 9;
            std::memset(p, 0, n);  // one byte past the end
            delete[] p;
        },
        "heap-buffer-overflow");
}

// volatile makes the addition happen at run time. The test expects the process to end with this
// report, so the build must be set to stop on it.
TEST(Foundation, NativeBuildRunsUnderUndefinedBehaviorSanitizer) {
    EXPECT_DEATH(
        {
            volatile int big = 0x7FFFFFFF;
            volatile int r = big + 1;  // signed overflow
            (void)r;
        },
        "signed integer overflow");
}
#endif
