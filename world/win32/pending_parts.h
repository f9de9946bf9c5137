// Stand-ins for the Win32 functions, windows and objects that the start-up and the game states
// call in subsystems not built yet. Each does nothing (or reports failure or nothing handled)
// until its owner lands; the owner's real declaration then replaces the line here.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/pending_parts.h"

// The editor.
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
