// The streams of one driver: decoding, looping, pausing and mixing them into the device's format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/mp3_frames.h"
#include "platform/sound/pcm_resampler.h"
#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"

constexpr int kMaxStreamVolume = 127;

// One MP3 stream: its file, frame index and decoder, and where playback stands.
class MixerStream {
public:
    MixerStream(std::vector<uint8_t> file, Mp3StreamInfo info, std::unique_ptr<Mp3Decoder> decoder,
                const SoundPcmFormat& output);

    void Start();
    void Pause(bool paused);
    void SetVolume(int volume);
    void SetLoopCount(int count);
    // One of SoundStreamState.
    int Status() const;

    // Adds the stream's next frames output frames (weighted by its volume) to sum; a stream that
    // is not playing adds nothing. The stream becomes done when its last pass runs out.
    void Render(int32_t* sum, size_t frames);

private:
    enum class State { Idle, Playing, Paused, Done };
    // Decodes the next frames into pcm_, rewinding for the next pass as the loop count allows.
    // False when the last pass has ended.
    bool Refill();
    void Rewind();

    std::vector<uint8_t> file_;
    Mp3StreamInfo info_;
    std::unique_ptr<Mp3Decoder> decoder_;
    PcmResampler resampler_;
    int outChannels_;

    State state_ = State::Idle;
    int volume_ = kMaxStreamVolume;
    int loopCount_ = 1;
    int passesDone_ = 0;

    size_t nextFrame_ = 0;         // next frame to decode in this pass
    uint64_t passSamples_ = 0;     // sample frames decoded in this pass, trimmed ones included
    bool passHadSound_ = false;
    std::vector<int16_t> pcm_;     // decoded and trimmed, not yet mixed
    size_t pcmPos_ = 0;            // sample frames of pcm_ already mixed
};

// Reads and indexes the MP3 file at path (at most 64 MiB) and makes a stream of it with the
// platform's decoder. Null when the file cannot be read, holds no frame or has no decoder.
std::unique_ptr<MixerStream> OpenMp3Stream(const char* path, const SoundPcmFormat& output);

// The streams of one driver, mixed on the device's thread. Every call takes the mixer's lock.
class SoundMixer : public PcmSource {
public:
    explicit SoundMixer(const SoundPcmFormat& format);
    ~SoundMixer() override;

    void Add(SoundStream id, std::unique_ptr<MixerStream> stream);
    // Takes the stream out (it is destroyed after the lock is released). False when unknown.
    bool Remove(SoundStream id);
    void Start(SoundStream id);
    void Pause(SoundStream id, bool paused);
    void SetVolume(SoundStream id, int volume);
    void SetLoopCount(SoundStream id, int count);
    // One of SoundStreamState; SOUND_STREAM_DONE when unknown.
    int Status(SoundStream id);

    void Render(uint8_t* out, size_t frames) override;

private:
    MixerStream* Find(SoundStream id);

    SoundPcmFormat format_;
    std::mutex lock_;
    std::map<SoundStream, std::unique_ptr<MixerStream>> streams_;
    std::vector<int32_t> sum_;
};
