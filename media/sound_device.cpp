// OpenDigitalDriver: the rate, sample size and output path fallbacks.
#include "media/sound_device.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

int g_soundOn = 1;

const DigitalDriverCalls kSoundLibraryCalls = {SetSoundPreference, GetSoundPreference, OpenSoundDriver,
                                               DescribeSoundDriver, CloseSoundDriver};

SoundDriver OpenDigitalDriverWith(const DigitalDriverCalls& calls) {
    int rate = 22050;
    int bits = 16;
    const int channels = 1;
    // Preference 0 first, which the header names as DirectSound.
    calls.setPreference(SOUND_PREF_USE_WAVEOUT, 0);
    while (rate >= 11025) {
        SoundDriver driver = 0;
        // Read again on each pass because the branches below switch the preference.
        bool waveOut = calls.getPreference(SOUND_PREF_USE_WAVEOUT) != 0;
        if (calls.openDriver(&driver, -1, MakePcmFormat(uint32_t(rate), uint16_t(bits), uint16_t(channels))) == SOUND_DRIVER_OK) {
            SoundDriverInfo info;
            calls.describeDriver(driver, &info);
            char device[160];
            std::snprintf(device, sizeof device, "Device: %s", info.name);
            // A waveOut driver is always kept; a DirectSound one only when the device name holds
            // no "Emulated".
            if (waveOut || !std::strstr(device, "Emulated")) return driver;
            calls.closeDriver(driver);
            calls.setPreference(SOUND_PREF_USE_WAVEOUT, 1);
        } else if (!waveOut) {
            calls.setPreference(SOUND_PREF_USE_WAVEOUT, 1);
        } else {
            // Halving 22050 gives 11025, then 5512, which restarts at 22050 with 8 bits; a second
            // fall below 11025 with 8 bits ends the loop and returns 0.
            rate /= 2;
            if (rate < 11025 && bits == 16) {
                rate = 22050;
                bits = 8;
            }
        }
    }
    return 0;
}

SoundDriver OpenDigitalDriver() { return OpenDigitalDriverWith(kSoundLibraryCalls); }
