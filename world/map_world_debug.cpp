// MapWorld: what Debug mode and the editor show over the frame: the marked cells, the three
// diagnostic lines and the editor's status line.
#include <cstdint>
#include <cstdio>

#include "gameplay/battle_rules.h"
#include "media/display_shapes.h"
#include "world/editor_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/script_files.h"
#include "world/tile_set.h"
#include "world/world_surface.h"

char g_debugCaption[kDebugCaptionSize] = {};
int g_walkFromX = 0, g_walkFromY = 0, g_walkToX = 0, g_walkToY = 0;

namespace {
// The 12 by 12 outline inside map cell (x, y) of the view, whose window of the render image is at
// (ox, oy).
void MarkCell(uint16_t* scene, int x, int y, int viewX, int viewY, int ox, int oy, uint16_t colour) {
    const int left = (x - viewX + 1) * kCellSide - ox + 2, top = (y - viewY + 1) * kCellSide - oy + 2;
    DrawRectOutline(scene, left, top, left + 12, top + 12, colour);
}
}  // namespace

const char* ScriptNameOfEvent(int event) {
    return event >= 1 && event <= kScriptCount ? g_scriptNames[event - 1] : "";
}

void MapWorld::DrawDebugMarks(uint16_t* scene, int ox, int oy) const {
    int px, py;
    GetWorldPointer(px, py);
    int64_t mx, my;
    WindowPointToMap(px, py, ox, oy, mx, my);
    MarkCell(scene, int(mx >> 4), int(my >> 4), viewX_, viewY_, ox, oy, 0x001E);
    MarkCell(scene, g_walkFromX, g_walkFromY, viewX_, viewY_, ox, oy, 0xF000);
    MarkCell(scene, g_walkToX, g_walkToY, viewX_, viewY_, ox, oy, 0x03C0);
}

// The last value of the second line is the render-image pixel under the pointer.
void MapWorld::DrawDebugLines(WorldSurface& surface) const {
    int px, py, ox, oy, mx, my;
    GetWorldPointer(px, py);
    GetViewSourceOffset(ox, oy);
    ViewPointCell(px, py, mx, my);
    unsigned colour = 0;
    const int ix = px + ox, iy = py + oy;
    if (RenderImageReady() && ix >= 0 && iy >= 0 && ix < kRenderWidth && iy < kRenderHeight)
        colour = renderPixels_[iy * kRenderWidth + ix];
    char line[256];
    surface.DrawTextLine(10, 0, g_debugCaption);
    std::snprintf(line, sizeof line, "E加EX100 M加錢100 左上角(%d,%d)[滑鼠所指的點(%d,%d)劇本 %s] 像點顏色%x", viewX_,
                  viewY_, mx, my, ScriptNameOfEvent(CellEvent(AttributeAt(mx, my))), colour);
    surface.DrawTextLine(10, 16, line);
    std::snprintf(line, sizeof line, "行走(%d,%d)往(%d,%d) 是否遇到怪物F12(%d)  是否失血F6(%d)", g_walkFromX, g_walkFromY,
                  g_walkToX, g_walkToY, g_encountersOn, g_hpLossEnabled);
    surface.DrawTextLine(10, 32, line);
}

void MapWorld::DrawCellStatus(WorldSurface& surface) const {
    int x, y;
    GetPlayerCell(x, y);
    char line[160];
    if (g_editInfoMode == 1) {
        std::snprintf(line, sizeof line, "X:%d  Y:%d", x, y);
        surface.DrawTextLine(64, 0, line);
    }
    if (g_editInfoMode == 1 || g_editInfoMode == 2) {
        std::snprintf(line, sizeof line, "X:%d  Y:%d 現在的高度(F7):%d  樓層(F6):%d", x, y, g_editHeight, g_editLayer);
        surface.DrawTextLine(64, 0, line);
    }
}
