// The MP3 path under Wine: lame's output decoded through the audio compression manager and
// converted to each driver format keeps its length and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/sound_library.h"
#include "platform/sound/stream_mixer.h"
#include "tests/support/tone_purity.h"

namespace {

std::string Fixture(const char* name) { return std::string(VELMORA_SOUND_FIXTURES) + "/" + name; }

// Plays a stream offline to its end: the first channel as 16-bit values.
std::vector<int> PlayToEnd(const char* file, const SoundPcmFormat& f, int loops) {
    SoundMixer mixer(f);
    std::unique_ptr<MixerStream> stream = OpenMp3Stream(Fixture(file).c_str(), f);
    EXPECT_TRUE(stream) << file;
    if (!stream) return {};
    mixer.Add(1, std::move(stream));
    mixer.SetLoopCount(1, loops);
    mixer.Start(1);
    std::vector<int> out;
    std::vector<uint8_t> block(441 * f.blockAlign);
    while (mixer.Status(1) == SOUND_STREAM_PLAYING && out.size() < 10u * f.samplesPerSec) {
        mixer.Render(block.data(), 441);
        for (size_t i = 0; i < 441; ++i) {
            const uint8_t* s = &block[i * f.blockAlign];
            out.push_back(f.bitsPerSample == 8 ? (int(s[0]) - 128) * 256 : int(int16_t(s[0] | s[1] << 8)));
        }
    }
    while (!out.empty() && out.back() == 0) out.pop_back();  // the silent rest of the last block
    return out;
}

int ZeroCrossings(const std::vector<int>& pcm) {
    int n = 0;
    for (size_t i = 1; i < pcm.size(); ++i)
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++n;
    return n;
}

TEST(Mp3Stream, DecodesToTheEncodedLengthAndPitchInEveryDriverFormat) {
    struct Case {
        const char* file;
        int fileRate, rate, bits, channels;
        double seconds;
        int crossings;  // two per period
    } cases[] = {
        {"sine440.mp3", 44100, 44100, 16, 1, 1.0, 880},
        {"sine440.mp3", 44100, 22050, 16, 1, 1.0, 880},
        {"sine440.mp3", 44100, 11025, 8, 1, 1.0, 880},
        {"sine440.mp3", 44100, 22050, 16, 2, 1.0, 880},
        {"sine1000_stereo22k.mp3", 22050, 22050, 16, 1, 0.5, 1000},
        {"sine1000_stereo22k.mp3", 22050, 44100, 16, 2, 0.5, 1000},
    };
    for (const Case& c : cases) {
        std::vector<int> pcm = PlayToEnd(c.file, MakePcmFormat(c.rate, c.bits, c.channels), 1);
        EXPECT_NEAR(double(pcm.size()), c.seconds * c.rate, 4) << c.file << " at " << c.rate;
        EXPECT_NEAR(ZeroCrossings(pcm), c.crossings, 4) << c.file << " at " << c.rate;
        // sox wrote the sine at half of full scale; the codec keeps its level.
        int peak = 0;
        for (int v : pcm) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, 16384, 1200) << c.file << " at " << c.rate;
        // Nothing but the sine in the band the file can hold: no tone of the decoder's, the rate
        // conversion's or the mix's (raising the rate leaves faint images above that band).
        if (c.bits == 16) {
            std::vector<double> middle(pcm.begin() + ptrdiff_t(pcm.size() / 4), pcm.begin() + ptrdiff_t(pcm.size() * 3 / 4));
            EXPECT_LT(StrongestOtherToneDb(middle, c.rate, c.crossings / 2 / c.seconds, c.fileRate / 2.0), -60)
                << c.file << " at " << c.rate;
        }
    }
}

TEST(Mp3Stream, LoopsWithoutAGap) {
    const SoundPcmFormat f = MakePcmFormat(22050, 16, 1);
    std::vector<int> thrice = PlayToEnd("sine440.mp3", f, 3);
    EXPECT_NEAR(double(thrice.size()), 3 * 22050, 4);
    EXPECT_NEAR(ZeroCrossings(thrice), 3 * 880, 8);
    // No run of silence where one pass meets the next.
    int longestQuiet = 0, quiet = 0;
    for (int v : thrice) {
        quiet = std::abs(v) < 500 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, 10);
}

TEST(Mp3Stream, RefusesFilesWithoutFrames) {
    const SoundPcmFormat f = MakePcmFormat(22050, 16, 1);
    EXPECT_FALSE(OpenMp3Stream("missing.mp3", f));
    EXPECT_FALSE(OpenMp3Stream(Fixture("sine440.wav").c_str(), f));
}

}  // namespace
