// The two Win32 output devices behind OpenPcmDevice.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"

// The WAVEFORMATEX of a PCM format.
WAVEFORMATEX ToWaveFormat(const SoundPcmFormat& format);

// waveOut on device (-1: the wave mapper); null when it refuses the format.
std::unique_ptr<PcmDevice> OpenWaveOutDevice(int device, const SoundPcmFormat& format, PcmSource& source);

// DirectSound on the default device; null when it cannot be created or refuses the format. Its
// name ends in " (Emulated)" when DirectSound runs on an emulated driver.
std::unique_ptr<PcmDevice> OpenDirectSoundDevice(const SoundPcmFormat& format, PcmSource& source);
