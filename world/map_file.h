// Readers of map files (.map, current and old form) and object files (.npc). Each reader checks a
// whole file before anything is copied out of it, so a caller never holds half a map.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/map_records.h"

// Map file, current form (little-endian):
//   0   int32 -1 (form marker)      4  int32 0
//   8   MapHeader (64 bytes)
//   72  height x width MapCell (44 bytes), row by row
//   then height x width CellAttribute (4 bytes), row by row
//   then header.tileAnimCount x TileAnim (212 bytes), then header.boxCount x TreasureBox (28 bytes)
// Old form, recognised by a first int32 other than -1:
//   0   int32 width   4  int32 height
//   8   cells and attributes as above, then int32 TileAnim count and the TileAnim records.
// The old form has no header (entry cell 0, 0, facing 0) and no treasure boxes.
enum class MapFileForm { Current, Old };

enum class MapFileError {
    None,
    Truncated,         // the file ends inside a part
    BadSize,           // width not 1 to 240 or height not 1 to 180
    BadTileAnimCount,  // not 0 to 100
    BadBoxCount,       // not 0 to 20
    BadEntry,          // an entry cell outside the map or an entry facing not 0 to 3
    BadOverlayCount,   // a cell with more than 6 overlays
    BadTileBank,       // an overlay in use names a bank other than 0 to 4
    BadTile,           // a tile number outside its bank
    BadEvent,          // an event number above the 256 scripts of a stage
    TrailingBytes,     // bytes after the last part
    BadBoxCell,        // a treasure box cell far beyond any map (outside the cell reach)
};

// A checked map file. The pointers lead into the bytes given to ReadMapFile, which must outlive
// the view.
struct MapFileView {
    MapFileForm form = MapFileForm::Current;
    int32_t leadIn[2] = {0, 0};  // the first 8 bytes as read
    MapHeader header{};          // all zero in the old form
    int width = 0;
    int height = 0;
    const uint8_t* cells = nullptr;       // height x width MapCell records
    const uint8_t* attributes = nullptr;  // height x width CellAttribute words
    int tileAnimCount = 0;
    const uint8_t* tileAnims = nullptr;
    int boxCount = 0;
    const uint8_t* boxes = nullptr;
};

// Checks the map file in data and describes its parts in out. Returns MapFileError::None on
// success; on any other result out is left empty and nothing of the file may be used. The one
// acceptance rule of map files: the editor's writer runs it on the bytes it is about to write.
[[nodiscard]] MapFileError ReadMapFile(const uint8_t* data, size_t size, MapFileView& out);

// The reader's rule for a treasure box, for the editor's box dialog too: its cell within reach.
[[nodiscard]] bool IsBoxCellInReach(const TreasureBox& box);

// The copy of row y's cell record x (no bounds check: x < width, y < height of the view).
MapCell MapFileCellAt(const MapFileView& view, int x, int y);
CellAttribute MapFileAttributeAt(const MapFileView& view, int x, int y);

// A short English description of a map file error, for the log.
const char* MapFileErrorText(MapFileError error);

// Object file (little-endian):
//   0   5 int32 record counts of kinds 0 to 4 (0 to 60 each)
//   20  the records of kind 0 (476 bytes each), then kind 1 (64), 2 (88), 3 (76), 4 (80).
// Every name and picture path is zero-terminated inside its field.
enum class ObjectFileError {
    None,
    Truncated,
    BadCount,        // a record count not 0 to 60
    UnterminatedText,// a name or picture path without its terminating zero
    BadPathCount,    // a SCRIPT object with more than 100 path points
    TrailingBytes,
    BadCell,         // a cell or pixel offset far beyond any map (outside the cell reach)
};

struct ObjectFileView {
    int32_t counts[kObjectKindCount] = {};
    const uint8_t* records[kObjectKindCount] = {};  // counts[k] records of kObjectRecordSize[k] bytes
};

// Checks the object file in data; on success out describes its five tables (pointing into data).
// The writer of object files runs it on what it is about to write.
[[nodiscard]] ObjectFileError ReadObjectFile(const uint8_t* data, size_t size, ObjectFileView& out);

// The reader's rule for one record of kind (0 to 4, kObjectRecordSize[kind] bytes), for the
// editor's object dialogs too: its name and picture path terminated, at most 100 path points, its
// cells and offsets within reach.
[[nodiscard]] ObjectFileError CheckObjectRecord(int kind, const void* record);

const char* ObjectFileErrorText(ObjectFileError error);
