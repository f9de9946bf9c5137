// StrongestOtherToneDb: Goertzel filters over a Hann-windowed stretch.
#include "tests/support/tone_purity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Goertzel recurrence: each sample updates s0 = v + k·s1 − s2, and the closing expression is the
// squared magnitude at frequency, which need not fall on a DFT bin.
double PowerAt(const std::vector<double>& windowed, double rate, double frequency) {
    const double k = 2 * std::cos(2 * kPi * frequency / rate);
    double s1 = 0, s2 = 0;
    for (double v : windowed) {
        const double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

}  // namespace

double StrongestOtherToneDb(const std::vector<double>& samples, double rate, double tone, double band) {
    const size_t n = samples.size();
    // The Hann window below divides by n − 1, so fewer than two samples cannot be windowed.
    if (n < 2) return 0;
    std::vector<double> windowed(n);
    for (size_t i = 0; i < n; ++i) windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(n - 1)));
    const double reference = PowerAt(windowed, rate, tone);
    double strongest = 0;
    // With rate 44100 and band 0, top is 22050 − 100 = 21950, so probes run 50, 60, … 21940 Hz.
    const double top = (band > 0 && band < rate / 2 ? band : rate / 2) - 100;
    for (double f = 50; f < top; f += 10)
        if (std::fabs(f - tone) > 60) strongest = std::max(strongest, PowerAt(windowed, rate, f));
    // The 1e-300 terms keep the logarithm finite, so silence gives 0 dB rather than NaN.
    return 10 * std::log10((strongest + 1e-300) / (reference + 1e-300));
}
