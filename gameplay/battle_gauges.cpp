// The lengths of the battle's gauge bars.
#include "gameplay/battle_gauges.h"

#include <cstdint>

#include "gameplay/encounters.h"
#include "gameplay/party.h"

namespace {
// A gauge beyond its limit draws the full bar, never past the strip.
int BarLength(int64_t gauge, int64_t limit) {
    if (limit <= 0 || gauge <= 0) return 0;
    const int64_t length = gauge * kGaugeBarWidth / limit;
    return length > kGaugeBarWidth ? kGaugeBarWidth : int(length);
}
}  // namespace

int PartyGaugeLength(int slot) {
    if (slot < 0 || slot >= kCharacterCapacity) return 0;
    return BarLength(g_partyRecords[slot].gauge, g_partyRecords[slot].gaugeLimit);
}

int MonsterGaugeLength(int place) {
    if (place < 0 || place >= kBattleGroupCapacity) return 0;
    return BarLength(g_battleMonsters[place].gauge, g_battleMonsters[place].recovery);
}
