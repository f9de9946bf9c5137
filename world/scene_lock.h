// A world surface locked as a 640 x 480 scene with rows of 640 pixels, the layout that the scene
// blits draw into: the surface's own pixels when its rows are 640 pixels long, otherwise a staging
// frame that is filled from the surface and copied back by the lock's pitch on unlock.
#pragma once
#include <cstdint>

#include "media/blit_clip.h"
#include "world/world_surface.h"

class SceneLock {
public:
    // Locks surface; pixels() is null when it cannot be locked or is smaller than 640 x 480.
    explicit SceneLock(WorldSurface& surface);
    ~SceneLock() { Release(); }
    SceneLock(const SceneLock&) = delete;
    SceneLock& operator=(const SceneLock&) = delete;

    uint16_t* pixels() const { return scene_; }
    // Copies a staged frame back and unlocks; pixels() is null afterwards.
    void Release();

private:
    WorldSurface& surface_;
    PixelPlane plane_;
    uint16_t* scene_ = nullptr;
    bool locked_ = false;
    bool staged_ = false;
};
