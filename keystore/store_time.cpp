// The store's time texts.
#include "keystore/store_time.h"

bool IsStoreTime(const char* text) {
    if (!text) return false;
    int n = 0;
    // A fifteenth character or any non-digit refuses at once; a shorter text fails the final
    // count.
    for (; text[n]; ++n)
        if (n == 14 || text[n] < '0' || text[n] > '9') return false;
    return n == 14;
}
