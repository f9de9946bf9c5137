// What each platform supplies under the sound library: an MP3 decoder and a PCM output device.
// win32/ gives the audio compression manager's codec and waveOut or DirectSound; null/ gives
// neither, so that without a device no driver opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/mp3_frames.h"
#include "platform/sound/sound_library.h"

class Mp3Decoder {
public:
    virtual ~Mp3Decoder() = default;
    // Decodes size bytes of whole frames and appends their 16-bit samples (interleaved, the
    // stream's channel count) to pcm. False when the codec fails; what it gave is kept.
    virtual bool Decode(const uint8_t* data, size_t size, std::vector<int16_t>& pcm) = 0;
    // Forgets every frame seen, so that the next Decode starts a stream afresh.
    virtual bool Restart() = 0;
};

// The platform's Layer III decoder for stream (its version, rate and channels), or null.
std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3StreamInfo& stream);

// What a device plays: called on the device's own thread.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Fills out with frames frames in the device's format.
    virtual void Render(uint8_t* out, size_t frames) = 0;
};

// An open output device. It pulls sound from its source on a thread of its own from opening
// until it is destroyed; destruction stops the thread before it returns.
class PcmDevice {
public:
    virtual ~PcmDevice() = default;
    // The device's name as the driver reports it.
    virtual const char* Name() const = 0;
};

// Opens output device (-1: the default) for format, through waveOut when useWaveOut is set and
// DirectSound otherwise, playing source. Null when no device accepts the format.
std::unique_ptr<PcmDevice> OpenPcmDevice(int device, const SoundPcmFormat& format, bool useWaveOut, PcmSource& source);
