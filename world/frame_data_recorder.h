// The frame-data recorder: lines of four numbers into a file named by a row of a name table.
#pragma once
#include <cstdio>

constexpr int kFrameDataNameBytes = 20;

class FrameDataRecorder {
public:
    FrameDataRecorder() = default;
    ~FrameDataRecorder();
    FrameDataRecorder(const FrameDataRecorder&) = delete;
    FrameDataRecorder& operator=(const FrameDataRecorder&) = delete;

    // Creates or truncates ("w+b") the file whose name is entry row of names (rowCount entries of
    // 20 bytes, each zero-terminated inside its field), closing any file open before. Returns
    // false, with no file open, for a row outside the table, an empty or unterminated name, or a
    // file that cannot be created.
    bool Open(const char (*names)[kFrameDataNameBytes], int rowCount, int row);
    // Writes one line "%6d %6d %6d %6d\r\n"; false when no file is open or the write fails.
    bool WriteLine(int a, int b, int c, int d);
    // Closes the file; false when none was open or its last writes failed.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};
