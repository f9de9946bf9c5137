// The frame tick and the tick of each game state.
#include "world/win32/frame_tick.h"

#include "gameplay/fight_scene.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/app_globals.h"
#include "world/app_routing.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/win32/world_surface_ddraw.h"

namespace {
void PaintWorld() { g_mapWorld.PaintFrame(BackWorldSurface(), 0); }

// Player control: a pending interaction starts its script and ends the tick (returns false);
// otherwise paint and step the player once per held arrow key.
bool ControlPlayer() {
    // A nonzero number from RunInteraction selects that script and switches the world to script
    // mode. This tick then neither paints nor steps the player.
    int script = g_mapWorld.RunInteraction();
    if (script != 0) {
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
        SelectScript(script);
        return false;
    }
    // g_worldDirty lets CaptureWorldScreen save this frame when a menu or battle opens.
    g_worldDirty = 1;
    PaintWorld();
    g_presentPending = 1;
    int steps[4];
    // The steps are taken after painting, so the moves appear in the next frame. The steps array
    // holds at most four entries.
    int count = HeldDirectionSteps(g_directionKeys, steps);
    for (int i = 0; i < count; ++i) g_mapWorld.StepPlayer(steps[i]);
    return true;
}

// Paints and presents while waiting; once done, hands the tick back to the script.
void WaitUntil(bool done) {
    // Once the wait is over, the mode goes back to script without painting, and the script runs on
    // the next tick.
    if (done) {
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
        return;
    }
    PaintWorld();
    g_presentPending = 1;
}

// The current frame is painted before the member ends the animation wait, scroll or transition, so
// the presented frame is the last one drawn in that mode.
void PaintThen(void (MapWorld::*end)()) {
    PaintWorld();
    (g_mapWorld.*end)();
    g_presentPending = 1;
}
}  // namespace

void FrameTick(HWND mainWindow) {
    // FrameTickAction picks one action from the game state and editor mode. The two invalidate
    // actions leave drawing to the window's WM_PAINT, and the top one covers only the upper 640 x
    // 360 area.
    switch (FrameTickAction(g_gameState, g_editorMode != 0)) {
        case TickAction::InvalidateWindow: InvalidateRect(mainWindow, nullptr, FALSE); break;
        case TickAction::Menu: MenuTick(); break;
        case TickAction::World: WorldTick(); break;
        case TickAction::Battle: BattleTick(); break;
        case TickAction::Result: ResultTick(); break;
        case TickAction::InvalidateTop: {
            RECT top{0, 0, 640, 360};
            InvalidateRect(mainWindow, &top, FALSE);
            break;
        }
        case TickAction::None: break;
    }
}

void WorldTick() {
    switch (WorldTickActionFor(g_mapWorld.GetWorldMode())) {
        case WorldTickAction::RunScript:
            // The direction keys are cleared after each script step, so keys pressed during it do
            // not move the player once control returns.
            RunScript(nullptr);
            ClearDirectionKeys();
            break;
        case WorldTickAction::PlayerControl:
            // Returning here skips the present, so any pending present waits for a later tick.
            if (!ControlPlayer()) return;
            break;
        case WorldTickAction::EndAnimWait: PaintThen(&MapWorld::EndAnimWait); break;
        case WorldTickAction::EndScroll: PaintThen(&MapWorld::EndScroll); break;
        case WorldTickAction::EndTransition: PaintThen(&MapWorld::EndTransition); break;
        case WorldTickAction::WaitActor: WaitUntil(g_mapWorld.IsWalkDone(0) != 0); break;
        case WorldTickAction::WaitNpcs: WaitUntil(g_mapWorld.AllNpcsDone() != 0); break;
        case WorldTickAction::WaitPlayer: WaitUntil(g_mapWorld.IsWalkDone(1) != 0); break;
        case WorldTickAction::None: break;
    }
    // A frame is presented at most once per tick, and only when a step above asked for it.
    if (g_presentPending) {
        g_presentPending = 0;
        PresentFrame(0);
    }
}

void MenuTick() {
    g_mapWorld.RestoreScreen(BackWorldSurface());
    PresentFrame(0);
}

void ResultTick() { MenuTick(); }

void BattleTick() {
    // The battle draws on g_backSurface directly rather than through BackWorldSurface.
    g_fightScene.Update(g_backSurface, 0);
    PresentFrame(0);
}
