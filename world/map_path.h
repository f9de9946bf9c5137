// The walkers' path search: a local grid of 42 by 32 cells around the view or a walker, searched
// depth first with memory along diagonal steps, in a fixed neighbour order per goal direction.
#pragma once
#include <cstdint>

class StepList;

constexpr int kPathGridWidth = 42;
constexpr int kPathGridHeight = 32;
constexpr int16_t kPathUnreachable = 14000;
// Cell states: not visited; outside the map, being visited or leading nowhere; 0 to 3 solved (the
// direction of the first step from the cell).
constexpr int16_t kPathNotVisited = 5;
constexpr int16_t kPathClosed = 6;

// Diagonal directions 0 up-right, 1 down-right, 2 down-left, 3 up-left (y grows downwards).
constexpr int kPathDirectionX[4] = {1, 1, -1, -1};
constexpr int kPathDirectionY[4] = {-1, 1, 1, -1};

// Grid cell (column j, row i) is map cell (a + j - 1, b + i - 1) of the grid's origin (a, b); the
// outer ring is always blocked.
struct PathGrid {
    int16_t passable[kPathGridHeight][kPathGridWidth];
    int16_t state[kPathGridHeight][kPathGridWidth];
    int16_t distance[kPathGridHeight][kPathGridWidth];  // steps still needed from the best neighbour
};

// The goal's class 0 to 3: the direction in which (gx, gy) lies from (x, y).
int GoalDirection(int x, int y, int gx, int gy);

// Steps from grid cell (x, y) to the goal, or kPathUnreachable; marks the cells it solves. Two
// searches on the same grid give the same path, not always the shortest one. (x, y) must lie in
// the grid; the goal may lie anywhere.
int FindPath(PathGrid& grid, int x, int y, int gx, int gy);

// After FindPath from (x, y): pushes the diagonal steps that lead to the goal onto out. False when
// the start is not solved (blocked, unreachable) or the steps do not fit; an empty list when the
// start is the goal.
[[nodiscard]] bool ExtractPath(const PathGrid& grid, int x, int y, int gx, int gy, StepList& out);

// Writes a 40 by 30 grid of int16 values as text to path: a head line with the column numbers a
// to a + 39, then one line per row numbered from b. False when the file cannot be written.
bool DumpPathGrid(const int16_t* grid, int a, int b, const char* path);
