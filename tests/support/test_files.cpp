// File helpers for tests.
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/big5.h"
#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {
// Gives the running test's "Suite.Name" with each '/' and '\' turned into '_', so that the name
// makes a single folder; a parameterized "P/Suite.Case/0" becomes "P_Suite.Case_0". Outside a
// running test it gives "test".
std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

// Creates each folder of path's parents; names are passed to the C runtime as they are, so Big5
// names reach Win32 in the ANSI code page.
void MakeParents(const std::string& path) {
    // Steps by the length Big5CharLength gives, so bytes inside a multi-byte character are not
    // tested as separators. Each prefix that ends just before a separator is created; errors, such
    // as a folder that already exists, are ignored. The final component after the last separator
    // is the file and is not created.
    for (size_t i = 0; i < path.size(); i += Big5CharLength(path.data(), i, path.size())) {
        if (path[i] != '/' && path[i] != '\\') continue;
        std::string dir = path.substr(0, i);
        if (dir.empty()) continue;
#ifdef _WIN32
        _mkdir(dir.c_str());
#else
        mkdir(dir.c_str(), 0777);
#endif
    }
}
}  // namespace

// Any folder left by an earlier run of the same test is removed first, with its errors ignored,
// then made again and entered, so relative paths start empty. The destructor returns to the
// previous folder.
ScopedWorkDir::ScopedWorkDir() {
    previous_ = fs::current_path().string();
    path_ = (fs::current_path() / TestName()).string();
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
    fs::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() { fs::current_path(previous_); }

// ASSERT_ failures return only from this function, so the test is marked failed while the caller
// carries on.
void WriteTestFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    MakeParents(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << "cannot create " << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

void WriteTestFile(const std::string& path, const std::string& text) {
    WriteTestFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A missing or unreadable file gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadTestFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) out.insert(out.end(), block, block + got);
    std::fclose(f);
    return out;
}

std::string ReadTestText(const std::string& path) {
    std::vector<uint8_t> b = ReadTestFile(path);
    return std::string(b.begin(), b.end());
}

// Exists here means it can be opened for reading.
bool TestFileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
