// The DirectSound WAV player under Wine: opening results, streamed and static play, looping,
// stopping without a deadlock, volume, and the release of DirectSound.
#include <windows.h>
#include <dsound.h>
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/sound_device.h"
#include "media/win32/riff_wave.h"
#include "media/win32/wave_player.h"
#include "tests/support/test_files.h"

namespace {

// Writes a 16-bit mono sine of the given length at 22050 Hz (or 8-bit when bits is 8).
void WriteSine(const char* path, double seconds, int bits = 16) {
    // Mono, so a block is bits/8 bytes; at 16 bits one second takes 44100 bytes.
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = WORD(bits);
    f.nBlockAlign = WORD(bits / 8);
    f.nAvgBytesPerSec = 22050 * f.nBlockAlign;
    // The count is truncated: 0.25 s gives 5512 samples, and 0.5 s gives 11025.
    size_t samples = size_t(seconds * 22050);
    std::vector<BYTE> data(samples * f.nBlockAlign);
    for (size_t i = 0; i < samples; ++i) {
        double v = std::sin(2 * 3.14159265358979 * 440 * double(i) / 22050);
        if (bits == 8) {
            // 8-bit PCM is unsigned and centred on 128; a peak of 100 keeps each value between 28
            // and 228.
            data[i] = BYTE(128 + 100 * v);
        } else {
            int16_t s = int16_t(12000 * v);
            std::memcpy(&data[2 * i], &s, 2);
        }
    }
    ASSERT_EQ(RiffSaveWave(path, &f, data.data(), UINT(data.size()), DWORD(samples)), RIFF_OK);
}

// Waits at most ten seconds while the player plays.
bool WaitUntilStopped(const WavePlayer& p) {
    // The unsigned difference of tick counts stays right when the counter wraps; polling every 5
    // ms and giving up after ten seconds makes a player that never stops fail the test instead of
    // hanging it.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(5)) {
        if (!p.playing) return true;
    }
    return false;
}

WavePlayer PlayerFor(const char* path, bool staticBuffer = false, bool loop = false) {
    WavePlayer p;
    // Zeroing first leaves every pointer, handle and flag at zero before the path and flags are
    // set; snprintf cuts the path to the field and always ends it with a null.
    std::memset(&p, 0, sizeof p);
    std::snprintf(p.path, sizeof p.path, "%s", path);
    p.staticBuffer = staticBuffer;
    p.loop = loop;
    return p;
}

TEST(WavePlayer, ReleaseWithoutInitDoesNothingAndOpenNeedsDirectSound) {
    // Released before any init, the global stays null, so the open below has no DirectSound to
    // make a buffer with.
    ReleaseDirectSound();
    EXPECT_EQ(g_directSound, nullptr);
    ScopedWorkDir dir;
    WriteSine("a.wav", 0.1);
    WavePlayer p = PlayerFor("a.wav");
    EXPECT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_NO_BUFFER);
    EXPECT_FALSE(p.opened);
    EXPECT_EQ(p.file, nullptr);
}

class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitDirectSound(GetDesktopWindow()), 1); }
    void TearDown() override {
        ReleaseDirectSound();
        // The second call finds the global already null.
        ReleaseDirectSound();  // a second release (a second WM_DESTROY) is harmless
        EXPECT_EQ(g_directSound, nullptr);
        // The static-buffer test turns the sound switch off; turning it back on keeps later tests
        // from being silenced.
        g_soundOn = 1;
    }
    ScopedWorkDir dir_;
};

TEST_F(WavePlayerTest, OpenTellsWhatIsWrongWithAFile) {
    WriteSine("ok.wav", 0.1);
    WAVEFORMATEX adpcm = {};
    // Format tag 2 with a 512-byte block and zero samples gives a file whose format is not PCM.
    adpcm.wFormatTag = 2;
    adpcm.nChannels = 1;
    adpcm.nSamplesPerSec = 22050;
    adpcm.nBlockAlign = 512;
    const BYTE block[4] = {};
    ASSERT_EQ(RiffSaveWave("adpcm.wav", &adpcm, block, sizeof block, 0), RIFF_OK);
    std::vector<uint8_t> noData = ReadTestFile("ok.wav");
    // The test expects these four bytes at offset 48 to leave a file with a valid format but no
    // chunk named data.
    std::memcpy(&noData[48], "dat_", 4);
    WriteTestFile("nodata.wav", noData);
    struct Case {
        const char* path;
        int result;
    } cases[] = {{"missing.wav", WAVE_PLAYER_FILE_ERROR}, {"adpcm.wav", WAVE_PLAYER_NOT_PCM},
                 {"nodata.wav", WAVE_PLAYER_NO_DATA}, {"ok.wav", WAVE_PLAYER_OK}};
    for (const Case& c : cases) {
        // Each file must give the same result streamed and static, and Close is called even after
        // a failed open.
        for (bool isStatic : {false, true}) {
            WavePlayer p = PlayerFor(c.path, isStatic);
            EXPECT_EQ(WavePlayerOpen(&p), c.result) << c.path << " static " << isStatic;
            EXPECT_EQ(p.opened, c.result == WAVE_PLAYER_OK) << c.path;
            WavePlayerClose(&p);
        }
    }
}

TEST_F(WavePlayerTest, AStreamedFilePlaysAllItsDataAndStopsByItself) {
    for (double seconds : {0.5, 5.0}) {  // within one buffer, and over several refills
        WriteSine("s.wav", seconds);
        WavePlayer p = PlayerFor("s.wav");
        ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK);
        EXPECT_EQ(p.segmentBytes, 8268u);  // 22050 x 3 x 2 / 16, whole samples
        // Sixteen segments make 132288 bytes, about three seconds at 44100 bytes a second, so the
        // five-second file needs refills.
        EXPECT_EQ(p.bufferBytes, 16u * 8268);
        WavePlayerPlay(&p);
        EXPECT_TRUE(p.playing);
        EXPECT_NE(p.thread, nullptr);
        EXPECT_TRUE(WaitUntilStopped(p)) << seconds;
        // The whole data part is filled and no more: 0.5 s is 11025 samples, or 22050 bytes.
        EXPECT_EQ(p.bytesFilled, DWORD(seconds * 22050) * 2) << seconds;
        EXPECT_TRUE(p.endOfData);
        WavePlayerClose(&p);
        EXPECT_FALSE(p.opened);
        EXPECT_EQ(p.buffer, nullptr);
        EXPECT_EQ(p.thread, nullptr);
        EXPECT_EQ(p.bytesFilled, 0u);
    }
}

TEST_F(WavePlayerTest, AClosedOrOpenPlayerOpensAgainWithItsPathAndFlags) {
    WriteSine("r.wav", 0.2);
    for (bool isStatic : {false, true}) {
        WavePlayer p = PlayerFor("r.wav", isStatic, true);
        ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK);
        EXPECT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK) << isStatic;  // closes the first opening
        WavePlayerClose(&p);
        // Close keeps the path and flags, so Open can be called again with nothing set.
        EXPECT_STREQ(p.path, "r.wav");
        EXPECT_EQ(p.staticBuffer, isStatic);
        EXPECT_TRUE(p.loop);
        ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK) << isStatic;
        EXPECT_TRUE(p.opened);
        WavePlayerClose(&p);
    }
}

TEST_F(WavePlayerTest, ALoopingStreamGoesOnUntilStoppedAndStopsAtOnce) {
    WriteSine("loop.wav", 0.5, 8);
    WavePlayer p = PlayerFor("loop.wav", false, true);
    ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK);
    WavePlayerPlay(&p);
    Sleep(1500);
    EXPECT_TRUE(p.playing);
    EXPECT_FALSE(p.endOfData);
    // A pass is 11025 bytes of 8-bit data, so more than 22050 bytes means the fill went past the
    // end at least twice.
    EXPECT_GT(p.bytesFilled, 2u * 11025);  // the data started over
    DWORD start = GetTickCount();
    WavePlayerStop(&p);
    // Stop has to end the fill thread at once rather than wait for a loop that never ends.
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(p.playing);
    EXPECT_EQ(p.thread, nullptr);
    EXPECT_EQ(p.bytesFilled, 0u);  // rewound for the next play

    WavePlayerToggleLoop(&p);
    EXPECT_FALSE(p.loop);
    WavePlayerPlay(&p);  // plays again from the start, once
    EXPECT_TRUE(WaitUntilStopped(p));
    // One pass of the file and no more, now that looping is off.
    EXPECT_EQ(p.bytesFilled, 11025u);
    WavePlayerClose(&p);
}

TEST_F(WavePlayerTest, AStaticFilePlaysFromItsOneBufferAndTheSoundSwitchSilencesIt) {
    WriteSine("st.wav", 0.25);
    WavePlayer p = PlayerFor("st.wav", true);
    ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK);
    // A static buffer holds all the data at once, 5512 samples or 11024 bytes, and needs no notify
    // object since nothing is refilled.
    EXPECT_EQ(p.bufferBytes, DWORD(0.25 * 22050) * 2);
    EXPECT_EQ(p.notify, nullptr);
    g_soundOn = 0;
    WavePlayerPlay(&p);
    EXPECT_FALSE(p.playing);
    g_soundOn = 1;
    WavePlayerPlay(&p);
    EXPECT_TRUE(p.playing);
    DWORD status = 0;
    ASSERT_EQ(p.buffer->GetStatus(&status), DS_OK);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING);
    // The player was made with loop off, so the buffer plays once.
    EXPECT_FALSE(status & DSBSTATUS_LOOPING);
    WavePlayerStop(&p);
    ASSERT_EQ(p.buffer->GetStatus(&status), DS_OK);
    EXPECT_FALSE(status & DSBSTATUS_PLAYING);
    WavePlayerClose(&p);
}

TEST_F(WavePlayerTest, VolumeIsTenthsOfADecibelBelowFortyAndStaysInRange) {
    WriteSine("v.wav", 0.1);
    WavePlayer p = PlayerFor("v.wav");
    ASSERT_EQ(WavePlayerOpen(&p), WAVE_PLAYER_OK);
    struct Case {
        int volume;
        LONG level;
    } cases[] = {{100, -3000}, {400, 0}, {1000, 0}, {0, -4000}, {-1000, -10000}};
    for (const Case& c : cases) {
        WavePlayerSetVolume(&p, c.volume);
        // The level starts at 1, which no case expects, so a GetVolume that writes nothing fails
        // the check.
        LONG level = 1;
        ASSERT_EQ(p.buffer->GetVolume(&level), DS_OK);
        EXPECT_EQ(level, c.level) << c.volume;
    }
    WavePlayerClose(&p);
}

}  // namespace
