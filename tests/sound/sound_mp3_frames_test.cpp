// MP3 frame headers and the frame index, on frames built byte by byte and on lame's own output.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "platform/sound/mp3_frames.h"

namespace {

using Bytes = std::vector<uint8_t>;

// n frames with header h (4 bytes) of frameBytes each, zero payload.
void AppendFrames(Bytes& out, const uint8_t (&h)[4], int frameBytes, int n) {
    for (int i = 0; i < n; ++i) {
        size_t at = out.size();
        out.resize(at + size_t(frameBytes), 0);
        std::memcpy(&out[at], h, 4);
    }
}

const uint8_t kMono44k128[4] = {0xFF, 0xFB, 0x90, 0xC0};  // MPEG-1, 128 kbit/s, 44.1 kHz, mono: 417 bytes
const uint8_t kMono48k128[4] = {0xFF, 0xFB, 0x94, 0xC0};  // the same at 48 kHz: 384 bytes

TEST(Mp3FrameHeader, DecodesTheLayerIIIHeaders) {
    struct Case {
        uint8_t h[4];
        int version, kbps, rate, channels, samples, bytes;
        bool crc;
    } cases[] = {
        {{0xFF, 0xFB, 0x90, 0xC0}, 10, 128, 44100, 1, 1152, 417, false},
        {{0xFF, 0xFB, 0x92, 0xC0}, 10, 128, 44100, 1, 1152, 418, false},  // padded
        {{0xFF, 0xFA, 0x90, 0x00}, 10, 128, 44100, 2, 1152, 417, true},
        {{0xFF, 0xFB, 0x94, 0x40}, 10, 128, 48000, 2, 1152, 384, false},  // joint stereo
        {{0xFF, 0xFB, 0xE8, 0x80}, 10, 320, 32000, 2, 1152, 1440, false},
        {{0xFF, 0xF3, 0x80, 0xC0}, 20, 64, 22050, 1, 576, 208, false},
        {{0xFF, 0xE3, 0x18, 0x00}, 25, 8, 8000, 2, 576, 72, false},
    };
    for (const Case& c : cases) {
        Mp3FrameHeader h;
        ASSERT_TRUE(ParseMp3FrameHeader(c.h, h)) << int(c.h[1]) << " " << int(c.h[2]);
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.bitrateKbps, c.kbps);
        EXPECT_EQ(h.sampleRate, c.rate);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.samplesPerFrame, c.samples);
        EXPECT_EQ(h.frameBytes, c.bytes);
        EXPECT_EQ(h.crc, c.crc);
    }
}

TEST(Mp3FrameHeader, RefusesOtherHeaders) {
    const uint8_t bad[][4] = {
        {0xFE, 0xFB, 0x90, 0xC0},  // no sync
        {0xFF, 0xDB, 0x90, 0xC0},  // sync cut short
        {0xFF, 0xFD, 0x90, 0xC0},  // Layer II
        {0xFF, 0xFF, 0x90, 0xC0},  // Layer I
        {0xFF, 0xF9, 0x90, 0xC0},  // reserved layer
        {0xFF, 0xEB, 0x90, 0xC0},  // reserved version
        {0xFF, 0xFB, 0x00, 0xC0},  // free format
        {0xFF, 0xFB, 0xF0, 0xC0},  // bitrate index 15
        {0xFF, 0xFB, 0x9C, 0xC0},  // sample-rate index 3
    };
    for (const auto& b : bad) {
        Mp3FrameHeader h;
        EXPECT_FALSE(ParseMp3FrameHeader(b, h)) << int(b[0]) << " " << int(b[1]) << " " << int(b[2]);
    }
}

TEST(Mp3Index, SkipsTagsAndFalseSyncsAndStopsAtTheFirstMismatch) {
    Bytes file = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};  // ID3v2 with 20 bytes of body
    file.resize(30, 0xFF);
    const uint8_t falseSync[] = {0xFF, 0xFB, 0x90, 0xC0, 0x12};  // a header no frame follows
    file.insert(file.end(), falseSync, falseSync + sizeof falseSync);
    size_t firstFrame = file.size();
    AppendFrames(file, kMono44k128, 417, 3);
    AppendFrames(file, kMono48k128, 384, 2);  // another sample rate: not part of the stream
    Mp3StreamInfo info;
    ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info));
    ASSERT_EQ(info.frames.size(), 3u);
    EXPECT_EQ(info.frames[0].offset, firstFrame);
    EXPECT_EQ(info.frames[2].offset, firstFrame + 2 * 417);
    EXPECT_EQ(info.frames[2].size, 417u);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bitrateKbps, 128);
    EXPECT_EQ(info.leadingSkip, 0u);
    EXPECT_EQ(info.playableSamples, 0u);
}

TEST(Mp3Index, LeavesOutATruncatedLastFrameAndTrailingTag) {
    Bytes file;
    AppendFrames(file, kMono44k128, 417, 4);
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    file.insert(file.end(), tag.begin(), tag.end());
    Mp3StreamInfo info;
    ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info));
    EXPECT_EQ(info.frames.size(), 4u);

    file.resize(3 * 417 + 200);  // the fourth frame cut off
    ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info));
    EXPECT_EQ(info.frames.size(), 3u);
}

TEST(Mp3Index, ReadsTheLameTagOfTheInfoFrame) {
    Bytes file;
    AppendFrames(file, kMono44k128, 417, 1);
    // After the header and 17 bytes of mono side information: "Info", flags 15, frame count,
    // byte count, table of contents, quality, then the LAME tag.
    size_t at = 4 + 17;
    std::memcpy(&file[at], "Info", 4);
    file[at + 7] = 0x0F;
    size_t lame = at + 8 + 4 + 4 + 100 + 4;
    std::memcpy(&file[lame], "LAME3.100", 9);
    file[lame + 21] = 0x24;  // delay 0x240 = 576, padding 0x57C = 1404
    file[lame + 22] = 0x05;
    file[lame + 23] = 0x7C;
    AppendFrames(file, kMono44k128, 417, 40);

    Mp3StreamInfo info;
    ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info));
    EXPECT_EQ(info.frames.size(), 40u);
    EXPECT_EQ(info.frames[0].offset, 417u);
    EXPECT_EQ(info.leadingSkip, 576u + kMp3DecoderDelay);
    EXPECT_EQ(info.playableSamples, 40u * 1152 - 576 - 1404);

    // An Info frame without a LAME tag is still no audio frame, and trims nothing.
    std::memset(&file[lame], 0, 9);
    ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info));
    EXPECT_EQ(info.frames.size(), 40u);
    EXPECT_EQ(info.playableSamples, 0u);

    // Padding beyond what was decoded is ignored rather than trusted.
    std::memcpy(&file[lame], "LAME3.100", 9);
    file[lame + 22] = 0x0F;
    file[lame + 23] = 0xFF;
    Bytes shortFile(file.begin(), file.begin() + 417 * 2);
    ASSERT_TRUE(IndexMp3Frames(shortFile.data(), shortFile.size(), info));
    EXPECT_EQ(info.frames.size(), 1u);
    EXPECT_EQ(info.playableSamples, 0u);
}

TEST(Mp3Index, FindsNothingInOtherData) {
    Mp3StreamInfo info;
    Bytes none(5000, 0);
    EXPECT_FALSE(IndexMp3Frames(none.data(), none.size(), info));
    EXPECT_FALSE(IndexMp3Frames(none.data(), 0, info));
    Bytes hugeTag = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};  // claims more than the file
    EXPECT_FALSE(IndexMp3Frames(hugeTag.data(), hugeTag.size(), info));
    EXPECT_TRUE(info.frames.empty());
}

TEST(Mp3Index, IndexesWhatLameWrites) {
    struct Case {
        const char* name;
        int version, rate, channels;
        uint64_t samples;
    } cases[] = {
        {"sine440.mp3", 10, 44100, 1, 44100},
        {"sine1000_stereo22k.mp3", 20, 22050, 2, 11025},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(ReadWholeFile((std::string(VELMORA_SOUND_FIXTURES) + "/" + c.name).c_str(), file)) << c.name;
        Mp3StreamInfo info;
        ASSERT_TRUE(IndexMp3Frames(file.data(), file.size(), info)) << c.name;
        EXPECT_EQ(info.version, c.version) << c.name;
        EXPECT_EQ(info.sampleRate, c.rate) << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
        EXPECT_EQ(info.playableSamples, c.samples) << c.name;
        uint64_t decoded = info.frames.size() * uint64_t(info.samplesPerFrame);
        EXPECT_GE(decoded, info.leadingSkip + info.playableSamples) << c.name;
        const Mp3Frame& last = info.frames.back();
        EXPECT_EQ(last.offset + last.size, file.size()) << c.name;
    }
}

}  // namespace
