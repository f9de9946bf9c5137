// MPEG audio Layer III frame headers, ID3v2 skipping and the Xing/LAME info frame.
#include "platform/sound/mp3_frames.h"

#include <cstring>
#include <utility>

#include "base/byte_reader.h"

namespace {

// Layer III bitrates in kbit/s by bitrate index; 0 is free format, 15 invalid.
const int kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const int kRatesV1[3] = {44100, 48000, 32000};

bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.version == b.version && a.sampleRate == b.sampleRate && a.channels == b.channels;
}

// A header at offset whose frame fits in the file.
bool FrameAt(const uint8_t* data, size_t size, size_t offset, Mp3FrameHeader& out) {
    if (offset > size || size - offset < 4) return false;
    if (!ParseMp3FrameHeader(data + offset, out)) return false;
    return size_t(out.frameBytes) <= size - offset;
}

// ID3v2: "ID3", version, flags, a 28-bit syncsafe size, 10 more bytes when a footer is flagged.
size_t Id3v2Length(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    uint32_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80) return 0;
        body = (body << 7) | data[i];
    }
    size_t length = 10 + size_t(body) + ((data[5] & 0x10) ? 10 : 0);
    return length <= size ? length : 0;
}

// Where the Xing/Info tag of a frame sits: after the header, the CRC and the side information.
size_t XingOffset(const Mp3FrameHeader& h) {
    size_t side = h.version == 10 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    return 4 + (h.crc ? 2 : 0) + side;
}

struct InfoFrame {
    bool present = false;
    bool hasLameTag = false;
    uint32_t encoderDelay = 0;
    uint32_t padding = 0;
};

// Reads a Xing/Info frame: "Xing" or "Info", flags (1 frames, 2 bytes, 4 table of contents,
// 8 quality), the flagged fields, then a LAME tag whose bytes 21 to 23 hold the encoder delay and
// the padding, 12 bits each.
InfoFrame ReadInfoFrame(const uint8_t* frame, const Mp3FrameHeader& h) {
    InfoFrame info;
    ByteReader r(frame, size_t(h.frameBytes));
    if (!r.seek(XingOffset(h))) return info;
    char tag[4];
    if (!r.bytes(tag, 4) || (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0)) return info;
    info.present = true;
    uint8_t f[4];
    if (!r.bytes(f, 4)) return info;
    uint32_t flags = uint32_t(f[0]) << 24 | uint32_t(f[1]) << 16 | uint32_t(f[2]) << 8 | f[3];
    size_t skip = ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    uint8_t lame[24];
    if (!r.skip(skip) || !r.bytes(lame, sizeof lame) || std::memcmp(lame, "LAME", 4) != 0) return info;
    info.hasLameTag = true;
    info.encoderDelay = (uint32_t(lame[21]) << 4) | (lame[22] >> 4);
    info.padding = (uint32_t(lame[22] & 0x0F) << 8) | lame[23];
    return info;
}

}  // namespace

bool ParseMp3FrameHeader(const uint8_t* p, Mp3FrameHeader& out) {
    out = Mp3FrameHeader();
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int versionBits = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    if (versionBits == 1 || layerBits != 1) return false;  // reserved version; not Layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    Mp3FrameHeader h;
    h.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    h.crc = (p[1] & 1) == 0;
    h.bitrateKbps = h.version == 10 ? kBitratesV1[bitrateIndex] : kBitratesV2[bitrateIndex];
    h.sampleRate = kRatesV1[rateIndex] / (h.version == 10 ? 1 : h.version == 20 ? 2 : 4);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.samplesPerFrame = h.version == 10 ? 1152 : 576;
    int padding = (p[2] >> 1) & 1;
    h.frameBytes = (h.samplesPerFrame / 8) * h.bitrateKbps * 1000 / h.sampleRate + padding;
    out = h;
    return true;
}

bool IndexMp3Frames(const uint8_t* data, size_t size, Mp3StreamInfo& out) {
    out = Mp3StreamInfo();
    size_t start = Id3v2Length(data, size);
    size_t searchEnd = size - start > 65536 ? start + 65536 : size;

    Mp3FrameHeader first;
    size_t pos = start;
    for (; pos < searchEnd; ++pos) {
        if (!FrameAt(data, size, pos, first)) continue;
        size_t next = pos + size_t(first.frameBytes);
        Mp3FrameHeader following;
        if (next == size || (FrameAt(data, size, next, following) && SameStream(first, following))) break;
    }
    if (pos >= searchEnd) return false;

    Mp3StreamInfo info;
    info.version = first.version;
    info.sampleRate = first.sampleRate;
    info.channels = first.channels;
    info.samplesPerFrame = first.samplesPerFrame;

    InfoFrame tag = ReadInfoFrame(data + pos, first);
    if (tag.present) pos += size_t(first.frameBytes);

    Mp3FrameHeader h;
    while (info.frames.size() < kMaxMp3Frames && FrameAt(data, size, pos, h) && SameStream(first, h)) {
        if (info.frames.empty()) {
            info.bitrateKbps = h.bitrateKbps;
            info.firstFrameBytes = h.frameBytes;
        }
        info.frames.push_back({uint32_t(pos), uint32_t(h.frameBytes)});
        pos += size_t(h.frameBytes);
    }
    if (info.frames.empty()) return false;

    if (tag.hasLameTag) {
        uint64_t decoded = uint64_t(info.frames.size()) * uint64_t(info.samplesPerFrame);
        uint64_t trimmed = uint64_t(tag.encoderDelay) + tag.padding;
        uint64_t skip = uint64_t(tag.encoderDelay) + kMp3DecoderDelay;
        if (trimmed < decoded && skip < decoded) {
            info.leadingSkip = uint32_t(skip);
            info.playableSamples = decoded - trimmed;
            if (info.playableSamples > decoded - skip) info.playableSamples = decoded - skip;
        }
    }
    out = std::move(info);
    return true;
}
