// Converts 16-bit PCM of one rate and channel count to another and mixes it into a sum buffer.
#pragma once
#include <cstddef>
#include <cstdint>

class PcmResampler {
public:
    // channels are 1 or 2 on both sides; rates are positive.
    PcmResampler(int inRate, int inChannels, int outRate, int outChannels);

    // Mixes source frames from in (inFrames interleaved frames) into sum (outFrames interleaved
    // output frames), each sample multiplied by gain, by linear interpolation between source
    // frames. Stops when either side runs out; consumed tells how many source frames were taken.
    // Returns the output frames written. The position carries over from call to call, so a
    // source cut into pieces sounds as one.
    size_t Mix(const int16_t* in, size_t inFrames, size_t& consumed, int32_t* sum, size_t outFrames, int32_t gain);

    // Forgets the carried position, as for a new source.
    void Reset();

private:
    int inChannels_;
    int outChannels_;
    uint64_t step_;        // source frames per output frame, 32.32 fixed point
    uint64_t fraction_ = 0;  // position past frame a_, 32.32; at least 1.0 means a_ must advance
    int primed_ = 0;       // source frames held in a_ and b_
    int32_t a_[2] = {};
    int32_t b_[2] = {};
};

// Writes sum (frames x channels samples, each a gain-weighted total with full gain gainScale) as
// 8-bit unsigned or 16-bit signed PCM into out, clipping.
void StorePcm(const int32_t* sum, size_t samples, int32_t gainScale, int bitsPerSample, uint8_t* out);
