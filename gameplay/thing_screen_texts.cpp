// The item screen's descriptions of items and weapons.
#include "gameplay/thing_screen_texts.h"

#include <string>

#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {

// Rows below the name are 16 pixels apart (388, 404, 420, 436, 452); each kind picks its own rows,
// so kinds 3, 6 and 7 start directly under the name while the others leave row 388 empty.
constexpr int kNameY = 372;
constexpr char kAllValid[] = "全部有效";

template <class... Args>
void Add(ThingDescription& out, int y, const char* format, Args... args) {
    // Lines past kThingDescriptionMaxLines are dropped unformatted; kind 0 uses the most, the name
    // plus four rows, which fills all five.
    if (out.count >= kThingDescriptionMaxLines) return;
    ThingDescription::Line& line = out.lines[out.count++];
    line.y = y;
    // FormatThingText cuts the result to kThingTextLength bytes at a character boundary.
    FormatThingText(line.text, format, args...);
}

// "昏", "狂", "迷" and "麻" for ailment bits 1, 2, 4 and 8; two blanks for a clear bit.
const char* Letter(int bits, int bit, const char* letter) { return bits & bit ? letter : "  "; }

}  // namespace

void DescribeThingScreenItem(int item, ThingDescription& out) {
    out.count = 0;
    if (item < 0 || item >= kItemCapacity) return;
    const ItemRecord& it = g_items[item];
    // For kinds 0, 2, 3, 6 and 7 a positive powerLimit adds the kAllValid row; kind 1 reads the
    // same field as its required power and never adds that row.
    const bool all = it.powerLimit > 0;
    Add(out, kNameY, "%s", FieldName(it.name).c_str());
    switch (it.kind) {
    case 0:
        Add(out, 404, "法術補充:%d", it.mpValue);
        Add(out, 420, "體力補充:%d", it.hpValue);
        // For kind 0 a levelLimit of exactly 1 adds the revive row.
        if (it.levelLimit == 1) Add(out, 436, "%s", "可還魂");
        if (all) Add(out, 452, "%s", kAllValid);
        break;
    case 1: {
        // For kind 1 hpValue is a party record slot; outside the slots the name is empty but the
        // row is still added.
        std::string who = IsPartyRecordSlot(it.hpValue) ? FieldName(g_partyRecords[it.hpValue].name) : std::string();
        Add(out, 404, "修練限制:%s", who.c_str());
        Add(out, 420, "需等級:%d", it.levelLimit);
        Add(out, 436, "需法力:%d", it.powerLimit);
        break;
    }
    case 2:
        Add(out, 404, "攻擊力:%d", it.hpValue);
        if (all) Add(out, 420, "%s", kAllValid);
        break;
    case 3:
        // Each clear bit gives two blanks, so the four letters keep their places; for example
        // hpValue 5 shows the first and third letters with blanks between.
        Add(out, 388, "可解%s%s%s%s毒", Letter(it.hpValue, 1, "昏"), Letter(it.hpValue, 2, "狂"),
            Letter(it.hpValue, 4, "迷"), Letter(it.hpValue, 8, "麻"));
        if (all) Add(out, 404, "%s", kAllValid);
        break;
    case 4:
        Add(out, 404, "法術提昇:%d", it.mpValue);
        Add(out, 420, "體力提昇:%d", it.hpValue);
        break;
    case 6:
    case 7: {
        static const char* const kEffect[2][2] = {{"減少怪物攻擊%d次", "增加怪物受傷%d％"},
                                                  {"躲避攻擊%d次", "減輕受傷%d％"}};
        // Only levelLimit 0 or 1 selects a column; any other value leaves only the name row.
        if (it.levelLimit != 0 && it.levelLimit != 1) break;
        // Kind 6 takes the first row of kEffect, kind 7 the second; for example kind 7 with
        // levelLimit 1 fills the second string's %d with hpValue.
        Add(out, 388, kEffect[it.kind - 6][it.levelLimit], it.hpValue);
        if (all) Add(out, 404, "%s", kAllValid);
        break;
    }
    // Kind 5 and unknown kinds show just the name.
    default:
        break;
    }
}

void DescribeThingScreenWeapon(int w, ThingDescription& out) {
    // The count is reset before the range check, so an index outside the table leaves zero lines.
    out.count = 0;
    if (w < 0 || w >= kWeaponCapacity) return;
    const WeaponRecord& r = g_weapons[w];
    Add(out, kNameY, "%s", FieldName(r.name).c_str());
    Add(out, 388, "等級:%d", r.levelLimit);
    Add(out, 404, "功力:%d", r.powerLimit);
    Add(out, 420, "攻擊:%d-%d", r.minAttack, r.maxAttack);
    Add(out, 436, "PSH:%d %d %d", r.defence, r.speed, r.accuracy);
}
