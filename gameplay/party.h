// The party: who is in it and in which order, the members' working records, and the reserve list.
//
// g_partyRecords holds the working copies in party-slot order: slot i is the record of character
// g_partyOrder[i]. The battle, the screens and the rules change the working copies; the character
// table g_characters receives them back whenever the party changes. Party sizes and character
// indices may come from a saved game, so every operation here checks them before use.
#pragma once
#include "gameplay/tables_records.h"

constexpr int kPartyCapacity = 8;
constexpr int kReserveCapacity = 8;

extern int g_partySize;                          // 0 to 8
extern int g_partyOrder[kPartyCapacity];         // character index of each party slot, 0 the leader
extern CharacterRecord g_partyRecords[kCharacterCapacity];
extern int g_reserveCount;                       // 0 to 8
extern int g_reserveOrder[kReserveCapacity];     // a second list of character indices, kept and saved

// g_partySize bounded to 0..kPartyCapacity: the number of party slots that may be read.
int PartyCount();

// True when slot names a working record (0 to 19).
bool IsPartyRecordSlot(int slot);

// Copies each member's record from g_characters into its party slot. A slot whose character
// index is outside the character table is left as it is.
void LoadPartyRecords();
// Copies each member's working record back to its character (in slot order: a character that
// holds two slots ends with the later one).
void StorePartyRecords();

// Joins a character by name (exact, case-sensitive), or, for the name "CLEAR" in any letter case,
// stores the working records back and empties the party and the reserve list.
//   inParty 0: the character is appended to the reserve list.
//   inParty nonzero: the working records are stored back, the character is appended to the party
//   (a character already in it joins again, in a second slot), the records are loaded again and
//   the derived values recomputed.
// Returns 1 when the character joined (or the lists were cleared), 0 when the list it joins
// already holds 8 and nothing changed, -1 for a name not in the character table.
int JoinParty(const char* name, int inParty);

// Takes a character (by name) out of the party (inParty nonzero: its first slot; the later slots
// move up and the records are stored and loaded around it) or out of the reserve list (its first
// entry). Returns true when an entry was removed; false, changing nothing, for an unknown name or
// a character not in that list.
bool LeaveParty(const char* name, int inParty);

// Sets the active-time gauge of a party slot back to 0 (nothing for a slot outside the records).
void ResetPartyGauge(int slot);

// Empties the party and the reserve list without storing anything back (a reset of the game data).
void ClearParty();
