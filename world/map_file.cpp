// Readers of map files and object files: every count, tile, bank and event number is checked
// against the world's capacities before anything is handed out.
#include "world/map_file.h"

#include <cstring>

#include "base/byte_reader.h"
#include "world/tile_set.h"

namespace {

// A first int32 equal to this marks the current form. Any other value is read as the width of the
// old form.
constexpr int32_t kCurrentFormMarker = -1;
// The largest base tile: the last tile of the bank that starts at kBank5TileBase. Overlay tiles,
// by contrast, must fit inside a single bank.
constexpr int kMaxBaseTile = kBank5TileBase + kCellsPerBank - 1;

bool CellIsValid(const MapCell& cell) {
    if (cell.baseTile < 0 || cell.baseTile > kMaxBaseTile) return false;
    // Only the first overlayCount slots are checked; slots past the count are ignored.
    for (int k = 0; k < cell.overlayCount; ++k)
        if (cell.overlayTile[k] < 0 || cell.overlayTile[k] >= kCellsPerBank) return false;
    return true;
}

// Checks each cell in row order, and the first bad cell decides the error. The overlay count is
// tested first so the loops below never index overlays past kOverlayCount.
MapFileError CheckCells(const MapFileView& view) {
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            MapCell cell = MapFileCellAt(view, x, y);
            if (cell.overlayCount > kOverlayCount) return MapFileError::BadOverlayCount;
            for (int k = 0; k < cell.overlayCount; ++k)
                if (cell.overlayBank[k] >= kTileBankCount) return MapFileError::BadTileBank;
            if (!CellIsValid(cell)) return MapFileError::BadTile;
            if (CellEvent(MapFileAttributeAt(view, x, y)) > kScriptCount) return MapFileError::BadEvent;
        }
    }
    return MapFileError::None;
}

bool SizeIsValid(int width, int height) {
    return width >= 1 && width <= kMapMaxWidth && height >= 1 && height <= kMapMaxHeight;
}

bool EntryIsOnTheMap(const MapHeader& h, int width, int height) {
    return h.entryX >= 0 && h.entryX < width && h.entryY >= 0 && h.entryY < height && h.entryFacing >= 0 &&
           h.entryFacing <= 3;
}

// Reads both lead-in ints first, and the first one picks the form. In the current form the box
// count is checked at once, before the size. The old form takes width and height from the lead-in
// and leaves the header zero.
MapFileError ReadParts(ByteReader& file, MapFileView& view) {
    view.leadIn[0] = file.i32();
    view.leadIn[1] = file.i32();
    if (!file.ok()) return MapFileError::Truncated;

    if (view.leadIn[0] == kCurrentFormMarker) {
        view.form = MapFileForm::Current;
        if (!file.bytes(&view.header, sizeof view.header)) return MapFileError::Truncated;
        view.width = view.header.width;
        view.height = view.header.height;
        view.tileAnimCount = view.header.tileAnimCount;
        view.boxCount = view.header.boxCount;
        if (view.boxCount < 0 || view.boxCount > kMaxTreasureBoxes) return MapFileError::BadBoxCount;
    } else {
        view.form = MapFileForm::Old;
        view.width = view.leadIn[0];
        view.height = view.leadIn[1];
    }
    if (!SizeIsValid(view.width, view.height)) return MapFileError::BadSize;
    if (view.form == MapFileForm::Current && (view.tileAnimCount < 0 || view.tileAnimCount > kMaxTileAnims))
        return MapFileError::BadTileAnimCount;
    if (view.form == MapFileForm::Current && !EntryIsOnTheMap(view.header, view.width, view.height)) return MapFileError::BadEntry;

    // Width and height are already bounded here, so the products cannot overflow. For example, a
    // 240 x 180 map has 43200 cells: 1,900,800 cell bytes and 172,800 attribute bytes.
    const size_t cellCount = size_t(view.width) * size_t(view.height);
    // Parts are carved in file order. Any part that runs past the end is caught by the ok() check
    // below, not here.
    ByteReader cells = file.child(cellCount * sizeof(MapCell));
    ByteReader attributes = file.child(cellCount * sizeof(CellAttribute));
    if (view.form == MapFileForm::Old) {
        // Only the old form stores the TileAnim count after the attributes. A read that runs past
        // the end is left for the Truncated result rather than a count error.
        view.tileAnimCount = file.i32();
        if (file.ok() && (view.tileAnimCount < 0 || view.tileAnimCount > kMaxTileAnims))
            return MapFileError::BadTileAnimCount;
    }
    ByteReader tileAnims = file.child(size_t(view.tileAnimCount) * sizeof(TileAnim));
    // In the old form boxCount keeps its default 0, so this part is empty.
    ByteReader boxes = file.child(size_t(view.boxCount) * sizeof(TreasureBox));
    if (!file.ok()) return MapFileError::Truncated;
    // The file must end exactly after its last part; spare bytes are an error.
    if (!file.atEnd()) return MapFileError::TrailingBytes;

    // Pointers are set only after every part's size has been confirmed.
    view.cells = cells.current();
    view.attributes = attributes.current();
    view.tileAnims = tileAnims.current();
    view.boxes = boxes.current();
    for (int i = 0; i < view.boxCount; ++i) {
        TreasureBox box;
        // Each box is copied out with memcpy, because the record may sit at any byte offset in
        // data.
        std::memcpy(&box, view.boxes + size_t(i) * sizeof box, sizeof box);
        if (!IsBoxCellInReach(box)) return MapFileError::BadBoxCell;
    }
    // The cells come last because this step needs the cell and attribute pointers set just above.
    return CheckCells(view);
}

// The first 20 bytes of every object record are its name; the picture path follows at 20.
constexpr size_t kNameField = 20;
// The picture-path field size of each kind, indexed by kind in the order 0 to 4, so kind must lie
// in that range.
constexpr size_t kImageField[kObjectKindCount] = {sizeof(ScriptObject::image), sizeof(PosObject::image),
                                                  sizeof(RegionObject::image), sizeof(FreePosObject::image),
                                                  sizeof(A16Object::file)};

bool IsTerminated(const uint8_t* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// Copies the record out byte by byte, so fields are read without relying on the buffer's
// alignment.
template <class Record>
Record RecordAt(const uint8_t* bytes) {
    Record r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// Cells and offsets far beyond any map are refused; a cell merely outside the map is kept (the
// drawing clips it).
bool CellsInReach(int kind, const uint8_t* record) {
    // Each kind is checked against its own cell fields. Region objects check their start cell and
    // both corners, and the last two kinds also check a pixel offset.
    switch (kind) {
    case MAPOBJ_SCRIPT: {
        const auto r = RecordAt<ScriptObject>(record);
        return IsCellInReach(r.startX, r.startY);
    }
    case MAPOBJ_POS: {
        const auto r = RecordAt<PosObject>(record);
        return IsCellInReach(r.cellX, r.cellY);
    }
    case MAPOBJ_REGION: {
        const auto r = RecordAt<RegionObject>(record);
        return IsCellInReach(r.startX, r.startY) && IsCellInReach(r.left, r.top) && IsCellInReach(r.right, r.bottom);
    }
    case MAPOBJ_FREEPOS: {
        const auto r = RecordAt<FreePosObject>(record);
        return IsCellInReach(r.cellX, r.cellY) && IsPixelOffsetInReach(r.offsetX, r.offsetY);
    }
    // Any kind not named above is read as an A16Object, which also carries a second cell and a
    // pixel offset.
    default: {
        const auto r = RecordAt<A16Object>(record);
        return IsCellInReach(r.cellX, r.cellY) && IsCellInReach(r.manX, r.manY) &&
               IsPixelOffsetInReach(r.offsetX, r.offsetY);
    }
    }
}

}  // namespace

bool IsBoxCellInReach(const TreasureBox& box) { return IsCellInReach(box.cellX, box.cellY); }

ObjectFileError CheckObjectRecord(int kind, const void* bytes) {
    const auto* record = static_cast<const uint8_t*>(bytes);
    // The name must end within bytes 0 to 19, and the picture path within its own field starting
    // at byte 20.
    if (!IsTerminated(record, kNameField) || !IsTerminated(record + kNameField, kImageField[kind]))
        return ObjectFileError::UnterminatedText;
    // pathCount is read as one byte at its offset, without copying the whole record.
    if (kind == MAPOBJ_SCRIPT && record[offsetof(ScriptObject, pathCount)] > kPathPointCount)
        return ObjectFileError::BadPathCount;
    if (!CellsInReach(kind, record)) return ObjectFileError::BadCell;
    return ObjectFileError::None;
}

MapFileError ReadMapFile(const uint8_t* data, size_t size, MapFileView& out) {
    // out is cleared first and filled only from a complete view on None, so a failed read leaves
    // no part of a map in it.
    out = MapFileView();
    ByteReader file(data, size);
    MapFileView view;
    MapFileError error = ReadParts(file, view);
    if (error == MapFileError::None) out = view;
    return error;
}

MapCell MapFileCellAt(const MapFileView& view, int x, int y) {
    MapCell cell;
    std::memcpy(&cell, view.cells + (size_t(y) * size_t(view.width) + size_t(x)) * sizeof(MapCell), sizeof cell);
    return cell;
}

CellAttribute MapFileAttributeAt(const MapFileView& view, int x, int y) {
    CellAttribute a;
    std::memcpy(&a, view.attributes + (size_t(y) * size_t(view.width) + size_t(x)) * sizeof a, sizeof a);
    return a;
}

const char* MapFileErrorText(MapFileError error) {
    switch (error) {
    case MapFileError::None: return "no error";
    case MapFileError::Truncated: return "file too short";
    case MapFileError::BadSize: return "map size out of range";
    case MapFileError::BadTileAnimCount: return "tile animation count out of range";
    case MapFileError::BadBoxCount: return "treasure box count out of range";
    case MapFileError::BadEntry: return "entry cell or facing out of range";
    case MapFileError::BadOverlayCount: return "overlay count out of range";
    case MapFileError::BadTileBank: return "overlay bank out of range";
    case MapFileError::BadTile: return "tile number out of range";
    case MapFileError::BadEvent: return "event number out of range";
    case MapFileError::TrailingBytes: return "bytes after the end of the map";
    case MapFileError::BadBoxCell: return "treasure box cell out of range";
    }
    // Reached only for a value outside the enumerators.
    return "unknown error";
}

ObjectFileError ReadObjectFile(const uint8_t* data, size_t size, ObjectFileView& out) {
    out = ObjectFileView();
    ByteReader file(data, size);
    ObjectFileView view;
    // All five counts are read before ok() is tested, so a short file gives Truncated rather than
    // a count error.
    for (int32_t& count : view.counts) count = file.i32();
    if (!file.ok()) return ObjectFileError::Truncated;
    // Counts are bounded before any sizes are multiplied. The largest table, 60 records of 476
    // bytes, is 28,560 bytes.
    for (int32_t count : view.counts)
        if (count < 0 || count > kMaxObjectsPerKind) return ObjectFileError::BadCount;

    for (int kind = 0; kind < kObjectKindCount; ++kind) {
        // The kinds' tables follow one another in kind order, each with its own record size.
        ByteReader records = file.child(size_t(view.counts[kind]) * kObjectRecordSize[kind]);
        if (!records.ok()) return ObjectFileError::Truncated;
        view.records[kind] = records.current();
    }
    if (!file.atEnd()) return ObjectFileError::TrailingBytes;

    // Records are checked only after the whole layout fits, so a short file reports Truncated
    // before any record error.
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
        for (int32_t i = 0; i < view.counts[kind]; ++i) {
            ObjectFileError error = CheckObjectRecord(kind, view.records[kind] + size_t(i) * kObjectRecordSize[kind]);
            if (error != ObjectFileError::None) return error;
        }
    }
    out = view;
    return ObjectFileError::None;
}

const char* ObjectFileErrorText(ObjectFileError error) {
    switch (error) {
    case ObjectFileError::None: return "no error";
    case ObjectFileError::Truncated: return "file too short";
    case ObjectFileError::BadCount: return "object count out of range";
    case ObjectFileError::UnterminatedText: return "name or picture path without its terminating zero";
    case ObjectFileError::BadPathCount: return "path point count out of range";
    case ObjectFileError::TrailingBytes: return "bytes after the last object";
    case ObjectFileError::BadCell: return "object cell or offset out of range";
    }
    return "unknown error";
}
