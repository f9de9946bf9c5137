// The sound library on Wine's real devices: the game's driver opens through DirectSound, streams
// play by themselves as the game drives them, and what they play reaches the ALSA capture file
// (scripts/wine-run.sh; the test's CMake sets VELMORA_SOUND_CAPTURE to capture.raw here).
//
// ALSA's capture device has no clock of its own, so Wine plays it faster than real time: nothing
// here measures time, only what was played.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "media/sound_device.h"
#include "platform/sound/sound_library.h"
#include "tests/support/tone_purity.h"
#include "tests/support/test_files.h"

namespace {

std::string Fixture(const char* name) { return std::string(VELMORA_SOUND_FIXTURES) + "/" + name; }

// Waits (at most ten seconds) while the stream's status is what.
void WaitWhile(SoundStream s, int what) {
    for (DWORD start = GetTickCount(); SoundStreamStatus(s) == what && GetTickCount() - start < 10000;) Sleep(5);
}

// A stretch of sound in the capture: samples with no run of more than 20 zeros inside. Crossings
// count the sign changes of samples beyond 0.02, so that the resampler's faint ringing at either
// end does not count.
struct Sounding {
    size_t start, length;
    int crossings;
    float peak;
};

// The left channel of frames [from, from + count) of the capture.
std::vector<double> CapturedSamples(size_t from, size_t count) {
    std::vector<uint8_t> bytes = ReadTestFile("capture.raw");
    std::vector<double> out;
    for (size_t i = from; i < from + count && 8 * i + 4 <= bytes.size(); ++i) {
        float v;
        std::memcpy(&v, &bytes[8 * i], 4);
        out.push_back(v);
    }
    return out;
}

// The stretches of the capture's left channel. Wine's DirectSound mixes into the device's own
// format, which on the capture device is 32-bit float stereo (the rate is Wine's choice).
std::vector<Sounding> CapturedSound() {
    std::vector<uint8_t> bytes = ReadTestFile("capture.raw");
    std::vector<Sounding> found;
    size_t frames = bytes.size() / 8, zeros = 0;
    bool in = false;
    float previous = 0;
    for (size_t i = 0; i < frames; ++i) {
        float v;
        std::memcpy(&v, &bytes[8 * i], 4);
        EXPECT_LE(std::fabs(v), 1.0f) << "not float samples at frame " << i;
        if (!(std::fabs(v) <= 1.0f)) return {};
        if (v == 0 && in && ++zeros > 20) in = false;
        if (v == 0) continue;
        if (!in) {
            found.push_back({i, 0, 0, 0});
            in = true;
            previous = 0;
        }
        zeros = 0;
        Sounding& s = found.back();
        if (std::fabs(v) > 0.02f) {
            if (previous != 0 && (previous < 0) != (v < 0)) ++s.crossings;
            previous = v;
        }
        s.peak = std::max(s.peak, std::fabs(v));
        s.length = i + 1 - s.start;
    }
    return found;
}

class SoundDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetSoundLibraryFolder("win32");
        StartSoundLibrary();
        driver_ = OpenDigitalDriver();
        QuickStartSound(1, 0, 44100, 16, 2);
    }
    static void TearDownTestSuite() { ShutDownSoundLibrary(); }
    static SoundDriver driver_;
};
SoundDriver SoundDevice::driver_ = 0;

TEST_F(SoundDevice, TheGameDriverOpensThroughDirectSoundAt22050HzMono) {
    ASSERT_NE(driver_, 0u);
    SoundDriverInfo info;
    ASSERT_TRUE(DescribeSoundDriver(driver_, &info));
    EXPECT_EQ(info.samplesPerSec, 22050u);
    EXPECT_EQ(info.bitsPerSample, 16u);
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(std::strncmp(info.name, "DirectSound ", 12), 0) << info.name;
    EXPECT_EQ(GetSoundPreference(SOUND_PREF_USE_WAVEOUT), 0);
}

TEST_F(SoundDevice, StreamsPlayPauseAndLoopIntoTheCapture) {
    ASSERT_NE(driver_, 0u);
    // Music: volume 100, one pass.
    SoundStream music = OpenSoundStream(driver_, Fixture("sine440.mp3").c_str(), 0);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(SoundStreamStatus(music), SOUND_STREAM_STOPPED);
    SetSoundStreamVolume(music, 100);
    StartSoundStream(music);
    EXPECT_EQ(SoundStreamStatus(music), SOUND_STREAM_PLAYING);
    WaitWhile(music, SOUND_STREAM_PLAYING);
    EXPECT_EQ(SoundStreamStatus(music), SOUND_STREAM_DONE);
    CloseSoundStream(music);
    EXPECT_EQ(SoundStreamStatus(music), SOUND_STREAM_DONE);
    Sleep(100);

    // Two passes at full volume.
    SoundStream twice = OpenSoundStream(driver_, Fixture("sine440.mp3").c_str(), 0);
    SetSoundStreamLoopCount(twice, 2);
    StartSoundStream(twice);
    WaitWhile(twice, SOUND_STREAM_PLAYING);
    EXPECT_EQ(SoundStreamStatus(twice), SOUND_STREAM_DONE);
    Sleep(100);

    // The walking sound: looping, paused while the player stands still, then going on.
    SoundStream walk = OpenSoundStream(driver_, Fixture("sine440.mp3").c_str(), 0);
    SetSoundStreamLoopCount(walk, 5000);
    Sleep(50);
    EXPECT_EQ(SoundStreamStatus(walk), SOUND_STREAM_STOPPED);  // opened, not started: silent
    StartSoundStream(walk);
    Sleep(20);
    PauseSoundStream(walk, 1);
    EXPECT_EQ(SoundStreamStatus(walk), SOUND_STREAM_STOPPED);
    Sleep(200);
    EXPECT_EQ(SoundStreamStatus(walk), SOUND_STREAM_STOPPED);
    StartSoundStream(walk);
    EXPECT_EQ(SoundStreamStatus(walk), SOUND_STREAM_PLAYING);
    Sleep(1000);
    EXPECT_EQ(SoundStreamStatus(walk), SOUND_STREAM_PLAYING);  // 5000 passes go on
    CloseSoundStream(walk);
    CloseSoundStream(twice);
    Sleep(300);

    std::vector<Sounding> sound = CapturedSound();
    ASSERT_GE(sound.size(), 4u);
    // One second of 440 Hz at volume 100 of 127, then two seconds at full volume.
    EXPECT_NEAR(sound[0].crossings, 880, 6);
    EXPECT_NEAR(sound[1].crossings, 2 * 880, 8);
    EXPECT_NEAR(double(sound[1].length) / double(sound[0].length), 2.0, 0.01);
    EXPECT_NEAR(sound[0].peak * 127 / 100, sound[1].peak, sound[1].peak * 0.03);
    EXPECT_NEAR(sound[1].peak, 0.5, 0.05);  // sox wrote it at half scale
    // What reached the device is the sine alone: its rate is the stretch's length over a second.
    const double rate = double(sound[0].length);
    std::vector<double> middle = CapturedSamples(sound[0].start + sound[0].length / 4, sound[0].length / 2);
    EXPECT_LT(StrongestOtherToneDb(middle, rate, 440), -60) << "at " << rate << " Hz";
    // The walking sound, cut where it paused, then going on for more than a pass.
    EXPECT_LT(sound[2].length, sound[0].length);
    EXPECT_GT(sound[3].length, sound[0].length);
}

TEST_F(SoundDevice, AWaveOutDriverOpensAndPlaysEightBitSound) {
    int previous = SetSoundPreference(SOUND_PREF_USE_WAVEOUT, 1);
    SoundDriver waveOut = 0;
    ASSERT_EQ(OpenSoundDriver(&waveOut, -1, MakePcmFormat(11025, 8, 1)), SOUND_DRIVER_OK);
    SoundDriverInfo info;
    ASSERT_TRUE(DescribeSoundDriver(waveOut, &info));
    EXPECT_EQ(std::strncmp(info.name, "waveOut ", 8), 0) << info.name;
    EXPECT_EQ(info.samplesPerSec, 11025u);
    SoundStream s = OpenSoundStream(waveOut, Fixture("sine1000_stereo22k.mp3").c_str(), 0);
    ASSERT_NE(s, 0u);
    StartSoundStream(s);
    EXPECT_EQ(SoundStreamStatus(s), SOUND_STREAM_PLAYING);
    WaitWhile(s, SOUND_STREAM_PLAYING);
    EXPECT_EQ(SoundStreamStatus(s), SOUND_STREAM_DONE);
    CloseSoundDriver(waveOut);  // closes its stream too
    EXPECT_EQ(SoundStreamStatus(s), SOUND_STREAM_DONE);
    StartSoundStream(s);
    EXPECT_EQ(SoundStreamStatus(s), SOUND_STREAM_DONE);
    SetSoundPreference(SOUND_PREF_USE_WAVEOUT, previous);
}

}  // namespace
