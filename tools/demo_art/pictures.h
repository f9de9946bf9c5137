// The demo's pictures, drawn by code: framed panels, landscapes, a face, the walking sheet, the
// buttons with their marks, and the battle's digits, gauge and icons.
#pragma once
#include <cstdint>
#include <string>

#include "tools/demo_art/canvas.h"

// A dark brown box with a gold frame (the text's colours stand out on it); shade lightens it.
Canvas Panel(int w, int h, int shade = 0);
// The same drawn keyed (the message boxes): its first pixel holds the key, so the frame shows.
Canvas KeyedPanel(int w, int h);
// Sky, hills and a lake; with the lower half a brown field for a battle.
Canvas Backdrop(int w, int h);
Canvas Battle(int w, int h);
// A face, its mouth closed (0), half open (1) or open (2); the three one above the other, the
// portrait's picture and its two talking frames.
Canvas Face(int w, int h, int mouth = 0);
Canvas TalkingFace(int w, int h);
// A walking sheet: columns frames a row, one row per facing, on the colour key. The world draws
// a walker's frame with its top left corner 64 rows above its cell's, so the figure stands in the
// frame's 16 columns from the left, its feet in the rows from 64 (frames 80 rows tall or more).
Canvas WalkerSheet(int w, int h, int columns, int rows);
constexpr int kWalkerFigureX = 8;  // the figure's middle column in its frame
constexpr int kWalkerFeetY = 76;   // the row its feet stand on, 12 rows into the cell
// A closed and an opened box side by side, on the colour key, each in the lower left quarter of
// its cell: the world draws a box's cell 24 pixels right of and 32 up from its map cell and lights
// it while the pointer is within 16 pixels of the cell's top and from 8 left to 24 right of the
// cell's left edge, so a 32 x 64 cell has its zone under that quarter.
Canvas Chest(int w, int h);
// The editor's cell marks on the colour key, at the places the editor cuts them from: a blocked
// cell's cross in (0,0)-(16,16), an event's dot in (15,0)-(30,15), the map entry's flag in
// (60,0)-(75,15), a step trigger's ring in (120,0)-(135,15). The picture is 136 x 16.
Canvas CellMarks();

// The marks a button carries (0 none).
enum Mark {
    kMarkNone, kMarkRoad, kMarkScroll, kMarkGate, kMarkUp, kMarkDown, kMarkLeft, kMarkRight, kMarkSword,
    kMarkGourd, kMarkStar, kMarkMoon, kMarkNote, kMarkBell, kMarkCross, kMarkCoin, kMarkCoins, kMarkPlus,
    kMarkLampOn, kMarkLampOff, kMarkSave, kMarkLoad, kMarkBlade, kMarkPill, kMarkSun, kMarkCount
};
// Paints mark in ink over the square of half side s centred on (cx, cy).
void DrawMark(Canvas& c, int mark, int cx, int cy, int s, uint16_t ink);

// A button's strip of frames (up, [over,] down) side by side, each a panel with the mark and the
// label (UTF-8, with the label font); keyed frames carry the key in their first pixel, which the
// keyed blits take as the key. An empty canvas when the label cannot be drawn.
Canvas ButtonStrip(int w, int h, int frames, int mark, bool keyed, const std::string& label = "");
// The title's three opaque buttons with their large marks (road, scroll, gate) and labels.
Canvas TitleButtonStrip(int w, int h, int mark, const std::string& label = "");
// One keyed picture with a mark (a switch's lamp).
Canvas MarkPicture(int w, int h, int mark);

// Digits for the battle's numbers: cells of h x h, cell 0 empty, 1 a minus sign, 2 to 11 the
// digits 0 to 9, on 0 (the first pixel, the key).
Canvas DigitStrip(int cell);
// The gauge: a bar from orange to yellow with its key in the first pixel.
Canvas GaugeStrip(int w, int h);
// An icon sheet of cell x cell icons, keyed in each cell's first pixel; set 1 the items (icon 1 a
// gourd of medicine, 2 a pill), 2 the moves (1 a sun, 2 a sword), 3 the weapons (every icon a
// sword standing in the top left 30 x 60 of its cell).
Canvas IconSheet(int w, int h, int cell, int set);
// A scroll bar skin: 3 columns of cell x cell frames in 7 rows (up, thumb, down, left, -, right, -).
Canvas ScrollSkin(int cell);
// The item screen: a panel with the figure, the equipment slots, the bag grid and the move grid;
// leader 1 a warmer shade.
Canvas ThingBackground(int w, int h, int leader);
// The shop: a panel with the goods and the player's own lists sunk in.
Canvas ShopBackground(int w, int h);
// The status screen: a panel with the names of the values.
Canvas StatusBackground(int w, int h);
// A panel with a sunk rectangle (x, y, its size) in it.
Canvas InsetPanel(int w, int h, int x, int y, int iw, int ih);
