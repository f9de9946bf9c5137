// Encoders of the map file (.map, current form), the object file (.npc) and the readable object
// list (.lst): the bytes the editor writes, in the layouts world/map_file.h reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/map_records.h"

// What a map file is made of: the used part (height rows of width cells) of the world's
// 240 x 180 grids, the tile animations and the treasure boxes.
struct MapFileParts {
    MapHeader header{};  // written as given; the encoder fills width, height and the two counts
    int width = 0;
    int height = 0;
    const MapCell (*cells)[kMapMaxWidth] = nullptr;
    const CellAttribute (*attributes)[kMapMaxWidth] = nullptr;
    const TileAnim* tileAnims = nullptr;
    int tileAnimCount = 0;
    const TreasureBox* boxes = nullptr;
    int boxCount = 0;
};

// The current form: -1, 0, the header, the cell rows, the attribute rows, the tile animations,
// the boxes. Sizes and counts outside the grids' capacities are cut to them.
std::vector<uint8_t> EncodeMapFile(const MapFileParts& parts);

// The five object tables with their counts (kinds 0 to 4).
struct ObjectTables {
    int counts[kObjectKindCount] = {};
    const ScriptObject* script = nullptr;
    const PosObject* pos = nullptr;
    const RegionObject* region = nullptr;
    const FreePosObject* freePos = nullptr;
    const A16Object* a16 = nullptr;
};

// The object file: the five counts, then each table's records. Counts are cut to 0..60.
std::vector<uint8_t> EncodeObjectFile(const ObjectTables& tables);

// The object list named listPath: a comment line with the path, the heading, one ADDNPC line
// per object of kinds 0 to 3 and a comment line per A16 object; every line ends with CR LF.
std::string EncodeObjectList(const char* listPath, const ObjectTables& tables);
