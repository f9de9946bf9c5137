// MapWorld: the editor's frame: the view with its cell marks, the objects and the edit cursor's
// outlines, the plain view of one overlay layer with its heights, and single tiles.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "media/anim.h"
#include "media/blit_clip.h"
#include "media/display_shapes.h"
#include "media/video.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/scene_lock.h"
#include "world/tile_set.h"
#include "world/walker.h"
#include "world/world_surface.h"

namespace {

constexpr uint16_t kOutlineBlue = 0x001E;
constexpr uint16_t kOutlineWhite = 0xFFFF;
constexpr uint32_t kHeightTextColour = 0x00FA0000;  // RGB(0, 0, 250)
constexpr uint32_t kTileTextColour = 0x00FAFA00;    // RGB(0, 250, 250)
constexpr int kKeyFirstPixel = 1;

// The 12 x 12 outline inset 2 pixels in screen cell (column, row).
void OutlineCell(uint16_t* buffer, int column, int row, uint16_t colour) {
    // Column 2, row 1 gives a box from (2 * kCellSide + 2, kCellSide + 2), 12 pixels wide and
    // high.
    const int left = column * kCellSide + 2, top = row * kCellSide + 2;
    DrawRectOutline(buffer, left, top, left + 12, top + 12, colour);
}

void LineBetweenCells(uint16_t* buffer, int c1, int r1, int c2, int r2, uint16_t colour) {
    // Joins points 8 pixels into each of the two screen cells.
    DrawLineInBuffer(buffer, c1 * kCellSide + 8, r1 * kCellSide + 8, c2 * kCellSide + 8, r2 * kCellSide + 8, colour);
}

// The pixels of base tile number tile, or null when its bank is not loaded or it lies outside.
const uint16_t* TilePixels(int tile) {
    // Tiles below kBank5TileBase come from bank 0, and the rest from bank 4 counted from
    // kBank5TileBase, so kBank5TileBase + 3 is entry 3 of bank 4.
    const int bank = tile < kBank5TileBase ? 0 : 4;
    const int n = tile < kBank5TileBase ? tile : tile - kBank5TileBase;
    if (tile < 0 || n >= kCellsPerBank || !g_tileBanks[bank]) return nullptr;
    return g_tileBanks[bank] + size_t(n) * kCellPixelCount;
}

}  // namespace

// Copies one kCellSide-square tile to (x, y), dropping each pixel outside width by height. stride
// counts pixels between rows, and a null destination or tile copies nothing.
void CopyTile16(int x, int y, uint16_t* destination, ptrdiff_t stride, int width, int height, const uint16_t* tile) {
    if (!destination || !tile) return;
    for (int r = 0; r < kCellSide; ++r) {
        const int dy = y + r;
        if (dy < 0 || dy >= height) continue;
        for (int c = 0; c < kCellSide; ++c) {
            const int dx = x + c;
            if (dx >= 0 && dx < width) destination[ptrdiff_t(dy) * stride + dx] = tile[r * kCellSide + c];
        }
    }
}

void MapWorld::RenderEditorView(WorldSurface* surface) {
    // The render image is rebuilt first so the cell marks land on fresh tiles, then actors are
    // updated before the window is copied.
    FullRedraw(-1);
    DrawCellMarks();
    UpdateActors();
    if (!surface) return;
    SceneLock lock(*surface);
    uint16_t* scene = lock.pixels();
    if (!scene) return;
    // The window starts one cell in because DrawCellMarks and the render image keep a one-cell
    // border around the view.
    CopyWindow(scene, kCellSide, kCellSide);
    DrawObjects(scene, kCellSide, kCellSide);
    // The cursor goes last so it sits above the objects.
    DrawEditCursor(scene);
}

void MapWorld::RenderEditorViewPlain(WorldSurface* surface, int layer) {
    // Redraws for the one layer, without cell marks.
    FullRedraw(layer);
    UpdateActors();
    if (!surface) return;
    {
        SceneLock lock(*surface);
        uint16_t* scene = lock.pixels();
        if (!scene) return;
        CopyWindow(scene, kCellSide, kCellSide);
        DrawObjects(scene, kCellSide, kCellSide);
        DrawEditCursor(scene);
    }
    // Runs after the locked block has ended, so the height text is drawn with the surface
    // unlocked.
    DrawEditorOverlay(4, layer, surface);
}

void MapWorld::DrawEditorOverlay(int mode, int layer, WorldSurface* surface) {
    // Only mode 4, a surface and a valid layer draw anything.
    if (mode != 4 || !surface || layer < 0 || layer >= kOverlayCount) return;
    int px, py, mx, my;
    GetWorldPointer(px, py);
    const bool pointerInMap = PointerCell(px, py, mx, my);
    char text[16];
    for (int row = 0; row < kViewCellsY; ++row)
        for (int column = 0; column < kViewCellsX; ++column) {
            const int x = viewX_ + column, y = viewY_ + row;
            // Off-map cells and cells without this layer get no number.
            if (!CellInMap(x, y) || layer >= cells_[y][x].overlayCount) continue;
            std::snprintf(text, sizeof text, "%d", int(cells_[y][x].overlayHeight[layer]));
            surface->DrawColouredText(column * kCellSide, row * kCellSide, text, kHeightTextColour);
            // The pointer's cell also shows the layer's tile number, 8 pixels lower.
            if (pointerInMap && x == mx && y == my) {
                std::snprintf(text, sizeof text, "%d", int(cells_[y][x].overlayTile[layer]));
                surface->DrawColouredText(column * kCellSide, row * kCellSide + 8, text, kTileTextColour);
            }
        }
}

void MapWorld::DrawCellMarks() {
    if (!RenderImageReady()) return;
    // Covers one cell beyond the view on every side, matching the border of the render image.
    for (int row = viewY_ - 1; row <= viewY_ + kViewCellsY; ++row)
        for (int column = viewX_ - 1; column <= viewX_ + kViewCellsX; ++column) {
            if (!CellInMap(column, row)) continue;
            // Column viewX_ - 1 lands at x = 0 in the render image.
            const int x = (column - viewX_ + 1) * kCellSide, y = (row - viewY_ + 1) * kCellSide;
            const CellAttribute a = attributes_[row][column];
            // Marks are taken from different parts of markerImage_: impassable cells, event cells
            // with and without a step trigger, and the map's entry cell each get their own.
            if (!(a & kCellPassable)) renderImage_->BlitFrom(x, y, markerImage_, 0, 0, 16, 16, kKeyFirstPixel);
            if (CellEvent(a) != 0) {
                if (a & kCellStepTrigger)
                    renderImage_->BlitFrom(x, y, markerImage_, 120, 0, 135, 15, kKeyFirstPixel);
                else
                    renderImage_->BlitFrom(x, y, markerImage_, 15, 0, 30, 15, kKeyFirstPixel);
            }
            if (column == mapHeader_.entryX && row == mapHeader_.entryY)
                renderImage_->BlitFrom(x, y, markerImage_, 60, 0, 75, 15, kKeyFirstPixel);
        }
}

void MapWorld::DrawEditCursor(uint16_t* buffer) {
    if (!buffer) return;
    int px, py;
    GetWorldPointer(px, py);
    // The brush outlines use the pointer's screen cell, without the view offset.
    const int pc = px >> 4, pr = py >> 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (brushMask_[r * 4 + c]) OutlineCell(buffer, pc + c, pr + r, kOutlineBlue);

    const int vx = viewX_, vy = viewY_;
    const int32_t* depth = &depth_[0][0];
    auto drawWalker = [&] {
        // Drawn at the view's pixel origin against the depth buffer.
        if (editWalker_) editWalker_->DrawDepth(buffer, vx * kCellSide, vy * kCellSide, kCellSide, kCellSide, depth, 0);
    };
    switch (editSelectedKind_) {
    case MAPOBJ_SCRIPT: {
        const ScriptObject& r = editScript_;
        drawWalker();
        int c = r.startX - vx, row = r.startY - vy;
        OutlineCell(buffer, c, row, kOutlineBlue);
        // At most kPathPointCount points are drawn. Each step is relative to the previous one, so
        // start (5,5) with steps (1,0) and (0,2) outlines (6,5) then (6,7).
        const int points = r.pathCount < kPathPointCount ? r.pathCount : kPathPointCount;
        for (int i = 0; i < points; ++i) {
            const int nc = c + r.path[i].dx, nr = row + r.path[i].dy;
            OutlineCell(buffer, nc, nr, kOutlineWhite);
            LineBetweenCells(buffer, c, row, nc, nr, kOutlineWhite);
            c = nc, row = nr;
        }
        // Outlined again after the path so white lines crossing the start do not cover it.
        OutlineCell(buffer, r.startX - vx, r.startY - vy, kOutlineBlue);
        break;
    }
    case MAPOBJ_POS:
        drawWalker();
        OutlineCell(buffer, editPos_.cellX - vx, editPos_.cellY - vy, kOutlineBlue);
        break;
    case MAPOBJ_REGION: {
        const RegionObject& r = editRegion_;
        drawWalker();
        OutlineCell(buffer, r.startX - vx, r.startY - vy, kOutlineBlue);
        // right and bottom are included, hence the + 1 on the far edges.
        DrawRectOutline(buffer, (r.left - vx) * kCellSide, (r.top - vy) * kCellSide, (r.right - vx + 1) * kCellSide,
                        (r.bottom - vy + 1) * kCellSide, kOutlineBlue);
        break;
    }
    case MAPOBJ_FREEPOS: {
        const FreePosObject& r = editFreePos_;
        drawWalker();
        const int c = r.cellX - vx, row = r.cellY - vy;
        OutlineCell(buffer, c, row, kOutlineBlue);
        DrawLineInBuffer(buffer, c * kCellSide + 8, row * kCellSide + 8, c * kCellSide + 8 + r.offsetX,
                         row * kCellSide + 8 + r.offsetY, kOutlineWhite);
        break;
    }
    case MAPOBJ_A16: {
        const A16Object& r = editA16_;
        // The animation is drawn one cell up and left of the object's pixel point.
        editCursorAnim_.DrawToBuffer(r.cellX * kCellSide + r.offsetX - vx * kCellSide - kCellSide,
                                     r.cellY * kCellSide + r.offsetY - vy * kCellSide - kCellSide, buffer, 0);
        // Advances the animation once per drawn cursor.
        editCursorAnim_.Step(0, nullptr);
        const int c = r.cellX - vx, row = r.cellY - vy;
        // The manX, manY cell is outlined in white as well as the object's cell.
        OutlineCell(buffer, r.manX - vx, r.manY - vy, kOutlineWhite);
        OutlineCell(buffer, c, row, kOutlineWhite);
        DrawLineInBuffer(buffer, c * kCellSide + 8, row * kCellSide + 8, c * kCellSide + 8 + r.offsetX,
                         row * kCellSide + 8 + r.offsetY, kOutlineWhite);
        break;
    }
    case MAPOBJ_TREASURE_BOX: {
        // Where the map will show the box, so that an edit copy on the box's own cell covers it.
        const TreasureBox& b = editBox_;
        DrawBoxPicture(buffer, b.cellX, b.cellY, 0, false, kCellSide, kCellSide);
        OutlineCell(buffer, b.cellX - vx, b.cellY - vy, kOutlineBlue);
        break;
    }
    default: break;
    }
}

void MapWorld::DrawTileAt(int x, int y, WorldSurface* surface, int tile) {
    const uint16_t* pixels = TilePixels(tile);
    if (!surface || !pixels) return;
    const PixelPlane plane = surface->Lock();
    if (plane.empty()) return;
    CopyTile16(x, y, plane.pixels, plane.stride, plane.width < 640 ? plane.width : 640,
               plane.height < 480 ? plane.height : 480, pixels);
    surface->Unlock();
}

// A page is 40 by 30 = 1200 tiles, so page 2 starts at tile 2400. The index is 64-bit so large
// pages cannot overflow, and tiles past the last one, or in an unloaded bank, are left undrawn.
void DrawTilePage(WorldSurface* surface, int page) {
    if (!surface || page < 0) return;
    const PixelPlane plane = surface->Lock();
    if (plane.empty()) return;
    const int width = plane.width < 640 ? plane.width : 640, height = plane.height < 480 ? plane.height : 480;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 40; ++column) {
            const int64_t tile = int64_t(page) * 1200 + row * 40 + column;
            if (tile >= kBank5TileBase + kCellsPerBank) continue;
            CopyTile16(column * kCellSide, row * kCellSide, plane.pixels, plane.stride, width, height, TilePixels(int(tile)));
        }
    surface->Unlock();
}
