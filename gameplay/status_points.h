// The status screen's rules: spending experience on level, HP cap, power and MP cap one point at
// a time, the undo of the points spent since the screen was opened, and the hold that repeats a
// "+" button after a second.
#pragma once
#include <cstdint>

#include "gameplay/tables_records.h"

// The four values the status screen raises, in the order of its "+" buttons.
enum StatusPoint { kLevelPoint = 0, kHpPoint = 1, kPowerPoint = 2, kMpPoint = 3 };
constexpr int kStatusPointKinds = 4;

// The experience one point of kind costs for this member.
int StatusPointCost(const CharacterRecord& member, int kind);
// True when the member could take one point of kind now: the value is below its ceiling and the
// experience covers the cost. A negative cost (a broken table) never qualifies.
bool CanTakeStatusPoint(const CharacterRecord& member, int kind);

// Points spent per kind since the screen was last closed.
struct StatusUndo {
    int32_t points[kStatusPointKinds] = {};
};

// One point of kind for the member: experience - cost, value + 1 (HP cap and MP cap raise HP and
// MP with them), undo + 1. Returns false, changing nothing, when the member cannot take it. The
// caller recomputes the derived values after a level point.
bool TakeStatusPoint(CharacterRecord& member, int kind, StatusUndo& undo);
// Gives back every point in undo: the experience they cost returns, the values (and HP and MP
// with their caps) go down by them; undo is emptied.
void UndoStatusPoints(CharacterRecord& member, StatusUndo& undo);

// The hold of a "+" button: the first press of a hold only starts it; the button's repeats step
// once a second has passed since; a click ends the hold and steps once.
constexpr uint32_t kStatusHoldDelayMs = 1000;
struct StatusHold {
    bool held = false;
    uint32_t start = 0;  // ms of the process clock when the hold began

    // A press (or the button's repeat of it) at now: true when it is a step.
    bool Press(uint32_t now);
    // The button was released or let go of the pointer: the hold ends.
    void End() { held = false; }
};
