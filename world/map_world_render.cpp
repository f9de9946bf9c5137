// MapWorld: the map pre-drawn into the render image and its depth buffer, the one-cell shifts of
// both, and the window of the render image that a frame shows.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "media/video.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/tile_set.h"
#include "world/walker.h"

namespace {
// The 16 x 16 cell n of tile bank `bank` (0 to 4), or null when the bank is not loaded or the
// number lies outside it.
const uint16_t* TileCell(int bank, int64_t n) {
    if (bank < 0 || bank >= kTileBankCount || !g_tileBanks[bank] || n < 0 || n >= kCellsPerBank) return nullptr;
    return g_tileBanks[bank] + n * kCellPixelCount;
}

const uint16_t* BaseTileCell(int32_t tile) {
    return tile < kBank5TileBase ? TileCell(0, tile) : TileCell(4, int64_t(tile) - kBank5TileBase);
}
}  // namespace

void ClearDepthRect(int32_t* depth, int x, int y, int width, int rows) {
    for (int r = 0; r < rows; ++r)
        std::memset(depth + size_t(y + r) * kRenderWidth + x, 0x6F, size_t(width) * sizeof(int32_t));
}

bool MapWorld::RenderImageReady() const {
    return renderImage_ && renderPixels_ && renderImage_->GetWidth() == kRenderWidth &&
           renderImage_->GetHeight() >= kRenderHeight;
}

bool MapWorld::CellInMap(int column, int row) const {
    return column >= 0 && row >= 0 && column < width_ && row < height_;
}

// Map cell (column, row) lies at ((column - origin x + 1) * 16, (row - origin y + 1) * 16). Draws
// its base tile when base, then its overlays in index order: only overlay layer unless layer is
// -1, and only those higher than minHeight.
void MapWorld::DrawCell(int column, int row, bool base, int layer, int minHeight) {
    const int x = (column - viewX_ + 1) * kCellSide, y = (row - viewY_ + 1) * kCellSide;
    if (!CellInMap(column, row) || x < 0 || y < 0 || x > kRenderWidth - kCellSide || y > kRenderHeight - kCellSide)
        return;
    const MapCell& cell = cells_[row][column];
    if (base)
        if (const uint16_t* tile = BaseTileCell(cell.baseTile)) renderImage_->PutCellWords(x, y, tile, 0);
    const int count = std::min<int>(cell.overlayCount, kOverlayCount);
    for (int k = 0; k < count; ++k) {
        if ((layer != -1 && k != layer) || cell.overlayHeight[k] <= minHeight) continue;
        if (const uint16_t* overlay = TileCell(cell.overlayBank[k], cell.overlayTile[k]))
            renderImage_->PutCellDepth(x, y, overlay, &depth_[0][0], cell.overlayHeight[k], k, (viewY_ - 1) * kCellSide);
    }
}

void MapWorld::DrawMapCell(int column, int row, int layer) { DrawCell(column, row, true, layer, INT_MIN); }

void MapWorld::FullRedraw(int layer) {
    prevViewX_ = viewX_;
    prevViewY_ = viewY_;
    std::memset(depth_, 0x6F, sizeof depth_);
    if (!RenderImageReady()) return;
    for (int row = viewY_ - 1; row <= viewY_ + kViewCellsY; ++row)
        for (int column = viewX_ - 1; column <= viewX_ + kViewCellsX; ++column) DrawMapCell(column, row, layer);
}

void MapWorld::RedrawRow(int row) {
    for (int column = viewX_ - 1; column <= viewX_ + kViewCellsX; ++column) DrawMapCell(column, row, -1);
}

void MapWorld::RedrawColumn(int column, int skipRow) {
    for (int row = viewY_ - 1; row <= viewY_ + kViewCellsY; ++row)
        if (row != skipRow) DrawMapCell(column, row, -1);
}

void MapWorld::ScrollRedraw(int bits) {
    prevViewX_ = viewX_;
    prevViewY_ = viewY_;
    switch (bits) {
    case 1: case 2: case 4: case 8: case 3: case 9: case 6: case 12: ScrollViewTile(bits); break;
    default: break;
    }
}

// Moves the pixels and the depth entries as one block (a sideways move carries the first or last
// 16 entries of each row into the neighbouring row, inside the column strip that is redrawn),
// empties the exposed depth and redraws the exposed strips.
void MapWorld::ScrollViewTile(int bits) {
    const bool up = bits & 1, right = bits & 2, down = bits & 4, left = bits & 8;
    const ptrdiff_t move = (up ? kCellSide * kRenderWidth : down ? -kCellSide * kRenderWidth : 0) +
                           (left ? kCellSide : right ? -kCellSide : 0);
    const size_t total = size_t(kRenderWidth) * kRenderHeight, moved = total - size_t(std::abs(move));
    const size_t to = move > 0 ? size_t(move) : 0, from = move < 0 ? size_t(-move) : 0;
    int32_t* depth = &depth_[0][0];
    std::memmove(depth + to, depth + from, moved * sizeof(int32_t));
    if (RenderImageReady()) std::memmove(renderPixels_ + to, renderPixels_ + from, moved * sizeof(uint16_t));

    int row = -1000;
    if (up || down) {
        ClearDepthRect(depth, 0, up ? 0 : kRenderHeight - kCellSide, kRenderWidth, kCellSide);
        row = up ? viewY_ - 1 : viewY_ + kViewCellsY;
    }
    if (left || right)
        ClearDepthRect(depth, left ? 0 : kRenderWidth - kCellSide, 0, kCellSide, kRenderHeight);
    if (!RenderImageReady()) return;
    if (up || down) RedrawRow(row);
    if (left || right) RedrawColumn(left ? viewX_ - 1 : viewX_ + kViewCellsX, row);
}

void MapWorld::GetViewSourceOffset(int& ox, int& oy) const {
    int x = 0, y = 0;
    if (player_) player_->GetPosition(x, y);
    int px = (x & ~1) - 320, py = y - 240;
    px = std::min(std::max(px, 0), (width_ - kViewCellsX) * kCellSide);
    py = std::min(std::max(py, 0), (height_ - kViewCellsY) * kCellSide);
    // Clamped to 0..32 so that the window never leaves the render image (narrow maps, a player
    // far from the view after a scripted scroll).
    ox = std::clamp(px - viewX_ * kCellSide + kCellSide, 0, 2 * kCellSide);
    oy = std::clamp(py - viewY_ * kCellSide + kCellSide, 0, 2 * kCellSide);
}

void MapWorld::GetScrolledViewSourceOffset(int& ox, int& oy) const {
    int x = 0, y = 0;
    if (player_) player_->GetPosition(x, y);
    int px = (x & ~1) - 320 + scrollOffsetX_, py = y - 240 + scrollOffsetY_;
    px = std::min(std::max(px, 0), (width_ - kViewCellsX) * kCellSide);
    py = std::min(std::max(py, 0), (height_ - kViewCellsY) * kCellSide);
    ox = std::clamp(px - viewX_ * kCellSide + kCellSide, 0, 2 * kCellSide);
    oy = std::clamp(py - viewY_ * kCellSide + kCellSide, 0, 2 * kCellSide);
}

// The render image begins one cell left of and above the view's origin.
void MapWorld::WindowPointToMap(int x, int y, int ox, int oy, int64_t& mx, int64_t& my) const {
    mx = int64_t(x) + ox + (int64_t(viewX_) - 1) * kCellSide;
    my = int64_t(y) + oy + (int64_t(viewY_) - 1) * kCellSide;
}

void MapWorld::ViewPointToMap(int x, int y, int64_t& mx, int64_t& my) const {
    int ox, oy;
    GetViewSourceOffset(ox, oy);
    WindowPointToMap(x, y, ox, oy, mx, my);
}

void MapWorld::ViewPointCell(int x, int y, int& cx, int& cy) const {
    int64_t mx, my;
    ViewPointToMap(x, y, mx, my);
    cx = int(mx >> 4);
    cy = int(my >> 4);
}

void MapWorld::GetFixedViewOffset(int& ox, int& oy) const {
    ox = width_ == viewX_ + kViewCellsX - 1 ? 0 : kCellSide;
    oy = height_ == viewY_ + kViewCellsY - 1 ? 0 : kCellSide;
}

// The cells around a walker that lie strictly inside the view: rows cy - 3 to cy + 1, columns
// cx - 2 to cx + 1.
template <class Redraw>
static void ForCellsAroundWalker(const Walker* walker, int viewX, int viewY, Redraw redraw) {
    int x = 0, y = 0;
    walker->GetPosition(x, y);
    const int cx = x >> 4, cy = y >> 4;
    for (int row = cy - 3; row <= cy + 1; ++row)
        for (int column = cx - 2; column <= cx + 1; ++column)
            if (row > viewY && row < viewY + kViewCellsY + 1 && column > viewX && column < viewX + kViewCellsX + 1)
                redraw(column, row, cy);
}

void MapWorld::EraseActor(const Walker* walker) {
    if (!walker || !RenderImageReady()) return;
    ForCellsAroundWalker(walker, viewX_, viewY_,
                         [&](int column, int row, int cy) { DrawCell(column, row, true, -1, cy - row + 2); });
}

void MapWorld::OccludeActor(const Walker* walker) {
    if (!walker || !RenderImageReady()) return;
    ForCellsAroundWalker(walker, viewX_, viewY_,
                         [&](int column, int row, int cy) { DrawCell(column, row, false, -1, cy - row + 1); });
}

void MapWorld::EraseAllActors() {
    for (int i = 0; i < actorCount_; ++i) EraseActor(actorWalkers_[i]);
}
