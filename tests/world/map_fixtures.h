// Test-side writers of map and object files, byte by byte from the file layouts (independent of
// the world's own record structures).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"

struct FixtureOverlay {
    uint8_t bank;
    int8_t height;
    int32_t tile;
};

struct FixtureCell {
    int32_t baseTile = 0;
    std::vector<FixtureOverlay> overlays;
    std::optional<int> overlayCountOverride;  // written instead of overlays.size()
};

struct FixtureBox {
    int16_t weaponFlag = 0;
    int32_t number = 0;
    int32_t count = 1;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t opened = 0;
};

// A map of width x height cells; cells and attributes are row by row and default to base tile
// (x + 100 * y) mod 15000 with no overlays and a passable attribute.
struct FixtureMap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<FixtureCell> cells;
    std::vector<uint32_t> attributes;
    std::vector<std::vector<uint8_t>> tileAnims;  // 212 bytes each
    std::vector<FixtureBox> boxes;
    int32_t entryX = 0;
    int32_t entryY = 0;
    int32_t entryFacing = 0;
    std::optional<int32_t> tileAnimCountOverride;  // written instead of the real counts
    std::optional<int32_t> boxCountOverride;

    FixtureMap(int32_t w, int32_t h) : width(w), height(h) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                FixtureCell c;
                c.baseTile = (x + 100 * y) % 15000;
                cells.push_back(c);
                attributes.push_back(0x8000);
            }
    }
    FixtureCell& cell(int x, int y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& attribute(int x, int y) { return attributes[size_t(y) * size_t(width) + size_t(x)]; }
};

// A 212-byte tile animation filled with seed + index.
inline std::vector<uint8_t> FixtureTileAnim(uint8_t seed) {
    std::vector<uint8_t> a(212);
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(seed + i);
    return a;
}

// MapCell: 0 int32 base tile; 4 overlay count; 5 six banks; 11 six heights; 17 three padding
// bytes; 20 six int32 overlay tiles.
inline void AppendFixtureCell(ByteWriter& w, const FixtureCell& c) {
    w.i32(c.baseTile);
    w.u8(uint8_t(c.overlayCountOverride.value_or(int(c.overlays.size()))));
    for (size_t k = 0; k < 6; ++k) w.u8(k < c.overlays.size() ? c.overlays[k].bank : 0);
    for (size_t k = 0; k < 6; ++k) w.u8(uint8_t(k < c.overlays.size() ? c.overlays[k].height : 0));
    w.zeros(3);
    for (size_t k = 0; k < 6; ++k) w.i32(k < c.overlays.size() ? c.overlays[k].tile : 0);
}

inline void AppendFixtureGrids(ByteWriter& w, const FixtureMap& m) {
    for (const FixtureCell& c : m.cells) AppendFixtureCell(w, c);
    for (uint32_t a : m.attributes) w.u32(a);
}

// Current form: -1, 0, the 64-byte header, cells, attributes, tile animations, boxes.
inline std::vector<uint8_t> CurrentFormMapFile(const FixtureMap& m, uint8_t reservedSeed = 0) {
    ByteWriter w;
    w.i32(-1).i32(0);
    w.i32(m.width).i32(m.height);
    w.i32(m.tileAnimCountOverride.value_or(int32_t(m.tileAnims.size())));
    w.i32(m.boxCountOverride.value_or(int32_t(m.boxes.size())));
    w.i32(m.entryX).i32(m.entryY).i32(m.entryFacing);
    for (int i = 0; i < 36; ++i) w.u8(uint8_t(reservedSeed ? reservedSeed + i : 0));
    AppendFixtureGrids(w, m);
    for (const auto& a : m.tileAnims) w.bytes(a.data(), a.size());
    // TreasureBox: 0 int16 weapon flag, 2 padding, 4 number, 8 count, 12 x, 16 y, 20 opened, 24 spare
    for (const FixtureBox& b : m.boxes)
        w.i16(b.weaponFlag).zeros(2).i32(b.number).i32(b.count).i32(b.cellX).i32(b.cellY).i32(b.opened).i32(0);
    return w.data();
}

// Old form: width, height, cells, attributes, int32 tile animation count, tile animations.
inline std::vector<uint8_t> OldFormMapFile(const FixtureMap& m) {
    ByteWriter w;
    w.i32(m.width).i32(m.height);
    AppendFixtureGrids(w, m);
    w.i32(m.tileAnimCountOverride.value_or(int32_t(m.tileAnims.size())));
    for (const auto& a : m.tileAnims) w.bytes(a.data(), a.size());
    return w.data();
}

// Object records, each starting with its 20-byte name.
inline std::vector<uint8_t> ScriptObjectRecord(const std::string& name, const std::string& image, int32_t script,
                                               int32_t startX, int32_t startY, int32_t facing,
                                               const std::vector<std::pair<int8_t, int8_t>>& path) {
    ByteWriter w;
    w.fixed(name, 20).fixed(image, 32).i32(script);
    w.u8(0).u8(uint8_t(path.size())).zeros(2);
    w.i32(startX).i32(startY).i32(facing).zeros(4);
    for (size_t i = 0; i < 100; ++i) {
        if (i < path.size()) w.u8(uint8_t(path[i].first)).u8(uint8_t(path[i].second)).zeros(2);
        else w.zeros(4);
    }
    return w.data();
}

inline std::vector<uint8_t> PosObjectRecord(const std::string& name, const std::string& image, int32_t script,
                                            int32_t x, int32_t y) {
    ByteWriter w;
    w.fixed(name, 20).fixed(image, 32).i32(script).i32(x).i32(y);
    return w.data();
}

inline std::vector<uint8_t> RegionObjectRecord(const std::string& name, const std::string& image, int32_t script,
                                               int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                                               int32_t bottom, uint8_t facing) {
    ByteWriter w;
    w.fixed(name, 20).fixed(image, 32).i32(script).i32(x).i32(y);
    w.i32(left).i32(top).i32(right).i32(bottom).u8(facing).zeros(7);
    return w.data();
}

inline std::vector<uint8_t> FreePosObjectRecord(const std::string& name, const std::string& image, uint8_t facing,
                                                int16_t animate, int32_t script, int32_t x, int32_t y,
                                                int32_t offsetX, int32_t offsetY) {
    ByteWriter w;
    w.fixed(name, 20).fixed(image, 30).u8(facing).zeros(1).i16(animate).zeros(2);
    w.i32(script).i32(x).i32(y).i32(offsetX).i32(offsetY);
    return w.data();
}

inline std::vector<uint8_t> A16ObjectRecord(const std::string& name, const std::string& file, int32_t script,
                                            int32_t manX, int32_t manY, int32_t x, int32_t y, int32_t offsetX,
                                            int32_t offsetY) {
    ByteWriter w;
    w.fixed(name, 20).fixed(file, 32).i32(script).i32(manX).i32(manY).i32(x).i32(y).i32(offsetX).i32(offsetY);
    return w.data();
}

// An object file from the records of kinds 0 to 4.
inline std::vector<uint8_t> ObjectFile(const std::vector<std::vector<uint8_t>> (&kinds)[5]) {
    ByteWriter w;
    for (const auto& records : kinds) w.i32(int32_t(records.size()));
    for (const auto& records : kinds)
        for (const auto& r : records) w.bytes(r.data(), r.size());
    return w.data();
}
