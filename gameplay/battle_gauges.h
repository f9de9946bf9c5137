// The lengths of the battle's gauge bars in pixels.
#pragma once

constexpr int kGaugeBarWidth = 64;

// gauge x 64 / gaugeLimit of party slot slot, within 0 to 64; 0 for a slot outside the party
// records or a limit of 0 or less.
int PartyGaugeLength(int slot);
// gauge x 64 / recovery of battle monster place, within 0 to 64; 0 for a place outside the group's
// four or a recovery of 0 or less.
int MonsterGaugeLength(int place);
