// The item bag: 50 stacks of an item index and a count.
#include "gameplay/inventory.h"

#include "gameplay/tables.h"
#include "media/error_log.h"

int g_itemBag[kItemBagSlots] = {};

namespace {
bool IsBagItem(int item) {
    // The item must fit the slot's index byte (0-255) and lie inside the loaded table. Anything
    // else is logged and refused.
    if (item >= 0 && item <= 0xFF && item < g_itemCount) return true;
    LogErrorf("item %d cannot go into the bag", item);
    return false;
}

// Matches the index byte even when the count is 0. An emptied slot that still names the item is
// found first, so AddItem refills it and does not open a new slot.
int FirstSlotOf(int item) {
    for (int i = 0; i < kItemBagSlots; ++i)
        if (BagItem(i) == item) return i;
    return -1;
}

// Packs a slot. Example: item 12 with count 3 gives 12 | (3 << 8) = 780.
int Slot(int item, int count) { return (item & 0xFF) | (count << 8); }
}  // namespace

int AddItem(int item, int noWait) {
    if (!IsBagItem(item)) return 0;
    int at = FirstSlotOf(item);
    // A stack already at 255 falls through. Because its slot was found, the empty-slot search
    // below is skipped and the item can only wait.
    if (at >= 0 && BagCount(at) < kMaxStackCount) {
        g_itemBag[at] = Slot(item, BagCount(at) + 1);
        return 1;
    }
    // An empty slot is taken only when no slot carries this item's index byte, so one item never
    // spreads over two stacks.
    if (at < 0) {
        for (int i = 0; i < kItemBagSlots; ++i)
            if (BagCount(i) == 0) {
                g_itemBag[i] = Slot(item, 1);
                return 1;
            }
    }
    if (noWait) return 0;
    return QueuePendingItem(item) ? 1 : 0;
}

bool RemoveItem(int item) {
    if (item == -1) {
        ClearItemBag();
        return true;
    }
    int at = FirstSlotOf(item);
    // Only the first slot with the index byte is looked at. If its count is 0, nothing is removed.
    if (at < 0 || BagCount(at) == 0) return false;
    g_itemBag[at] = Slot(item, BagCount(at) - 1);
    return true;
}

bool HasItem(int item) {
    for (int i = 0; i < kItemBagSlots; ++i)
        if (BagItem(i) == item && BagCount(i) > 0) return true;
    return false;
}

void ClearItemBag() {
    for (int& s : g_itemBag) s = 0;
}
