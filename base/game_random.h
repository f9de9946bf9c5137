// The game's one random-number generator.
#pragma once
#include <cstdint>

// Linear congruential generator: state = state * 214013 + 2531011 (32 bits), value = bits 16 to
// 30 of the new state, 0 to 32767. The state starts at 1 and is never reseeded, so every run draws
// the same sequence.
int GameRand();

// Current state, and setting it, for tests and saved replays.
uint32_t GameRandState();
void SetGameRandState(uint32_t state);
