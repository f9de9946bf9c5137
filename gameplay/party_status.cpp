// Status bits and ailments of the party members.
#include "gameplay/party_status.h"

#include <cstdint>

#include "gameplay/party.h"
#include "gameplay/tables_records.h"

namespace {
// Null outside 0 to 19; each caller below treats null as "nothing to change" or as down.
CharacterRecord* Record(int slot) { return IsPartyRecordSlot(slot) ? &g_partyRecords[slot] : nullptr; }
}  // namespace

void UpdateHpStatus(int slot) {
    CharacterRecord* r = Record(slot);
    if (!r) return;
    // The product is taken in 64 bits. Example: hpCap 250 gives a threshold of 50; hp 50 sets the
    // bit and hp 51 clears it.
    if (r->hp > int64_t(r->hpCap) * 20 / 100)
        r->status &= ~STATUS_LOW_HP;
    else
        r->status |= STATUS_LOW_HP;
    // Only sets STATUS_DOWN; nothing here clears it, even when hp is above 0.
    if (r->hp <= 0) r->status |= STATUS_DOWN;
}

bool HasAilment(int slot, int bits) {
    const CharacterRecord* r = Record(slot);
    return r && (r->ailments & bits) != 0;
}

void AddAilment(int slot, int bits) {
    CharacterRecord* r = Record(slot);
    if (!r) return;
    r->ailments |= bits;
    // Exact equality, so a combined value such as 3 (stun and frenzy) adds the bits but leaves
    // actionDelay unchanged.
    if (bits == AILMENT_STUN) r->actionDelay = 3;
}

void CureAilments(int slot, int bits) {
    if (CharacterRecord* r = Record(slot)) r->ailments &= ~bits;
}

bool IsMemberDown(int slot) {
    const CharacterRecord* r = Record(slot);
    return !r || (r->status & STATUS_DOWN) != 0;
}

bool IsPartyDown() {
    for (int i = 0, n = PartyCount(); i < n; ++i)
        if (!IsMemberDown(i)) return false;
    return true;
}

int LastStandingMember() {
    for (int i = PartyCount() - 1; i >= 0; --i)
        if (!IsMemberDown(i)) return i;
    // Slot 0 is returned both when only slot 0 stands and when no slot does; IsPartyDown tells the
    // two apart.
    return 0;
}
