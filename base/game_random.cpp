// The game's one random-number generator.
#include "base/game_random.h"

namespace {
uint32_t g_randState = 1;
}

int GameRand() {
    // The multiply and add wrap modulo 2^32. From state 1 the new state is 2745024, and the first
    // value is 2745024 >> 16 = 41.
    g_randState = g_randState * 214013u + 2531011u;
    return int((g_randState >> 16) & 0x7FFF);
}

uint32_t GameRandState() { return g_randState; }
void SetGameRandState(uint32_t state) { g_randState = state; }
