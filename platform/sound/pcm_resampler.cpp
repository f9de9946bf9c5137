// Linear-interpolation rate conversion, channel folding and the final clip to 8 or 16 bits.
#include "platform/sound/pcm_resampler.h"

namespace {
// The value 1.0 in the 32.32 fixed point of step_ and fraction_.
constexpr uint64_t kOne = uint64_t(1) << 32;
}

// step_ is inRate / outRate in 32.32: 22050 to 44100 gives 2^31 (0.5), so each source frame yields
// two output frames; 44100 to 22050 gives 2^33, so each output frame skips a source frame.
PcmResampler::PcmResampler(int inRate, int inChannels, int outRate, int outChannels)
    : inChannels_(inChannels), outChannels_(outChannels), step_((uint64_t(inRate) << 32) / uint64_t(outRate)) {}

// Dropping primed_ makes the next Mix load a_ and b_ from the new source instead of interpolating
// from the old one's last frames.
void PcmResampler::Reset() {
    fraction_ = 0;
    primed_ = 0;
}

size_t PcmResampler::Mix(const int16_t* in, size_t inFrames, size_t& consumed, int32_t* sum, size_t outFrames,
                         int32_t gain) {
    consumed = 0;
    // Takes the next source frame in the output's channel layout.
    auto pull = [&](int32_t* frame) {
        if (consumed == inFrames) return false;
        const int16_t* s = in + consumed * size_t(inChannels_);
        ++consumed;
        if (inChannels_ == outChannels_) {
            for (int c = 0; c < outChannels_; ++c) frame[c] = s[c];
        } else if (inChannels_ == 2) {
            frame[0] = (int32_t(s[0]) + s[1]) / 2;
        } else {
            frame[0] = frame[1] = s[0];
        }
        return true;
    };

    // Interpolation needs two frames; if the source runs out here, primed_ keeps the count so the
    // next call finishes priming.
    while (primed_ < 2) {
        if (!pull(primed_ == 0 ? a_ : b_)) return 0;
        ++primed_;
    }
    size_t produced = 0;
    while (produced < outFrames) {
        // If the source runs out inside this loop, fraction_ stays at 1.0 or more, so the next
        // call goes on advancing before it writes.
        while (fraction_ >= kOne) {
            int32_t next[2] = {};
            if (!pull(next)) return produced;
            a_[0] = b_[0];
            a_[1] = b_[1];
            b_[0] = next[0];
            b_[1] = next[1];
            fraction_ -= kOne;
        }
        int64_t f = int64_t(fraction_);
        for (int c = 0; c < outChannels_; ++c) {
            // With a = 100, b = 200 and fraction_ at 0.25 (2^30), the output is 125.
            int32_t v = a_[c] + int32_t((int64_t(b_[c] - a_[c]) * f) >> 32);
            sum[produced * size_t(outChannels_) + size_t(c)] += v * gain;
        }
        ++produced;
        fraction_ += step_;
    }
    return produced;
}

void StorePcm(const int32_t* sum, size_t samples, int32_t gainScale, int bitsPerSample, uint8_t* out) {
    for (size_t i = 0; i < samples; ++i) {
        // Dividing by gainScale undoes the gain, so a stream mixed at gain equal to gainScale
        // comes out as decoded; several streams add up and are then clipped.
        int32_t v = sum[i] / gainScale;
        if (v > 32767) v = 32767;
        if (v < -32768) v = -32768;
        if (bitsPerSample == 8) {
            // The top byte made unsigned: -32768 becomes 0 and 32767 becomes 255.
            out[i] = uint8_t((v >> 8) + 128);
        } else {
            // Little-endian: -2 (0xFFFE) is written as 0xFE then 0xFF.
            out[2 * i] = uint8_t(v);
            out[2 * i + 1] = uint8_t(uint16_t(v) >> 8);
        }
    }
}
