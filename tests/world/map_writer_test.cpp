// The editor's writers: map, object and object-list files written from a loaded world and read
// back, byte by byte against files built from the layouts; failures keep the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "media/error_log.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/map_file.h"
#include "world/map_file_names.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/stage.h"

namespace {

std::vector<std::string> g_errorBoxes;
void RecordErrorBox(const char* path) { g_errorBoxes.push_back(path); }

class MapWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_errorBoxes.clear();
        SetMapFileErrorBox(RecordErrorBox);
        world_ = std::make_unique<MapWorld>();
        // The stage folder and its list folder are there in a stage; the writers make no folders.
        ASSERT_EQ(MakeFolder("s1"), MakeFolderResult::kCreated);
        ASSERT_EQ(MakeFolder("s1\\lst"), MakeFolderResult::kCreated);
    }
    void TearDown() override { SetMapFileErrorBox(nullptr); }

    void Load(const char* path, const std::vector<uint8_t>& map, const std::vector<uint8_t>* objects = nullptr) {
        MapFileImages images;
        images.map = map.data();
        images.mapSize = map.size();
        if (objects) {
            images.objects = objects->data();
            images.objectsSize = objects->size();
        }
        ASSERT_TRUE(world_->LoadMapImages(path, images));
    }

    ScopedWorkDir dir_;
    std::unique_ptr<MapWorld> world_;
};

// A map whose every cell keeps its attribute through the load (border cells carry events), with
// overlays, high attribute bits, tile animations and boxes.
FixtureMap DetailedMap(int w, int h) {
    FixtureMap m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.attribute(x, y) = 0x00A50000u | 0x8000u | uint32_t((x + y * w) % 250 + 1);
    m.attribute(0, 0) |= 0x4000;
    m.cell(w - 1, h - 1).overlays = {{2, -3, 77}, {4, 100, 9999}};
    m.tileAnims = {FixtureTileAnim(5)};
    m.boxes = {FixtureBox{1, 7, 1, w - 1, 0, 0}, FixtureBox{0, 3, 9, 0, h - 1, 0}};
    m.entryX = w > 1 ? 1 : 0;
    m.entryY = h > 2 ? 2 : h - 1;
    m.entryFacing = 3;
    return m;
}

TEST_F(MapWriterTest, SavedMapIsTheFileThatWasLoaded) {
    for (auto size : {std::pair{2, 3}, std::pair{1, 1}, std::pair{240, 2}}) {
        FixtureMap m = DetailedMap(size.first, size.second);
        if (size.first == 1) m.entryX = m.entryY = 0, m.boxes.clear(), m.tileAnims.clear();
        const std::vector<uint8_t> file = CurrentFormMapFile(m, 11);
        Load("out.map", file);
        ASSERT_TRUE(world_->SaveMap());
        const std::vector<uint8_t> saved = ReadTestFile("out.map");
        EXPECT_EQ(saved, file) << size.first << "x" << size.second;
        if (size.first == 1) {
            EXPECT_EQ(saved.size(), 8u + 64 + 44 + 4);
        }
    }
    EXPECT_TRUE(g_errorBoxes.empty());
}

TEST_F(MapWriterTest, OldFormMapIsSavedInTheCurrentForm) {
    FixtureMap m = DetailedMap(3, 2);
    m.boxes.clear();
    m.entryX = m.entryY = m.entryFacing = 0;
    m.tileAnims = {FixtureTileAnim(1), FixtureTileAnim(90)};
    Load("old.map", OldFormMapFile(m));
    ASSERT_TRUE(world_->SaveMap());
    const std::vector<uint8_t> saved = ReadTestFile("old.map");
    EXPECT_EQ(saved, CurrentFormMapFile(m));
    MapFileView view;
    ASSERT_EQ(ReadMapFile(saved.data(), saved.size(), view), MapFileError::None);
    EXPECT_EQ(view.form, MapFileForm::Current);
    EXPECT_EQ(view.tileAnimCount, 2);
}

TEST_F(MapWriterTest, EditedEntryIsWritten) {
    FixtureMap m = DetailedMap(4, 4);
    Load("e.map", CurrentFormMapFile(m));
    MapHeader& header = world_->EditMapHeader();
    header.entryX = 2;
    header.entryFacing = 1;
    ASSERT_TRUE(world_->SaveMap());
    m.entryX = 2;
    m.entryFacing = 1;
    EXPECT_EQ(ReadTestFile("e.map"), CurrentFormMapFile(m));
}

TEST_F(MapWriterTest, FailedMapWriteKeepsTheOldFileAndIsShown) {
    Load("keep.map", CurrentFormMapFile(DetailedMap(2, 2)));
    WriteTestFile("keep.map", std::string("old bytes"));
    WriteTestFile("keep.map.tmp/blocker", std::string("x"));  // the temporary file cannot be made
    EXPECT_FALSE(world_->SaveMap());
    EXPECT_EQ(ReadTestText("keep.map"), "old bytes");
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"keep.map"});
}

TEST_F(MapWriterTest, AMapTheReaderWouldRefuseIsNotWritten) {
    // A load that failed leaves no map: saving it would put a bare header over the file.
    FixtureMap refused = DetailedMap(3, 3);
    refused.entryX = 3;
    const std::vector<uint8_t> refusedFile = CurrentFormMapFile(refused);
    WriteTestFile("refused.map", refusedFile);
    EXPECT_FALSE(world_->LoadMap("refused.map"));
    EXPECT_FALSE(world_->SaveMap());
    EXPECT_EQ(ReadTestFile("refused.map"), refusedFile);
    EXPECT_EQ(g_errorBoxes, (std::vector<std::string>{"refused.map", "refused.map"}));

    // An entry edited off the map is refused the same way, and the file stays.
    const std::vector<uint8_t> file = CurrentFormMapFile(DetailedMap(4, 4));
    WriteTestFile("edit.map", file);
    for (auto entry : {std::pair{4, 0}, std::pair{0, -1}}) {
        Load("edit.map", file);
        world_->EditMapHeader().entryX = entry.first;
        world_->EditMapHeader().entryY = entry.second;
        g_errorBoxes.clear();
        EXPECT_FALSE(world_->SaveMap()) << entry.first << "," << entry.second;
        EXPECT_EQ(ReadTestFile("edit.map"), file);
        EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"edit.map"});
    }
}

std::vector<uint8_t> OneOfEachKind() {
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[0] = {ScriptObjectRecord("walker", "a.vd", 3, 10, 12, 2, {{1, -1}, {-2, 2}}),
                ScriptObjectRecord("guard", "b.vd", 0, 4, 4, 0, {})};
    kinds[1] = {PosObjectRecord("shopkeeper", "c.vd", 5, 7, 8)};
    kinds[2] = {RegionObjectRecord("cat", "d.vd", 1, 5, 5, 4, 4, 6, 6, 2)};
    kinds[3] = {FreePosObjectRecord("fountain", "e.vd", 1, 1, 2, 9, 9, -3, 4)};
    kinds[4] = {A16ObjectRecord("torch", "anim\\fire.A16", 0, 1, 2, 30, 40, 5, -6)};
    return ObjectFile(kinds);
}

TEST_F(MapWriterTest, ObjectFileAndListAreWrittenFromTheTables) {
    const std::vector<uint8_t> objects = OneOfEachKind();
    Load("s1\\m1.map", CurrentFormMapFile(DetailedMap(20, 20)), &objects);
    ASSERT_TRUE(world_->SaveNpcFiles("s1", "m1"));
    EXPECT_EQ(ReadTestFile("s1\\m1.npc"), objects);
    EXPECT_EQ(ReadTestText("s1\\lst\\m1.lst"),
              ";s1\\lst\\m1.lst\r\n"
              ";TYPE NAME  PARM1 PARM2\r\n"
              "        ADDNPC    0 walker               0 0\r\n"
              "        ADDNPC    0 guard                0 0\r\n"
              "        ADDNPC    1 shopkeeper           0 0\r\n"
              "        ADDNPC    2 cat                  1 0\r\n"
              "        ADDNPC    3 fountain             0 0\r\n"
              ";   4 mapxy:30,40 manxy:1,2  torch anim\\fire.A16\r\n");
}

TEST_F(MapWriterTest, EmptyTablesGiveHeadingsAndFiveZeroCounts) {
    Load("s1\\m2.map", CurrentFormMapFile(DetailedMap(2, 2)));
    ASSERT_TRUE(world_->SaveNpcFiles("s1", "m2"));
    EXPECT_EQ(ReadTestFile("s1\\m2.npc"), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(ReadTestText("s1\\lst\\m2.lst"), ";s1\\lst\\m2.lst\r\n;TYPE NAME  PARM1 PARM2\r\n");
}

TEST_F(MapWriterTest, ListThatCannotBeWrittenStillLeavesTheObjectFile) {
    const std::vector<uint8_t> objects = OneOfEachKind();
    Load("s1\\m3.map", CurrentFormMapFile(DetailedMap(20, 20)), &objects);
    WriteTestFile("s1\\lst\\m3.lst.tmp/blocker", std::string("x"));
    EXPECT_FALSE(world_->SaveNpcFiles("s1", "m3"));
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"s1\\lst\\m3.lst"});
    EXPECT_EQ(ReadTestFile("s1\\m3.npc"), objects);
}

TEST_F(MapWriterTest, ShiftedA16ObjectsAreWrittenOnlyWhenTheObjectFileWasRead) {
    const std::vector<uint8_t> objects = OneOfEachKind();
    Load("s1\\m4.map", CurrentFormMapFile(DetailedMap(20, 20)), &objects);
    ASSERT_TRUE(world_->ShiftA16Objects("s1", "m4"));
    EXPECT_EQ(world_->GetA16Object(0).cellX, 32);
    std::vector<uint8_t> written = ReadTestFile("s1\\m4.npc");
    ASSERT_EQ(written.size(), objects.size());
    EXPECT_EQ(written[written.size() - 80 + 64], 32);  // cell x of the A16 record

    Load("s1\\m5.map", CurrentFormMapFile(DetailedMap(2, 2)));  // no object file beside it
    ASSERT_TRUE(world_->ShiftA16Objects("s1", "m5"));
    EXPECT_FALSE(TestFileExists("s1\\m5.npc"));
}

// The tables hold the loaded map's objects: the writer puts them under that map's object file
// and under no other name, whoever asks (the list of the other name is not written either).
TEST_F(MapWriterTest, ObjectsAreWrittenOnlyUnderTheLoadedMapsObjectFile) {
    std::vector<std::vector<uint8_t>> none[5];
    const std::vector<uint8_t> objects = OneOfEachKind(), other = ObjectFile(none);
    WriteTestFile("s1\\first.map", CurrentFormMapFile(DetailedMap(20, 20)));
    WriteTestFile("s1\\first.npc", objects);
    WriteTestFile("s1\\second.npc", other);
    ASSERT_TRUE(world_->LoadMap("s1\\first.map"));
    OpenErrorLog();
    EXPECT_FALSE(world_->SaveNpcFiles("s1", "second"));
    CloseErrorLog();
    EXPECT_EQ(ReadTestFile("s1\\second.npc"), other);
    EXPECT_FALSE(TestFileExists("s1\\lst\\second.lst"));
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"s1\\second.npc"});
    EXPECT_NE(ReadTestText("error.log").find("s1\\second.npc    not saved: not the object file of the map loaded, s1\\first.map"),
              std::string::npos)
        << ReadTestText("error.log");
    g_errorBoxes.clear();
    EXPECT_TRUE(world_->SaveNpcFiles("s1", "first"));
    EXPECT_EQ(ReadTestFile("s1\\first.npc"), objects);
    EXPECT_TRUE(g_errorBoxes.empty());
}

// g_mapPath holds a map path of at most 79 bytes. A longer one is refused by the map part and
// loads no objects either; the object files then name no map loaded, so neither the panel's name
// nor the one a cut path would give ("fi" of ".\fff...\fi") is written. One byte shorter, the map
// and its objects load and save as always.
TEST_F(MapWriterTest, AMapPathLongerThanTheMapPathFieldLoadsNoObjectsAndSavesNone) {
    char savedFolder[sizeof g_mapFolder];
    std::memcpy(savedFolder, g_mapFolder, sizeof savedFolder);
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[4] = {A16ObjectRecord("smoke", "s.A16", 0, 0, 0, 1, 2, 3, 4)};
    const std::vector<uint8_t> objects = ObjectFile(kinds);
    for (const size_t letters : {size_t(70), size_t(68), size_t(67)}) {
        const std::string folder = ".\\" + std::string(letters, 'f'), path = folder + "\\first.map";
        SCOPED_TRACE(std::to_string(path.size()) + " bytes");
        const bool fits = path.size() < sizeof g_mapPath;
        std::snprintf(g_mapFolder, sizeof g_mapFolder, "%s", folder.c_str());
        WriteTestFile(path, CurrentFormMapFile(FixtureMap(40, 30)));
        WriteTestFile(folder + "\\first.npc", objects);
        WriteTestFile(folder + "\\fi.npc", std::string("another map's objects"));
        ASSERT_EQ(MakeFolder((folder + "\\lst").c_str()), MakeFolderResult::kCreated);
        g_errorBoxes.clear();

        EXPECT_EQ(world_->LoadMap(path.c_str()), fits);
        EXPECT_EQ(world_->ObjectCount(MAPOBJ_A16), fits ? 1 : 0);
        EXPECT_EQ(world_->ObjectFileLoaded(), fits ? 1 : 0);
        EXPECT_EQ(std::string(g_mapPath), fits ? path : "");
        char splitFolder[kMapFolderSize], name[kMapPathSize];
        SplitMapPath(splitFolder, sizeof splitFolder, name, sizeof name);
        EXPECT_EQ(world_->SaveNpcFiles(folder.c_str(), name), fits);
        EXPECT_FALSE(world_->SaveNpcFiles(folder.c_str(), "fi"));
        EXPECT_EQ(ReadTestText(folder + "\\fi.npc"), "another map's objects");
        EXPECT_FALSE(TestFileExists(folder + "\\lst\\fi.lst"));
        EXPECT_EQ(ReadTestFile(folder + "\\first.npc"), objects);
        EXPECT_EQ(TestFileExists(folder + "\\lst\\first.lst"), fits);
    }
    std::memcpy(g_mapFolder, savedFolder, sizeof savedFolder);
}

// POS "guard" at (3, 3) and "shopkeeper" at (5, 5).
std::vector<uint8_t> GuardAndShopkeeper() {
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard", "g.vd", 0, 3, 3), PosObjectRecord("shopkeeper", "s.vd", 0, 5, 5)};
    return ObjectFile(kinds);
}

TEST_F(MapWriterTest, AnObjectFileTheReaderRefusedIsNotReplaced) {
    const std::vector<uint8_t> good = GuardAndShopkeeper();
    std::vector<uint8_t> unterminated = good;
    std::fill(unterminated.begin() + 20, unterminated.begin() + 40, uint8_t('x'));  // the first name
    const std::vector<uint8_t> oversized((4u << 20) + 1, 0);                         // larger than any object file
    const std::vector<uint8_t> emptyTables(20, 0);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* npc;  // null: the map has no object file
        bool refused;
    } cases[] = {
        {"unterminated", &unterminated, true},
        {"oversized", &oversized, true},
        {"missing", nullptr, false},  // a map without one still gets one
        {"good", &good, false},
    };
    for (const Case& c : cases) {
        const std::string map = std::string("s1\\") + c.name + ".map", npc = std::string("s1\\") + c.name + ".npc",
                          lst = std::string("s1\\lst\\") + c.name + ".lst";
        WriteTestFile(map, CurrentFormMapFile(DetailedMap(20, 20)));
        if (c.npc) WriteTestFile(npc, *c.npc);
        ASSERT_TRUE(world_->LoadMap(map.c_str()));
        g_errorBoxes.clear();
        EXPECT_EQ(world_->SaveNpcFiles("s1", c.name), !c.refused) << c.name;
        EXPECT_EQ(ReadTestFile(npc), c.npc ? *c.npc : emptyTables) << c.name;
        EXPECT_EQ(TestFileExists(lst), !c.refused) << c.name;
        EXPECT_EQ(g_errorBoxes, c.refused ? std::vector<std::string>{npc} : std::vector<std::string>{}) << c.name;
    }

    // Whichever reader loaded the map last decides: a saved game's reload of a map whose object
    // file is refused refuses too, and a later good load writes again.
    WriteTestFile("s1\\g.map", CurrentFormMapFile(DetailedMap(20, 20)));
    WriteTestFile("s1\\g.npc", good);
    ASSERT_TRUE(world_->LoadMap("s1\\g.map"));
    ASSERT_TRUE(world_->ReloadMap("s1\\unterminated.map"));
    EXPECT_FALSE(world_->SaveNpcFiles("s1", "unterminated"));
    EXPECT_EQ(ReadTestFile("s1\\unterminated.npc"), unterminated);
    ASSERT_TRUE(world_->ReloadMap("s1\\g.map"));
    EXPECT_TRUE(world_->SaveNpcFiles("s1", "g"));
    EXPECT_EQ(ReadTestFile("s1\\g.npc"), good);

    // A refused file kept from the writer only while it is there, as a table is: once deleted,
    // nothing is lost by writing what the editor holds.
    ASSERT_TRUE(world_->LoadMap("s1\\unterminated.map"));
    ASSERT_TRUE(DeleteFileAt("s1\\unterminated.npc"));
    EXPECT_TRUE(world_->SaveNpcFiles("s1", "unterminated"));
    EXPECT_EQ(ReadTestFile("s1\\unterminated.npc"), emptyTables);
}

// A record edited past the reader's reach (a typo of seven digits in a dialog) is refused by the
// writer of its file: the file on disk stays, the box names it, and the map loads as before.
TEST_F(MapWriterTest, AnEditTheReaderWouldRefuseIsNotWritten) {
    enum Writer { kMap, kObjects };
    struct Case {
        const char* name;
        int kind;
        void (*edit)(void* record);
        Writer writer;
        const char* reason;  // the log's reason; null: written
    };
    const char* const boxFar = "treasure box cell out of range";
    const char* const objectFar = "object cell or offset out of range";
    const Case cases[] = {
        {"box_far", MAPOBJ_TREASURE_BOX, [](void* r) { static_cast<TreasureBox*>(r)->cellX = 2000000; }, kMap, boxFar},
        {"box_near", MAPOBJ_TREASURE_BOX, [](void* r) { static_cast<TreasureBox*>(r)->cellX = 5000; }, kMap, nullptr},
        {"script_far", MAPOBJ_SCRIPT,
         [](void* r) { static_cast<ScriptObject*>(r)->startY = -1100000; }, kObjects, objectFar},
        {"pos_far", MAPOBJ_POS, [](void* r) { static_cast<PosObject*>(r)->cellX = 2000000; }, kObjects, objectFar},
        {"region_far", MAPOBJ_REGION,
         [](void* r) { static_cast<RegionObject*>(r)->right = 3000000; }, kObjects, objectFar},
        {"freepos_far", MAPOBJ_FREEPOS,
         [](void* r) { static_cast<FreePosObject*>(r)->cellY = 1100000; }, kObjects, objectFar},
        {"a16_man_far", MAPOBJ_A16, [](void* r) { static_cast<A16Object*>(r)->manX = 2000000; }, kObjects, objectFar},
        {"a16_offset_far", MAPOBJ_A16,
         [](void* r) { static_cast<A16Object*>(r)->offsetX = 20000000; }, kObjects, objectFar},
        {"a16_near", MAPOBJ_A16, [](void* r) { static_cast<A16Object*>(r)->manX = 5000; }, kObjects, nullptr},
    };
    const std::vector<uint8_t> map = CurrentFormMapFile(DetailedMap(20, 20));
    const std::vector<uint8_t> objects = OneOfEachKind();
    for (const Case& c : cases) {
        const std::string base = std::string("s1\\") + c.name, mapPath = base + ".map", npcPath = base + ".npc",
                          lstPath = std::string("s1\\lst\\") + c.name + ".lst";
        WriteTestFile(mapPath, map);
        WriteTestFile(npcPath, objects);
        ASSERT_TRUE(world_->LoadMap(mapPath.c_str())) << c.name;
        const int before = c.kind == MAPOBJ_TREASURE_BOX ? world_->BoxCount() : world_->ObjectCount(c.kind);
        int index = -1;
        ASSERT_NE(world_->NewObject(c.kind, index), nullptr) << c.name;
        void* copy = world_->SelectObject(c.kind, index);
        ASSERT_NE(copy, nullptr) << c.name;
        c.edit(copy);
        world_->CommitSelection(1);

        const bool refused = c.reason != nullptr;
        g_errorBoxes.clear();
        OpenErrorLog();
        const bool written = c.writer == kMap ? world_->SaveMap() : world_->SaveNpcFiles("s1", c.name);
        CloseErrorLog();
        EXPECT_EQ(written, !refused) << c.name;
        const std::string& path = c.writer == kMap ? mapPath : npcPath;
        EXPECT_EQ(ReadTestFile(path) == (c.writer == kMap ? map : objects), refused) << c.name;
        EXPECT_EQ(g_errorBoxes, refused ? std::vector<std::string>{path} : std::vector<std::string>{}) << c.name;
        if (c.writer == kObjects) EXPECT_EQ(TestFileExists(lstPath), !refused) << c.name;
        const std::string log = ReadTestText("error.log");
        EXPECT_EQ(log.find(path + "    not saved: " + (refused ? c.reason : "")) != std::string::npos, refused)
            << c.name << ": " << log;

        // What is on disk loads whole: the old file, or the new one with the new record.
        auto reread = std::make_unique<MapWorld>();
        ASSERT_TRUE(reread->LoadMap(mapPath.c_str())) << c.name;
        const int after = c.kind == MAPOBJ_TREASURE_BOX ? reread->BoxCount() : reread->ObjectCount(c.kind);
        EXPECT_EQ(after, before + (refused ? 0 : 1)) << c.name;
        EXPECT_EQ(reread->ObjectCount(MAPOBJ_POS), 1 + (c.kind == MAPOBJ_POS && !refused)) << c.name;
    }
}

// Every reader of a map tells the listener once the world holds the new map and its objects, so
// that the editor's windows never name another map's object file; the object file is the one
// the loader read.
std::vector<std::string> g_toldLoads;
const MapWorld* g_toldWorld = nullptr;
void RecordMapLoad(const MapWorld& world) {
    g_toldWorld = &world;
    g_toldLoads.push_back(std::string(g_mapPath) + " " + std::to_string(world.ObjectCount(MAPOBJ_POS)));
}

TEST_F(MapWriterTest, EveryMapLoadIsToldWithTheMapAndObjectsLoaded) {
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("a", "a.vd", 0, 3, 3), PosObjectRecord("b", "b.vd", 0, 4, 4),
                PosObjectRecord("c", "c.vd", 0, 5, 5)};
    WriteTestFile("s1\\first.map", CurrentFormMapFile(DetailedMap(20, 20)));
    WriteTestFile("s1\\first.npc", ObjectFile(kinds));
    WriteTestFile("s1\\second.map", CurrentFormMapFile(DetailedMap(10, 10)));
    WriteTestFile("s1\\second.npc", GuardAndShopkeeper());
    EXPECT_EQ(ObjectFileOfMap("s1\\first.map"), "s1\\first.npc");

    ASSERT_TRUE(world_->LoadMap("s1\\first.map"));
    std::FILE* f = std::fopen("map.part", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(world_->SaveState(f));
    std::fclose(f);
    const std::vector<uint8_t> part = ReadTestFile("map.part");

    g_toldLoads.clear();
    SetMapLoadedListener(RecordMapLoad);
    const std::vector<uint8_t> second = CurrentFormMapFile(DetailedMap(10, 10));
    const std::vector<uint8_t> secondObjects = GuardAndShopkeeper();
    struct Route {
        const char* name;
        bool (*load)(MapWorld& w, const std::vector<uint8_t>& part);
        const char* told;
    } routes[] = {
        {"LoadMap", [](MapWorld& w, const std::vector<uint8_t>&) { return w.LoadMap("s1\\second.map"); }, "s1\\second.map 2"},
        {"EnterMap (a script's map change)",
         [](MapWorld& w, const std::vector<uint8_t>&) { return w.EnterMap("s1\\first.map"); }, "s1\\first.map 3"},
        {"ReloadMap", [](MapWorld& w, const std::vector<uint8_t>&) { return w.ReloadMap("s1\\second.map"); }, "s1\\second.map 2"},
        {"LoadState (a saved game's map)",
         [](MapWorld& w, const std::vector<uint8_t>& p) { return w.LoadState(p.data(), p.size()); }, "s1\\first.map 3"},
        {"a map that cannot be read", [](MapWorld& w, const std::vector<uint8_t>&) { return !w.LoadMap("s1\\none.map"); },
         "s1\\none.map 0"},
    };
    for (const Route& r : routes) {
        g_toldLoads.clear();
        g_toldWorld = nullptr;
        EXPECT_TRUE(r.load(*world_, part)) << r.name;
        EXPECT_EQ(g_toldLoads, std::vector<std::string>{r.told}) << r.name;
        EXPECT_EQ(g_toldWorld, world_.get()) << r.name;
    }
    MapFileImages images;
    images.map = second.data(), images.mapSize = second.size();
    images.objects = secondObjects.data(), images.objectsSize = secondObjects.size();
    g_toldLoads.clear();
    ASSERT_TRUE(world_->LoadMapImages("s1\\second.map", images));
    EXPECT_EQ(g_toldLoads, std::vector<std::string>{"s1\\second.map 2"});
    SetMapLoadedListener(nullptr);
}

TEST(MapFileNames, ListedNamesAreFoundIgnoringAsciiCase) {
    ClearMapFileNames();
    ASSERT_TRUE(AddMapFileName("S1-M01.MAP"));
    ASSERT_TRUE(AddMapFileName("\xA5\x41.map"));  // a Big5 character whose trail byte is 'A'
    EXPECT_FALSE(AddMapFileName("a-name-of-twenty.map"));  // 20 bytes do not fit a slot
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"s1-m01.map", 0}, {"S1-M01.MAP", 0}, {"\xA5\x41.MAP", 1}, {"\xA5\x61.map", -1}, {"s1-m02.map", -1}};
    for (const Case& c : cases) EXPECT_EQ(FindMapName(c.name), c.index) << c.name;

    for (int i = g_mapFileNames.count; i < kMaxMapFileNames; ++i) ASSERT_TRUE(AddMapFileName("x.map"));
    EXPECT_FALSE(AddMapFileName("y.map"));
    EXPECT_EQ(g_mapFileNames.count, kMaxMapFileNames);
}

TEST(MapFileNames, MapPathSplitsIntoFolderAndName) {
    struct Case {
        const char* folder;
        const char* path;
        const char* name;
    } cases[] = {
        {".\\s1map", ".\\s1map\\town.map", "town"},
        {".\\s1map", ".\\s1map\\TOWN.MAP", "TOWN"},
        {".\\s1map", "other\\cave.map", "cave"},       // not in the folder: the file's own name
        {".\\s1map", "x.map", "x"},
        {".\\s1map", ".\\s1map", "s1map"},            // no separator after the folder
        {".\\s1map", "\xA5\\\\b.map", "b"},            // 0x5C as a trail byte is no separator
        {".\\s1map", "abc", "abc"},
    };
    char savedFolder[sizeof g_mapFolder];
    std::memcpy(savedFolder, g_mapFolder, sizeof savedFolder);
    for (const Case& c : cases) {
        std::snprintf(g_mapFolder, sizeof g_mapFolder, "%s", c.folder);
        std::snprintf(g_mapPath, sizeof g_mapPath, "%s", c.path);
        char folder[80], name[20];
        SplitMapPath(folder, sizeof folder, name, sizeof name);
        EXPECT_STREQ(folder, c.folder);
        EXPECT_STREQ(name, c.name) << c.path;
    }
    std::memcpy(g_mapFolder, savedFolder, sizeof savedFolder);
}

}  // namespace
