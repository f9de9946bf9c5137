// Fuzzes the MP3 frame index: every indexed frame must lie inside the input and start with a
// header of the stream's kind, and the trim must fit in what the frames decode to.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sound/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mp3StreamInfo info;
    if (!IndexMp3Frames(data, size, info)) {
        if (!info.frames.empty()) std::abort();
        return 0;
    }
    for (const Mp3Frame& f : info.frames) {
        if (f.offset > size || f.size > size - f.offset || f.size < 4) std::abort();
        Mp3FrameHeader h;
        if (!ParseMp3FrameHeader(data + f.offset, h) || h.sampleRate != info.sampleRate ||
            h.channels != info.channels || uint32_t(h.frameBytes) != f.size)
            std::abort();
    }
    uint64_t decoded = uint64_t(info.frames.size()) * uint64_t(info.samplesPerFrame);
    if (info.leadingSkip + info.playableSamples > decoded) std::abort();
    return 0;
}
