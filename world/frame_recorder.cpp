// The frame recorder and its BMP files.
#include "world/frame_recorder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"
#include "media/video.h"
#include "media/video_display.h"
#include "world/scene_lock.h"

const char* g_recordFileFormat = "d:\\rcbmp\\%06d.bmp";
uint16_t g_recordedFrame[640 * 480] = {};
int g_recordFrameCount = 0;

namespace {
// Writes v little-endian, low byte first, and advances p. Put32 is two Put16 calls, low half
// first; for example, 54 becomes the bytes 36 00 00 00.
void Put16(uint8_t*& p, uint32_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p, v >> 16);
}

// The folder part of path: everything before its last backslash or slash; empty when none.
std::string FolderOf(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// A run of frames that could not be written is logged once, at its first frame.
bool g_lastFrameFailed = false;

void SkipFrame(const char* path) {
    if (!g_lastFrameFailed) LogErrorf("%s    open error", path);
    g_lastFrameFailed = true;
}
}  // namespace

void EncodeFrameBmp(const uint16_t* frame, int rgb565, uint8_t* out) {
    uint8_t* p = out;
    *p++ = 'B';
    *p++ = 'M';
    // The 14-byte file header (magic, file size, a reserved zero, pixel data at offset 54) comes
    // first, then the 40-byte info header that begins with its own size.
    Put32(p, kFrameBmpBytes);
    Put32(p, 0);
    Put32(p, 54);
    Put32(p, 40);
    Put32(p, kSceneWidth);
    // A positive height marks a bottom-up BMP, so the pixel loop below writes the last scene row
    // first.
    Put32(p, kSceneHeight);
    Put16(p, 1);
    Put16(p, 16);
    // Compression 0 with 16 bits per pixel is the BMP 5-5-5 layout, which is why RGB565 pixels are
    // converted below.
    Put32(p, 0);
    Put32(p, kSceneWidth * kSceneHeight * 2);
    // The horizontal and vertical resolution fields, in pixels per metre.
    Put32(p, 3779);
    Put32(p, 3779);
    Put32(p, 0);
    Put32(p, 0);
    for (int y = kSceneHeight - 1; y >= 0; --y)
        for (int x = 0; x < kSceneWidth; ++x) {
            const uint16_t c = frame[y * kSceneWidth + x];
            // For 565 input, (c >> 6) << 5 drops green's lowest bit and moves red and green down
            // one place, and the blue bits are kept. White 0xFFFF gives 0x7FE0 | 0x1F = 0x7FFF.
            Put16(p, rgb565 ? uint16_t((((c >> 6) << 5) & 0x7FFF) | (c & 0x1F)) : c);
        }
}

void RecordFrame(WorldSurface& surface) {
    {
        // The lock is scoped to this block, so the surface is released before the file work
        // starts.
        SceneLock lock(surface);
        const uint16_t* scene = lock.pixels();
        // With no pixels, or a frame equal to the last one written, nothing is counted and no file
        // is made.
        if (!scene || std::memcmp(scene, g_recordedFrame, sizeof g_recordedFrame) == 0) return;
        std::memcpy(g_recordedFrame, scene, sizeof g_recordedFrame);
    }
    // The number is taken before the write, so a frame that fails still uses up its number.
    ++g_recordFrameCount;
    char path[300];
    std::snprintf(path, sizeof path, g_recordFileFormat, g_recordFrameCount);
    const std::string folder = FolderOf(path);
    if (!folder.empty()) {
        const MakeFolderResult made = MakeFolder(folder.c_str());
        // A folder that already exists counts as success. Any other result skips the frame.
        if (made != MakeFolderResult::kCreated && made != MakeFolderResult::kExists) return SkipFrame(folder.c_str());
    }
    // Static, so the 614454-byte buffer is allocated once and reused for every frame.
    static std::vector<uint8_t> bmp(kFrameBmpBytes);
    EncodeFrameBmp(g_recordedFrame, g_rgb565, bmp.data());
    if (!WriteWholeFile(path, bmp.data(), bmp.size())) return SkipFrame(path);
    // A success ends the failing run, so the next failure is logged again.
    g_lastFrameFailed = false;
}
