// Fuzzes the run-length decoder: whatever the words, it writes only inside the frame's rows; and a
// frame it encodes decodes back to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/anim_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Width and height each fall in 1..64 and the stride adds 0..3 padding pixels, so data[0]=70
    // gives width 1 + 70 % 64 = 7 and data[2]=6 gives stride 7 + 2 = 9.
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64, stride = width + data[2] % 4;
    // An odd byte after the three header bytes is dropped, and the words keep the input's bytes in
    // host order.
    std::vector<uint16_t> words((size - 3) / 2);
    if (!words.empty()) std::memcpy(words.data(), data + 3, words.size() * 2);

    const uint16_t guard = 0xA5A5;
    // Eight guard words past the last row, together with each row's padding columns, show any
    // write outside the visible pixels.
    std::vector<uint16_t> frame(size_t(stride) * size_t(height) + 8, guard);
    // Only the visible part of each row is zeroed, so every pixel the encoder reads later has a
    // defined value.
    for (int y = 0; y < height; ++y) std::memset(&frame[size_t(y) * size_t(stride)], 0, 2 * size_t(width));
    (void)DecodeAnimRle(words.data(), words.size(), frame.data(), stride, width, height);
    // Each padding column between width and stride must still hold the guard after decoding.
    for (int y = 0; y < height; ++y)
        for (int x = width; x < stride; ++x)
            if (frame[size_t(y * stride + x)] != guard) std::abort();
    for (size_t i = size_t(stride) * size_t(height); i < frame.size(); ++i)
        if (frame[i] != guard) std::abort();

    std::vector<uint16_t> encoded;
    // A zero return is taken as nothing to check.
    if (EncodeAnimRle(frame.data(), stride, width, height, encoded) == 0) return 0;
    // The encoded stream must decode and reproduce every visible pixel of each row; padding is not
    // compared.
    std::vector<uint16_t> back(frame.size(), guard);
    if (!DecodeAnimRle(encoded.data(), encoded.size(), back.data(), stride, width, height)) std::abort();
    for (int y = 0; y < height; ++y)
        if (std::memcmp(&back[size_t(y * stride)], &frame[size_t(y * stride)], 2 * size_t(width)) != 0) std::abort();
    return 0;
}
