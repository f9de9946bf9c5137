// MapWorld: the walking orders: a click, the scripts' walks of the player, of party members and of
// any walker, the arrow-key steps, the step back and the switched path, each a search on the
// local path grid handed to the walker as a queue of diagonal steps.
#include <cstdint>

#include "base/interval_clock.h"
#include "world/editor_state.h"
#include "world/map_path.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/step_list.h"
#include "world/walker.h"

namespace {
constexpr int kPathStepCapacity = 1400;
constexpr int kKeyStepCapacity = 10;
constexpr int kCentredGrid = -100;

// The step lists of the orders, reserved once: an order allocates nothing.
StepList& PathSteps() {
    static StepList list;
    if (list.Capacity() == 0) (void)list.Reserve(kPathStepCapacity);
    list.Clear();
    return list;
}

StepList& KeySteps() {
    static StepList list;
    if (list.Capacity() == 0) (void)list.Reserve(kKeyStepCapacity);
    list.Clear();
    return list;
}

// The goal moves one cell right when its parity of x + y differs from the start's.
void KeepParity(int startX, int startY, int& goalX, int goalY) {
    if (((startX + startY) & 1) != ((goalX + goalY) & 1)) ++goalX;
}
}  // namespace

void MapWorld::BuildPathGrid(int& outA, int& outB, int a, int b, int& startX, int& startY, int& goalX, int& goalY,
                             PathGrid& grid, int allPassable) const {
    if (a == kCentredGrid && b == kCentredGrid) {
        a = startX - kViewCellsX / 2;
        if (a < 0) a = 0;
        else if (a > width_ - (kViewCellsX - 1)) a = width_ - (kViewCellsX - 1);
        b = startY - kViewCellsY / 2;
        if (b < 0) b = 0;
        else if (b > height_ - (kViewCellsY - 1)) b = height_ - (kViewCellsY - 1);
    } else {
        if (a == 0 && width_ > kViewCellsX) ++startX, ++goalX, a = -1;
        if (b == 0 && height_ > kViewCellsY) ++startY, ++goalY, b = -1;
        if (a > 0 && a + kViewCellsX >= width_) --startX, --goalX, ++a;
        if (b > 0 && b + kViewCellsY >= height_) --startY, --goalY, ++b;
    }
    for (int i = 0; i < kPathGridHeight; ++i)
        for (int j = 0; j < kPathGridWidth; ++j) {
            const int x = a + j - 1, y = b + i - 1;
            const bool ring = i == 0 || j == 0 || i == kPathGridHeight - 1 || j == kPathGridWidth - 1;
            if (!CellInMap(x, y)) {
                grid.passable[i][j] = 0;
                grid.state[i][j] = kPathClosed;
                grid.distance[i][j] = kPathUnreachable;
            } else {
                grid.passable[i][j] = ring ? 0 : allPassable ? 1 : int16_t(IsPassable(x, y));
                grid.state[i][j] = kPathNotVisited;
                grid.distance[i][j] = 0;
            }
        }
    outA = a;
    outB = b;
}

// Searches from grid cell (startX, startY) to (goalX, goalY) and gives the steps to the walker.
int MapWorld::QueuePath(Walker* walker, PathGrid& grid, int startX, int startY, int goalX, int goalY) {
    if (startX < 0 || startY < 0 || startX >= kPathGridWidth || startY >= kPathGridHeight) return 0;
    if (FindPath(grid, startX, startY, goalX, goalY) >= kPathUnreachable) return 0;
    StepList& steps = PathSteps();
    if (!ExtractPath(grid, startX, startY, goalX, goalY, steps)) return 0;
    return walker->SetSteps(steps) ? 1 : 0;
}

// A walk on the grid at the view origin from the walker's cell to map cell (goalX, goalY).
int MapWorld::WalkFromView(Walker* walker, int goalX, int goalY, bool snap, bool markDebug) {
    walker->ClearSteps();
    if (!IsCellInReach(goalX, goalY)) return 0;  // no path reaches it
    int x, y;
    walker->GetPosition(x, y);
    int sx = (x >> 4) - viewX_, sy = (y >> 4) - viewY_;
    int gx = goalX - viewX_, gy = goalY - viewY_;
    KeepParity(sx, sy, gx, gy);
    if (snap && !IsPassable(gx + viewX_, gy + viewY_)) {
        static const int kSnapX[4] = {-1, 1, 1, -1}, kSnapY[4] = {1, 1, -1, -1};
        const int d = FacingOfVector(sx, sy, gx, gy);
        gx += kSnapX[d];
        gy += kSnapY[d];
        if (!IsPassable(gx + viewX_, gy + viewY_)) return 0;
    }
    PathGrid grid;
    int a, b;
    BuildPathGrid(a, b, viewX_, viewY_, sx, sy, gx, gy, grid, 0);
    if (markDebug) {
        g_walkFromX = sx + a;
        g_walkFromY = sy + b;
        g_walkToX = gx + a;
        g_walkToY = gy + b;
    }
    return QueuePath(walker, grid, sx + 1, sy + 1, gx + 1, gy + 1);
}

int MapWorld::WalkToPoint(int x, int y) {
    if (!player_) return 0;
    int cx, cy;
    ViewPointCell(x, y, cx, cy);
    return WalkFromView(player_, cx, cy, g_snapWalkTarget != 0, true);
}

int MapWorld::WalkPlayerTo(int, int x, int y) {
    if (!player_) return 0;
    return WalkFromView(player_, x, y, false, false);
}

int MapWorld::WalkActorTo(const char* name, int x, int y) {
    const int j = name ? FindNamedRecord(MAPOBJ_PARTY, name) : -1;
    if (j < 0) return 0;
    return WalkFromView(&partyWalkers_[j], x, y, false, false);
}

int MapWorld::WalkActor(Walker* walker, int, int, int x, int y) {
    if (!walker) return 0;
    walker->ClearSteps();
    if (!IsCellInReach(x, y)) return 0;  // no path reaches it
    int px, py;
    walker->GetPosition(px, py);
    int sx = px >> 4, sy = py >> 4, gx = x, gy = y;
    PathGrid grid;
    int a, b;
    BuildPathGrid(a, b, kCentredGrid, kCentredGrid, sx, sy, gx, gy, grid, walker->GetTag() != 0);
    return QueuePath(walker, grid, sx - a + 1, sy - b + 1, gx - a + 1, gy - b + 1);
}

void MapWorld::StepPlayer(int direction) {
    if (!player_ || (worldMode_ != WMODE_SCRIPT && worldMode_ != WMODE_WALK) || !player_->AtTarget()) return;
    static const int kStepX[4] = {-1, 1, 1, -1}, kStepY[4] = {1, 1, -1, -1};
    StepList& steps = KeySteps();
    if (direction >= 1 && direction <= 4) (void)steps.Push(kStepX[direction - 1], kStepY[direction - 1]);
    (void)player_->SetSteps(steps);
}

int MapWorld::GoBack(int n) {
    if (n != -1) {
        int x = 0, y = 0;
        if (player_) player_->PointBehind(x, y, 2);
        WalkPlayerTo(0, x >> 4, y >> 4);
        worldMode_ = WMODE_WAITPLAYER;
    }
    lastStepEvent_ = 0;
    return 1;
}

int MapWorld::SwitchActor(const char* member, const char* object) {
    const int j = member ? FindNamedRecord(MAPOBJ_PARTY, member) : -1;
    const int k = object ? FindNamedRecord(MAPOBJ_SCRIPT, object) : -1;
    // A member off the map is never stepped along the path: a wait for its walk would not end.
    if (j < 0 || k < 0 || !partyActive_[j]) return 0;
    int x, y;
    GetPlayerCell(x, y);
    CenterView(x, y);
    watchedActor_ = &partyWalkers_[j];
    switchedPath_ = scriptObjects_[k];
    switchedPath_.pathIndex = 0;
    WalkActor(watchedActor_, 0, 0, switchedPath_.startX, switchedPath_.startY);
    return 1;
}
