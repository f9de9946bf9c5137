// The item-use rules outside battle.
#include "gameplay/item_use.h"

#include <cstdint>
#include <string>

#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {

constexpr int kFullRestore = 999;  // a restorative value that fills to the cap

// Bounds a 64-bit sum to the int32 range, so large or negative table values cannot wrap.
int32_t Clamp32(int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// value + amount, but the cap when that passes it or the amount fills to the cap.
int32_t Restored(int32_t value, int32_t amount, int32_t cap) {
    // Example: hp 50, amount 30, cap 70 gives 80 > 70, so 70. An amount of 999 gives the cap
    // whatever the value. A value already above the cap is lowered to it.
    int64_t v = int64_t(value) + amount;
    return amount == kFullRestore || v > cap ? cap : Clamp32(v);
}

// value + amount, at most the ceiling.
int32_t Raised(int32_t value, int32_t amount, int32_t ceiling) {
    // Example: hpCap 200, amount 50, ceiling 220 gives 220.
    int64_t v = int64_t(value) + amount;
    return v > ceiling ? ceiling : Clamp32(v);
}

void Restore(CharacterRecord& m, const ItemRecord& it) {
    m.hp = Restored(m.hp, it.hpValue, m.hpCap);
    m.mp = Restored(m.mp, it.mpValue, m.mpCap);
}

bool UseRestorative(const ItemRecord& it, int member, ThingUseLines& lines) {
    const std::string item = FieldName(it.name);
    if (it.powerLimit == 1) {
        for (int slot = 0; slot < PartyCount(); ++slot)
            if (!IsMemberDown(slot)) Restore(g_partyRecords[slot], it);
        FormatThingText(lines.line1, "全部使用%s", item.c_str());
        FormatThingText(lines.line2, "增力生命值%d點法術%d點", it.hpValue, it.mpValue);
        return true;
    }
    CharacterRecord& m = g_partyRecords[member];
    // A level limit of 1 marks a revive. The down mark is cleared before the check below, so the
    // member is healed rather than refused.
    if (it.levelLimit == 1) m.status &= ~STATUS_DOWN;
    if (IsMemberDown(member)) {
        FormatThingText(lines.line1, "%s己死亡", FieldName(m.name).c_str());
        FormatThingText(lines.line2, "請使用可還魂的物品");
        return false;
    }
    int32_t hp = m.hp, mp = m.mp;
    Restore(m, it);
    FormatThingText(lines.line1, "%s使用%s", FieldName(m.name).c_str(), item.c_str());
    FormatThingText(lines.line2, "增力生命值%d點法術%d點", int(int64_t(m.hp) - hp), int(int64_t(m.mp) - mp));
    return true;
}

bool UseSpellBook(const ItemRecord& it, int member, ThingUseLines& lines) {
    const CharacterRecord& m = g_partyRecords[member];
    const std::string who = FieldName(m.name), item = FieldName(it.name);
    // For spell books, hpValue names the only party slot that may learn the move. The learner's
    // name stays empty when that slot is not a valid party record.
    if (it.hpValue != member) {
        std::string learner = IsPartyRecordSlot(it.hpValue) ? FieldName(g_partyRecords[it.hpValue].name) : std::string();
        FormatThingText(lines.line1, "%s無法修練此法術", who.c_str());
        FormatThingText(lines.line2, "此法術只有%s可修練", learner.c_str());
        return false;
    }
    if (m.level < it.levelLimit || m.power < it.powerLimit) {
        FormatThingText(lines.line1, "%s的功力或等級不夠", who.c_str());
        FormatThingText(lines.line2, "無法修練%s", item.c_str());
        return false;
    }
    // Learned moves are kept per character, so the party slot is mapped through g_partyOrder
    // before learning.
    if (!LearnMoveByName(g_partyOrder[member], item.c_str())) {
        // known already, not in his list, or his list is full
        FormatThingText(lines.line1, "%s無法修練此法術", who.c_str());
        FormatThingText(lines.line2, "無法修練%s", item.c_str());
        return false;
    }
    FormatThingText(lines.line1, "%s修練成%s", who.c_str(), item.c_str());
    // Nothing more to say, so the second line is emptied.
    lines.line2[0] = 0;
    return true;
}

bool UseAntidote(const ItemRecord& it, int member, ThingUseLines& lines) {
    char letters[kThingTextLength];
    // The item's hpValue is used as the ailment bits, both for the letters shown and for the cure.
    FormatAilmentLetters(it.hpValue, letters);
    if (it.powerLimit == 1) {
        for (int slot = 0; slot < PartyCount(); ++slot) CureAilments(slot, it.hpValue);
        FormatThingText(lines.line1, "使用%s", FieldName(it.name).c_str());
        FormatThingText(lines.line2, "已解全部人的%s毒", letters);
        return true;
    }
    CureAilments(member, it.hpValue);
    FormatThingText(lines.line1, "%s使用%s", FieldName(g_partyRecords[member].name).c_str(), FieldName(it.name).c_str());
    FormatThingText(lines.line2, "已解%s毒", letters);
    return true;
}

bool UseUpgrade(const ItemRecord& it, int member, ThingUseLines& lines) {
    CharacterRecord& m = g_partyRecords[member];
    const CharacterRecord before = m;
    m.hpCap = Raised(m.hpCap, it.hpValue, m.maxHp);
    m.mpCap = Raised(m.mpCap, it.mpValue, m.maxMp);
    // Upgrades reuse the limit fields as amounts: levelLimit raises the level and powerLimit
    // raises the power.
    m.level = Raised(m.level, it.levelLimit, m.maxLevel);
    m.power = Raised(m.power, it.powerLimit, m.maxPower);
    FormatThingText(lines.line1, "%s使用%s", FieldName(m.name).c_str(), FieldName(it.name).c_str());
    FormatThingText(lines.line2, "生命+%d 法術+%d 等級+%d 功力+%d", int(int64_t(m.hpCap) - before.hpCap),
        int(int64_t(m.mpCap) - before.mpCap), int(int64_t(m.level) - before.level),
        int(int64_t(m.power) - before.power));
    return true;
}

}  // namespace

bool UseItemOnMember(int item, int member, ThingUseLines& lines) {
    // Out-of-range indices return false before any record is touched, and the lines are left as
    // they were.
    if (item < 0 || item >= kItemCapacity || member < 0 || member >= PartyCount()) return false;
    const ItemRecord& it = g_items[item];
    switch (it.kind) {
    case 0: return UseRestorative(it, member, lines);
    case 1: return UseSpellBook(it, member, lines);
    case 3: return UseAntidote(it, member, lines);
    case 4: return UseUpgrade(it, member, lines);
    default: return false;  // thrown weapons, specials, weakeners and protectors work in battle only
    }
}

bool CanEquipWeapon(int member, int weapon) {
    if (member < 0 || member >= PartyCount() || weapon < 0 || weapon >= kWeaponCapacity) return false;
    const CharacterRecord& m = g_partyRecords[member];
    // Both the level and the power must reach the weapon's limits; reaching only one is not
    // enough.
    return m.level >= g_weapons[weapon].levelLimit && m.power >= g_weapons[weapon].powerLimit;
}
