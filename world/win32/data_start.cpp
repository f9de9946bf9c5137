// LoadSettingsAndTables and the map cursors.
#include "world/win32/data_start.h"

#include "base/interval_clock.h"
#include "gameplay/fight_scene.h"
#include "gameplay/fight_stage.h"
#include "gameplay/game_data.h"
#include "gameplay/win32/battle_shell_win32.h"
#include "gameplay/win32/fight_stage_win32.h"
#include "media/error_log.h"
#include "media/text.h"
#include "media/video.h"
#include "media/video_display.h"
#include "resources/zonewright/resource_ids.h"
#include "world/app_globals.h"
#include "world/app_settings.h"
#include "world/app_tables.h"
#include "world/game_state.h"
#include "world/map_world.h"

namespace {
const int kCursorIds[] = {IDC_MAP_DEFAULT, IDC_MAP_CHEST, IDC_MAP_EVENT, IDC_MAP_SPECIAL};
HCURSOR g_mapCursors[4] = {};
}  // namespace

// The render image is bound to both the world and the battle scene, so both draw into the same
// buffer. A failed image or font open is only logged. Timer 1 fires every 10 ms from here until
// CloseDownGame kills it.
void LoadSettingsAndTables(HWND mainWindow) {
    ReadDebugSettings();
    if (!g_renderImage.Create(672, 512)) LogError("render image 672 x 512 not created");
    g_mapWorld.BindRenderImage(&g_renderImage);
    g_fightScene.SetSurface(&g_renderImage);
    g_fightScene.SetShell(&GameBattleShell());
    g_fightScene.SetStage(&GameFightStage());
    if (!OpenFonts()) LogError("font file open error");
    // Ramps 0 to 2 are each built for the pixel format that g_rgb565 selects.
    for (int ramp = 0; ramp < 3; ++ramp) SetTextColourRamp(ramp, StartTextColour(ramp, g_rgb565 != 0));
    g_tickCount = 0;
    SetTimer(mainWindow, 1, 10, nullptr);
    ReadGameTables(true);
    ResetGameData();
    g_recordFrames = 0;
    g_mapWorld.ResetActors(0);
}

void LoadCursors(HINSTANCE instance) {
    for (int i = 0; i < 4; ++i) g_mapCursors[i] = LoadCursorA(instance, MAKEINTRESOURCEA(kCursorIds[i]));
}

// This is a linear search over the four ids, which match g_mapCursors by index. It gives null when
// LoadCursors has not run or the load failed.
HCURSOR MapCursor(int resourceId) {
    for (int i = 0; i < 4; ++i)
        if (kCursorIds[i] == resourceId) return g_mapCursors[i];
    return nullptr;
}
