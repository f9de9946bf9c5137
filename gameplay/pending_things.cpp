// The items and weapons that did not fit, waiting oldest first for room in the bag or the grid.
#include "gameplay/inventory.h"

#include <cstring>

#include "media/error_log.h"

int g_pendingItems[kPendingCapacity] = {};
int g_pendingItemCount = 0;
int g_pendingWeapons[kPendingCapacity] = {};
int g_pendingWeaponCount = 0;

namespace {
bool Queue(int* list, int& count, int value, const char* what) {
    if (count < 0) count = 0;
    if (count >= kPendingCapacity) {
        LogErrorf("%s %d lost: %d already wait for room", what, value, kPendingCapacity);
        return false;
    }
    list[count++] = value;
    return true;
}

// Tries the oldest entry until one does not fit; fitted entries leave the front of the list.
void Retry(int* list, int& count, bool (*fit)(int)) {
    if (count > kPendingCapacity) count = kPendingCapacity;
    int done = 0;
    while (done < count && fit(list[done])) ++done;
    if (done == 0) return;
    std::memmove(list, list + done, sizeof(int) * size_t(count - done));
    count -= done;
}

bool FitItem(int item) { return AddItem(item, 1) != 0; }
}  // namespace

bool QueuePendingItem(int item) { return Queue(g_pendingItems, g_pendingItemCount, item, "item"); }
bool QueuePendingWeapon(int w) { return Queue(g_pendingWeapons, g_pendingWeaponCount, w, "weapon"); }

void RetryPendingThings() {
    Retry(g_pendingItems, g_pendingItemCount, FitItem);
    Retry(g_pendingWeapons, g_pendingWeaponCount, TryAddWeapon);
}

void ClearPendingThings() {
    g_pendingItemCount = 0;
    g_pendingWeaponCount = 0;
}
