// Spectral measures of sound for the tests: how far below a pure tone everything else lies.
#pragma once
#include <vector>

// The strongest component of samples (at rate samples per second, Hann-windowed) between 50 Hz
// and 100 Hz short of band (half the rate when 0), leaving out 60 Hz either side of tone, in
// decibels relative to the component at tone: -90 for a clean sine, near 0 when another tone is
// as strong. Components are read every 10 Hz.
double StrongestOtherToneDb(const std::vector<double>& samples, double rate, double tone, double band = 0);
