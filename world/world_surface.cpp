// The pointer the world reads.
#include "world/world_surface.h"

namespace {
WorldPointer* g_worldPointer = nullptr;
}

void SetWorldPointer(WorldPointer* pointer) { g_worldPointer = pointer; }

void GetWorldPointer(int& x, int& y) {
    // The preset also stands when an installed pointer leaves the values untouched.
    x = y = -100000;
    if (g_worldPointer) g_worldPointer->Get(x, y);
}
