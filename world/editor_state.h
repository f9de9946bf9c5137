// The editor's switches and current choices, shared by its input procedures, its panel and the
// world map's editing operations.
#pragma once

// Tools (g_editTool): the object kinds 0 to 4, and these.
constexpr int kEditToolNone = -1;
constexpr int kEditToolBox = 100;
constexpr int kEditToolTiles = 102;
constexpr int kEditToolHeights = 103;

// The tools that place the edit copy of a selected object or box.
inline bool IsObjectTool(int tool) { return (tool >= 0 && tool <= 4) || tool == kEditToolBox; }

// Tiles 0-4999 come from tile bank 1, 5000-14999 from bank 5; the picker shows 1200 a page.
constexpr int kEditTileCount = 15000;
constexpr int kTilePickerColumns = 40;
constexpr int kTilePickerRows = 30;
constexpr int kTilePickerPageSize = kTilePickerColumns * kTilePickerRows;
constexpr int kTilePickerPages = (kEditTileCount + kTilePickerPageSize - 1) / kTilePickerPageSize;

extern int g_editTool;          // the current tool, kEditToolNone at start
extern void* g_editRecord;      // the world's edit copy of the selected object; null when none
extern int g_editClickCount;    // clicks so far of a path or region placement
extern int g_editViewX;         // the editor's copy of the view origin cell
extern int g_editViewY;
extern int g_editPassable;      // 0 or 1: what a plain click writes into the passable bit
extern int g_editScript;        // the script chosen in the panel; Shift-clicks paint it + 1
extern int g_autoCheck;         // 0 or 1: Shift-clicks also set the step trigger
extern int g_editInfoMode;      // 0 to 2: what the status line shows and what F6 and F7 do
extern int g_editLayer;         // 0 to 6: the storey the status line shows
extern int g_editHeight;        // 0 to 6: the height the status line shows
extern int g_editHeightLayer;   // 0 to 5: the overlay the tile and height tools change
extern int g_editTile;          // 0 to 14999: the tile the tile tool paints
extern int g_tilePickerPage;    // 0 to kTilePickerPages - 1
extern int g_tilePickerShown;   // 0 or 1
extern int g_npcsShown;         // 0 or 1: every map object shown as an actor
extern int g_snapWalkTarget;    // 0 or 1: click-to-walk moves a blocked target to a neighbour
// Placement parity chosen in the panel: 0 any cell, 1 odd x + y, 2 even x + y.
extern int g_pointType;

// Ends the current tool: no tool, no record.
void EndEditTool();
