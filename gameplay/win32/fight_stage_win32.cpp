// The game's battle stage over DirectDraw.
#include "gameplay/win32/fight_stage_win32.h"

// Keeps the surface's lock in lock_ until Unlock or the next Lock replaces it, so the returned
// plane stays valid only while that lock is held.
PixelPlane DirectDrawStageSurface::Lock(IDirectDrawSurface4* surface) {
    lock_.emplace(surface);
    // A lock whose plane comes back empty is dropped at once, so a failed lock holds nothing and
    // the caller gets an empty plane.
    if (lock_->plane().empty()) {
        lock_.reset();
        return {};
    }
    return lock_->plane();
}

void DirectDrawStageSurface::Unlock(IDirectDrawSurface4*) { lock_.reset(); }

FightStage& GameFightStage() {
    static DirectDrawStageSurface surface;
    static FightStage stage;
    // Set again on every call, always to the same static surface.
    stage.SetSurface(&surface);
    return stage;
}
