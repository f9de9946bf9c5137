// The game's battle stage over DirectDraw.
#pragma once
#include <ddraw.h>

#include <optional>

#include "gameplay/fight_stage.h"
#include "gameplay/stage_surface.h"
#include "media/blit_clip.h"
#include "media/win32/surface_lock.h"

// Locks DirectDraw surfaces as 16-bit planes for the stage.
class DirectDrawStageSurface : public StageSurface {
public:
    PixelPlane Lock(IDirectDrawSurface4* surface) override;
    void Unlock(IDirectDrawSurface4* surface) override;

private:
    std::optional<SurfacePlaneLock> lock_;
};

// The one stage of the game, drawing on DirectDraw surfaces; made on first use (it loads its
// pictures then), which the start-up does when it installs it in g_fightScene.
FightStage& GameFightStage();
