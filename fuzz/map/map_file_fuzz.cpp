// Fuzz target: the map file reader, then every cell, attribute and record it hands out.
#include <cstdint>
#include <cstring>

#include "world/map_file.h"
#include "world/map_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapFileView view;
    // Cells, attributes and records are read only from files the reader accepts.
    if (ReadMapFile(data, size, view) != MapFileError::None) return 0;
    uint32_t sum = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            MapCell cell = MapFileCellAt(view, x, y);
            sum += uint32_t(cell.baseTile) + MapFileAttributeAt(view, x, y);
        }
    TileAnim anim;
    // Each record is copied byte by byte from its offset in the view, so every byte the view
    // claims is read.
    for (int i = 0; i < view.tileAnimCount; ++i) std::memcpy(&anim, view.tileAnims + i * sizeof anim, sizeof anim);
    TreasureBox box;
    for (int i = 0; i < view.boxCount; ++i) std::memcpy(&box, view.boxes + i * sizeof box, sizeof box);
    // Returning 1 only for an all-ones sum keeps the sum in use.
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
