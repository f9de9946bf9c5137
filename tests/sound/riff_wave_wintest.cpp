// The RIFF WAVE routines on files built byte by byte: reading, failures, writing, cue labels and
// chunk copies.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"
#include "media/win32/riff_wave.h"
#include "tests/support/test_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One chunk of a built file: a four-character id and its body, without the size field or pad byte,
// which Riff adds.
struct Chunk {
    std::string id;
    Bytes body;
};

// "RIFF" form chunks..., each chunk padded to an even size.
Bytes Riff(const std::string& form, const std::vector<Chunk>& chunks, const char* magic = "RIFF") {
    // The RIFF size is written as 0 first and patched once all chunks are in, because it depends
    // on the padded total.
    ByteWriter w;
    w.bytes(magic, 4).u32(0).bytes(form.data(), 4);
    for (const Chunk& c : chunks) {
        w.bytes(c.id.data(), 4).u32(uint32_t(c.body.size())).bytes(c.body.data(), c.body.size());
        // An odd body gets one zero pad byte that is not counted in the chunk's size field, e.g. a
        // 5-byte body takes 14 bytes in all: 8 of header, 5 of body and 1 of pad.
        if (c.body.size() % 2) w.u8(0);
    }
    // The RIFF size leaves out the magic and the size field itself, hence the 8.
    w.patch32(4, uint32_t(w.size() - 8));
    return w.data();
}

// The 16-byte PCM fmt body with no cbSize field.
Bytes PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    ByteWriter w;
    // Block align is bytes per frame: 16 bits mono gives 2 and 16 bits stereo gives 4; the average
    // rate is rate times align, e.g. 22050 times 2 is 44100.
    uint16_t align = uint16_t(bits / 8 * channels);
    w.u16(1).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits);
    return w.data();
}

// i * 7 alone would repeat every 256 bytes; adding i / 256 shifts each 256-byte block by one, so a
// block placed at the wrong 256-byte offset no longer compares equal.
Bytes Ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 256);
    return b;
}

// Owns the format and data buffers a loader hands out and frees them with GlobalFree; result is
// only meaningful once a loader has set it.
struct Loaded {
    int result;
    WAVEFORMATEX* format = nullptr;
    BYTE* data = nullptr;
    UINT size = 0;
    ~Loaded() {
        if (format) GlobalFree(format);
        if (data) GlobalFree(data);
    }
};

TEST(RiffWave, ReadsAPcmFileThroughTheIoBuffer) {
    ScopedWorkDir dir;
    Bytes data = Ramp(20001);
    // The 5-byte junk chunk and the 20001-byte data body are both odd, so the reader has to skip
    // the pad bytes and an unknown chunk between fmt and data.
    WriteTestFile("a.wav", Riff("WAVE", {{"fmt ", PcmFormat(1, 22050, 16)}, {"junk", Bytes(5, 1)}, {"data", data}}));

    HMMIO h = nullptr;
    WAVEFORMATEX* f = nullptr;
    MMCKINFO riff, chunk;
    ASSERT_EQ(RiffOpenWave("a.wav", &h, &f, &riff), RIFF_OK);
    EXPECT_EQ(f->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f->nSamplesPerSec, 22050u);
    EXPECT_EQ(f->nBlockAlign, 2);
    EXPECT_EQ(f->cbSize, 0);
    ASSERT_EQ(RiffStartDataRead(h, &chunk, &riff), RIFF_OK);
    EXPECT_EQ(chunk.cksize, data.size());
    // The buffer is 10 bytes larger than the data, so the loop ends on the reader's n == 0 at the
    // end of the chunk rather than on a full buffer.
    Bytes got(data.size() + 10);
    size_t at = 0;
    UINT n = 0;
    while (at < got.size()) {
        // Reads in 777-byte pieces: 25 full pieces make 19425 bytes, then one of 576, then 0.
        ASSERT_EQ(RiffReadData(h, 777, &got[at], &chunk, &n), RIFF_OK);
        if (n == 0) break;
        at += n;
    }
    EXPECT_EQ(at, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
    // Closing sets both the handle and the format pointer back to null.
    EXPECT_EQ(RiffCloseRead(&h, &f), RIFF_OK);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(f, nullptr);

    Loaded a, b;
    a.result = RiffLoadWave("a.wav", &a.format, &a.data, &a.size);
    // The two loaders take the same outputs in a different argument order.
    b.result = RiffLoadWaveData("a.wav", &b.size, &b.format, &b.data);
    for (Loaded* l : {&a, &b}) {
        ASSERT_EQ(l->result, RIFF_OK);
        ASSERT_EQ(l->size, data.size());
        EXPECT_EQ(std::memcmp(l->data, data.data(), data.size()), 0);
        EXPECT_EQ(l->format->nChannels, 1);
    }
}

TEST(RiffWave, KeepsTheExtraBytesOfOtherFormats) {
    ScopedWorkDir dir;
    ByteWriter fmt;
    // A non-PCM format whose cbSize is 4, followed by exactly those four extra bytes.
    fmt.u16(2).u16(1).u32(22050).u32(11100).u16(512).u16(4).u16(4).bytes("\x01\x02\x03\x04", 4);
    WriteTestFile("adpcm.wav", Riff("WAVE", {{"fmt ", fmt.data()}, {"data", Bytes(10, 0)}}));
    HMMIO h = nullptr;
    WAVEFORMATEX* f = nullptr;
    MMCKINFO riff;
    ASSERT_EQ(RiffOpenWave("adpcm.wav", &h, &f, &riff), RIFF_OK);
    EXPECT_EQ(f->wFormatTag, 2);
    ASSERT_EQ(f->cbSize, 4);
    // The extra bytes sit straight after the WAVEFORMATEX struct in the same buffer.
    EXPECT_EQ(std::memcmp(f + 1, "\x01\x02\x03\x04", 4), 0);
    RiffCloseRead(&h, &f);
}

TEST(RiffWave, RefusesFilesThatAreNotSoundWaves) {
    ScopedWorkDir dir;
    Bytes pcm = PcmFormat(1, 11025, 8);
    // The fmt body ends with a cbSize of 40 and then only two more bytes.
    ByteWriter overlong;  // extra size 40 in a chunk with room for 2
    overlong.u16(2).u16(1).u32(22050).u32(11100).u16(512).u16(4).u16(40).u16(0);
    struct Case {
        const char* what;
        Bytes file;
        int open;  // RiffOpenWave's result
        int load;  // RiffLoadWave's result
    } cases[] = {
        {"an AVI", Riff("AVI ", {{"fmt ", pcm}}), RIFF_E_NOT_WAVE, RIFF_E_NOT_WAVE},
        {"big-endian RIFX", Riff("WAVE", {{"fmt ", pcm}}, "RIFX"), RIFF_E_NOT_WAVE, RIFF_E_NOT_WAVE},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, RIFF_E_NOT_WAVE, RIFF_E_NOT_WAVE},
        {"no fmt chunk", Riff("WAVE", {{"data", Bytes(4, 0)}}), RIFF_E_CORRUPT, RIFF_E_CORRUPT},
        {"short fmt chunk", Riff("WAVE", {{"fmt ", Bytes(pcm.begin(), pcm.begin() + 14)}}), RIFF_E_CORRUPT,
         RIFF_E_CORRUPT},
        {"extra bytes past the chunk", Riff("WAVE", {{"fmt ", overlong.data()}}), RIFF_E_CORRUPT, RIFF_E_CORRUPT},
        {"no data chunk", Riff("WAVE", {{"fmt ", pcm}}), RIFF_OK, RIFF_E_CORRUPT},
    };
    for (const Case& c : cases) {
        WriteTestFile("x.wav", c.file);
        HMMIO h = nullptr;
        WAVEFORMATEX* f = nullptr;
        MMCKINFO riff;
        EXPECT_EQ(RiffOpenWave("x.wav", &h, &f, &riff), c.open) << c.what;
        // A handle is handed out only when the open succeeds.
        EXPECT_EQ(h != nullptr, c.open == RIFF_OK) << c.what;
        RiffCloseRead(&h, &f);
        Loaded l;
        // A file with fmt but no data chunk opens fine yet fails to load, which is why open and
        // load have separate expected results.
        EXPECT_EQ(RiffLoadWave("x.wav", &l.format, &l.data, &l.size), c.load) << c.what;
        // No data buffer is left behind on any failure.
        EXPECT_EQ(l.data, nullptr) << c.what;
    }
    Loaded missing;
    EXPECT_EQ(RiffLoadWave("missing.wav", &missing.format, &missing.data, &missing.size), RIFF_E_CANNOT_OPEN);
}

TEST(RiffWave, ADataChunkLongerThanTheFileIsCorrupt) {
    ScopedWorkDir dir;
    Bytes file = Riff("WAVE", {{"fmt ", PcmFormat(1, 11025, 8)}, {"data", Ramp(100)}});
    // The data body is last and even, so its size field starts 100 + 4 bytes from the end; low
    // byte 0xE8 and next byte 0x03 make 0x03E8.
    file[file.size() - 104] = 0xE8;  // the data chunk now claims 1000 bytes
    file[file.size() - 103] = 0x03;
    WriteTestFile("cut.wav", file);
    Loaded l;
    // The whole-file loader refuses the file outright.
    EXPECT_EQ(RiffLoadWave("cut.wav", &l.format, &l.data, &l.size), RIFF_E_CORRUPT);

    HMMIO h = nullptr;
    WAVEFORMATEX* f = nullptr;
    MMCKINFO riff, chunk;
    ASSERT_EQ(RiffOpenWave("cut.wav", &h, &f, &riff), RIFF_OK);
    ASSERT_EQ(RiffStartDataRead(h, &chunk, &riff), RIFF_OK);
    Bytes got(1000);
    UINT n = 0;
    // The streaming reader hands over the 100 bytes that exist, then reports the chunk as corrupt.
    EXPECT_EQ(RiffReadData(h, 1000, got.data(), &chunk, &n), RIFF_E_CORRUPT);
    EXPECT_EQ(n, 100u);
    RiffCloseRead(&h, &f);
}

TEST(RiffWave, SavesTheLayoutItReads) {
    ScopedWorkDir dir;
    Bytes data = Ramp(50000);  // several fills of the I/O buffer
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = 11025;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = 44100;
    // The last argument becomes the fact chunk's sample count: 50000 bytes at 4 bytes a frame make
    // 12500.
    ASSERT_EQ(RiffSaveWave("out.wav", &f, data.data(), UINT(data.size()), 12500), RIFF_OK);

    Bytes fmt = PcmFormat(2, 11025, 16);
    ByteWriter fact;
    fact.u32(12500);
    // The whole file is compared byte for byte, so the chunk order fmt, fact, data and the patched
    // RIFF size must match exactly.
    EXPECT_EQ(ReadTestFile("out.wav"), Riff("WAVE", {{"fmt ", fmt}, {"fact", fact.data()}, {"data", data}}));

    Loaded l;
    ASSERT_EQ(RiffLoadWave("out.wav", &l.format, &l.data, &l.size), RIFF_OK);
    EXPECT_EQ(l.size, data.size());
    EXPECT_EQ(l.format->nChannels, 2);
}

// A cue chunk of the given points (id, position) and an "adtl" list of labels (id, text).
Bytes CueFile(const std::vector<std::pair<uint32_t, uint32_t>>& points,
              const std::vector<std::pair<uint32_t, std::string>>& labels) {
    ByteWriter cue;
    cue.u32(uint32_t(points.size()));
    // Each point is 24 bytes: id, position, the "data" chunk id, two zero offsets, and the
    // position again as the sample offset.
    for (auto& p : points) cue.u32(p.first).u32(p.second).bytes("data", 4).u32(0).u32(0).u32(p.second);
    ByteWriter list;
    list.bytes("adtl", 4);
    for (auto& l : labels) {
        // A labl body is the cue id plus the text and its NUL, e.g. "Intro" gives 4 + 5 + 1 = 10
        // and "gone" gives 9, which takes a pad byte.
        uint32_t size = uint32_t(4 + l.second.size() + 1);
        list.bytes("labl", 4).u32(size).u32(l.first).bytes(l.second.c_str(), l.second.size() + 1);
        if (size % 2) list.u8(0);
    }
    return Riff("WAVE",
                {{"fmt ", PcmFormat(1, 8000, 8)}, {"data", Bytes(16, 128)}, {"cue ", cue.data()}, {"LIST", list.data()}});
}

TEST(RiffWave, ReadsCueLabelsIntoTenSlots) {
    ScopedWorkDir dir;
    std::string longLabel(60, 'x');
    // Points 12 and 2 share one of the ten slots, and 2 comes later; label 7 has no cue point; the
    // 60-character label is longer than a slot holds.
    WriteTestFile("cues.wav", CueFile({{1, 100}, {12, 200}, {2, 300}}, {{1, "Intro"}, {2, longLabel}, {12, "gone"}, {7, "no cue"}}));
    RiffCue cues[kRiffCueSlots];
    ASSERT_EQ(RiffReadCueLabels("cues.wav", cues), RIFF_OK);
    const RiffCue* intro = RiffFindCue(cues, 1);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->position, 100u);
    EXPECT_STREQ(intro->label, "Intro");
    const RiffCue* two = RiffFindCue(cues, 2);  // a later point of the same slot wins
    ASSERT_NE(two, nullptr);
    // A label longer than a slot is cut to kRiffLabelBytes - 1 characters, leaving room for the
    // NUL.
    EXPECT_EQ(std::string(two->label), std::string(kRiffLabelBytes - 1, 'x'));
    // Point 2 replaced point 12 in their shared slot, so the label "gone" is lost with it.
    EXPECT_EQ(RiffFindCue(cues, 12), nullptr);
    EXPECT_EQ(RiffFindCue(cues, 7), nullptr);

    Bytes bad = CueFile({{1, 100}}, {});
    // With no labels, the LIST chunk is the last 12 bytes and the one point the 24 bytes before
    // it, so this is the count's low byte, set to 50.
    bad[bad.size() - 12 - 24 - 4] = 50;  // the point count, beyond what the chunk holds
    WriteTestFile("bad.wav", bad);
    EXPECT_EQ(RiffReadCueLabels("bad.wav", cues), RIFF_E_CORRUPT);
    EXPECT_EQ(RiffReadCueLabels("missing.wav", cues), RIFF_E_CANNOT_OPEN);
}

TEST(RiffWave, CopiesTheDisplayAndPlaylistChunksAndNamesAMissingChunk) {
    ScopedWorkDir dir;
    WriteTestFile("src.wav", Riff("WAVE", {{"fmt ", PcmFormat(1, 8000, 8)}, {"DISP", Bytes{1, 2, 3}},
                                          {"plst", Bytes{4, 5, 6, 7}}, {"data", Bytes(8, 128)}}));
    HMMIO src = nullptr;
    WAVEFORMATEX* f = nullptr;
    MMCKINFO riff;
    ASSERT_EQ(RiffOpenWave("src.wav", &src, &f, &riff), RIFF_OK);

    char text[64] = "";
    MMCKINFO found;
    // On failure the text buffer receives the MMIO error's name.
    EXPECT_FALSE(RiffFindChunk(src, &riff, mmioFOURCC('s', 'm', 'p', 'l'), &found, text, sizeof text));
    EXPECT_STREQ(text, "MMIOERR_CHUNKNOTFOUND");
    EXPECT_TRUE(RiffFindChunk(src, &riff, mmioFOURCC('p', 'l', 's', 't'), &found, text, sizeof text));
    EXPECT_EQ(found.cksize, 4u);

    HMMIO dst = nullptr;
    MMCKINFO dstRiff, chunk;
    MMIOINFO info;
    // The created file already holds fmt and a fact chunk ahead of anything copied, as the
    // expected bytes below show.
    ASSERT_EQ(RiffCreateWave("dst.wav", f, &dst, &dstRiff), RIFF_OK);
    // Both DISP and plst are copied, so the count is 2.
    EXPECT_EQ(RiffCopyListChunks(src, &riff, dst), 2);
    ASSERT_EQ(RiffStartDataWrite(dst, &chunk, &info), RIFF_OK);
    UINT written = 0;
    ASSERT_EQ(RiffWriteData(dst, 2, (const BYTE*)"\x80\x81", &chunk, &info, &written), RIFF_OK);
    // The final 2 is the sample count written into fact.
    ASSERT_EQ(RiffCloseWrite(&dst, &chunk, &dstRiff, &info, 2), RIFF_OK);
    RiffCloseRead(&src, &f);

    ByteWriter fact;
    fact.u32(2);
    // The 3-byte DISP comes out padded, and the copies land between fact and data.
    EXPECT_EQ(ReadTestFile("dst.wav"),
              Riff("WAVE", {{"fmt ", PcmFormat(1, 8000, 8)}, {"fact", fact.data()}, {"DISP", Bytes{1, 2, 3}},
                            {"plst", Bytes{4, 5, 6, 7}}, {"data", Bytes{0x80, 0x81}}}));
}

}  // namespace
