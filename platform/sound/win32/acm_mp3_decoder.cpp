// Layer III decoding through the audio compression manager's MPEG Layer-3 codec.
#include <windows.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/mp3_frames.h"
#include "platform/sound/sound_backend.h"

namespace {

// Decodes whole runs of MP3 frames to 16-bit PCM through an ACM stream. The stream is opened by
// CreateMp3Decoder and reopened by Restart, and Decode fails while no stream is open.
class AcmMp3Decoder : public Mp3Decoder {
public:
    // The source format describes one frame per block at the first frame's size, and the target is
    // 16-bit PCM at the same rate and channel count. For example, 128 kbit/s gives 16000 average
    // bytes per second, and 44100 Hz stereo gives a block align of 4 and 176400 bytes per second.
    explicit AcmMp3Decoder(const Mp3StreamInfo& info) {
        source_ = MPEGLAYER3WAVEFORMAT();
        source_.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        source_.wfx.nChannels = WORD(info.channels);
        source_.wfx.nSamplesPerSec = DWORD(info.sampleRate);
        source_.wfx.nAvgBytesPerSec = DWORD(info.bitrateKbps) * 1000 / 8;
        source_.wfx.nBlockAlign = 1;
        source_.wfx.wBitsPerSample = 0;
        source_.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
        source_.wID = MPEGLAYER3_ID_MPEG;
        source_.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
        source_.nBlockSize = WORD(info.firstFrameBytes);
        source_.nFramesPerBlock = 1;
        source_.nCodecDelay = 0;

        target_ = WAVEFORMATEX();
        target_.wFormatTag = WAVE_FORMAT_PCM;
        target_.nChannels = WORD(info.channels);
        target_.nSamplesPerSec = DWORD(info.sampleRate);
        target_.wBitsPerSample = 16;
        target_.nBlockAlign = WORD(2 * info.channels);
        target_.nAvgBytesPerSec = target_.nSamplesPerSec * target_.nBlockAlign;
        samplesPerFrame_ = size_t(info.samplesPerFrame);
        minFrameBytes_ = 24;  // the smallest Layer III frame (MPEG-2, 8 kbit/s at 24 kHz)
    }
    ~AcmMp3Decoder() override { Close(); }

    bool Open() { return acmStreamOpen(&stream_, nullptr, &source_.wfx, &target_, nullptr, 0, 0, 0) == 0; }

    // Appends the decoded samples to pcm and never clears it. For example, 4800 bytes with 1152
    // samples per frame and a block align of 4 reserves (200 + 2) * 1152 * 4 = 930816 bytes.
    bool Decode(const uint8_t* data, size_t size, std::vector<int16_t>& pcm) override {
        if (!stream_) return false;
        // Room for every frame the bytes can hold, whatever the codec's own estimate.
        size_t room = (size / minFrameBytes_ + 2) * samplesPerFrame_ * target_.nBlockAlign;
        out_.resize(room);
        // The codec may take only part of the input per call, so the conversion repeats on the
        // rest. Each pass reuses out_, and its samples are copied out before the next pass.
        while (size > 0) {
            ACMSTREAMHEADER header = {};
            header.cbStruct = sizeof header;
            header.pbSrc = const_cast<BYTE*>(data);
            header.cbSrcLength = DWORD(size);
            header.pbDst = out_.data();
            header.cbDstLength = DWORD(out_.size());
            if (acmStreamPrepareHeader(stream_, &header, 0) != 0) return false;
            MMRESULT result = acmStreamConvert(stream_, &header, 0);
            acmStreamUnprepareHeader(stream_, &header, 0);
            if (result != 0) return false;
            const int16_t* samples = reinterpret_cast<const int16_t*>(out_.data());
            pcm.insert(pcm.end(), samples, samples + header.cbDstLengthUsed / 2);
            // The loop stops when no input was taken or the reported count exceeds what is left,
            // so it cannot spin or run past the end.
            if (header.cbSrcLengthUsed == 0 || header.cbSrcLengthUsed > size) break;
            data += header.cbSrcLengthUsed;
            size -= header.cbSrcLengthUsed;
        }
        return true;
    }

    // Closes and reopens the stream so the codec starts again from a clean state, for example for
    // a new pass from the file's start.
    bool Restart() override {
        Close();
        return Open();
    }

private:
    // Clearing the handle lets Close run twice, from Restart and then the destructor, without
    // closing the same stream again.
    void Close() {
        if (stream_) acmStreamClose(stream_, 0);
        stream_ = nullptr;
    }

    MPEGLAYER3WAVEFORMAT source_;
    WAVEFORMATEX target_;
    HACMSTREAM stream_ = nullptr;
    size_t samplesPerFrame_;
    size_t minFrameBytes_;
    std::vector<BYTE> out_;
};

}  // namespace

// Null when the codec refuses the source format, so callers never get a decoder that has no open
// stream.
std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3StreamInfo& info) {
    auto decoder = std::make_unique<AcmMp3Decoder>(info);
    if (!decoder->Open()) return nullptr;
    return decoder;
}
