// Stream playback: decoding frame batches, trimming encoder padding, passes, pause and mixing.
#include "platform/sound/stream_mixer.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"

namespace {
// Frames decoded at a time: about a tenth of a second at 44.1 kHz.
constexpr size_t kFramesPerRefill = 4;
// The size limit handed to ReadWholeFile: 64 MiB.
constexpr size_t kMaxStreamFileBytes = 64u << 20;
}  // namespace

// The resampler converts from the stream's own rate and channels to the output format's.
MixerStream::MixerStream(std::vector<uint8_t> file, Mp3StreamInfo info, std::unique_ptr<Mp3Decoder> decoder,
                         const SoundPcmFormat& output)
    : file_(std::move(file)),
      info_(std::move(info)),
      decoder_(std::move(decoder)),
      resampler_(info_.sampleRate, info_.channels, int(output.samplesPerSec), output.channels),
      outChannels_(output.channels) {}

void MixerStream::Start() {
    // A playing stream is left alone and a paused one resumes in place; a stopped or done one
    // rewinds with its pass count at 0.
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    Rewind();
    passesDone_ = 0;
    // Clearing the resampler here keeps a restart from blending in frames of the previous play.
    resampler_.Reset();
    state_ = State::Playing;
}

void MixerStream::Pause(bool paused) {
    if (paused && state_ == State::Playing) state_ = State::Paused;
    else if (!paused && state_ == State::Paused) state_ = State::Playing;
}

void MixerStream::SetVolume(int volume) { volume_ = std::clamp(volume, 0, kMaxStreamVolume); }

// A negative count is stored as 1; 0 is kept and means passes without end.
void MixerStream::SetLoopCount(int count) { loopCount_ = count < 0 ? 1 : count; }

int MixerStream::Status() const {
    switch (state_) {
    case State::Playing: return SOUND_STREAM_PLAYING;
    case State::Done: return SOUND_STREAM_DONE;
    // Both a never-started and a paused stream report stopped.
    default: return SOUND_STREAM_STOPPED;
    }
}

// Restarting the decoder keeps the last frames of the previous pass out of the new one;
// passSamples_ back to 0 makes leadingSkip apply again on each pass. The resampler is not reset,
// so looped passes join without a gap.
void MixerStream::Rewind() {
    nextFrame_ = 0;
    passSamples_ = 0;
    passHadSound_ = false;
    pcm_.clear();
    pcmPos_ = 0;
    decoder_->Restart();
}

// Loads pcm_ with the next stretch of trimmed samples, decoding batches and starting new passes as
// needed; false once the loop count is played out.
bool MixerStream::Refill() {
    const size_t channels = size_t(info_.channels);
    std::vector<int16_t> decoded;
    pcm_.clear();
    pcmPos_ = 0;
    for (;;) {
        // Without a LAME tag the pass ends only at the last frame; with leadingSkip 1105 and
        // playableSamples 100000 it ends after 101105 decoded frames.
        uint64_t passEnd = info_.playableSamples ? info_.leadingSkip + info_.playableSamples : UINT64_MAX;
        if (nextFrame_ == info_.frames.size() || passSamples_ >= passEnd) {
            ++passesDone_;
            // A pass that gave no sound at all would loop for ever without a sound.
            if (!passHadSound_ || (loopCount_ != 0 && passesDone_ >= loopCount_)) return false;
            Rewind();
            continue;
        }
        // Batch frames are consecutive in the file, since the index places each frame where the
        // previous one ends, so one byte span from first to last covers them.
        size_t count = std::min(kFramesPerRefill, info_.frames.size() - nextFrame_);
        const Mp3Frame& first = info_.frames[nextFrame_];
        const Mp3Frame& last = info_.frames[nextFrame_ + count - 1];
        nextFrame_ += count;
        decoded.clear();
        decoder_->Decode(file_.data() + first.offset, last.offset + last.size - first.offset, decoded);

        size_t frames = decoded.size() / channels;
        uint64_t from = passSamples_;
        passSamples_ += frames;
        // The kept part is decoded frames counted from the pass start, intersected with
        // leadingSkip to passEnd: MPEG-1 batch 0 to 4608 with leadingSkip 1105 keeps 1105 to 4608.
        uint64_t keepFrom = std::max<uint64_t>(from, info_.leadingSkip);
        uint64_t keepTo = std::min<uint64_t>(passSamples_, passEnd);
        // A batch wholly inside the skip or past the end gives nothing; decode the next.
        if (keepFrom >= keepTo) continue;
        auto begin = decoded.begin() + ptrdiff_t((keepFrom - from) * channels);
        auto end = decoded.begin() + ptrdiff_t((keepTo - from) * channels);
        pcm_.assign(begin, end);
        passHadSound_ = true;
        return true;
    }
}

void MixerStream::Render(int32_t* sum, size_t frames) {
    // A stopped, paused or done stream adds nothing to the sum.
    if (state_ != State::Playing) return;
    const size_t channels = size_t(info_.channels);
    size_t done = 0;
    while (done < frames) {
        size_t available = pcm_.size() / channels - pcmPos_;
        if (available == 0) {
            // When no pass is left the stream becomes done and leaves the rest of the sum
            // untouched.
            if (!Refill()) {
                state_ = State::Done;
                return;
            }
            continue;
        }
        size_t consumed = 0;
        done += resampler_.Mix(pcm_.data() + pcmPos_ * channels, available, consumed,
                               sum + done * size_t(outChannels_), frames - done, volume_);
        pcmPos_ += consumed;
    }
}

// Each step's failure, unreadable file, no frame or no platform decoder, gives null.
std::unique_ptr<MixerStream> OpenMp3Stream(const char* path, const SoundPcmFormat& output) {
    std::vector<uint8_t> file;
    if (!path || !ReadWholeFile(path, file, kMaxStreamFileBytes)) return nullptr;
    Mp3StreamInfo info;
    if (!IndexMp3Frames(file.data(), file.size(), info)) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder = CreateMp3Decoder(info);
    if (!decoder) return nullptr;
    return std::make_unique<MixerStream>(std::move(file), std::move(info), std::move(decoder), output);
}

SoundMixer::SoundMixer(const SoundPcmFormat& format) : format_(format) {}

SoundMixer::~SoundMixer() = default;

// Takes no lock: every caller already holds lock_.
MixerStream* SoundMixer::Find(SoundStream id) {
    auto it = streams_.find(id);
    return it == streams_.end() ? nullptr : it->second.get();
}

void SoundMixer::Add(SoundStream id, std::unique_ptr<MixerStream> stream) {
    std::lock_guard<std::mutex> hold(lock_);
    streams_[id] = std::move(stream);
}

bool SoundMixer::Remove(SoundStream id) {
    // Declared outside the locked block so the stream is destroyed after the lock is released; the
    // device thread waits only for the map erase.
    std::unique_ptr<MixerStream> gone;
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = streams_.find(id);
        if (it == streams_.end()) return false;
        gone = std::move(it->second);
        streams_.erase(it);
    }
    return true;
}

void SoundMixer::Start(SoundStream id) {
    std::lock_guard<std::mutex> hold(lock_);
    if (MixerStream* s = Find(id)) s->Start();
}

void SoundMixer::Pause(SoundStream id, bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    if (MixerStream* s = Find(id)) s->Pause(paused);
}

void SoundMixer::SetVolume(SoundStream id, int volume) {
    std::lock_guard<std::mutex> hold(lock_);
    if (MixerStream* s = Find(id)) s->SetVolume(volume);
}

void SoundMixer::SetLoopCount(SoundStream id, int count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (MixerStream* s = Find(id)) s->SetLoopCount(count);
}

int SoundMixer::Status(SoundStream id) {
    std::lock_guard<std::mutex> hold(lock_);
    MixerStream* s = Find(id);
    return s ? s->Status() : SOUND_STREAM_DONE;
}

void SoundMixer::Render(uint8_t* out, size_t frames) {
    // The device thread holds the lock through the whole mix, so a game-thread call waits until
    // the block is rendered.
    std::lock_guard<std::mutex> hold(lock_);
    size_t samples = frames * format_.channels;
    // The sum is zeroed for each block because every stream adds into it.
    sum_.assign(samples, 0);
    for (auto& entry : streams_) entry.second->Render(sum_.data(), frames);
    StorePcm(sum_.data(), samples, kMaxStreamVolume, format_.bitsPerSample, out);
}
