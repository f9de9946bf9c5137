// The party members' derived battle values and the changes made to the whole party at once
// (script keywords, developer keys, the battle tester). Each acts on every party slot.
#pragma once

// Recomputes each member's derived values from its base values, its level and the weapons it
// wears (integer arithmetic, truncating):
//   power, level, hp and mp are first cut to their ceilings (maxPower, maxLevel, hpCap, mpCap);
//   u = attack x level / 100; attackMin and attackMax are u, or with a sword (minAttack + 100)
//     x u / 100 and (maxAttack + 100) x u / 100;
//   defenceValue = (100 + armour and headwear defence) x (defence x level / 100) / 100, at least 1;
//   agilityValue = agility - the sword's weight + the lucky charm's and hand-wear's speed;
//   hitChance = accuracy + the sword's and lucky charm's accuracy, within 50 to 100;
//   gaugeLimit = recovery - agilityValue, within 50 to 200;
//   an hpCap, mpCap, maxPower or maxLevel below 1 becomes 1000.
// An equipment entry that names no weapon of the table counts as not worn. Afterwards the waiting
// items and weapons are tried again (RetryPendingThings).
void RecomputePartyStats();

// exp += amount (developer key E).
void AddPartyExp(int amount);
// hp = hpCap (keyword "FULLHP").
void RestorePartyHp();
// mp = mpCap (keyword "FULLMP").
void RestorePartyMp();
// hp = hp / divisor (keyword "HPDIVIDE"). A divisor of 0 or less changes nothing and returns false.
bool DividePartyHp(int divisor);
// hpCap, level, mpCap and power each + 10, each at most its ceiling; then RecomputePartyStats
// (developer key F).
void RaisePartyStats();
// Money 10000; every member at its ceilings with full HP and MP; RecomputePartyStats; then
// characters 0 to 9 learn their fixed lists of moves (developer key O, the battle tester).
void MaxOutParty();
