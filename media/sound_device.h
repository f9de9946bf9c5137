// Opening the game's one digital sound driver, with its DirectSound and waveOut fallbacks.
#pragma once
#include "platform/sound/sound_library.h"

// The calls OpenDigitalDriverWith makes into the sound library; tests pass scripted ones.
struct DigitalDriverCalls {
    int (*setPreference)(int index, int value);
    int (*getPreference)(int index);
    int (*openDriver)(SoundDriver* out, int device, const SoundPcmFormat& format);
    bool (*describeDriver)(SoundDriver driver, SoundDriverInfo* out);
    void (*closeDriver)(SoundDriver driver);
};

// The sound library itself.
extern const DigitalDriverCalls kSoundLibraryCalls;

// Opens the digital driver: DirectSound first at 22050 Hz, 16 bits, mono; waveOut at the same rate
// when DirectSound fails or runs on an emulated device; then waveOut at half the rate down to
// 11025 Hz, and the same again with 8-bit samples from 22050 Hz. Leaves preference 15 telling
// which of the two opened. Returns the driver, or 0 when no device accepts any of these (no sound).
SoundDriver OpenDigitalDriverWith(const DigitalDriverCalls& calls);

// OpenDigitalDriverWith on the sound library; the start-up calls it once, after the library
// started.
SoundDriver OpenDigitalDriver();

// The sound switch of the system window (1 at start): 0 silences the action sounds of the battle
// and the WAV player.
extern int g_soundOn;
