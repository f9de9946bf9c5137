// Registration of the toolkit's Gr classes, in their fixed order.
#include "common/win32/grcmctrl.h"

#include <cstddef>

#include "common/win32/gruser_list_view.h"
#include "gameplay/win32/fight_window.h"
#include "gameplay/win32/save_window.h"
#include "gameplay/win32/shop_views.h"
#include "gameplay/win32/status_window.h"
#include "gameplay/win32/system_window.h"
#include "gameplay/win32/thing_window.h"
#include "gameplay/win32/title_window.h"

namespace {
// Pairs each class's registration with its unregistration, so that both loops walk the same table
// and stay in step when a class is added or removed.
struct GrClassEntry {
    bool (*registerClass)(HINSTANCE, int);
    void (*unregisterClass)(HINSTANCE);
};
// The classes in the order they are registered.
constexpr GrClassEntry kGrClasses[] = {
    {RegisterGrButton, UnregisterGrButton},
    {RegisterGrScrollBar, UnregisterGrScrollBar},
    {RegisterGrWindow, UnregisterGrWindow},
    {RegisterGrGrpButton, UnregisterGrGrpButton},
    {RegisterGrFightWindow, UnregisterGrFightWindow},
    {RegisterGrThingWindow, UnregisterGrThingWindow},
    {RegisterGrStatusWindow, UnregisterGrStatusWindow},
    {RegisterGrUserListView, UnregisterGrUserListView},
    {RegisterGrUserBuyView, UnregisterGrUserBuyView},
    {RegisterGrUserSellView, UnregisterGrUserSellView},
    {RegisterGrSaveWindow, UnregisterGrSaveWindow},
    {RegisterGrSystemWindow, UnregisterGrSystemWindow},
    {RegisterGrGAMEENDWindow, UnregisterGrGAMEENDWindow},
};
}  // namespace

// Stops at the first class that refuses. The classes before it stay registered and the classes
// after it are never tried. reserved goes to every class unchanged.
bool RegisterGrClasses(HINSTANCE instance, int reserved) {
    for (const GrClassEntry& entry : kGrClasses) {
        if (!entry.registerClass(instance, reserved)) return false;
    }
    return true;
}

void UnregisterGrClasses(HINSTANCE instance) {
    // i starts at the entry count (13) and the test `i-- > 0` yields 12 down to 0. The classes
    // therefore go in the reverse of their registration order. The unsigned counter's wrap when i
    // reaches 0 happens only after the loop has already ended.
    for (size_t i = sizeof kGrClasses / sizeof kGrClasses[0]; i-- > 0;) kGrClasses[i].unregisterClass(instance);
}
