// MPEG audio Layer III frame index: where each frame of an MP3 file lies and what it holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One frame header, decoded.
struct Mp3FrameHeader {
    int version = 0;          // 10 MPEG-1, 20 MPEG-2, 25 MPEG-2.5
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;  // 1152 (MPEG-1) or 576
    int frameBytes = 0;       // header included
    bool crc = false;         // a 16-bit CRC follows the header
};

// Decodes the 4 header bytes at p. False for anything but a Layer III header with a listed
// bitrate (free format refused) and sample rate.
[[nodiscard]] bool ParseMp3FrameHeader(const uint8_t* p, Mp3FrameHeader& out);

struct Mp3Frame {
    uint32_t offset;  // from the start of the file
    uint32_t size;    // bytes, header included
};

// The audio frames of a file and how to play them without the encoder's padding.
struct Mp3StreamInfo {
    int version = 0;
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    int bitrateKbps = 0;          // of the first audio frame
    int firstFrameBytes = 0;
    std::vector<Mp3Frame> frames;  // audio frames in file order; an encoder's info frame is left out
    // Decoded sample frames to drop at the start of each pass (encoder delay plus the decoder's
    // synthesis delay) and to play after them; both 0 when the file does not say (play all).
    uint32_t leadingSkip = 0;
    uint64_t playableSamples = 0;
};

// The synthesis delay of a standard Layer III decoder, in samples.
constexpr uint32_t kMp3DecoderDelay = 529;
// At most this many frames are indexed (over four hours at 44.1 kHz).
constexpr size_t kMaxMp3Frames = 1u << 20;

// Indexes the frames of an MP3 file held in data: an ID3v2 tag at the start is skipped; the first
// frame is the first header, within the first 64 KiB after the tag, that another matching header
// follows (or that ends the file); frames then run while each header matches the first one in
// version, sample rate and channel count and the frame fits in the file. What follows the last
// such frame (an ID3v1 tag, junk) is ignored. A leading Xing/Info frame is not an audio frame; its
// LAME tag, when present, gives the delay and padding to trim. False (out cleared) when no frame
// is found.
[[nodiscard]] bool IndexMp3Frames(const uint8_t* data, size_t size, Mp3StreamInfo& out);
