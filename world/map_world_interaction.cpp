// MapWorld: what starts a script while the player walks (the action key, clicks on objects, boxes
// and event cells, step triggers), random encounters, and the opening of treasure boxes.
#include <cmath>
#include <cstdint>

#include "base/interval_clock.h"
#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/story_flags.h"
#include "media/error_log.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/stage.h"
#include "world/tile_set.h"
#include "world/walker.h"
#include "world/world_surface.h"

// Nonzero lets CheckStep start random encounters; zero turns them off whatever the tuning divisor.
int g_encountersOn = 0;
// Pixel position that CheckStep records at the last arrival that reached the encounter check.
int g_lastStepX = 0;
int g_lastStepY = 0;

namespace {
// Start value for the nearest-distance searches, larger than any reach constant, so a search that
// finds nothing keeps it and fails the reach test.
constexpr int kNoDistance = 1000000;
constexpr int kActionReach = 32;   // the action key reaches objects closer than this
constexpr int kBoxReach = 15;      // a click this close to a box's point opens it
constexpr int kClickReach = 160;   // clicked objects and cells closer than this start at once

// Euclidean distance in map pixels, truncated.
int Distance(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    // The 64-bit differences keep map coordinates from overflowing before they are squared; e.g.
    // (0, 0) to (1, 1) is 1.414, returned as 1.
    const double dx = double(ax - bx), dy = double(ay - by);
    return int(std::sqrt(dx * dx + dy * dy));
}

// Event numbers are one-based: event e uses g_triggerFlags[e - 1], so 0, negatives and numbers
// above kScriptCount have no script.
bool HasScript(int event) { return event >= 1 && event <= kScriptCount; }

// An event whose script the library cannot hold is reported once, not on every repeat.
void ReportEventWithoutScript(int event) {
    // Only the last reported event is kept, so a run of the same event logs once, but events A, B,
    // A log three times.
    static int lastReported = 0;
    if (event == lastReported) return;
    lastReported = event;
    LogErrorf("Event %d has no script", event);
}

// The event of a cell the player can use by key or click: its number when it has no step trigger.
int UsableCellEvent(CellAttribute a) { return (a & kCellStepTrigger) ? 0 : CellEvent(a); }
}  // namespace

// Fails, leaving event untouched, unless kind is one of the four scripted kinds and record lies
// below both the table capacity and the count the loaded object file gave.
bool MapWorld::ObjectEvent(int kind, int record, int& event) const {
    if (kind < MAPOBJ_SCRIPT || kind > MAPOBJ_FREEPOS || record < 0 || record >= kMaxObjectsPerKind ||
        record >= objectCounts_[kind])
        return false;
    int64_t script;
    switch (kind) {
        case MAPOBJ_SCRIPT: script = scriptObjects_[record].script; break;
        case MAPOBJ_POS: script = posObjects_[record].script; break;
        case MAPOBJ_REGION: script = regionObjects_[record].script; break;
        case MAPOBJ_FREEPOS: script = freePosObjects_[record].script; break;
        default: return false;
    }
    // Records hold a zero-based script number and events are one-based, so script 0 gives event 1.
    event = int(script + 1);
    return true;
}

void MapWorld::UseNearest() {
    if (!player_) return;
    int px, py;
    player_->GetPosition(px, py);
    // Positions are in pixels and a cell is 16 pixels wide, so px >> 4 is the cell; a usable event
    // on the player's own cell wins over every object.
    const int cellEvent = UsableCellEvent(AttributeAt(px >> 4, py >> 4));
    if (cellEvent != 0) {
        pendingEvent_ = cellEvent;
        return;
    }
    int nearest = kNoDistance, found = -1;
    // On equal distances the earlier actor in the list stays, since the test is strict.
    for (int i = 0; i < actorCount_ && i < kMaxActors; ++i) {
        const int kind = actorKinds_[i];
        if (kind < MAPOBJ_SCRIPT || kind > MAPOBJ_FREEPOS) continue;
        int x, y, distance;
        if (kind == MAPOBJ_FREEPOS) {
            int radius;
            actorWalkers_[i]->GetCentre(x, y, radius);
            // Free-position objects are measured to the edge of their circle, so a player inside
            // the circle gets a negative distance and beats any point object.
            distance = Distance(px, py, x, y) - radius;
        } else {
            actorWalkers_[i]->GetPosition(x, y);
            distance = Distance(px, py, x, y);
        }
        if (distance < nearest) nearest = distance, found = i;
    }
    int event;
    // Nothing is queued when the closest object is 32 pixels or more away or its record has no
    // event.
    if (found < 0 || nearest >= kActionReach || !ObjectEvent(actorKinds_[found], actorRecords_[found], event)) return;
    selectedIndex_ = found;
    pendingEvent_ = event;
}

void MapWorld::OnActionKey(int) {
    // The key code is ignored; outside walk mode the key does nothing.
    if (worldMode_ == WMODE_WALK) UseNearest();
}

// The event SetPendingEvent would queue for the same kind and index, or -1 when there is none; a
// cell event's index already is its event number.
int MapWorld::EventOfObject(int kind, int index) {
    int event = -1;
    if (kind == MAPOBJ_TREASURE_BOX) return kBoxEvent;
    if (kind == MAPOBJ_CELL_EVENT) return index;
    return ObjectEvent(kind, index, event) ? event : -1;
}

// A box keeps its index in selectedIndex_ for OpenSelectedBox; an object without a valid record
// leaves the queued event as it was. Always returns 1.
int MapWorld::SetPendingEvent(int kind, int index) {
    int event;
    if (kind == MAPOBJ_TREASURE_BOX) {
        selectedIndex_ = index;
        pendingEvent_ = kBoxEvent;
    } else if (kind == MAPOBJ_CELL_EVENT) {
        pendingEvent_ = index;
    } else if (ObjectEvent(kind, index, event)) {
        pendingEvent_ = event;
    }
    return 1;
}

// Tests in order: a box marked under the pointer by the last DrawObjects, the nearest unopened box
// within kBoxReach of the pointer, a hovered actor, then a usable event cell under the pointer.
// Box hits ignore the player's distance; actors and cells count only within kClickReach of the
// player. takeMarker clears only a box marker.
bool MapWorld::FindHit(int x, int y, int* kind, int* index, bool takeMarker) {
    int64_t mx, my;
    ViewPointToMap(x, y, mx, my);
    if (hoveredMarker_ >= kHoveredBoxBase && hoveredMarker_ - kHoveredBoxBase < boxCount_) {
        *kind = MAPOBJ_TREASURE_BOX;
        *index = hoveredMarker_ - kHoveredBoxBase;
        if (takeMarker) hoveredMarker_ = kNoHoveredMarker;
        return true;
    }
    // Each box is measured from a point left of and above its cell.
    int nearest = kNoDistance, box = -1;
    for (int i = 0; i < boxCount_ && i < kMaxTreasureBoxes; ++i) {
        if (boxes_[i].opened) continue;
        // The point is 32 map pixels left of and 16 above the cell's top-left corner.
        const int d = Distance(int64_t(boxes_[i].cellX) * kCellSide - 32, int64_t(boxes_[i].cellY) * kCellSide - 16, mx, my);
        if (d < nearest) nearest = d, box = i;
    }
    if (box >= 0 && nearest <= kBoxReach) {
        *kind = MAPOBJ_TREASURE_BOX;
        *index = box;
        return true;
    }

    *kind = -1;
    int foundX = 0, foundY = 0;
    // A marker from 0 to below the actor count names the actor the pointer was over in the last
    // drawn frame.
    if (hoveredMarker_ >= 0 && hoveredMarker_ < actorCount_ && hoveredMarker_ < kMaxActors) {
        *kind = actorKinds_[hoveredMarker_];
        *index = actorRecords_[hoveredMarker_];
        actorWalkers_[hoveredMarker_]->GetDrawOrigin(foundX, foundY);
    } else {
        int px, py;
        GetWorldPointer(px, py);
        int cx, cy;
        ViewPointCell(px, py, cx, cy);
        const int event = UsableCellEvent(AttributeAt(cx, cy));
        if (event != 0) {
            *kind = MAPOBJ_CELL_EVENT;
            *index = event;
            foundX = cx * kCellSide;
            foundY = cy * kCellSide;
        }
    }
    // Without a player nothing is in reach, though kind and index stay filled in for the caller.
    if (*kind == -1 || !player_) return false;
    int playerX, playerY;
    player_->GetDrawOrigin(playerX, playerY);
    // Measured between draw origins; e.g. an object 96 pixels right of and 128 below the player is
    // 160 away, so it is out of reach.
    return Distance(foundX, foundY, playerX, playerY) < kClickReach;
}

int MapWorld::HitTestObject(int x, int y, int* kind, int* index) { return ReportHit(x, y, kind, index, true); }

int MapWorld::FindInteraction(int x, int y, int* kind, int* index) { return ReportHit(x, y, kind, index, false); }

// Kind and index may be null. With no hit, kind is -1 and index 0, unless something was found but
// lay out of reach.
int MapWorld::ReportHit(int x, int y, int* kind, int* index, bool takeMarker) {
    int k = -1, i = 0;
    const bool hit = FindHit(x, y, &k, &i, takeMarker);
    if (kind) *kind = k;
    if (index) *index = i;
    return hit ? 1 : 0;
}

void MapWorld::OpenSelectedBox() {
    // An index outside the loaded boxes, or a box already opened, does nothing, so a box never
    // gives its contents twice.
    if (selectedIndex_ < 0 || selectedIndex_ >= boxCount_ || selectedIndex_ >= kMaxTreasureBoxes) return;
    TreasureBox& box = boxes_[selectedIndex_];
    if (box.opened) return;
    // A flag that the table does not hold yet (the story flags were emptied since the map loaded)
    // is added first, so that the box stays opened in a saved game.
    (void)GetStoryFlag(g_mapPath, selectedIndex_);
    if (!SetStoryFlag(g_mapPath, selectedIndex_)) LogErrorf("box %d of %s is not remembered", selectedIndex_, g_mapPath);
    // The box shows as opened for the rest of the map even when its flag could not be set.
    box.opened = 1;
    // Contents above kMaxStackCount are given as kMaxStackCount; the result line is sent only when
    // GiveThings reports success.
    const int count = box.count > kMaxStackCount ? kMaxStackCount : box.count;
    if (GiveThings(box.weaponFlag, box.number, count)) SendMainWindowMessage(MWM_CHESTTEXT, 0, 0);
}

// The queued event is cleared first so that it runs once. The return is the event for the caller
// to run, or 0 for a box (opened here), no event, no script or a trigger flag that is off.
int MapWorld::RunInteraction() {
    const int event = pendingEvent_;
    pendingEvent_ = 0;
    if (event == kBoxEvent) {
        OpenSelectedBox();
        return 0;
    }
    if (event == 0) return 0;
    PauseWalkSound();
    if (!HasScript(event)) {
        ReportEventWithoutScript(event);
        return 0;
    }
    return g_triggerFlags[event - 1] ? event : 0;
}

void MapWorld::StartRandomEncounter() {
    // Only CheckStep calls this, after testing player_; each message returns once the main window
    // has handled it.
    player_->Halt();
    SendMainWindowMessage(MWM_SETSTATE, GS_BATTLE, 0);
    SendMainWindowMessage(MWM_SHOWCOMMANDS, 0, 0);
    g_encounterFlag = 1;
    PauseWalkSound();
}

int MapWorld::CheckStep() {
    if (!player_) return 0;
    int px, py;
    player_->GetPosition(px, py);
    const int cx = px >> 4, cy = py >> 4;
    if (!player_->AtTarget()) {
        // While moving, the view recentres only at some pixel positions: (80, 40) recentres, (81,
        // 40) does not.
        if (px % 5 == 0 && py % 4 == 0) CenterView(cx, cy);
        return 0;
    }
    if (worldMode_ != WMODE_WALK || px == g_lastStepX || py == g_lastStepY) {
        CenterView(cx, cy);
        return 0;
    }
    const CellAttribute a = AttributeAt(cx, cy);
    if (a & kCellStepTrigger) {
        CenterView(cx, cy);
        const int event = CellEvent(a);
        // Standing on, or walking between, cells of the same step event does not fire it again;
        // lastStepEvent_ clears on a cell without a step trigger or on a map load.
        if (event == lastStepEvent_) return 0;
        pendingEvent_ = lastStepEvent_ = event;
        PauseWalkSound();
        return 0;
    }
    g_lastStepX = px;
    g_lastStepY = py;
    lastStepEvent_ = 0;
    const uint32_t now = ProcessClockMs();
    const int divisor = g_tuning[TUNE_ENCOUNTER_DIVISOR];
    // No encounters without a divisor, or without monsters to meet.
    if (g_encountersOn && divisor > 0 && now % uint32_t(divisor) == 0 && g_encounterCount > 0)
        StartRandomEncounter();
    else
        CenterView(cx, cy);
    // Step events are queued in pendingEvent_ for RunInteraction rather than returned.
    return 0;
}

int MapWorld::HotSpotAtCursor() {
    if (worldMode_ != WMODE_WALK) return 0;
    int px, py;
    GetWorldPointer(px, py);
    int cx, cy;
    ViewPointCell(px, py, cx, cy);
    const CellAttribute a = AttributeAt(cx, cy);
    if (a & kCellStepTrigger) return 0;
    // A hovered marker is offset by 10000 to keep it apart from event numbers.
    if (hoveredMarker_ > 0) return hoveredMarker_ + 10000;
    const int event = CellEvent(a);
    return HasScript(event) && g_triggerFlags[event - 1] ? event : 0;
}
