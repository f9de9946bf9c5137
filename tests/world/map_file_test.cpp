// The map and object file readers on files built byte by byte, and the battle-background lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/world/map_fixtures.h"
#include "world/map_file.h"
#include "world/map_file_backgrounds.h"
#include "world/map_records.h"

namespace {

// Each field sits at the edge the reader still accepts: base tile 14999, overlay tile 9999, bank
// 4, height -1, event 256 in the attribute's low bits, and entry facing 2 inside a 3 x 2 map. The
// malformed cases below start from this map and push one field past its edge.
FixtureMap SmallMap() {
    FixtureMap m(3, 2);
    m.cell(2, 1).overlays = {{1, 8, 77}, {4, -1, 9999}};
    m.cell(0, 1).baseTile = 14999;  // the last cell of bank 5
    m.attribute(1, 0) = 0xABCD0000u | 0x4000 | 0x8000 | 256;
    m.tileAnims = {FixtureTileAnim(1), FixtureTileAnim(50)};
    // The first box is weaponFlag 1, number 12, count 3, at cell (2, 1), closed. The second is
    // weaponFlag 0, number 399, count 1, at cell (0, 0), with opened 5.
    m.boxes = {{1, 12, 3, 2, 1, 0}, {0, 399, 1, 0, 0, 5}};
    m.entryX = 1;
    m.entryY = 1;
    m.entryFacing = 2;
    return m;
}

MapFileError Read(const std::vector<uint8_t>& bytes, MapFileView& view) {
    return ReadMapFile(bytes.data(), bytes.size(), view);
}

}  // namespace

TEST(MapFile, CurrentFormPartsLandWhereTheLayoutPutsThem) {
    std::vector<uint8_t> bytes = CurrentFormMapFile(SmallMap(), 100);
    MapFileView view;
    ASSERT_EQ(Read(bytes, view), MapFileError::None);
    EXPECT_EQ(view.form, MapFileForm::Current);
    // A current-form file opens with the two int32s -1 and 0, and the reader keeps them as the
    // lead-in.
    EXPECT_EQ(view.leadIn[0], -1);
    EXPECT_EQ(view.leadIn[1], 0);
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 2);
    EXPECT_EQ(view.header.entryX, 1);
    EXPECT_EQ(view.header.entryFacing, 2);
    // With reserved seed 100, the writer stores 100 + i in reserved byte i, so the last of the 36
    // bytes holds 135.
    EXPECT_EQ(view.header.reserved[0], 100);
    EXPECT_EQ(view.header.reserved[35], 135);

    MapCell cell = MapFileCellAt(view, 2, 1);
    // The untouched base tile follows the fixture default (x + 100 * y) mod 15000, which is 2 +
    // 100 = 102.
    EXPECT_EQ(cell.baseTile, 2 + 100);
    EXPECT_EQ(cell.overlayCount, 2);
    EXPECT_EQ(cell.overlayBank[1], 4);
    EXPECT_EQ(cell.overlayHeight[0], 8);
    EXPECT_EQ(cell.overlayHeight[1], -1);
    EXPECT_EQ(cell.overlayTile[0], 77);
    EXPECT_EQ(cell.overlayTile[1], 9999);
    EXPECT_EQ(MapFileCellAt(view, 0, 1).baseTile, 14999);
    // 0x4000 | 0x8000 is 0xC000; the attribute comes back whole, high bits and event included.
    EXPECT_EQ(MapFileAttributeAt(view, 1, 0), 0xABCD0000u | 0xC000 | 256);
    EXPECT_EQ(MapFileAttributeAt(view, 2, 1), 0x8000u);

    ASSERT_EQ(view.tileAnimCount, 2);
    // Animations lie back to back at 212 bytes each, so bytes 212 to 423 are the second one,
    // seeded 50.
    EXPECT_EQ(std::vector<uint8_t>(view.tileAnims + 212, view.tileAnims + 424), FixtureTileAnim(50));
    ASSERT_EQ(view.boxCount, 2);
    TreasureBox box;
    // Boxes lie back to back in the view, so the second box starts sizeof(TreasureBox) bytes in.
    std::memcpy(&box, view.boxes + sizeof box, sizeof box);
    EXPECT_EQ(box.weaponFlag, 0);
    EXPECT_EQ(box.number, 399);
    EXPECT_EQ(box.opened, 5);
    std::memcpy(&box, view.boxes, sizeof box);
    EXPECT_EQ(box.weaponFlag, 1);
    EXPECT_EQ(box.count, 3);
    EXPECT_EQ(box.cellX, 2);
}

TEST(MapFile, OldFormHasNoHeaderAndNoBoxes) {
    FixtureMap m(12, 3);
    m.tileAnims = {FixtureTileAnim(9)};
    m.cell(11, 2).overlays = {{0, 3, 5}};
    std::vector<uint8_t> bytes = OldFormMapFile(m);
    MapFileView view;
    ASSERT_EQ(Read(bytes, view), MapFileError::None);
    EXPECT_EQ(view.form, MapFileForm::Old);
    // An old-form file starts directly with width and height, so these become the lead-in, while
    // the header stays zeroed and no boxes are read.
    EXPECT_EQ(view.leadIn[0], 12);
    EXPECT_EQ(view.leadIn[1], 3);
    EXPECT_EQ(view.width, 12);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.header.width, 0);
    EXPECT_EQ(view.header.entryX, 0);
    EXPECT_EQ(view.boxCount, 0);
    ASSERT_EQ(view.tileAnimCount, 1);
    // Byte 211 of an animation seeded 9 is uint8_t(9 + 211) = 220.
    EXPECT_EQ(view.tileAnims[211], uint8_t(9 + 211));
    // The default tile of cell (11, 2) is 11 + 100 * 2 = 211.
    EXPECT_EQ(MapFileCellAt(view, 11, 2).baseTile, 211);
    EXPECT_EQ(MapFileCellAt(view, 11, 2).overlayTile[0], 5);
}

TEST(MapFile, TheLargestMapIsAccepted) {
    // 240 x 180 cells, 100 animations, 20 boxes, entry (239, 179) and facing 3 are each the
    // largest value the reader accepts.
    FixtureMap m(240, 180);
    m.tileAnims.assign(100, FixtureTileAnim(0));
    m.boxes.resize(20);
    m.entryX = 239;
    m.entryY = 179;
    m.entryFacing = 3;
    std::vector<uint8_t> bytes = CurrentFormMapFile(m);
    MapFileView view;
    ASSERT_EQ(Read(bytes, view), MapFileError::None);
    // (239 + 100 * 179) mod 15000 = 18139 mod 15000 = 3139.
    EXPECT_EQ(MapFileCellAt(view, 239, 179).baseTile, (239 + 17900) % 15000);
}

TEST(MapFile, MalformedFilesAreRejectedWhole) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        MapFileError want;
    };
    std::vector<Case> cases;
    // Each case is SmallMap with exactly one change, so the expected error can come only from that
    // change.
    auto current = [&](const char* what, auto change, MapFileError want) {
        FixtureMap m = SmallMap();
        change(m);
        cases.push_back({what, CurrentFormMapFile(m), want});
    };
    // Cells and attributes are cleared along with the width, so the only thing wrong is the size.
    current("width 0", [](FixtureMap& m) { m.width = 0; m.cells.clear(); m.attributes.clear(); }, MapFileError::BadSize);
    current("width 241", [](FixtureMap& m) { m = FixtureMap(241, 1); }, MapFileError::BadSize);
    current("height 181", [](FixtureMap& m) { m = FixtureMap(1, 181); }, MapFileError::BadSize);
    current("negative height", [](FixtureMap& m) { m.height = -2; }, MapFileError::BadSize);
    current("101 tile animations", [](FixtureMap& m) { m.tileAnimCountOverride = 101; }, MapFileError::BadTileAnimCount);
    current("negative tile animations", [](FixtureMap& m) { m.tileAnimCountOverride = int32_t(0x80000000); },
            MapFileError::BadTileAnimCount);
    current("21 boxes", [](FixtureMap& m) { m.boxCountOverride = 21; }, MapFileError::BadBoxCount);
    current("negative boxes", [](FixtureMap& m) { m.boxCountOverride = -1; }, MapFileError::BadBoxCount);
    // The entry must satisfy 0 <= x < width, 0 <= y < height and 0 <= facing <= 3. Huge and
    // negative values are rejected like values just past the edge.
    current("entry x INT_MIN", [](FixtureMap& m) { m.entryX = int32_t(0x80000000); }, MapFileError::BadEntry);
    current("entry x 2^28", [](FixtureMap& m) { m.entryX = 1 << 28; }, MapFileError::BadEntry);
    current("entry x = width", [](FixtureMap& m) { m.entryX = 3; }, MapFileError::BadEntry);
    current("entry y -1", [](FixtureMap& m) { m.entryY = -1; }, MapFileError::BadEntry);
    current("entry y = height", [](FixtureMap& m) { m.entryY = 2; }, MapFileError::BadEntry);
    current("entry facing 4", [](FixtureMap& m) { m.entryFacing = 4; }, MapFileError::BadEntry);
    current("entry facing -1", [](FixtureMap& m) { m.entryFacing = -1; }, MapFileError::BadEntry);
    // Each cell has six overlay slots, so a count of 7 is out of range.
    current("7 overlays", [](FixtureMap& m) { m.cell(1, 1).overlayCountOverride = 7; }, MapFileError::BadOverlayCount);
    current("overlay bank 5", [](FixtureMap& m) { m.cell(1, 1).overlays = {{5, 0, 1}}; }, MapFileError::BadTileBank);
    current("base tile 15000", [](FixtureMap& m) { m.cell(0, 0).baseTile = 15000; }, MapFileError::BadTile);
    current("negative base tile", [](FixtureMap& m) { m.cell(0, 0).baseTile = -1; }, MapFileError::BadTile);
    current("overlay tile 10000", [](FixtureMap& m) { m.cell(1, 0).overlays = {{2, 0, 10000}}; }, MapFileError::BadTile);
    current("event 257", [](FixtureMap& m) { m.attribute(2, 1) = 0x8000 | 257; }, MapFileError::BadEvent);
    current("a box cell far beyond any map", [](FixtureMap& m) { m.boxes[1].cellX = 0x10000000; },
            MapFileError::BadBoxCell);
    current("a box cell at -2^31", [](FixtureMap& m) { m.boxes[0].cellY = int32_t(0x80000000); },
            MapFileError::BadBoxCell);
    // A box cell may lie outside the map, but kMapMaxWidth + kMaxCellReach is one past what the
    // reader allows.
    current("a box cell just past the reach", [](FixtureMap& m) { m.boxes[0].cellX = kMapMaxWidth + kMaxCellReach; },
            MapFileError::BadBoxCell);
    // Both cases write two boxes. A count of 3 makes the file end early; a count of 1 leaves 28
    // bytes over.
    current("one box too few", [](FixtureMap& m) { m.boxCountOverride = 3; }, MapFileError::Truncated);
    current("one box too many", [](FixtureMap& m) { m.boxCountOverride = 1; }, MapFileError::TrailingBytes);

    std::vector<uint8_t> good = CurrentFormMapFile(SmallMap());
    // The header ends at 72 bytes: 8 of lead-in plus 64 of header. Each of the 6 cells takes 44
    // bytes, and each attribute 4 more. So these cuts land inside the lead-in, one byte short of
    // the header, of the cells, of the attributes, and of the last box.
    for (size_t cut : {size_t(0), size_t(4), size_t(8), size_t(71), size_t(72 + 6 * 44 - 1), size_t(72 + 6 * 48 - 1),
                       good.size() - 1})
        cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(cut)),
                         MapFileError::Truncated});

    FixtureMap old(4, 4);
    old.tileAnimCountOverride = 101;
    cases.push_back({"old form, 101 tile animations", OldFormMapFile(old), MapFileError::BadTileAnimCount});
    old.tileAnimCountOverride.reset();
    std::vector<uint8_t> oldBytes = OldFormMapFile(old);
    // With no animations, the old form's last 4 bytes are its animation count.
    cases.push_back({"old form without its count",
                     std::vector<uint8_t>(oldBytes.begin(), oldBytes.end() - 4), MapFileError::Truncated});
    oldBytes.push_back(1);
    cases.push_back({"old form with a trailing byte", oldBytes, MapFileError::TrailingBytes});

    for (const Case& c : cases) {
        MapFileView view;
        // The view is preset to nonzero values so the checks prove that a rejected file resets it
        // rather than leaving a partial read.
        view.width = 99;
        EXPECT_EQ(Read(c.bytes, view), c.want) << c.what;
        EXPECT_EQ(view.width, 0) << c.what;
        EXPECT_EQ(view.cells, nullptr) << c.what;
    }
    // A box outside the map but within reach loads (the drawing clips it).
    FixtureMap outside = SmallMap();
    outside.boxes[0].cellX = -3;
    outside.boxes[1].cellY = kMapMaxHeight + kMaxCellReach - 1;
    MapFileView view;
    EXPECT_EQ(Read(CurrentFormMapFile(outside), view), MapFileError::None);
}

TEST(MapFile, UnusedOverlaySlotsAreNotChecked) {
    FixtureMap m = SmallMap();
    m.cell(0, 0).overlays = {{0, 0, 1}, {9, 0, 123456}};  // bank 9 and tile 123456 in slot 1 ...
    m.cell(0, 0).overlayCountOverride = 1;                 // ... which is not in use
    MapFileView view;
    EXPECT_EQ(Read(CurrentFormMapFile(m), view), MapFileError::None);
}

namespace {

std::vector<uint8_t> OneOfEachKind() {
    // The kinds are SCRIPT, POS, REGION, FREEPOS and A16, in that order. Kind 1 has two records so
    // that indexing past the first record is tested.
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[0] = {ScriptObjectRecord("walker", "人物\\a.vd", 4, 10, 11, 0x0102, {{1, -1}, {-1, 1}})};
    kinds[1] = {PosObjectRecord("guard", "b.vd", 5, 3, 4), PosObjectRecord("guard2", "c.vd", 6, 7, 8)};
    kinds[2] = {RegionObjectRecord("cat", "d.vd", 7, 20, 21, 18, 19, 22, 23, 3)};
    kinds[3] = {FreePosObjectRecord("fire", "e.vd", 2, 1, 8, 30, 31, -5, 6)};
    kinds[4] = {A16ObjectRecord("smoke", "f.A16", 9, 1, 2, 40, 41, 12, -12)};
    return ObjectFile(kinds);
}

ObjectFileError ReadObjects(const std::vector<uint8_t>& bytes, ObjectFileView& view) {
    return ReadObjectFile(bytes.data(), bytes.size(), view);
}

// Records of one kind are stored contiguously, so record i starts at i * sizeof(Record). It is
// copied out with memcpy because the view's bytes need not be aligned for Record.
template <typename Record>
Record RecordAt(const ObjectFileView& view, int kind, int i) {
    Record r;
    std::memcpy(&r, view.records[kind] + size_t(i) * sizeof r, sizeof r);
    return r;
}

}  // namespace

TEST(ObjectFile, RecordsOfTheFiveKindsLandWhereTheLayoutPutsThem) {
    std::vector<uint8_t> bytes = OneOfEachKind();
    ObjectFileView view;
    ASSERT_EQ(ReadObjects(bytes, view), ObjectFileError::None);
    EXPECT_EQ(view.counts[0], 1);
    EXPECT_EQ(view.counts[1], 2);
    EXPECT_EQ(view.counts[4], 1);

    auto s = RecordAt<ScriptObject>(view, 0, 0);
    EXPECT_STREQ(s.name, "walker");
    EXPECT_STREQ(s.image, "人物\\a.vd");
    EXPECT_EQ(s.script, 4);
    EXPECT_EQ(s.pathCount, 2);
    EXPECT_EQ(s.startY, 11);
    EXPECT_EQ(s.facing, 0x0102);
    // The path points were written as (1, -1) then (-1, 1), so these checks read the signed bytes
    // of both points.
    EXPECT_EQ(s.path[0].dy, -1);
    EXPECT_EQ(s.path[1].dx, -1);

    auto p = RecordAt<PosObject>(view, 1, 1);
    EXPECT_STREQ(p.name, "guard2");
    EXPECT_EQ(p.cellY, 8);
    auto r = RecordAt<RegionObject>(view, 2, 0);
    EXPECT_EQ(r.left, 18);
    EXPECT_EQ(r.bottom, 23);
    EXPECT_EQ(r.facing, 3);
    auto f = RecordAt<FreePosObject>(view, 3, 0);
    EXPECT_STREQ(f.image, "e.vd");
    EXPECT_EQ(f.facing, 2);
    EXPECT_EQ(f.animate, 1);
    EXPECT_EQ(f.script, 8);
    EXPECT_EQ(f.offsetX, -5);
    auto a = RecordAt<A16Object>(view, 4, 0);
    EXPECT_STREQ(a.file, "f.A16");
    EXPECT_EQ(a.manY, 2);
    EXPECT_EQ(a.cellX, 40);
    EXPECT_EQ(a.offsetY, -12);
}

TEST(ObjectFile, MalformedFilesAreRejectedWhole) {
    std::vector<uint8_t> good = OneOfEachKind();
    auto withByte = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    // The five int32 counts take 20 bytes. Then come one 476-byte SCRIPT record, two 64-byte POS
    // records, an 88-byte REGION record and a 76-byte FREEPOS record, and the A16 record follows
    // them.
    const size_t script = 20, pos = script + 476, region = pos + 2 * 64, freePos = region + 88, a16 = freePos + 76;
    auto withInt = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    std::vector<uint8_t> fullName = good;
    // The first POS name is filled with all 20 bytes, leaving no terminating zero.
    std::memset(fullName.data() + pos, 'x', 20);
    std::vector<uint8_t> fullImage = good;
    std::memset(fullImage.data() + freePos + 20, 'y', 30);  // FREEPOS pictures have 30 bytes
    std::vector<uint8_t> fullA16 = good;
    std::memset(fullA16.data() + a16 + 20, 'z', 32);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ObjectFileError want;
    } cases[] = {
        {"61 SCRIPT objects", withByte(0, 61), ObjectFileError::BadCount},
        {"negative A16 count", withByte(19, 0xFF), ObjectFileError::BadCount},
        {"a count beyond the records", withByte(8, 3), ObjectFileError::Truncated},
        {"counts cut short", std::vector<uint8_t>(good.begin(), good.begin() + 19), ObjectFileError::Truncated},
        {"last record cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), ObjectFileError::Truncated},
        {"bytes after the last record", trailing, ObjectFileError::TrailingBytes},
        {"name without its zero", fullName, ObjectFileError::UnterminatedText},
        {"FREEPOS picture without its zero", fullImage, ObjectFileError::UnterminatedText},
        {"A16 file without its zero", fullA16, ObjectFileError::UnterminatedText},
        {"101 path points", withByte(script + 57, 101), ObjectFileError::BadPathCount},
        {"a SCRIPT start at -2^31", withInt(script + 64, int32_t(0x80000000)), ObjectFileError::BadCell},
        {"a POS cell of 2^28", withInt(pos + 56, 0x10000000), ObjectFileError::BadCell},
        {"a REGION box edge past the reach", withInt(region + 72, kMapMaxWidth + kMaxCellReach), ObjectFileError::BadCell},
        {"a FREEPOS offset of -2^31", withInt(freePos + 72, int32_t(0x80000000)), ObjectFileError::BadCell},
        {"an A16 cell of 2^31 - 1", withInt(a16 + 68, 0x7FFFFFFF), ObjectFileError::BadCell},
        {"an A16 offset of 2^31 - 1", withInt(a16 + 72, 0x7FFFFFFF), ObjectFileError::BadCell},
    };
    for (const auto& c : cases) {
        ObjectFileView view;
        // Presets that a rejected read must reset to zero and null.
        view.counts[0] = 9;
        EXPECT_EQ(ReadObjects(c.bytes, view), c.want) << c.what;
        EXPECT_EQ(view.counts[0], 0) << c.what;
        EXPECT_EQ(view.records[0], nullptr) << c.what;
    }
    ObjectFileView view;
    EXPECT_EQ(ReadObjects(withByte(script + 57, 100), view), ObjectFileError::None);
    // Cells outside the map but within reach are what stored maps may hold: they load.
    for (const auto& bytes : {withInt(pos + 56, -kMaxCellReach), withInt(a16 + 64, kMapMaxWidth + kMaxCellReach - 1),
                              withInt(freePos + 68, kMaxCellReach * 16)})
        EXPECT_EQ(ReadObjects(bytes, view), ObjectFileError::None);
}

TEST(MapBattleBackgrounds, MapNamesMatchIgnoringCase) {
    const struct {
        const char* path;
        std::vector<std::string> want;
    } cases[] = {
        {"C:\\data\\s1-m02.map", {"S1WAR001", "S1war002"}},
        {".\\s6map\\S6-M07A.MAP", {"s6war005"}},
        {".\\s6map\\S6-M07.map", {"s6war006"}},
        {"S3-m04.map", {"S3war003"}},            // no backslash: the whole path less four characters
        {".\\s1map\\S1-M99.map", {}},
        {".\\s1map\\S1-M01", {}},                 // the last four characters are cut whatever they are
        {"maps\\功S1-M01.map", {}},               // 功 ends in the byte of a backslash
        {"abc", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The count is preset to 7 before each call, so a path that selects nothing must set it
        // back to 0.
        g_battleBackgroundCount = 7;
        SelectBattleBackgrounds(c.path);
        ASSERT_EQ(g_battleBackgroundCount, int(c.want.size())) << c.path;
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_STREQ(g_battleBackgrounds[i], c.want[i].c_str()) << c.path;
    }
}
