// Shared helpers of the media tests: the display layout, the error log and .vd files laid out
// byte by byte.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/error_log.h"
#include "media/video_display.h"
#include "tests/support/test_files.h"

// Sets the display layout for a test (after the one read of the settings, so no later image
// construction changes it again).
inline void UseLayout(int rgb565) {
    EnsureDisplaySettings();
    ApplyDisplayLayout(rgb565);
}

// Opens "error.log" in the current folder for the scope and reads back what was reported.
class LogCapture {
public:
    LogCapture() { OpenErrorLog(); }
    ~LogCapture() { CloseErrorLog(); }
    // The reports so far, each followed by CR LF.
    std::string Reports() const {
        std::fflush(g_errorLog);
        std::string text = ReadTestText("error.log");
        const std::string start = "Log error start";
        EXPECT_EQ(text.compare(0, start.size(), start), 0);
        return text.substr(start.size());
    }
};

// Little-endian words appended one byte at a time.
inline void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}
inline void PutPixels(std::vector<uint8_t>& out, const std::vector<uint16_t>& pixels) {
    for (uint16_t p : pixels) {
        out.push_back(uint8_t(p & 0xFF));
        out.push_back(uint8_t(p >> 8));
    }
}

// A plain .vd file: {count, width, height} and then the pixels of every frame.
inline std::vector<uint8_t> PlainVd(int32_t count, int32_t width, int32_t height, const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> out;
    PutInt32(out, count);
    PutInt32(out, width);
    PutInt32(out, height);
    PutPixels(out, pixels);
    return out;
}

// A .vd file in the extension form: {-1, word1, word2}, the 13 extension words, the pixels.
inline std::vector<uint8_t> ExtendedVd(const std::array<int32_t, 13>& extension, const std::vector<uint16_t>& pixels,
                                       int32_t word1 = 1, int32_t word2 = 0) {
    std::vector<uint8_t> out;
    PutInt32(out, -1);
    PutInt32(out, word1);
    PutInt32(out, word2);
    for (int32_t w : extension) PutInt32(out, w);
    PutPixels(out, pixels);
    return out;
}

// count distinct pixels starting from seed, never 0x07C0 or 0x07E0.
inline std::vector<uint16_t> PixelRamp(size_t count, uint16_t seed) {
    std::vector<uint16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        uint16_t p = uint16_t(seed + i * 0x0123u);
        if (p == 0x07C0 || p == 0x07E0) p ^= 0x1000;
        out[i] = p;
    }
    return out;
}
