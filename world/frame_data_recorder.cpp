// The frame-data recorder.
#include "world/frame_data_recorder.h"

#include <cstring>

FrameDataRecorder::~FrameDataRecorder() { Close(); }

// Closing first means a failed Open never leaves an earlier file open. The memchr test keeps the
// name from being read past its 20-byte field when no zero ends it.
bool FrameDataRecorder::Open(const char (*names)[kFrameDataNameBytes], int rowCount, int row) {
    Close();
    if (!names || row < 0 || row >= rowCount) return false;
    const char* name = names[row];
    if (!std::memchr(name, 0, kFrameDataNameBytes) || name[0] == 0) return false;
    file_ = std::fopen(name, "w+b");
    return file_ != nullptr;
}

bool FrameDataRecorder::WriteLine(int a, int b, int c, int d) {
    return file_ && std::fprintf(file_, "%6d %6d %6d %6d\r\n", a, b, c, d) > 0;
}

bool FrameDataRecorder::Close() {
    if (!file_) return false;
    // ferror has to be read before fclose, because the stream is gone afterwards. The result is
    // false if either the earlier writes or the close failed.
    bool ok = std::ferror(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}
