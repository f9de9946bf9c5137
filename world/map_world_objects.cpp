// MapWorld: the objects drawn over the map window each frame: treasure boxes, placed animations,
// the one-shot and held animations and the actors in order of their y, depth-tested against the
// map's overlays; and what lies under the pointer.
#include <cstdint>
#include <cstdio>
#include <utility>

#include "media/anim.h"
#include "media/video.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/script_files.h"
#include "world/tile_set.h"
#include "world/walker.h"
#include "world/world_surface.h"

namespace {
constexpr int kKeyFirstPixel = 1;
}

// Draws sheet column 0 for a closed box and 1 for an opened one, 24 pixels right of and 32 above
// its cell in the window. The depth test uses the cell's top edge as the box's depth, and dark
// selects the darkened blit.
void MapWorld::DrawBoxPicture(uint16_t* buffer, int cellX, int cellY, int column, bool dark, int ox, int oy) const {
    const int bx = cellX * kCellSide, by = cellY * kCellSide;
    const int x = bx - viewX_ * kCellSide - ox + 24, y = by - viewY_ * kCellSide - oy - 32;
    const int32_t* depth = &depth_[0][0];
    if (dark)
        boxSheet_.BlitCellDepthDark(buffer, x, y, ox, oy, column, 0, kKeyFirstPixel, depth, by);
    else
        boxSheet_.BlitCellDepth(buffer, x, y, ox, oy, column, 0, kKeyFirstPixel, depth, by);
}

void MapWorld::DrawObjects(uint16_t* buffer, int ox, int oy) {
    if (!buffer) return;
    const int32_t* depth = &depth_[0][0];
    const int originX = viewX_ * kCellSide, originY = viewY_ * kCellSide;
    int px, py;
    GetWorldPointer(px, py);
    int64_t mx, my;
    WindowPointToMap(px, py, ox, oy, mx, my);
    // Rebuilt each frame: a box under the pointer sets the marker first, an actor under it
    // overwrites it, and FindHit reads the result.
    hoveredMarker_ = kNoHoveredMarker;

    for (int i = 0; i < boxCount_; ++i) {
        const TreasureBox& box = boxes_[i];
        const int bx = box.cellX * kCellSide, by = box.cellY * kCellSide;
        // The hover area runs from 8 pixels left to 24 right and from 16 above to 16 below the
        // cell corner, edges excluded; opened boxes are darkened but not marked.
        const bool hovered = mx > bx - 8 && mx < bx + 24 && my > by - 16 && my < by + 16;
        DrawBoxPicture(buffer, box.cellX, box.cellY, box.opened ? 1 : 0, hovered, ox, oy);
        if (hovered && !box.opened) hoveredMarker_ = kHoveredBoxBase + i;
    }

    auto drawAnim = [&](const SpriteAnim& anim, int object) {
        // Animations take their cell and offset from an A16 object record; an index outside the
        // loaded table draws nothing.
        if (object < 0 || object >= objectCounts_[MAPOBJ_A16]) return;
        const A16Object& a = a16Objects_[object];
        anim.DrawToBuffer(a.cellX * kCellSide + a.offsetX - originX - ox, a.cellY * kCellSide + a.offsetY - originY - oy,
                          buffer, 0);
    };
    for (int n = 0; n < placedAnimCount_ && n < kPlacedAnimCount; ++n) {
        SpriteAnim& anim = PlacedAnim(n);
        anim.Step(0, nullptr);
        drawAnim(anim, placedAnimObjects_[n]);
    }
    // The active values hold the object index plus one, with 0 meaning none. The one-shot
    // animation is dropped after the step that reports it done has been drawn, and the held one
    // shows only while no one-shot plays.
    if (onceAnimActive_) {
        const AnimStepResult step = onceAnim_.Step(1, nullptr);
        drawAnim(onceAnim_, onceAnimActive_ - 1);
        if (step.done) onceAnimActive_ = 0;
    } else if (heldAnimActive_) {
        drawAnim(heldAnim_, heldAnimActive_ - 1);
    }

    // Drawn in order of y: the exchange procedure over a copy of the list order, so that the
    // actor list itself (and the indexes that name its entries) stays as it is.
    int order[kMaxActors];
    int ys[kMaxActors];
    const int count = actorCount_ < kMaxActors ? actorCount_ : kMaxActors;
    for (int i = 0; i < count; ++i) {
        order[i] = i;
        int x;
        actorWalkers_[i]->GetPosition(x, ys[i]);
    }
    // Actors with a smaller y come first, so the actors lower on the map are drawn over them;
    // equal ys are never swapped.
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j)
            if (ys[order[j]] < ys[order[i]]) std::swap(order[i], order[j]);
    for (int n = 0; n < count; ++n) {
        const int i = order[n];
        Walker* walker = actorWalkers_[i];
        int dark = 0;
        // Only scripted kinds can be hovered, and an actor later in draw order takes the marker
        // from an earlier one.
        if (actorKinds_[i] >= MAPOBJ_SCRIPT && actorKinds_[i] <= MAPOBJ_FREEPOS &&
            walker->HitTest(int(mx), int(my))) {
            dark = 1;
            hoveredMarker_ = i;
        }
        walker->DrawDepth(buffer, originX, originY, ox, oy, depth, dark);
    }

    int kind = -1, index = 0;
    // FindInteraction, unlike HitTestObject, leaves the box marker in place for a click that may
    // follow.
    if (FindInteraction(px, py, &kind, &index)) {
        if (kind == MAPOBJ_TREASURE_BOX)
            std::snprintf(g_debugCaption, sizeof g_debugCaption, "地圖%s %s 寶箱 %d", g_mapPath, g_messageFileLabel, index);
        else
            std::snprintf(g_debugCaption, sizeof g_debugCaption, "地圖%s %s 劇本 %s", g_mapPath, g_messageFileLabel,
                          ScriptNameOfEvent(EventOfObject(kind, index)));
    } else {
        std::snprintf(g_debugCaption, sizeof g_debugCaption, "地圖%s %s", g_mapPath, g_messageFileLabel);
    }
}
