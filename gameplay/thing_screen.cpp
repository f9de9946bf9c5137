// The item screen's areas and the drag of things between the bag, the grid and the equipment.
#include "gameplay/thing_screen.h"

#include <cstdint>
#include <string>

#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_texts.h"

// Indexed by weapon kind: EquipWeapon uses kind 0-4 as the slot. Rects are x, y, width, height,
// with sizes such as 30x60 for slot 0.
const ThingRect kEquipmentSlotRects[kEquipmentSlots] = {
    {46, 127, 30, 60}, {117, 103, 60, 60}, {80, 49, 30, 30}, {220, 187, 30, 30}, {220, 127, 30, 30}};

namespace {

constexpr ThingRect kFigure{12, 12, 270, 230};  // (12, 12) to (282, 242), both edges inside

// Both the right and the bottom edge count as inside, unlike CellAt.
bool Inside(const ThingRect& r, int x, int y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// The cell of a grid of columns x rows cells at (left, top), right and bottom edges outside.
int CellAt(int x, int y, int left, int top, int columns, int rows) {
    // A point on the grid's right or bottom edge lands in the next column or row, which the count
    // check then rejects.
    if (x < left || y < top) return -1;
    int column = (x - left) / kThingCellSize, row = (y - top) / kThingCellSize;
    return column < columns && row < rows ? row * columns + column : -1;
}

// Guards every index into g_weapons taken from a bag or an equipment slot, both of which store
// index + 1.
bool IsWeaponIndex(int w) { return w >= 0 && w < kWeaponCapacity; }

// ShownThingMember may reset s.member to 0, so this can change the state it reads.
CharacterRecord* Member(ThingScreenState& s) {
    int m = ShownThingMember(s);
    return m < 0 ? nullptr : &g_partyRecords[m];
}

// An item taken from its bag slot goes back into it.
void ReturnItem(int slot) {
    // The count lives in the bits from 8 up, so adding 1 << 8 returns one item. A slot already at
    // kMaxStackCount takes nothing back.
    if (slot >= 0 && slot < kItemBagSlots && BagCount(slot) < kMaxStackCount) g_itemBag[slot] += 1 << 8;
}

// A weapon goes back where it came from: its main cell, or the member's equipment slot. When the
// cell has been taken meanwhile it goes wherever the grid has room (or waits for it).
void ReturnWeapon(ThingScreenState& s) {
    // An equipped weapon goes back into the slot it was taken from, s.origin; a grid weapon first
    // tries its old main cell.
    if (s.dragKind == kDragEquipped) {
        if (CharacterRecord* m = Member(s)) {
            m->equipment[s.origin] = s.dragged + 1;
            return;
        }
    } else if (PlaceWeaponAt(s.origin, s.dragged)) {
        return;
    }
    AddWeapon(s.dragged);
}

void PutBack(ThingScreenState& s) {
    if (s.dragKind == kDragItem)
        ReturnItem(s.dragged);
    else
        ReturnWeapon(s);
}

// The item was already taken from the bag when the press started, so a use that fails gives it
// back.
void UseItem(ThingScreenState& s) {
    int slot = s.dragged;
    if (!UseItemOnMember(BagItem(slot), s.member, s.lines)) ReturnItem(slot);
    RecomputePartyStats();  // after the item is back in its slot: waiting things may move in
}

// The weapon's kind picks the slot. A kind outside 0-4 cannot be worn and goes back.
void EquipWeapon(ThingScreenState& s, CharacterRecord& m) {
    const WeaponRecord& w = g_weapons[s.dragged];
    int kind = w.kind;
    if (kind < 0 || kind >= kEquipmentSlots) {
        ReturnWeapon(s);
        return;
    }
    if (!CanEquipWeapon(s.member, s.dragged)) {
        ReturnWeapon(s);
        FormatThingText(s.lines.line1, "%s等級或功力不夠", FieldName(m.name).c_str());
        FormatThingText(s.lines.line2, "等級:%d功力:%d", w.levelLimit, w.powerLimit);
        return;
    }
    // A weapon already in the slot goes to the grid through AddWeapon, its stored value less one.
    int worn = m.equipment[kind];
    m.equipment[kind] = s.dragged + 1;
    if (worn > 0) AddWeapon(worn - 1);
    RecomputePartyStats();
}

void DropOnFigure(ThingScreenState& s, CharacterRecord& m) {
    switch (s.dragKind) {
    case kDragItem: UseItem(s); break;
    case kDragGridWeapon: EquipWeapon(s, m); break;
    // An equipped weapon dropped back on the figure returns to its own slot.
    default:
        ReturnWeapon(s);
        RecomputePartyStats();
        break;
    }
}

void DropOnGrid(ThingScreenState& s, int cell) {
    if (s.dragKind == kDragItem)
        ReturnItem(s.dragged);
    else if (!PlaceWeaponAt(cell, s.dragged))
        ReturnWeapon(s);
    RecomputePartyStats();
}

// On the item page, a press takes one item out of its slot at once, and selectedItem stores the
// slot + 1. On the weapon page, a press on any cell of a weapon takes it from its main cell, whose
// low byte holds the weapon index + 1.
bool PressGrid(ThingScreenState& s, int cell) {
    if (s.page == kItemPage) {
        if (BagCount(cell) <= 0) return false;
        s.dragKind = kDragItem;
        s.dragged = cell;
        s.selectedItem = cell + 1;
        g_itemBag[cell] -= 1 << 8;
        return true;
    }
    int main = WeaponMainCell(cell);
    if (main < 0) return false;
    int w = (g_weaponBag[main] & 0xFF) - 1;
    if (!TakeWeaponAt(main, w)) return false;  // cells that do not all hold it: nothing taken
    s.dragKind = kDragGridWeapon;
    s.dragged = w;
    s.origin = main;
    s.selectedWeapon = w + 1;
    return true;
}

// index counts from the list's scrolled top. Only moves from g_magicMoveStart up to the
// character's move count, at most kMovesPerCharacter, are described; anything else leaves both
// lines empty.
void DescribeMove(ThingScreenState& s, int index) {
    s.lines.line1[0] = s.lines.line2[0] = '\0';
    int m = ShownThingMember(s);
    if (m < 0) return;
    int h = g_partyOrder[m];
    if (h < 0 || h >= kCharacterCapacity) return;
    int k = g_learnedMoveCounts[h].top + index;
    if (k < 0 || k >= LearnedMoveTotal(h)) return;
    int move = g_learnedMoves[h][k] - 1;
    int moves = g_moveCount[h] < kMovesPerCharacter ? g_moveCount[h] : kMovesPerCharacter;
    if (move < g_magicMoveStart[h] || move < 0 || move >= moves) return;
    const AttackMove& a = g_attackMoves[h][move];
    s.dragKind = kDragMoveText;
    FormatThingText(s.lines.line1, "%s  法力耗損%d", FieldName(a.name).c_str(), a.mpCost);
    FormatThingText(s.lines.line2, "最小攻擊力%d  最大攻擊力%d", a.minDamage, a.maxDamage);
}

// A press inside the figure but outside every slot moves to the next member, wrapping to 0. Member
// returned a record, so PartyCount is above 0 here.
ThingPress PressFigure(ThingScreenState& s, int x, int y) {
    CharacterRecord* m = Member(s);
    if (!m) return ThingPress::kNothing;
    int slot = EquipmentSlotAt(x, y);
    if (slot < 0) {
        s.member = (s.member + 1) % PartyCount();
        RecomputePartyStats();
        return ThingPress::kRedraw;
    }
    s.dragKind = kDragEquipped;
    // An empty or invalid slot starts no drag, though dragKind is already set.
    if (m->equipment[slot] <= 0 || !IsWeaponIndex(m->equipment[slot] - 1)) return ThingPress::kNothing;
    s.dragged = m->equipment[slot] - 1;
    s.origin = slot;
    m->equipment[slot] = 0;
    s.dragging = true;
    return ThingPress::kDragStarted;
}

}  // namespace

// Cell numbers run row by row, row * kWeaponGridColumns + column.
int ThingGridCellAt(int x, int y) {
    return CellAt(x, y, kThingGridLeft, kThingGridTop, kWeaponGridColumns, kWeaponGridRows);
}

int MoveGridIndexAt(int x, int y) {
    return CellAt(x, y, kMoveGridLeft, kMoveGridTop, kMoveGridColumns, kMoveGridRows);
}

bool InThingFigure(int x, int y) { return Inside(kFigure, x, y); }

int EquipmentSlotAt(int x, int y) {
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
        if (Inside(kEquipmentSlotRects[slot], x, y)) return slot;
    return -1;
}

// The width is value / cap of kGaugeFullWidth, held between 1 and the full width. A value of 0, or
// a cap of 0 or below, gives 1.
int ThingGaugeWidth(int value, int cap) {
    if (cap <= 0) return 1;
    int64_t w = int64_t(value) * kGaugeFullWidth / cap;
    return w < 1 ? 1 : w > kGaugeFullWidth ? kGaugeFullWidth : int(w);
}

ThingRect WeaponPictureSize(int shape) {
    switch (shape) {
    case 1: return {0, 0, 30, 60};
    case 2: return {0, 0, 60, 60};
    default: return {0, 0, 30, 30};
    }
}

// Bits 0-7 of a cell hold the weapon index + 1 and bits 8-15 its part. For shape 1, part 1 lies a
// row below the main cell; for shape 2, part 1 is to the right, part 2 below and part 3
// below-right. The main cell must hold the same weapon.
int WeaponMainCell(int cell) {
    if (cell < 0 || cell >= kWeaponGridCells) return -1;
    int held = g_weaponBag[cell] & 0xFF, part = (g_weaponBag[cell] >> 8) & 0xFF;
    if (held == 0 || !IsWeaponIndex(held - 1)) return -1;
    int shape = g_weapons[held - 1].shape;
    int main = -1;
    if (part == 0)
        main = cell;
    else if (shape == 1 && part == 1)
        main = cell - kWeaponGridColumns;
    else if (shape == 2 && part == 1)
        main = cell - 1;
    else if (shape == 2 && part == 2)
        main = cell - kWeaponGridColumns;
    else if (shape == 2 && part == 3)
        main = cell - kWeaponGridColumns - 1;
    return main >= 0 && (g_weaponBag[main] & 0xFF) == held ? main : -1;
}

int ShownThingMember(ThingScreenState& s) {
    if (PartyCount() <= 0) return -1;
    if (s.member < 0 || s.member >= PartyCount()) s.member = 0;
    return s.member;
}

// Presses are ignored during a drag. The weapon grid is tested before the move grid and the
// figure.
ThingPress ThingPressAt(ThingScreenState& s, int x, int y) {
    if (s.dragging) return ThingPress::kNothing;
    int cell = ThingGridCellAt(x, y);
    if (cell >= 0) {
        s.dragging = PressGrid(s, cell);
        return s.dragging ? ThingPress::kDragStarted : ThingPress::kRedraw;
    }
    int index = MoveGridIndexAt(x, y);
    if (index >= 0) {
        DescribeMove(s, index);
        return ThingPress::kRedraw;
    }
    if (InThingFigure(x, y)) return PressFigure(s, x, y);
    return ThingPress::kNothing;
}

// The figure is tested before the grid. A drop left of x = 1 discards the thing, and a drop
// anywhere else puts it back.
ThingDrop ThingDropAt(ThingScreenState& s, int x, int y) {
    if (!s.dragging) return ThingDrop::kNothing;
    s.dragging = false;
    CharacterRecord* m = Member(s);
    if (m && InThingFigure(x, y)) {
        DropOnFigure(s, *m);
        return ThingDrop::kRedraw;
    }
    int cell = ThingGridCellAt(x, y);
    if (cell >= 0) {
        DropOnGrid(s, cell);
        return ThingDrop::kRedraw;
    }
    if (x < 1) {
        // Thrown away: it stays out of the bag, the grid and the equipment.
        if (s.dragKind == kDragEquipped)
            RecomputePartyStats();
        else
            RetryPendingThings();
    } else {
        PutBack(s);
        RecomputePartyStats();
    }
    return ThingDrop::kRedrawMain;
}

// Ends a drag by returning the thing to where it came from.
void PutBackThing(ThingScreenState& s) {
    if (!s.dragging) return;
    s.dragging = false;
    PutBack(s);
    RecomputePartyStats();
}

// Codes 0 and 2 scroll up by 6 and 12, held at 0. Codes 1 and 3 scroll down only while the new top
// stays below count: top 12, count 20 and code 1 give 18, and code 3 leaves 12.
int ScrollMoveTop(int top, int code, int count) {
    int step = code == 2 || code == 3 ? 12 : 6;
    if (code == 0 || code == 2) return top > 0 ? (top - step < 0 ? 0 : top - step) : top;
    if (code == 1 || code == 3) return int64_t(top) + step < count ? top + step : top;
    return top;
}
