// The item screen without its window: where things lie on the screen, and the drag of an item or
// a weapon from the bag, the grid or the member's equipment to where it is dropped (used on the
// member, equipped, moved, put back or thrown away).
#pragma once
#include "gameplay/item_use.h"

// The bag or weapon grid: 5 x 10 cells of 33 pixels from (298, 6).
constexpr int kThingGridLeft = 298, kThingGridTop = 6, kThingCellSize = 33;
// The learned-move grid: 6 x 2 cells of 33 pixels from (42, 324).
constexpr int kMoveGridLeft = 42, kMoveGridTop = 324, kMoveGridColumns = 6, kMoveGridRows = 2;
constexpr int kMoveGridCells = kMoveGridColumns * kMoveGridRows;
constexpr int kEquipmentSlots = 5;
constexpr int kGaugeFullWidth = 102;

struct ThingRect {
    int x, y, width, height;
};
// The equipment slot of each weapon kind on the figure: sword, armour, headwear, lucky charm,
// hand-wear.
extern const ThingRect kEquipmentSlotRects[kEquipmentSlots];

// The grid cell under (x, y), or -1 outside the 5 x 10 cells.
int ThingGridCellAt(int x, int y);
// The move-grid index under (x, y), or -1 outside the 6 x 2 cells.
int MoveGridIndexAt(int x, int y);
// True inside the figure, (12, 12) to (282, 242) with both edges.
bool InThingFigure(int x, int y);
// The equipment slot under (x, y) (slots tested in order, edges inside), or -1.
int EquipmentSlotAt(int x, int y);
// The width of a gauge for value of cap: value x 102 / cap, within 1 to 102 (1 for a cap of 0 or
// less).
int ThingGaugeWidth(int value, int cap);
// The size of a weapon's picture by its shape: 30 x 30, 30 x 60 or 60 x 60 (an unknown shape 30 x
// 30).
ThingRect WeaponPictureSize(int shape);
// The main cell of the weapon shown at grid cell, found from the cell's part byte and the
// weapon's shape; -1 for an empty cell or parts that do not lead back into the grid.
int WeaponMainCell(int cell);

enum ThingPage { kItemPage = 0, kWeaponPage = 1 };
enum ThingDragKind { kDragItem = 0, kDragGridWeapon = 1, kDragMoveText = 2, kDragEquipped = 3 };

// The screen's state: its page and member, its selections and lines, the thing in the hand.
struct ThingScreenState {
    int page = kItemPage;
    int member = 0;          // party slot shown
    int selectedItem = 0;    // bag slot + 1, 0 none
    int selectedWeapon = 0;  // weapon index + 1, 0 none
    int dragKind = kDragItem;
    int dragged = 0;         // bag slot of an item, index of a weapon
    int origin = 0;          // main grid cell or equipment slot the weapon came from
    bool dragging = false;
    ThingUseLines lines{};
};

// The member shown when the party has that slot; else 0, or -1 for an empty party.
int ShownThingMember(ThingScreenState& s);

// What a press did.
enum class ThingPress { kNothing, kRedraw, kDragStarted };
// A press at (x, y): takes a thing from the grid (an item from its slot, a weapon whole from its
// cells) or the member's equipment into the hand, describes a learned move, or shows the next
// member on a click in the figure off the slots. Ignored while a thing is in the hand.
ThingPress ThingPressAt(ThingScreenState& s, int x, int y);

// What a release did: whether the main window's picture must be redrawn (the thing was dropped
// outside the screen's own areas).
enum class ThingDrop { kNothing, kRedraw, kRedrawMain };
// Releases the thing in the hand at (x, y): on the figure an item is used on the member and a
// weapon equipped (the one it replaces goes into the grid); on the grid an item goes back to its
// slot and a weapon is placed there when it fits; left of the screen (x < 1) the thing is thrown
// away; anywhere else it goes back where it came from. Every refusal says why in the lines.
ThingDrop ThingDropAt(ThingScreenState& s, int x, int y);
// Puts the thing in the hand back where it came from (the capture was lost mid-drag).
void PutBackThing(ThingScreenState& s);

// The top of the learned-move list the move grid shows after a scroll code (0 back 6, 1 forward
// 6, 2 back 12, 3 forward 12) on a list of count moves.
int ScrollMoveTop(int top, int code, int count);
