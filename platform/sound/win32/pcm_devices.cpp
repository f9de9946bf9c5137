// OpenPcmDevice on Win32: DirectSound, or waveOut when asked for.
#include "platform/sound/win32/pcm_devices.h"

// Copies the fields unchanged; cbSize stays 0 from the zero initialisation, as plain PCM needs.
WAVEFORMATEX ToWaveFormat(const SoundPcmFormat& format) {
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = format.channels;
    wfx.nSamplesPerSec = format.samplesPerSec;
    wfx.wBitsPerSample = format.bitsPerSample;
    wfx.nBlockAlign = format.blockAlign;
    wfx.nAvgBytesPerSec = format.avgBytesPerSec;
    return wfx;
}

// The device index reaches only waveOut; DirectSound always uses the default device.
std::unique_ptr<PcmDevice> OpenPcmDevice(int device, const SoundPcmFormat& format, bool useWaveOut, PcmSource& source) {
    return useWaveOut ? OpenWaveOutDevice(device, format, source) : OpenDirectSoundDevice(format, source);
}
