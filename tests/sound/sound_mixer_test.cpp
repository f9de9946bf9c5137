// Stream playback and mixing over a scripted decoder: passes, trimming, pause, volume, rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/mp3_frames.h"
#include "platform/sound/pcm_resampler.h"
#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"
#include "platform/sound/stream_mixer.h"
#include "tests/support/tone_purity.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Decodes every frame header it is given into samplesPerFrame samples of a sine at frequency
// (continuing from frame to frame), all channels alike; Restart starts the sine over.
class SineDecoder : public Mp3Decoder {
public:
    SineDecoder(double frequency, int rate, int channels, int amplitude = 10000)
        : frequency_(frequency), rate_(rate), channels_(channels), amplitude_(amplitude) {}
    bool Decode(const uint8_t* data, size_t size, std::vector<int16_t>& pcm) override {
        size_t pos = 0;
        Mp3FrameHeader h;
        while (size - pos >= 4 && ParseMp3FrameHeader(data + pos, h)) {
            for (int i = 0; i < h.samplesPerFrame; ++i, ++t_) {
                double v = amplitude_ * std::sin(2 * kPi * frequency_ * double(t_) / rate_);
                for (int c = 0; c < channels_; ++c) pcm.push_back(int16_t(std::lround(v)));
            }
            pos += size_t(h.frameBytes);
        }
        ++calls;
        return true;
    }
    bool Restart() override {
        t_ = 0;
        ++restarts;
        return true;
    }
    int calls = 0;
    int restarts = 0;

private:
    double frequency_;
    int rate_, channels_, amplitude_;
    long t_ = 0;
};

// An MPEG-1 stream of n frames at 44.1 kHz, 128 kbit/s, mono or stereo.
struct TestStream {
    std::vector<uint8_t> file;
    Mp3StreamInfo info;
};
TestStream MakeStream(int frames, int channels) {
    TestStream s;
    for (int i = 0; i < frames; ++i) {
        size_t at = s.file.size();
        s.file.resize(at + 417, 0);
        const uint8_t h[4] = {0xFF, 0xFB, 0x90, uint8_t(channels == 1 ? 0xC0 : 0x00)};
        std::memcpy(&s.file[at], h, 4);
    }
    EXPECT_TRUE(IndexMp3Frames(s.file.data(), s.file.size(), s.info));
    return s;
}

std::unique_ptr<MixerStream> NewStream(TestStream s, const SoundPcmFormat& out, double frequency = 441,
                                       SineDecoder** decoder = nullptr) {
    auto d = std::make_unique<SineDecoder>(frequency, s.info.sampleRate, s.info.channels);
    if (decoder) *decoder = d.get();
    return std::make_unique<MixerStream>(std::move(s.file), std::move(s.info), std::move(d), out);
}

// Renders 16-bit output in blocks of 512 frames until the stream is done (or maxFrames).
std::vector<int16_t> RenderUntilDone(SoundMixer& mixer, SoundStream id, const SoundPcmFormat& f, size_t maxFrames) {
    std::vector<int16_t> out;
    std::vector<uint8_t> block(512 * f.blockAlign);
    while (out.size() / f.channels < maxFrames && mixer.Status(id) == SOUND_STREAM_PLAYING) {
        mixer.Render(block.data(), 512);
        const int16_t* s = reinterpret_cast<const int16_t*>(block.data());
        out.insert(out.end(), s, s + 512 * f.channels);
    }
    return out;
}

// Output frames up to and including the last non-silent one.
size_t SoundingFrames(const std::vector<int16_t>& pcm, int channels) {
    size_t last = 0;
    for (size_t i = 0; i < pcm.size(); ++i)
        if (pcm[i] != 0) last = i / size_t(channels) + 1;
    return last;
}

int ZeroCrossings(const std::vector<int16_t>& pcm, int channels, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((pcm[(i - 1) * size_t(channels)] < 0) != (pcm[i * size_t(channels)] < 0)) ++n;
    return n;
}

int Peak(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t v : pcm) p = std::max(p, std::abs(int(v)));
    return p;
}

TEST(SoundMixer, APassPlaysEveryFrameOnceAndTheLoopCountRepeatsIt) {
    const SoundPcmFormat f = MakePcmFormat(44100, 16, 1);
    struct Case {
        int loops;
        size_t passes;
    } cases[] = {{1, 1}, {3, 3}, {-5, 1}};
    for (const Case& c : cases) {
        SoundMixer mixer(f);
        mixer.Add(7, NewStream(MakeStream(10, 1), f));
        EXPECT_EQ(mixer.Status(7), SOUND_STREAM_STOPPED);
        mixer.SetLoopCount(7, c.loops);
        mixer.Start(7);
        EXPECT_EQ(mixer.Status(7), SOUND_STREAM_PLAYING);
        std::vector<int16_t> out = RenderUntilDone(mixer, 7, f, 200000);
        EXPECT_EQ(mixer.Status(7), SOUND_STREAM_DONE) << c.loops;
        // The resampler keeps one frame back for interpolation: the very last one is not played.
        EXPECT_EQ(SoundingFrames(out, 1) + 1, c.passes * 10 * 1152) << c.loops;
        // 441 Hz: ten periods in 1000 samples, 20 crossings, across the pass boundaries too.
        EXPECT_NEAR(ZeroCrossings(out, 1, 0, c.passes * 11520 - 2), int(c.passes) * 230, 2) << c.loops;
    }
}

TEST(SoundMixer, LoopCountZeroNeverEnds) {
    const SoundPcmFormat f = MakePcmFormat(22050, 16, 1);
    SoundMixer mixer(f);
    mixer.Add(1, NewStream(MakeStream(2, 1), f));
    mixer.SetLoopCount(1, 0);
    mixer.Start(1);
    std::vector<int16_t> out = RenderUntilDone(mixer, 1, f, 50000);
    EXPECT_GE(out.size(), 50000u);
    EXPECT_EQ(mixer.Status(1), SOUND_STREAM_PLAYING);
}

TEST(SoundMixer, TrimsTheEncoderDelayAndPadding) {
    const SoundPcmFormat f = MakePcmFormat(44100, 16, 1);
    TestStream s = MakeStream(10, 1);
    s.info.leadingSkip = 1000;
    s.info.playableSamples = 5000;
    SoundMixer mixer(f);
    SineDecoder* decoder = nullptr;
    mixer.Add(1, NewStream(std::move(s), f, 441, &decoder));
    mixer.SetLoopCount(1, 2);
    mixer.Start(1);
    std::vector<int16_t> out = RenderUntilDone(mixer, 1, f, 100000);
    EXPECT_EQ(SoundingFrames(out, 1) + 1, 2u * 5000);
    // Sample 1000 of the sine comes first: its phase there is 2 pi 441 1000 / 44100 = 20 pi.
    EXPECT_NEAR(out[1], 10000 * std::sin(2 * kPi * 441 * 1001 / 44100.0), 2);
    // Frames after the playable part are never decoded: 6000 samples need 6 of the 10 frames.
    EXPECT_LE(decoder->calls, 2 * 2);
}

TEST(SoundMixer, PauseHoldsThePositionAndStartGoesOn) {
    const SoundPcmFormat f = MakePcmFormat(44100, 16, 1);
    SoundMixer mixer(f);
    mixer.Add(1, NewStream(MakeStream(4, 1), f));
    mixer.Start(1);
    std::vector<uint8_t> block(1000 * 2);
    mixer.Render(block.data(), 1000);
    mixer.Pause(1, true);
    EXPECT_EQ(mixer.Status(1), SOUND_STREAM_STOPPED);
    mixer.Render(block.data(), 1000);
    EXPECT_EQ(Peak(std::vector<int16_t>((int16_t*)block.data(), (int16_t*)block.data() + 1000)), 0);
    mixer.Start(1);  // a paused stream goes on rather than starting over
    std::vector<int16_t> rest = RenderUntilDone(mixer, 1, f, 100000);
    EXPECT_EQ(SoundingFrames(rest, 1) + 1, 4u * 1152 - 1000);

    // Pause 0 also lets it go on; a done stream starts over from the beginning.
    mixer.Start(1);
    mixer.Render(block.data(), 1000);
    mixer.Pause(1, true);
    mixer.Pause(1, false);
    EXPECT_EQ(mixer.Status(1), SOUND_STREAM_PLAYING);
    rest = RenderUntilDone(mixer, 1, f, 100000);
    EXPECT_EQ(SoundingFrames(rest, 1) + 1, 4u * 1152 - 1000);
    // Pausing a stream that does not play changes nothing.
    mixer.Pause(1, true);
    EXPECT_EQ(mixer.Status(1), SOUND_STREAM_DONE);
}

TEST(SoundMixer, VolumeScalesAndStreamsAddUpWithClipping) {
    const SoundPcmFormat f = MakePcmFormat(44100, 16, 1);
    struct Case {
        int volume;
        int peak;
    } cases[] = {{127, 10000}, {64, 5039}, {0, 0}, {500, 10000}, {-3, 0}};
    for (const Case& c : cases) {
        SoundMixer mixer(f);
        mixer.Add(1, NewStream(MakeStream(3, 1), f));
        mixer.SetVolume(1, c.volume);
        mixer.Start(1);
        EXPECT_NEAR(Peak(RenderUntilDone(mixer, 1, f, 100000)), c.peak, 3) << c.volume;
    }
    SoundMixer mixer(f);
    for (SoundStream id = 1; id <= 4; ++id) {
        mixer.Add(id, NewStream(MakeStream(3, 1), f));
        mixer.Start(id);
    }
    std::vector<int16_t> sum = RenderUntilDone(mixer, 1, f, 100000);
    // Four sines of 10000 in phase clip at both ends.
    EXPECT_EQ(*std::max_element(sum.begin(), sum.end()), 32767);
    EXPECT_EQ(*std::min_element(sum.begin(), sum.end()), -32768);
    EXPECT_TRUE(mixer.Remove(3));
    EXPECT_FALSE(mixer.Remove(3));
    EXPECT_EQ(mixer.Status(3), SOUND_STREAM_DONE);
}

TEST(SoundMixer, ConvertsRateAndChannelsKeepingThePitch) {
    struct Case {
        int outRate, outBits, outChannels, inChannels;
    } cases[] = {{22050, 16, 1, 1}, {11025, 8, 1, 2}, {44100, 16, 2, 1}, {22050, 8, 2, 2}, {48000, 16, 1, 1}};
    for (const Case& c : cases) {
        const SoundPcmFormat f = MakePcmFormat(c.outRate, c.outBits, c.outChannels);
        SoundMixer mixer(f);
        mixer.Add(1, NewStream(MakeStream(40, c.inChannels), f));  // 46080 samples at 44.1 kHz
        mixer.Start(1);
        std::vector<int16_t> out;
        std::vector<uint8_t> block(256 * f.blockAlign);
        while (mixer.Status(1) == SOUND_STREAM_PLAYING) {
            mixer.Render(block.data(), 256);
            for (size_t i = 0; i < 256u * f.channels; ++i) {
                int v = c.outBits == 8 ? (int(block[i]) - 128) * 256 : int(int16_t(block[2 * i] | block[2 * i + 1] << 8));
                out.push_back(int16_t(v));
            }
        }
        size_t frames = SoundingFrames(out, c.outChannels);
        double seconds = 46080 / 44100.0;
        EXPECT_NEAR(double(frames), seconds * c.outRate, 3) << c.outRate;
        // 441 Hz for 1.045 s: 921.6 crossings, whatever the rate.
        EXPECT_NEAR(ZeroCrossings(out, c.outChannels, 0, frames - 1), 921, 3) << c.outRate;
        if (c.outChannels == 2) {
            for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
        }
    }
}

// A pure tone comes out pure in every 16-bit device format: the rate conversion, the channel
// folding and the mix add no tone of their own (a steady one would stand under every note).
TEST(SoundMixer, AddsNoToneToAPureOne) {
    struct Case {
        int outRate, outChannels, inChannels;
        double tone;
    } cases[] = {{22050, 1, 1, 441}, {22050, 1, 2, 441}, {22050, 1, 2, 2205}, {44100, 2, 1, 441}, {48000, 1, 2, 1000}};
    for (const Case& c : cases) {
        const SoundPcmFormat f = MakePcmFormat(c.outRate, 16, c.outChannels);
        SoundMixer mixer(f);
        mixer.Add(1, NewStream(MakeStream(40, c.inChannels), f, c.tone));
        mixer.Start(1);
        std::vector<int16_t> out = RenderUntilDone(mixer, 1, f, 200000);
        std::vector<double> first;
        for (size_t i = 0; i < out.size(); i += size_t(c.outChannels)) first.push_back(out[i]);
        first.resize(size_t(c.outRate) / 4);  // a quarter of a second, inside the stream
        EXPECT_LT(StrongestOtherToneDb(first, c.outRate, c.tone), -60) << c.outRate << " Hz from " << c.inChannels;
    }
}

TEST(PcmResampler, FoldsStereoToMonoAndStoresEightBitCentred) {
    PcmResampler r(8000, 2, 8000, 1);
    const int16_t in[] = {1000, 3000, -4000, -2000, 500, 500};
    int32_t sum[3] = {};
    size_t consumed = 0;
    EXPECT_EQ(r.Mix(in, 3, consumed, sum, 3, 1), 2u);
    EXPECT_EQ(consumed, 3u);
    EXPECT_EQ(sum[0], 2000);
    EXPECT_EQ(sum[1], -3000);

    int32_t totals[] = {0, 127 * 32767, 127 * 40000, -127 * 40000, 127 * 256};
    uint8_t out8[5], out16[10];
    StorePcm(totals, 5, 127, 8, out8);
    EXPECT_EQ(out8[0], 128);
    EXPECT_EQ(out8[1], 255);
    EXPECT_EQ(out8[2], 255);
    EXPECT_EQ(out8[3], 0);
    EXPECT_EQ(out8[4], 129);
    StorePcm(totals, 5, 127, 16, out16);
    EXPECT_EQ(int16_t(out16[2] | out16[3] << 8), 32767);
    EXPECT_EQ(int16_t(out16[6] | out16[7] << 8), -32768);
}

}  // namespace
