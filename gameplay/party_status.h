// The status bits and ailments of the party's working records. A slot is a party slot (an index
// into g_partyRecords); a slot outside the records changes nothing and reads as down.
#pragma once

// Status bits (CharacterRecord::status).
enum PartyStatusBit : int {
    STATUS_LOW_HP = 2,  // hp at or below 20% of hpCap
    STATUS_DOWN = 8,
};

// Ailment bits (CharacterRecord::ailments), shown as 昏, 狂, 迷 and 麻.
enum AilmentBit : int {
    AILMENT_STUN = 1,     // 昏: also holds the member back (actionDelay 3)
    AILMENT_FRENZY = 2,   // 狂
    AILMENT_CONFUSE = 4,  // 迷
    AILMENT_NUMB = 8,     // 麻
};

// Sets STATUS_LOW_HP when hp is at or below hpCap x 20 / 100 and clears it above; sets
// STATUS_DOWN when hp is 0 or less (only a reviving item clears it).
void UpdateHpStatus(int slot);
// True when any of bits is set in the slot's ailments.
bool HasAilment(int slot, int bits);
// ailments |= bits; when bits is exactly AILMENT_STUN, actionDelay becomes 3.
void AddAilment(int slot, int bits);
// Clears bits from the slot's ailments.
void CureAilments(int slot, int bits);
// True when the slot has STATUS_DOWN (or is no slot of the records).
bool IsMemberDown(int slot);
// True when every party slot is down; true for an empty party.
bool IsPartyDown();
// The highest party slot that is not down; 0 when all are down.
int LastStandingMember();
