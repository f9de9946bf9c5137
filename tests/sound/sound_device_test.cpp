// OpenDigitalDriver's fallbacks against a scripted library, and the library's calls without a
// device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "media/sound_device.h"
#include "platform/sound/sound_library.h"

namespace {

// One open attempt as the scripted library saw it: whether waveOut was selected at that moment,
// the rate and the bits.
struct Attempt {
    bool waveOut;
    int rate;
    int bits;
    bool operator==(const Attempt& o) const { return waveOut == o.waveOut && rate == o.rate && bits == o.bits; }
};

// A sound library that accepts what accepts says and names its DirectSound device dsName.
struct ScriptedLibrary {
    // Starts at a value no case expects, so each case's expected 0 or 1 shows that the driver
    // opener wrote the preference.
    int useWaveOut = 7;
    std::function<bool(const Attempt&)> accepts;
    std::string dsName;
    std::vector<Attempt> attempts;
    std::vector<SoundDriver> closed;
    // The handle of the last accepted open; handles are attempt numbers, so they start at 1 and
    // are never 0.
    SoundDriver opened = 0;
    // Stays true only while every open request was mono PCM with block align and byte rate derived
    // from rate and bits.
    bool formatsConsistent = true;
};
ScriptedLibrary g_lib;

// The lambdas follow the signatures of set preference, get preference, open, describe and close,
// in that order.
const DigitalDriverCalls kScripted = {
    [](int index, int value) {
        EXPECT_EQ(index, SOUND_PREF_USE_WAVEOUT);
        int old = g_lib.useWaveOut;
        g_lib.useWaveOut = value;
        return old;
    },
    [](int index) { return index == SOUND_PREF_USE_WAVEOUT ? g_lib.useWaveOut : -1; },
    [](SoundDriver* out, int device, const SoundPcmFormat& f) {
        EXPECT_EQ(device, -1);
        // waveOut counts as chosen for any nonzero preference.
        Attempt a{g_lib.useWaveOut != 0, int(f.samplesPerSec), f.bitsPerSample};
        g_lib.attempts.push_back(a);
        // For 22050 Hz at 16 bits, block align must be 2 and the byte rate 44100.
        g_lib.formatsConsistent = g_lib.formatsConsistent && f.formatTag == 1 && f.channels == 1 &&
                                  f.blockAlign == f.bitsPerSample / 8 && f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
        if (!g_lib.accepts(a)) {
            *out = 0;
            return int(SOUND_DRIVER_NO_DEVICE);
        }
        *out = g_lib.opened = SoundDriver(g_lib.attempts.size());
        return int(SOUND_DRIVER_OK);
    },
    [](SoundDriver d, SoundDriverInfo* info) {
        *info = SoundDriverInfo();
        // The name follows the preference at the time of the call, so a DirectSound driver reports
        // dsName, which is how the emulated case gets its marked name.
        std::snprintf(info->name, sizeof info->name, "%s", g_lib.useWaveOut ? "waveOut Emulated Wave" : g_lib.dsName.c_str());
        return true;
    },
    [](SoundDriver d) { g_lib.closed.push_back(d); },
};

TEST(OpenDigitalDriver, FallsBackFromDirectSoundToWaveOutThenToLowerRatesAndEightBits) {
    const Attempt ds22{false, 22050, 16}, wo22{true, 22050, 16}, wo11{true, 11025, 16};
    const Attempt wo22x8{true, 22050, 8}, wo11x8{true, 11025, 8};
    struct Case {
        const char* what;
        std::function<bool(const Attempt&)> accepts;
        const char* dsName;
        std::vector<Attempt> attempts;
        bool opens;
        int useWaveOut;
        size_t closed;
    } cases[] = {
        {"everything accepted", [](const Attempt&) { return true; }, "DirectSound Speakers", {ds22}, true, 0, 0},
        {"emulated DirectSound", [](const Attempt&) { return true; }, "DirectSound Speakers (Emulated)",
         {ds22, wo22}, true, 1, 1},
        {"DirectSound refuses", [](const Attempt& a) { return a.waveOut; }, "", {ds22, wo22}, true, 1, 0},
        {"only 8 bits", [](const Attempt& a) { return a.waveOut && a.bits == 8; }, "", {ds22, wo22, wo11, wo22x8},
         true, 1, 0},
        {"only 11025 Hz, 8 bits", [](const Attempt& a) { return a.waveOut && a.bits == 8 && a.rate == 11025; }, "",
         {ds22, wo22, wo11, wo22x8, wo11x8}, true, 1, 0},
        {"nothing accepted", [](const Attempt&) { return false; }, "", {ds22, wo22, wo11, wo22x8, wo11x8}, false, 1, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh library.
        g_lib = ScriptedLibrary();
        g_lib.accepts = c.accepts;
        g_lib.dsName = c.dsName;
        SoundDriver driver = OpenDigitalDriverWith(kScripted);
        EXPECT_EQ(g_lib.attempts, c.attempts) << c.what;
        EXPECT_EQ(driver != 0, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(driver, g_lib.opened) << c.what;
        }
        EXPECT_EQ(g_lib.useWaveOut, c.useWaveOut) << c.what;
        EXPECT_EQ(g_lib.closed.size(), c.closed) << c.what;
        if (c.closed) {
            EXPECT_EQ(g_lib.closed[0], 1u) << c.what;  // the emulated driver
        }
        EXPECT_TRUE(g_lib.formatsConsistent) << c.what;
    }
}

TEST(SoundLibrary, RefusesDriversBeforeStartAndFormatsItCannotPlay) {
    ShutDownSoundLibrary();
    SoundPcmFormat f;
    SoundDriver driver = 99;
    // Before the library starts, open fails and sets the handle to 0, overwriting the 99.
    EXPECT_EQ(OpenSoundDriver(&driver, -1, f), SOUND_DRIVER_NOT_STARTED);
    EXPECT_EQ(driver, 0u);
    ASSERT_EQ(StartSoundLibrary(), 1);
    struct Case {
        uint16_t tag, channels, bits;
        uint32_t rate;
    } bad[] = {{2, 1, 16, 22050}, {1, 3, 16, 22050}, {1, 1, 12, 22050}, {1, 1, 16, 4000}, {1, 2, 8, 96000}};
    for (const Case& c : bad) {
        f.formatTag = c.tag;
        f.channels = c.channels;
        f.bitsPerSample = c.bits;
        f.samplesPerSec = c.rate;
        EXPECT_EQ(OpenSoundDriver(&driver, -1, f), SOUND_DRIVER_BAD_FORMAT) << c.tag << " " << c.rate;
    }
    // QuickStartSound refuses 96000 Hz and accepts 44100 Hz stereo 16-bit.
    EXPECT_EQ(QuickStartSound(1, 0, 96000, 16, 2), 0);
    EXPECT_EQ(QuickStartSound(1, 0, 44100, 16, 2), 1);
    EXPECT_EQ(SetSoundPreference(SOUND_PREF_COUNT, 1), -1);
    EXPECT_EQ(GetSoundPreference(-1), -1);
    // Setting a preference returns its previous value, 0 here.
    EXPECT_EQ(SetSoundPreference(SOUND_PREF_USE_WAVEOUT, 1), 0);
    EXPECT_EQ(GetSoundPreference(SOUND_PREF_USE_WAVEOUT), 1);
    StartSoundLibrary();  // already started: the preference stays
    EXPECT_EQ(GetSoundPreference(SOUND_PREF_USE_WAVEOUT), 1);
    EXPECT_STREQ(SetSoundLibraryFolder("win32"), "win32");
    ShutDownSoundLibrary();
    // A second shutdown in a row is accepted.
    ShutDownSoundLibrary();
}

TEST(SoundLibrary, CallsOnHandlesThatAreNotOpenDoNothing) {
    StartSoundLibrary();
    // Neither 0 nor 12345 is ever opened; each call either reports failure or done, or has no
    // effect.
    for (uint32_t h : {0u, 12345u}) {
        EXPECT_EQ(OpenSoundStream(h, "x.mp3", 0), 0u);
        StartSoundStream(h);
        PauseSoundStream(h, 1);
        SetSoundStreamVolume(h, 100);
        SetSoundStreamLoopCount(h, 5000);
        EXPECT_EQ(SoundStreamStatus(h), SOUND_STREAM_DONE);
        CloseSoundStream(h);
        SoundDriverInfo info;
        EXPECT_FALSE(DescribeSoundDriver(h, &info));
        // A failed describe still leaves an empty name.
        EXPECT_EQ(info.name[0], 0);
        CloseSoundDriver(h);
    }
    ShutDownSoundLibrary();
}

#ifdef VELMORA_SOUND_NO_DEVICE
// Built only when VELMORA_SOUND_NO_DEVICE is defined.
TEST(SoundLibrary, WithoutADeviceNoDriverOpens) {
    StartSoundLibrary();
    EXPECT_EQ(OpenDigitalDriver(), 0u);
    EXPECT_EQ(GetSoundPreference(SOUND_PREF_USE_WAVEOUT), 1);  // it went on to waveOut
    ShutDownSoundLibrary();
}
#endif

}  // namespace
