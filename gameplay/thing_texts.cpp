// The texts of moves, items, weapons and ailments.
#include "gameplay/thing_texts.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/big5.h"
#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {

// Formats through a buffer four times the line length, then CopyBig5Field cuts it to
// kThingTextLength at a character boundary; past kThingTextMaxLines lines the call is ignored.
void AddLine(ThingTextLines& out, const char* format, ...) {
    if (out.count >= kThingTextMaxLines) return;
    char wide[4 * kThingTextLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(wide, sizeof wide, format, args);
    va_end(args);
    CopyBig5Field(out.lines[out.count++], kThingTextLength, wide);
}

constexpr char kAllValid[] = "全部有效";

// Null outside the item table; each caller then returns without writing text.
const ItemRecord* Item(int item) { return item >= 0 && item < kItemCapacity ? &g_items[item] : nullptr; }

}  // namespace

void FormatThingText(char* out, const char* format, ...) {
    char wide[4 * kThingTextLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(wide, sizeof wide, format, args);
    va_end(args);
    CopyBig5Field(out, kThingTextLength, wide);
}

void FormatMoveText(int ch, int k, ThingTextLines& out) {
    out.count = 0;
    // The count is reset first, so a character or move index out of range leaves no lines.
    if (ch < 0 || ch >= kCharacterCapacity || k < 0 || k >= kMovesPerCharacter) return;
    const AttackMove& m = g_attackMoves[ch][k];
    static const char* const kCost[] = {"攻擊單人需MP~c1%d~c0", "攻擊全部需MP ~c1%d~c0", "恢復體力需MP ~c1%d~c0",
                                        "可對人復原HP 需MP ~c1%d~c0", "全部恢復HP 需MP ~c1%d~c0"};
    // A type outside 0 to 4 has no kCost entry, so the move gets no lines at all.
    if (m.type < 0 || m.type > 4) return;
    AddLine(out, "%s", FieldName(m.name).c_str());
    AddLine(out, kCost[m.type], m.mpCost);
    // Types 0 and 1 attack and show the damage range; the healing types show minDamage alone as
    // points.
    if (m.type <= 1) {
        AddLine(out, "~c2%d-%d~c0", m.minDamage, m.maxDamage);
    } else {
        AddLine(out, "~c2%d~c0點", m.minDamage);
    }
}

void FormatItemText(int item, ThingTextLines& out) {
    out.count = 0;
    const ItemRecord* it = Item(item);
    if (!it) return;
    const std::string name = FieldName(it->name);
    // Read here but used only after the switch; kinds that return early never add kAllValid.
    bool all = it->powerLimit > 0;
    switch (it->kind) {
    case 0:
        AddLine(out, "%s", name.c_str());
        AddLine(out, "法術補充:%d", it->mpValue);
        AddLine(out, "體力補充:%d", it->hpValue);
        if (it->levelLimit == 1) AddLine(out, "可還魂");
        break;
    // Kind 1 has no name line and returns before kAllValid, since its powerLimit is the required
    // power.
    case 1: {
        std::string who = IsPartyRecordSlot(it->hpValue) ? FieldName(g_partyRecords[it->hpValue].name) : std::string();
        AddLine(out, "修練限制:%s", who.c_str());
        AddLine(out, "需等級:%d", it->levelLimit);
        AddLine(out, "需法力:%d", it->powerLimit);
        return;
    }
    case 2:
        AddLine(out, "%s", name.c_str());
        AddLine(out, "攻擊力:%d", it->hpValue);
        break;
    case 3: {
        char letters[kThingTextLength];
        FormatAilmentLetters(it->hpValue, letters);
        AddLine(out, "%s", name.c_str());
        AddLine(out, "可解%s毒", letters);
        break;
    }
    // Kind 4 shows no name and, by returning, never adds kAllValid.
    case 4:
        AddLine(out, "法術提昇:%d", it->mpValue);
        AddLine(out, "體力提昇:%d", it->hpValue);
        return;
    case 6:
    case 7: {
        static const char* const kEffect[2][2] = {{"減少怪物攻擊%d次", "增加怪物受傷%d％"}, {"躲避攻擊%d次", "減輕受傷%d％"}};
        // Unlike the item screen's description, a levelLimit other than 0 or 1 gives no lines, not
        // even the name.
        if (it->levelLimit != 0 && it->levelLimit != 1) return;
        AddLine(out, "%s", name.c_str());
        AddLine(out, kEffect[it->kind - 6][it->levelLimit], it->hpValue);
        break;
    }
    default:
        return;
    }
    // Only kinds that left the switch by break get this last line; kind 0 with revive and
    // all-valid reaches exactly five lines.
    if (all) AddLine(out, kAllValid);
}

// Kinds 1, 5, unknown kinds and an index outside the table return without touching text, so the
// caller's previous text stays.
void FormatItemTextColoured(int item, char* text) {
    const ItemRecord* it = Item(item);
    if (!it || !text) return;
    const std::string name = FieldName(it->name);
    char letters[kThingTextLength];
    switch (it->kind) {
    case 0:
        FormatThingText(text, "~c1%s~c0~n法術~c2+%d~c0體力~c2+%d~c0~n%s", name.c_str(), it->mpValue, it->hpValue,
               it->levelLimit == 1 ? "~c2還魂~c0  " : "");
        break;
    case 2:
        FormatThingText(text, "~c1%s~c0~n攻擊力~c2%d~c0~n", name.c_str(), it->hpValue);
        break;
    case 3:
        FormatAilmentLetters(it->hpValue, letters);
        FormatThingText(text, "~c1%s~c0~n可解 %s 毒~n", name.c_str(), letters);
        break;
    case 4:
        FormatThingText(text, "法術昇級:%d~n體力昇級:%d", it->mpValue, it->hpValue);
        // Kind 4 returns before the all-valid suffix, like its plain text.
        return;
    case 6:
    case 7: {
        static const char* const kEffect[2][2] = {{"~c1%s~c0~n減少怪物攻擊~c2%d~c0次~n", "~c1%s~c0~n增加怪物受傷~c2%d~c0％~n"},
                                                  {"~c1%s~c0~n躲避攻擊~c2%d~c0次~n", "~c1%s~c0~n減輕受傷~c2%d~c0％~n"}};
        if (it->levelLimit != 0 && it->levelLimit != 1) return;
        FormatThingText(text, kEffect[it->kind - 6][it->levelLimit], name.c_str(), it->hpValue);
        break;
    }
    default:
        return;
    }
    if (it->powerLimit > 0) {
        // The suffix is appended to the already formatted text and the whole recut to
        // kThingTextLength at a character boundary, so a long text can lose the suffix.
        std::string whole = std::string(text) + "~c2全部有效~c0";
        CopyBig5Field(text, kThingTextLength, whole.c_str());
    }
}

void FormatWeaponText(int w, char* text) {
    if (!text) return;
    // Unlike the item texts, a weapon index outside the table empties text.
    if (w < 0 || w >= kWeaponCapacity) {
        text[0] = 0;
        return;
    }
    const WeaponRecord& r = g_weapons[w];
    FormatThingText(text, "%s~n等級%d功力%d~n攻擊%d-%d~nPSH:%d %d %d", FieldName(r.name).c_str(), r.levelLimit, r.powerLimit,
           r.minAttack, r.maxAttack, r.defence, r.speed, r.accuracy);
}

void FormatAilmentLetters(int bits, char* text) {
    if (!text) return;
    // Two blanks for a clear bit keep every letter in its own place.
    auto letter = [bits](int bit, const char* shown) { return (bits & bit) ? shown : "  "; };
    // Each letter is preceded by its own colour code and the text ends with ~C0, so colour does
    // not carry into what follows.
    FormatThingText(text, "~C3%s~C2%s~C1%s~C3%s~C0", letter(1, "昏"), letter(2, "狂"), letter(4, "迷"), letter(8, "麻"));
}
