// The records of the world map, held in memory exactly as the map, object and saved-game files
// store them (little-endian, no packing needed: every field lies on its natural alignment).
#pragma once
#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the map records are stored little-endian");

// Capacities of the world's tables.
constexpr int kMapMaxWidth = 240;       // cells per grid row, whatever the map's width
constexpr int kMapMaxHeight = 180;      // grid rows
constexpr int kViewCellsX = 40;         // the view shows 40 by 30 cells
constexpr int kViewCellsY = 30;
constexpr int kRenderWidth = 672;       // render image and depth buffer: the view plus one cell
constexpr int kRenderHeight = 512;      // on every side
constexpr int kObjectKindCount = 5;     // SCRIPT, POS, REGION, FREEPOS, A16
constexpr int kMaxObjectsPerKind = 60;
constexpr int kWalkerKindCount = 4;     // kinds 0 to 3 walk; A16 objects are animations
constexpr int kMaxTreasureBoxes = 20;
constexpr int kMaxTileAnims = 100;
constexpr int kMaxActors = 240;
constexpr int kPartySize = 20;          // party walkers, party names and party registry entries
constexpr int kMaxOtherPlacements = 240;
constexpr int kPlacedAnimCount = 16;
constexpr int kPathPointCount = 100;
constexpr int kOverlayCount = 6;
constexpr int kScriptCount = 256;       // scripts of a stage library; events 1 to 256 can run

// How far from the largest map a position may lie, in cells (pixel offsets: in pixels / 16).
// Every cell taken from a file, a saved game or a script is kept within this reach, so that its
// pixel position and the sums drawing and walking form from it stay far inside an int.
constexpr int kMaxCellReach = 1 << 20;
inline bool IsCellInReach(int64_t x, int64_t y) {
    return x >= -kMaxCellReach && x < kMapMaxWidth + kMaxCellReach && y >= -kMaxCellReach &&
           y < kMapMaxHeight + kMaxCellReach;
}
inline bool IsPixelOffsetInReach(int64_t x, int64_t y) {
    return x >= -int64_t(kMaxCellReach) * 16 && x <= int64_t(kMaxCellReach) * 16 &&
           y >= -int64_t(kMaxCellReach) * 16 && y <= int64_t(kMaxCellReach) * 16;
}

// Kinds of map objects, and the further kind numbers that the actor and hit-test operations use.
enum MapObjectKind : int32_t {
    MAPOBJ_SCRIPT = 0,          // walks a recorded path
    MAPOBJ_POS = 1,             // stands on a fixed cell
    MAPOBJ_REGION = 2,          // wanders inside a box of cells
    MAPOBJ_FREEPOS = 3,         // fixed cell with a pixel offset, animating in place
    MAPOBJ_A16 = 4,             // a placed .A16 animation
    MAPOBJ_PARTY = 5,           // a party member
    MAPOBJ_HELD_ANIM = 7,       // the held animation (an argument of AddActor only)
    MAPOBJ_WATCHED_SCRIPT = 20, // a SCRIPT object placed to be waited for
    MAPOBJ_TREASURE_BOX = 100,  // a hit-test result and pending-event kind
    MAPOBJ_CELL_EVENT = 101,
};

// One attribute word per cell: bits 0-12 event number (0 none; event n runs script n - 1),
// bit 13 unused, bit 14 step trigger, bit 15 passable, bits 16-31 kept as read.
using CellAttribute = uint32_t;
constexpr CellAttribute kCellEventMask = 0x1FFF;
constexpr CellAttribute kCellStepTrigger = 0x4000;
constexpr CellAttribute kCellPassable = 0x8000;
inline int CellEvent(CellAttribute a) { return int(a & kCellEventMask); }

// Tile numbers: base tiles 0-4999 are cells of tile bank 1, 5000 and above cells of bank 5.
constexpr int kBank5TileBase = 5000;

// The graphic part of one cell (44 bytes).
struct MapCell {
    int32_t baseTile;
    uint8_t overlayCount;                 // 0 to 6, drawn in index order after the base tile
    uint8_t overlayBank[kOverlayCount];   // 0 to 4, an index into g_tileBanks
    int8_t overlayHeight[kOverlayCount];  // given to the depth test
    uint8_t padding[3];
    int32_t overlayTile[kOverlayCount];   // cell number in the overlay's bank
};

// The 64-byte header of a current-form map file.
struct MapHeader {
    int32_t width;          // cells, 1 to 240
    int32_t height;         // cells, 1 to 180
    int32_t tileAnimCount;  // 0 to 100
    int32_t boxCount;       // 0 to 20
    int32_t entryX;         // the cell the player stands on after the load
    int32_t entryY;
    int32_t entryFacing;    // 0 to 3
    uint8_t reserved[36];   // kept as read, written back by the editor
};

// A 212-byte tile animation record, carried unchanged from reading to writing.
struct TileAnim {
    uint8_t bytes[212];
};

// A treasure box of the map file (28 bytes).
struct TreasureBox {
    int16_t weaponFlag;  // nonzero: the box holds a weapon, else an item
    uint8_t padding[2];
    int32_t number;      // index in the item or weapon table
    int32_t count;
    int32_t cellX;
    int32_t cellY;
    int32_t opened;      // replaced on loading by the remembered story flag
    int32_t spare;
};

// One step of a recorded path: cells relative to the cell reached by the previous point.
struct PathPoint {
    int8_t dx;
    int8_t dy;
    uint8_t spare[2];
};

// Kind 0: a character walking a recorded path (476 bytes). Every object record starts with its
// 20-byte name, the key by which scripts find it (exact comparison).
struct ScriptObject {
    char name[20];
    char image[32];       // sheet picture (.vd)
    int32_t script;       // 0-based script number; the event number is script + 1
    uint8_t pathIndex;    // at run time the next point to walk; 0 when placed
    uint8_t pathCount;    // 0 to 100
    uint8_t reserved1[2];
    int32_t startX;
    int32_t startY;
    int32_t facing;       // its low byte is used
    int32_t reserved2;
    PathPoint path[kPathPointCount];
};

// Kind 1: a character standing on a fixed cell (64 bytes).
struct PosObject {
    char name[20];
    char image[32];
    int32_t script;
    int32_t cellX;
    int32_t cellY;
};

// Kind 2: a character wandering inside a box of cells (88 bytes).
struct RegionObject {
    char name[20];
    char image[32];
    int32_t script;
    int32_t startX;
    int32_t startY;
    int32_t left;    // wander box in cells, inclusive
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint8_t facing;  // shown by the editor
    uint8_t reserved1;
    uint8_t padding[2];
    int32_t reserved2;
};

// Kind 3: a character on a fixed cell with a pixel draw offset, animating in place (76 bytes).
struct FreePosObject {
    char name[20];
    char image[30];
    uint8_t facing;
    uint8_t padding1;
    int16_t animate;
    uint8_t padding2[2];
    int32_t script;
    int32_t cellX;
    int32_t cellY;
    int32_t offsetX;  // pixels
    int32_t offsetY;
};

// Kind 4: an .A16 animation placed at a cell plus a pixel offset (80 bytes).
struct A16Object {
    char name[20];
    char file[32];    // the animation file (.A16)
    int32_t script;   // chosen in the editor; unused by the game
    int32_t manX;     // a second cell kept for the editor
    int32_t manY;
    int32_t cellX;
    int32_t cellY;
    int32_t offsetX;  // pixels added to cell * 16 when drawn
    int32_t offsetY;
};

// A party member's names, filled from the character table.
struct PartyNameEntry {
    char name[20];
    char image[30];  // sheet picture
};

// One entry of the placed-actor registry, saved with the game (32 bytes).
struct PlacedActor {
    char name[20];
    int32_t kind;
    int32_t a;  // the two numbers given to AddActor
    int32_t b;
};

// True for the numbers of a placement that the world can hold (what AddActor accepts and a saved
// registry may contain): a party member (kind 5) joining at (0, 0), leading with a = -1 or
// standing on a cell within reach; the held animation (kind 7) whose frames b and b + 1 are both
// numbers; every other kind with any numbers (kinds the world does not place are only
// registered).
inline bool IsValidPlacement(int32_t kind, int32_t a, int32_t b) {
    switch (kind) {
    case MAPOBJ_PARTY: return a == -1 || IsCellInReach(a, b);
    case MAPOBJ_HELD_ANIM: return b < INT32_MAX;
    default: return true;
    }
}

// The map part of a saved game (108 bytes); its two counts are the registry counts.
struct MapSaveHeader {
    char mapPath[80];
    int32_t viewX;       // cells
    int32_t viewY;
    int32_t playerX;     // pixels
    int32_t playerY;
    int32_t facing;
    int32_t partyCount;  // 0 to 20
    int32_t otherCount;  // 0 to 240
};

static_assert(sizeof(MapCell) == 44 && offsetof(MapCell, overlayHeight) == 11 && offsetof(MapCell, overlayTile) == 20);
static_assert(sizeof(MapHeader) == 64 && offsetof(MapHeader, reserved) == 28);
static_assert(sizeof(TileAnim) == 212);
static_assert(sizeof(TreasureBox) == 28 && offsetof(TreasureBox, number) == 4 && offsetof(TreasureBox, opened) == 20);
static_assert(sizeof(PathPoint) == 4);
static_assert(sizeof(ScriptObject) == 476 && offsetof(ScriptObject, script) == 52 &&
              offsetof(ScriptObject, pathIndex) == 56 && offsetof(ScriptObject, startX) == 60 &&
              offsetof(ScriptObject, facing) == 68 && offsetof(ScriptObject, path) == 76);
static_assert(sizeof(PosObject) == 64 && offsetof(PosObject, cellX) == 56);
static_assert(sizeof(RegionObject) == 88 && offsetof(RegionObject, left) == 64 && offsetof(RegionObject, facing) == 80 &&
              offsetof(RegionObject, reserved2) == 84);
static_assert(sizeof(FreePosObject) == 76 && offsetof(FreePosObject, facing) == 50 &&
              offsetof(FreePosObject, animate) == 52 && offsetof(FreePosObject, script) == 56 &&
              offsetof(FreePosObject, offsetX) == 68);
static_assert(sizeof(A16Object) == 80 && offsetof(A16Object, manX) == 56 && offsetof(A16Object, cellX) == 64 &&
              offsetof(A16Object, offsetX) == 72);
static_assert(sizeof(PartyNameEntry) == 50);
static_assert(sizeof(PlacedActor) == 32 && offsetof(PlacedActor, kind) == 20);
static_assert(sizeof(MapSaveHeader) == 108 && offsetof(MapSaveHeader, viewX) == 80 &&
              offsetof(MapSaveHeader, partyCount) == 100);

// Record size of each object kind 0 to 4 in the object file.
constexpr size_t kObjectRecordSize[kObjectKindCount] = {sizeof(ScriptObject), sizeof(PosObject), sizeof(RegionObject),
                                                       sizeof(FreePosObject), sizeof(A16Object)};
