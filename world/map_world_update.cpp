// MapWorld: the per-tick update of the actors (the switched path, the SCRIPT objects' recorded
// paths, queued and wandering steps, the walkers' movement) and the walking sound, and the tests
// of whether a walk is done.
#include <cstdint>

#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/walker.h"

namespace {
// Path-point counts beyond the record's 100 points are taken as 100.
int PathCount(const ScriptObject& path) { return path.pathCount < kPathPointCount ? path.pathCount : kPathPointCount; }

// A path is done once the point index has reached its last point (a path of no point or one point
// is done at once).
bool PathAtLastPoint(const ScriptObject& path) { return path.pathIndex + 1 >= PathCount(path); }
}  // namespace

// Walks to the cell reached by the next point of the path (relative to the walker's cell).
void MapWorld::WalkToNextPoint(Walker* walker, ScriptObject& path) {
    if (path.pathIndex >= PathCount(path)) return;
    int x, y;
    walker->GetPosition(x, y);
    const PathPoint& point = path.path[path.pathIndex];
    ++path.pathIndex;
    WalkActor(walker, 0, 0, (x >> 4) + point.dx, (y >> 4) + point.dy);
}

void MapWorld::UpdateActors() {
    for (int i = 0; i < actorCount_; ++i) {
        Walker* walker = actorWalkers_[i];
        if (walker == watchedActor_ && walker->IsIdle() && !PathAtLastPoint(switchedPath_)) {
            int x, y;
            walker->GetPosition(x, y);
            const PathPoint& point = switchedPath_.path[switchedPath_.pathIndex];
            g_walkFromX = x >> 4;
            g_walkFromY = y >> 4;
            g_walkToX = g_walkFromX + point.dx;
            g_walkToY = g_walkFromY + point.dy;
            WalkToNextPoint(walker, switchedPath_);
        }
        const int k = actorRecords_[i];
        if (actorKinds_[i] == MAPOBJ_SCRIPT && k >= 0 && k < kMaxObjectsPerKind && walker->IsIdle()) {
            ScriptObject& path = scriptObjects_[k];
            if (pathFlags_[k] & 4) {
                if (PathAtLastPoint(path)) pathFlags_[k] |= 2;
                else if (walker->SetAnimate(-1)) WalkToNextPoint(walker, path);
            } else if (walker->SetAnimate(-1)) {
                if (path.pathIndex >= PathCount(path)) {
                    path.pathIndex = 0;
                    WalkActor(walker, 0, 0, path.startX, path.startY);
                } else {
                    WalkToNextPoint(walker, path);
                }
            }
        }
        int direction = 0, tx, ty;
        if (walker->NextStep(direction, tx, ty) && (walker->GetTag() != 0 || CanWalk(tx, ty))) walker->SetTarget(tx, ty);
        walker->Tick();
    }
    if (!player_) return;
    if (player_->IsIdle())
        PauseWalkSound();
    else
        StartWalkSound();
}

int MapWorld::IsWalkDone(int which) {
    if (which == 1) return !player_ || player_->IsIdle();
    return !watchedActor_ || (watchedActor_->IsIdle() && PathAtLastPoint(switchedPath_));
}

int MapWorld::IsActorIdle(int n) {
    Walker* walker = n == -1 ? player_ : n >= 0 && n < actorCount_ ? actorWalkers_[n] : nullptr;
    return !walker || walker->IsIdle();
}
