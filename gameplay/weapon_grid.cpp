// The weapon grid: 5 by 10 cells, a weapon taking one, two or four of them by its shape.
#include "gameplay/inventory.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"

int g_weaponBag[kWeaponGridCells] = {};

namespace {
enum WeaponShape { kOneCell = 0, kTwoStacked = 1, kFourCells = 2 };

// The cells a weapon of a shape covers with cell as its main cell, in part order; the count is 0
// when the shape does not fit there (outside the grid, or a shape the grid does not know).
struct Footprint {
    int cells[4];
    int count;
};

Footprint FootprintAt(int cell, int shape) {
    Footprint f{{}, 0};
    if (cell < 0 || cell >= kWeaponGridCells) return f;
    int row = cell / kWeaponGridColumns, col = cell % kWeaponGridColumns;
    const int below = kWeaponGridColumns;
    switch (shape) {
        case kOneCell: f = {{cell}, 1}; break;
        case kTwoStacked:
            if (row < kWeaponGridRows - 1) f = {{cell, cell + below}, 2};
            break;
        case kFourCells:
            if (row < kWeaponGridRows - 1 && col < kWeaponGridColumns - 1)
                f = {{cell, cell + 1, cell + below, cell + below + 1}, 4};
            break;
        default: break;
    }
    return f;
}

bool IsGridWeapon(int w) {
    if (w >= 0 && w <= 0xFE && w < g_weaponCount) return true;
    LogErrorf("weapon %d cannot go into the weapon grid", w);
    return false;
}

int ShapeOf(int w) { return g_weapons[w].shape; }

bool Fits(const Footprint& f) {
    if (f.count == 0) return false;
    for (int i = 0; i < f.count; ++i)
        if ((g_weaponBag[f.cells[i]] & 0xFF) != 0) return false;
    return true;
}

// True when every cell of the footprint shows weapon w (any part).
bool Holds(const Footprint& f, int w) {
    if (f.count == 0) return false;
    for (int i = 0; i < f.count; ++i)
        if ((g_weaponBag[f.cells[i]] & 0xFF) != w + 1) return false;
    return true;
}

void Put(const Footprint& f, int w) {
    for (int part = 0; part < f.count; ++part) g_weaponBag[f.cells[part]] = (w + 1) | (part << 8);
}

void Empty(const Footprint& f) {
    for (int i = 0; i < f.count; ++i) g_weaponBag[f.cells[i]] = 0;
}

// The first main cell at which w is placed, or -1.
int FindPlacement(int w) {
    int shape = ShapeOf(w);
    for (int cell = 0; cell < kWeaponGridCells; ++cell)
        if (Holds(FootprintAt(cell, shape), w)) return cell;
    return -1;
}
}  // namespace

bool TryAddWeapon(int w) {
    if (!IsGridWeapon(w)) return false;
    int shape = ShapeOf(w);
    for (int cell = 0; cell < kWeaponGridCells; ++cell) {
        Footprint f = FootprintAt(cell, shape);
        if (Fits(f)) {
            Put(f, w);
            return true;
        }
    }
    return false;
}

bool AddWeapon(int w) {
    if (!IsGridWeapon(w)) return false;
    if (TryAddWeapon(w)) return true;
    QueuePendingWeapon(w);
    return false;
}

bool PlaceWeaponAt(int cell, int w) {
    if (!IsGridWeapon(w)) return false;
    Footprint f = FootprintAt(cell, ShapeOf(w));
    if (!Fits(f)) return false;
    Put(f, w);
    return true;
}

bool TakeWeaponAt(int cell, int w) {
    if (!IsGridWeapon(w)) return false;
    Footprint f = FootprintAt(cell, ShapeOf(w));
    if (!Holds(f, w)) return false;
    Empty(f);
    return true;
}

bool RemoveWeapon(int w) {
    if (w == -1) {
        ClearWeaponBag();
        return true;
    }
    if (!IsGridWeapon(w)) return false;
    int cell = FindPlacement(w);
    if (cell < 0) return false;
    Empty(FootprintAt(cell, ShapeOf(w)));
    return true;
}

bool HasWeapon(int w) {
    if (w < 0 || w > 0xFE || w >= g_weaponCount) return false;
    return FindPlacement(w) >= 0;
}

void ClearWeaponBag() {
    for (int& c : g_weaponBag) c = 0;
}
