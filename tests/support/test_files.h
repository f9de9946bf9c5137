// File helpers for tests: fresh working folders and whole-file reads and writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Creates a fresh, empty folder named after the running test under the current folder, makes it
// the working folder, and returns to the previous one when destroyed.
class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    const std::string& path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
};

// Writes bytes to path, creating the folders on the way ("/" or "\\" separated). Fails the test
// on error.
void WriteTestFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteTestFile(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadTestFile(const std::string& path);
std::string ReadTestText(const std::string& path);
bool TestFileExists(const std::string& path);
