// The path search on the local grid, its path extraction and the grid dump.
#include "world/map_path.h"

#include <cstdio>

#include "world/step_list.h"

namespace {
// Neighbours tried from a cell, by goal class; the direction away from the goal comes last.
constexpr int kNeighbourOrder[4][4] = {{0, 1, 3, 2}, {1, 0, 2, 3}, {2, 1, 3, 0}, {3, 0, 2, 1}};

bool InGrid(int x, int y) { return x >= 0 && y >= 0 && x < kPathGridWidth && y < kPathGridHeight; }
}  // namespace

int GoalDirection(int x, int y, int gx, int gy) {
    const int dx = gx - x, dy = gy - y;
    if (dx == 0) return dy > 0 ? 2 : 0;
    if (dy == 0) return dx > 0 ? 1 : 2;
    if (dx > 0) return dy > 0 ? 1 : 0;
    return dy > 0 ? 2 : 3;
}

// Recursion depth is bounded by the grid's cells: each call closes a not-visited cell before it
// recurses, and the blocked ring keeps every neighbour inside the grid.
int FindPath(PathGrid& grid, int x, int y, int gx, int gy) {
    if (!InGrid(x, y) || grid.passable[y][x] == 0) return kPathUnreachable;
    if (x == gx && y == gy) return 0;
    int16_t& state = grid.state[y][x];
    if (state >= 0 && state < 4) return grid.distance[y][x] + 1;
    if (state != kPathNotVisited) return kPathUnreachable;
    state = kPathClosed;
    const int* order = kNeighbourOrder[GoalDirection(x, y, gx, gy)];
    int result[4];
    for (int i = 0; i < 4; ++i) {
        const int d = order[i];
        result[d] = FindPath(grid, x + kPathDirectionX[d], y + kPathDirectionY[d], gx, gy);
    }
    int best = 0;
    for (int d = 1; d < 4; ++d)
        if (result[d] < result[best]) best = d;
    if (result[best] >= kPathUnreachable) return kPathUnreachable;
    state = int16_t(best);
    grid.distance[y][x] = int16_t(result[best]);
    return result[best] + 1;
}

bool ExtractPath(const PathGrid& grid, int x, int y, int gx, int gy, StepList& out) {
    // Each solved cell leads to one with a smaller distance, so a path has fewer steps than cells.
    for (int steps = 0; !(x == gx && y == gy); ++steps) {
        if (!InGrid(x, y) || steps >= kPathGridWidth * kPathGridHeight) return false;
        const int d = grid.state[y][x];
        if (d < 0 || d > 3) return false;
        if (!out.Push(kPathDirectionX[d], kPathDirectionY[d])) return false;
        x += kPathDirectionX[d];
        y += kPathDirectionY[d];
    }
    return true;
}

bool DumpPathGrid(const int16_t* grid, int a, int b, const char* path) {
    FILE* f = std::fopen(path, "w+b");
    if (!f) return false;
    std::fputs("   ", f);
    for (int j = 0; j < 40; ++j) std::fprintf(f, "%02d ", a + j);
    std::fputs("\n", f);
    for (int i = 0; i < 30; ++i) {
        std::fprintf(f, "%02d ", b + i);
        for (int j = 0; j < 40; ++j) std::fprintf(f, "%2d ", grid[i * 40 + j]);
        std::fputs("\n", f);
    }
    return std::fclose(f) == 0;
}
