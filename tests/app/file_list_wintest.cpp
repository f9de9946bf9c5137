// ListFiles and FileExists on real folders: patterns, folders skipped, the capacity, long paths.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "world/win32/file_list.h"

namespace {
std::vector<std::string> Listed(const char* folder, const char* pattern, int capacity) {
    // At least one slot is allocated even for a capacity of 0 or below, so names.data() always
    // points at real storage, while the real capacity still goes to ListFiles.
    std::vector<char[kListedNameSize]> names(size_t(capacity > 0 ? capacity : 1));
    int count = ListFiles(folder, pattern, names.data(), capacity);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(names[size_t(i)]);
    // Sorting makes the comparisons below independent of the order in which the folder hands back
    // its names.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(ListFiles, NamesOfMatchingFilesWithoutFolders) {
    ScopedWorkDir dir;
    WriteTestFile("save\\data1.sav", std::string("1"));
    WriteTestFile("save\\data2.sav", std::string("2"));
    WriteTestFile("save\\data1.vd", std::string("v"));
    WriteTestFile("save\\存檔.sav", std::string("3"));
    // This folder's name matches "*.sav", and the next line expects it to be absent, so ListFiles
    // passes over folders.
    ASSERT_TRUE(CreateDirectoryA("save\\folder.sav", nullptr));

    EXPECT_EQ(Listed("save", "*.sav", 16), (std::vector<std::string>{"data1.sav", "data2.sav", "存檔.sav"}));
    EXPECT_EQ(Listed("save", "data?.vd", 16), std::vector<std::string>{"data1.vd"});
    EXPECT_TRUE(Listed("save", "*.txt", 16).empty());
    EXPECT_TRUE(Listed("missing", "*.sav", 16).empty());
    // Three files match, so a capacity of 2 returns exactly 2 names and a capacity of 0 returns
    // none.
    EXPECT_EQ(Listed("save", "*.sav", 2).size(), 2u);
    EXPECT_TRUE(Listed("save", "*.sav", 0).empty());
}

TEST(ListFiles, PathTooLongMatchesNothing) {
    ScopedWorkDir dir;
    // 300 characters is longer than MAX_PATH (260), so the folder plus pattern cannot form a path,
    // and both calls are expected to report no match.
    std::string folder(300, 'a');
    EXPECT_TRUE(Listed(folder.c_str(), "*", 4).empty());
    EXPECT_EQ(FileExists(folder.c_str(), "*"), 0);
}

TEST(FileExists, AnyMatchFileOrFolder) {
    ScopedWorkDir dir;
    WriteTestFile("save\\data3.sav", std::string("x"));
    ASSERT_TRUE(CreateDirectoryA("save\\sub", nullptr));
    EXPECT_EQ(FileExists("save", "data3.sav"), 1);
    EXPECT_EQ(FileExists("save", "data*.sav"), 1);
    // Unlike ListFiles, FileExists counts a folder as a match.
    EXPECT_EQ(FileExists("save", "sub"), 1);
    EXPECT_EQ(FileExists("save", "data4.sav"), 0);
    EXPECT_EQ(FileExists("nowhere", "*"), 0);
}
