// Registration of the toolkit's Gr classes, in their fixed order.
#include "common/win32/grcmctrl.h"

namespace {
struct GrClassEntry {
    bool (*registerClass)(HINSTANCE, int);
    void (*unregisterClass)(HINSTANCE);
};
// The classes in the order they are registered.
constexpr GrClassEntry kGrClasses[] = {
    {RegisterGrButton, UnregisterGrButton},
};
}  // namespace

bool RegisterGrClasses(HINSTANCE instance, int reserved) {
    for (const GrClassEntry& entry : kGrClasses) {
        if (!entry.registerClass(instance, reserved)) return false;
    }
    return true;
}

void UnregisterGrClasses(HINSTANCE instance) {
    for (size_t i = sizeof kGrClasses / sizeof kGrClasses[0]; i-- > 0;) kGrClasses[i].unregisterClass(instance);
}
