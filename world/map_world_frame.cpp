// MapWorld: the frame of each world mode (normal, fixed, smooth scroll, fades and blend), the
// saved screen of the menu states, and the frame recorder's hook.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "media/display_colour.h"
#include "media/video.h"
#include "world/frame_recorder.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/scene_lock.h"
#include "world/tile_set.h"
#include "world/world_surface.h"

namespace {
// Fade and blend counters run from 0 to this value.
constexpr int kTransitionSteps = 4;

// (counter mod 4) as the view's pixel offset inside the cell it scrolls toward.
int ScrollWindowOffset(int counter) {
    // Counter -5 gives kCellSide - 12, counter 5 gives kCellSide + 12, and any multiple of 4 gives
    // kCellSide.
    if (counter <= 0) return kCellSide - (((counter % 4) + 4) % 4) * 4;
    return kCellSide + ((4 - counter % 4) % 4) * 4;
}

void ScalePixels(uint16_t* scene, int numerator) {
    // Each pixel is scaled by numerator / 4.
    for (int i = 0; i < kSceneWidth * kSceneHeight; ++i) scene[i] = ScaleColour(scene[i], numerator, kTransitionSteps);
}
}  // namespace

void MapWorld::PaintFrame(WorldSurface* surface, int) {
    if (!surface) return;
    // The walking modes differ only in order: WALK also clears the scroll offsets, WAITPLAYER does
    // not purge finished NPCs, and WAITACTOR checks the step before painting. Mode 6 paints
    // nothing.
    switch (worldMode_) {
    case WMODE_WALK:
        scrollOffsetX_ = scrollOffsetY_ = 0;
        RenderWorldView(*surface);
        PurgeFinishedNpcs();
        CheckStep();
        break;
    case WMODE_WAITNPCS:
        RenderWorldView(*surface);
        PurgeFinishedNpcs();
        CheckStep();
        break;
    case WMODE_WAITPLAYER:
        RenderWorldView(*surface);
        CheckStep();
        break;
    case WMODE_WAITACTOR:
        CheckStep();
        RenderWorldView(*surface);
        break;
    case WMODE_ANIM: RenderFixedView(*surface); break;
    case WMODE_SCROLL: RenderScrollView(*surface); break;
    case 6: break;
    case WMODE_FADEIN: PaintFadeIn(*surface); break;
    case WMODE_FADEOUT: PaintFadeOut(*surface); break;
    case WMODE_BLENDIN: PaintBlend(surface, 0); break;
    default: RenderWorldView(*surface); break;
    }
    // Recorded after painting, so the recorder sees the finished frame.
    if (g_recordFrames) RecordFrame(*surface);
}

void MapWorld::CopyWindow(uint16_t* scene, int ox, int oy) const {
    if (!RenderImageReady()) return;
    // Copies a scene-sized window whose top-left is (ox, oy) in the render image; render rows are
    // kRenderWidth pixels apart.
    for (int r = 0; r < kSceneHeight; ++r)
        std::memcpy(scene + r * kSceneWidth, renderPixels_ + size_t(oy + r) * kRenderWidth + ox,
                    kSceneWidth * sizeof(uint16_t));
}

void MapWorld::PaintWindow(WorldSurface& surface, int ox, int oy, int fade, bool marks) {
    SceneLock lock(surface);
    uint16_t* scene = lock.pixels();
    if (!scene) return;
    CopyWindow(scene, ox, oy);
    DrawObjects(scene, ox, oy);
    // A fade of -1 means no scaling. Marks are drawn after scaling, so they keep full brightness.
    if (fade >= 0) ScalePixels(scene, fade);
    if (marks) DrawDebugMarks(scene, ox, oy);
}

void MapWorld::RenderWorldView(WorldSurface& surface) {
    // A jump of more than one cell, or a dirty view, forces a full redraw. Otherwise bits 8, 2, 1
    // and 4 mean left, right, up and down, so moving from (10,5) to (11,4) passes 3 to
    // ScrollRedraw.
    if (std::abs(viewX_ - prevViewX_) > 1 || std::abs(viewY_ - prevViewY_) > 1 || dirty_) {
        FullRedraw(-1);
        dirty_ = 0;
    } else {
        int bits = 0;
        if (viewX_ < prevViewX_) bits |= 8;
        if (viewX_ > prevViewX_) bits |= 2;
        if (viewY_ < prevViewY_) bits |= 1;
        if (viewY_ > prevViewY_) bits |= 4;
        ScrollRedraw(bits);
    }
    UpdateActors();
    int ox, oy;
    GetViewSourceOffset(ox, oy);
    PaintWindow(surface, ox, oy, -1, g_debugMode != 0);
    if (g_debugMode) DrawDebugLines(surface);
}

void MapWorld::RenderFixedView(WorldSurface& surface) {
    if (dirty_) {
        FullRedraw(-1);
        dirty_ = 0;
    }
    UpdateActors();
    int ox, oy;
    GetFixedViewOffset(ox, oy);
    PaintWindow(surface, ox, oy, -1, false);
    DrawCellStatus(surface);
}

// Walkers stand still while the view scrolls.
void MapWorld::RenderScrollView(WorldSurface& surface) {
    int bits = 0;
    // Each frame moves a counter one step toward zero, and every fourth step moves the view a
    // cell. A counter of -8 moves it left at -4 and again at 0.
    if (scrollCounterX_ < 0) {
        if (++scrollCounterX_ % 4 == 0) --viewX_, bits |= 8;
    } else if (scrollCounterX_ > 0) {
        if (--scrollCounterX_ % 4 == 0) ++viewX_, bits |= 2;
    }
    if (scrollCounterY_ < 0) {
        if (++scrollCounterY_ % 4 == 0) --viewY_, bits |= 1;
    } else if (scrollCounterY_ > 0) {
        if (--scrollCounterY_ % 4 == 0) ++viewY_, bits |= 4;
    }
    ScrollRedraw(bits);
    PaintWindow(surface, ScrollWindowOffset(scrollCounterX_), ScrollWindowOffset(scrollCounterY_), -1, false);
}

void MapWorld::StartScroll(int dx, int dy) {
    int x, y;
    GetPlayerCell(x, y);
    CenterView(x, y);
    FullRedraw(-1);
    // A scroll never runs further than across the largest map (and its distance stays an int).
    dx = std::clamp(dx, -kMapMaxWidth * 4, kMapMaxWidth * 4);
    dy = std::clamp(dy, -kMapMaxHeight * 4, kMapMaxHeight * 4);
    scrollCounterX_ = dx;
    scrollCounterY_ = dy;
    // The pixel offsets are four times the counters.
    scrollOffsetX_ = dx * 4;
    scrollOffsetY_ = dy * 4;
}

void MapWorld::EndScroll() {
    // Waits until both counters reach 0. Copying the view into prevViewX_ and prevViewY_ keeps the
    // next world frame from treating the scroll as a jump.
    if (scrollCounterX_ != 0 || scrollCounterY_ != 0) return;
    prevViewX_ = viewX_;
    prevViewY_ = viewY_;
    worldMode_ = WMODE_SCRIPT;
}

// The fixed window with the objects, every pixel scaled by counter / 4.
void MapWorld::PaintFaded(WorldSurface& surface) {
    int ox, oy;
    GetFixedViewOffset(ox, oy);
    PaintWindow(surface, ox, oy, transitionCounter_, false);
}

// The counter stops at 4 however often the frame is painted, so the picture never brightens past
// the view itself.
void MapWorld::PaintFadeIn(WorldSurface& surface) {
    if (dirty_) {
        FullRedraw(-1);
        dirty_ = 0;
    }
    // Stops at 4 (kTransitionSteps).
    if (transitionCounter_ < kTransitionSteps) ++transitionCounter_;
    PaintFaded(surface);
}

void MapWorld::PaintFadeOut(WorldSurface& surface) {
    if (transitionCounter_ > 0) --transitionCounter_;
    PaintFaded(surface);
}

void MapWorld::PaintBlend(WorldSurface* surface, int) {
    if (!surface) return;
    int ox, oy;
    GetFixedViewOffset(ox, oy);
    SceneLock lock(*surface);
    uint16_t* scene = lock.pixels();
    if (!scene) return;
    // On the first frame the current screen is saved, and the new view with its objects is written
    // back into the render image as the blend's target.
    if (dirty_) {
        std::memcpy(g_savedScreen, scene, sizeof g_savedScreen);
        FullRedraw(-1);
        CopyWindow(scene, ox, oy);
        DrawObjects(scene, ox, oy);
        if (RenderImageReady())
            for (int r = 0; r < kSceneHeight; ++r)
                std::memcpy(renderPixels_ + size_t(oy + r) * kRenderWidth + ox, scene + r * kSceneWidth,
                            kSceneWidth * sizeof(uint16_t));
        dirty_ = 0;
    }
    if (transitionCounter_ < kTransitionSteps) ++transitionCounter_;
    if (RenderImageReady())
        for (int r = 0; r < kSceneHeight; ++r) {
            const uint16_t* fresh = renderPixels_ + size_t(oy + r) * kRenderWidth + ox;
            const uint16_t* old = g_savedScreen + r * kSceneWidth;
            uint16_t* out = scene + r * kSceneWidth;
            // Each pixel mixes the new view and the saved screen by counter / 4.
            for (int x = 0; x < kSceneWidth; ++x) out[x] = BlendColour(fresh[x], old[x], transitionCounter_, kTransitionSteps);
        }
    // Objects are drawn again on top of the blended picture.
    DrawObjects(scene, ox, oy);
}

void MapWorld::EndTransition() {
    // Fade-in and blend end at 4, and fade-out ends at 0.
    const bool done = ((worldMode_ == WMODE_FADEIN || worldMode_ == WMODE_BLENDIN) && transitionCounter_ == 4) ||
                      (worldMode_ == WMODE_FADEOUT && transitionCounter_ == 0);
    if (!done) return;
    worldMode_ = WMODE_SCRIPT;
    FullRedraw(-1);
}

void MapWorld::RenderView(WorldSurface* surface, int) {
    if (!surface) return;
    int ox, oy;
    GetViewSourceOffset(ox, oy);
    // Paints without redrawing the render image or updating the actors.
    PaintWindow(*surface, ox, oy, -1, false);
    DrawCellStatus(*surface);
}

void MapWorld::SaveScreen(WorldSurface* surface) {
    if (!surface) return;
    SceneLock lock(*surface);
    // g_savedScreen is shared with RestoreScreen and with the first frame of PaintBlend, which
    // overwrites it.
    if (const uint16_t* scene = lock.pixels()) std::memcpy(g_savedScreen, scene, sizeof g_savedScreen);
}

void MapWorld::RestoreScreen(WorldSurface* surface) {
    if (!surface) return;
    SceneLock lock(*surface);
    if (uint16_t* scene = lock.pixels()) std::memcpy(scene, g_savedScreen, sizeof g_savedScreen);
}
