// Animation file writer.
#include "tools/formats/anim_file_writer.h"

#include <cstddef>
#include <memory>

#include "base/byte_writer.h"
#include "media/anim_file.h"

std::vector<uint8_t> AnimFile(const AnimFileContent& a) {
    // Frames past the table's entries are dropped.
    const int entries = a.newLayout ? kAnimMaxFrames : kAnimOldMaxFrames;
    const uint32_t headerBytes = a.newLayout ? kAnimNewHeaderBytes : kAnimOldHeaderBytes;
    const size_t frameCount = a.frames.size() < size_t(entries) ? a.frames.size() : size_t(entries);
    std::vector<uint32_t> offsets;
    // Each frame starts after the ones before it: header H and frames of 10 and 6 words give
    // offsets H, H + 20 and H + 32, the last being the end offset.
    uint32_t at = headerBytes;
    for (size_t i = 0; i < frameCount; ++i) {
        offsets.push_back(at);
        at += uint32_t(2 * a.frames[i].words.size());
    }
    offsets.push_back(at);

    ByteWriter w;
    // The new layout opens with -1 and padding to the old header's size before the table.
    if (a.newLayout) w.i32(-1).zeros(kAnimOldHeaderBytes - 4);
    w.i32(int32_t(frameCount)).i32(0).i32(a.canvasWidth).i32(a.canvasHeight);
    for (int i = 0; i < kAnimBoundaries; ++i) w.i32(i < int(a.boundaries.size()) ? a.boundaries[size_t(i)] : 0);
    auto array = [&](auto field) {
        for (int i = 0; i < entries; ++i) w.i32(size_t(i) < frameCount ? field(a.frames[size_t(i)]) : 0);
    };
    array([](const AnimFileFrame& f) { return f.x; });
    array([](const AnimFileFrame& f) { return f.y; });
    // An encoded frame's width is written negative.
    array([](const AnimFileFrame& f) { return f.encoded ? -f.width : f.width; });
    array([](const AnimFileFrame& f) { return f.height; });
    // The end offset is written only when fewer frames than entries leave a slot for it.
    for (int i = 0; i < entries; ++i) w.i32(i < int(offsets.size()) ? int32_t(offsets[size_t(i)]) : 0);
    for (size_t i = 0; i < frameCount; ++i)
        for (uint16_t word : a.frames[i].words) w.u16(word);
    return w.data();
}
