// The sound backend of builds without a sound platform: no decoder and no output device.
#include <memory>

#include "platform/sound/mp3_frames.h"
#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"

std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3StreamInfo&) { return nullptr; }

std::unique_ptr<PcmDevice> OpenPcmDevice(int, const SoundPcmFormat&, bool, PcmSource&) { return nullptr; }
