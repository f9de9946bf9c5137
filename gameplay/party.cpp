// The party's membership, its working records and the reserve list.
#include "gameplay/party.h"

#include "base/big5.h"
#include "gameplay/name_lookups.h"
#include "gameplay/party_stats.h"
#include "gameplay/tables.h"

int g_partySize = 0;
int g_partyOrder[kPartyCapacity] = {};
// Sized by kCharacterCapacity, not kPartyCapacity, so a slot index up to 19 is a valid record, but
// only the first PartyCount() slots mirror a party member; later slots keep whatever was last
// written to them.
CharacterRecord g_partyRecords[kCharacterCapacity] = {};
int g_reserveCount = 0;
int g_reserveOrder[kReserveCapacity] = {};

namespace {
// Checks both the array capacity and the loaded table count, because either bound alone could
// admit an index read from a saved game that names no loaded character.
bool IsCharacterIndex(int ch) { return ch >= 0 && ch < kCharacterCapacity && ch < g_characterCount; }

// Bounded like PartyCount: a stored count of -3 reads as 0 and 12 reads as 8.
int ReserveCount() { return g_reserveCount < 0 ? 0 : (g_reserveCount > kReserveCapacity ? kReserveCapacity : g_reserveCount); }

// Removes entry at from a list of count entries, moving the later ones up.
void RemoveEntry(int* list, int& count, int at) {
    // Needs at below count; the last old entry stays past the new count. For example, {4, 7, 9}
    // with at 0 becomes {7, 9, 9} with count 2.
    for (int i = at; i + 1 < count; ++i) list[i] = list[i + 1];
    --count;
}

int FindEntry(const int* list, int count, int ch) {
    for (int i = 0; i < count; ++i)
        if (list[i] == ch) return i;
    return -1;
}
}  // namespace

int PartyCount() { return g_partySize < 0 ? 0 : (g_partySize > kPartyCapacity ? kPartyCapacity : g_partySize); }

bool IsPartyRecordSlot(int slot) { return slot >= 0 && slot < kCharacterCapacity; }

// Slot i always pairs with g_partyOrder[i], so this must run again after any change to the order.
void LoadPartyRecords() {
    for (int i = 0, n = PartyCount(); i < n; ++i)
        if (IsCharacterIndex(g_partyOrder[i])) g_partyRecords[i] = g_characters[g_partyOrder[i]];
}

void StorePartyRecords() {
    for (int i = 0, n = PartyCount(); i < n; ++i)
        if (IsCharacterIndex(g_partyOrder[i])) g_characters[g_partyOrder[i]] = g_partyRecords[i];
}

void ClearParty() {
    g_partySize = 0;
    g_reserveCount = 0;
}

int JoinParty(const char* name, int inParty) {
    // The keyword is tested before the name lookup, so a character named "CLEAR" in any letter
    // case can never be joined. The store comes first so working changes reach g_characters before
    // both counts drop to 0.
    if (Big5EqualNoCase(name, "CLEAR")) {
        StorePartyRecords();
        ClearParty();
        return 1;
    }
    int ch = FindCharacterByName(name);
    if (ch < 0) return -1;
    if (!inParty) {
        int n = ReserveCount();
        if (n >= kReserveCapacity) return 0;
        g_reserveOrder[n] = ch;
        g_reserveCount = n + 1;
        return 1;
    }
    int n = PartyCount();
    if (n >= kPartyCapacity) return 0;
    // Without this store, the load below would overwrite the current members' working changes with
    // their older table copies.
    StorePartyRecords();
    g_partyOrder[n] = ch;
    g_partySize = n + 1;
    LoadPartyRecords();
    // Only a party join recomputes; a reserve join touches no working record.
    RecomputePartyStats();
    return 1;
}

bool LeaveParty(const char* name, int inParty) {
    int ch = FindCharacterByName(name);
    if (ch < 0) return false;
    if (!inParty) {
        int n = ReserveCount();
        int at = FindEntry(g_reserveOrder, n, ch);
        if (at < 0) return false;
        RemoveEntry(g_reserveOrder, n, at);
        g_reserveCount = n;
        return true;
    }
    int n = PartyCount();
    int at = FindEntry(g_partyOrder, n, ch);
    if (at < 0) return false;
    // Stores while the slots still match the old order. For a party {2, 5, 7} losing 5, slot 1 is
    // written to character 5 first; after the shift, slot 1 is loaded from character 7.
    StorePartyRecords();
    RemoveEntry(g_partyOrder, n, at);
    g_partySize = n;
    LoadPartyRecords();
    return true;
}

// Checks the record range (0 to 19), not the party size, so a slot past the party can be reset
// too.
void ResetPartyGauge(int slot) {
    if (IsPartyRecordSlot(slot)) g_partyRecords[slot].gauge = 0;
}
