// Encoders of map, object and object-list files.
#include "world/map_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/byte_writer.h"

namespace {

// The caller keeps lo at or below hi; for example Clamp(75, 0, 60) gives 60 and Clamp(-3, 0, 60)
// gives 0.
int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// A fixed text field as a terminated text (fields read from files need not hold a zero).
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    // strnlen stops at N when no zero is found, so a full field keeps all N bytes, while a field
    // holding "Gate" followed by zeros gives "Gate".
    return std::string(field, strnlen(field, N));
}

// Records are written as their in-memory bytes; a count of zero or below writes nothing, so the
// table pointer is never touched then.
template <typename Record>
void AppendTable(ByteWriter& w, const Record* table, int count) {
    if (count > 0) w.bytes(table, size_t(count) * sizeof(Record));
}

// Both encoders take every count through this, so the count written in a file always matches the
// number of records written or listed for that kind.
int KindCount(const ObjectTables& t, int kind) { return Clamp(t.counts[kind], 0, kMaxObjectsPerKind); }

template <typename Record>
void AppendAddNpcLines(std::string& out, const Record* table, int count, int kind, const char* params) {
    char line[128];
    for (int i = 0; i < count; ++i) {
        // The kind takes four columns and the name is padded to twenty; kind 2 named Gate gives
        // eight spaces, "ADDNPC    2 Gate", padding to twenty columns, one space, then the params.
        std::snprintf(line, sizeof line, "        ADDNPC %4d %-20s %s\r\n", kind, FieldText(table[i].name).c_str(), params);
        out += line;
    }
}

}  // namespace

std::vector<uint8_t> EncodeMapFile(const MapFileParts& parts) {
    // Clamped first so that the header written below states the same width, height and counts as
    // the bytes that follow it.
    const int width = Clamp(parts.width, 0, kMapMaxWidth);
    const int height = Clamp(parts.height, 0, kMapMaxHeight);
    const int anims = Clamp(parts.tileAnimCount, 0, kMaxTileAnims);
    const int boxes = Clamp(parts.boxCount, 0, kMaxTreasureBoxes);
    MapHeader header = parts.header;
    header.width = width;
    header.height = height;
    header.tileAnimCount = anims;
    header.boxCount = boxes;

    ByteWriter w;
    w.i32(-1).i32(0);
    w.bytes(&header, sizeof header);
    // Only the first width cells of each row are written, so the file holds a height x width
    // block; cells and attributes must point at height rows whenever height is above 0.
    for (int y = 0; y < height; ++y) w.bytes(parts.cells[y], size_t(width) * sizeof(MapCell));
    for (int y = 0; y < height; ++y) w.bytes(parts.attributes[y], size_t(width) * sizeof(CellAttribute));
    if (anims > 0) w.bytes(parts.tileAnims, size_t(anims) * sizeof(TileAnim));
    if (boxes > 0) w.bytes(parts.boxes, size_t(boxes) * sizeof(TreasureBox));
    return w.data();
}

std::vector<uint8_t> EncodeObjectFile(const ObjectTables& t) {
    ByteWriter w;
    for (int kind = 0; kind < kObjectKindCount; ++kind) w.i32(KindCount(t, kind));
    // Tables follow in kind order, the same order as the counts written above, since a reader
    // sizes each table from its count.
    AppendTable(w, t.script, KindCount(t, MAPOBJ_SCRIPT));
    AppendTable(w, t.pos, KindCount(t, MAPOBJ_POS));
    AppendTable(w, t.region, KindCount(t, MAPOBJ_REGION));
    AppendTable(w, t.freePos, KindCount(t, MAPOBJ_FREEPOS));
    AppendTable(w, t.a16, KindCount(t, MAPOBJ_A16));
    return w.data();
}

std::string EncodeObjectList(const char* listPath, const ObjectTables& t) {
    std::string out = std::string(";") + listPath + "\r\n;TYPE NAME  PARM1 PARM2\r\n";
    AppendAddNpcLines(out, t.script, KindCount(t, MAPOBJ_SCRIPT), MAPOBJ_SCRIPT, "0 0");
    AppendAddNpcLines(out, t.pos, KindCount(t, MAPOBJ_POS), MAPOBJ_POS, "0 0");
    AppendAddNpcLines(out, t.region, KindCount(t, MAPOBJ_REGION), MAPOBJ_REGION, "1 0");
    AppendAddNpcLines(out, t.freePos, KindCount(t, MAPOBJ_FREEPOS), MAPOBJ_FREEPOS, "0 0");
    char line[160];
    // A16 objects are listed as comment lines with their cell and man positions, name and file,
    // not as ADDNPC lines.
    for (int i = 0; i < KindCount(t, MAPOBJ_A16); ++i) {
        const A16Object& a = t.a16[i];
        std::snprintf(line, sizeof line, ";%4d mapxy:%d,%d manxy:%d,%d  %s %s\r\n", int(MAPOBJ_A16), a.cellX, a.cellY,
                      a.manX, a.manY, FieldText(a.name).c_str(), FieldText(a.file).c_str());
        out += line;
    }
    return out;
}
