// Registration of the toolkit's Gr classes, in their fixed order.
#include "common/win32/grcmctrl.h"

#include <ddraw.h>

#include <cstddef>

#include "common/win32/gr_window_state.h"
#include "common/win32/gruser_list_view.h"
#include "common/win32/mesgbox.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
#include "gameplay/tables_records.h"
#include "gameplay/win32/fight_window.h"
#include "gameplay/win32/save_window.h"
#include "gameplay/win32/shop_views.h"
#include "gameplay/win32/status_window.h"
#include "gameplay/win32/system_window.h"
#include "gameplay/win32/thing_window.h"
#include "gameplay/win32/title_window.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/editor_state.h"
#include "world/map_world.h"

namespace {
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

bool RegisterGrClasses(HINSTANCE instance, int reserved) {
    for (const GrClassEntry& entry : kGrClasses) {
        if (!entry.registerClass(instance, reserved)) return false;
    }
    return true;
}

void UnregisterGrClasses(HINSTANCE instance) {
    for (size_t i = sizeof kGrClasses / sizeof kGrClasses[0]; i-- > 0;) kGrClasses[i].unregisterClass(instance);
}
