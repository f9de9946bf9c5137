// The party's item bag, its weapon grid, and the things that did not fit and wait for room.
//
// Bag slot: bits 0-7 an item index, bits 8-15 its count (0 an empty slot, whose index byte may
// still hold the last item). Grid cell (row x 5 + column, 5 columns, 10 rows): bits 0-7 the weapon
// index + 1 (0 empty), bits 8-15 the part of the weapon the cell shows: 0 its main (top-left)
// cell; a two-cell weapon 1 below it; a four-cell weapon 1 right, 2 below, 3 below-right.
// The index bytes limit the bag to items 0-255 and the grid to weapons 0-254: a larger index (or
// one beyond its table) is refused with a line in "error.log".
#pragma once

constexpr int kItemBagSlots = 50;
constexpr int kMaxStackCount = 255;
constexpr int kWeaponGridColumns = 5;
constexpr int kWeaponGridRows = 10;
constexpr int kWeaponGridCells = kWeaponGridColumns * kWeaponGridRows;
constexpr int kPendingCapacity = 10240;

extern int g_itemBag[kItemBagSlots];
extern int g_weaponBag[kWeaponGridCells];
extern int g_pendingItems[kPendingCapacity];
extern int g_pendingItemCount;
extern int g_pendingWeapons[kPendingCapacity];
extern int g_pendingWeaponCount;

// Bag slot fields.
inline int BagItem(int slot) { return g_itemBag[slot] & 0xFF; }
inline int BagCount(int slot) { return (g_itemBag[slot] >> 8) & 0xFF; }

// Adds one of item. The first slot whose index byte is the item takes it (count + 1); else the
// first empty slot becomes (item, 1). When neither can take it (no free slot, or that item's
// stack already holds 255): with noWait 0 the item joins the waiting list and the result is 1;
// with noWait nonzero the result is 0. The result is 0 too for an index the bag cannot hold and
// when the waiting list is full.
int AddItem(int item, int noWait);
// Removes one of item from the first slot whose index byte is the item (nothing when that slot is
// empty); -1 empties the bag. Returns true when something was removed.
bool RemoveItem(int item);
// True when a slot holds the item with a count above 0; false for -1.
bool HasItem(int item);
// Every slot 0.
void ClearItemBag();

// Places weapon w at the first main cell (cells 0 to 49) where its shape fits: true. When none
// fits it joins the waiting weapons and the result is false. False too for an index the grid
// cannot hold.
bool AddWeapon(int w);
// As AddWeapon without the waiting list.
bool TryAddWeapon(int w);
// Places w with cell as its main cell when the shape fits there.
bool PlaceWeaponAt(int cell, int w);
// Empties the cells of w's shape at main cell when every one of them holds w. Returns true when
// the weapon was taken, false (nothing changed) otherwise.
bool TakeWeaponAt(int cell, int w);
// Takes the first placement of w (scanning the main cells in order); -1 empties the grid.
// Returns true when something was removed.
bool RemoveWeapon(int w);
// True when the grid holds a placement of w; false for -1.
bool HasWeapon(int w);
// Every cell 0.
void ClearWeaponBag();

// Appends to the waiting items or weapons; false (logged) when that list already holds 10240.
bool QueuePendingItem(int item);
bool QueuePendingWeapon(int w);
// Tries the waiting items (AddItem without waiting) and then the waiting weapons (TryAddWeapon),
// oldest first, each list until one does not fit.
void RetryPendingThings();
// Drops every waiting item and weapon.
void ClearPendingThings();
