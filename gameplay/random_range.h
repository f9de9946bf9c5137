// The rules' random rolls, drawn from the game's one generator (base/game_random.h).
#pragma once

// base + GameRand() modulo (high - low), the remainder taken by the span's magnitude; base itself,
// without a draw, when low equals high. The battle passes base = low, so the roll lies from low
// to high - 1.
int RandomInRange(int base, int low, int high);
