// A map's object file another program holds without read sharing at the map's load: the map
// loads without objects, and 儲存動畫資料 keeps the file until a load reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "tests/support/test_files.h"
#include "tests/support/test_windows.h"
#include "tests/world/map_fixtures.h"
#include "world/map_file.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"

namespace {
std::vector<std::string> g_errorBoxes;
void RecordErrorBox(const char* path) { g_errorBoxes.push_back(path); }
}  // namespace

TEST(HeldObjectFile, AnObjectFileHeldAtTheMapsLoadIsNotReplacedOnceReleased) {
    ScopedWorkDir dir;
    SetMapFileErrorBox(RecordErrorBox);
    ASSERT_EQ(MakeFolder("s1"), MakeFolderResult::kCreated);
    ASSERT_EQ(MakeFolder("s1\\lst"), MakeFolderResult::kCreated);
    std::vector<std::vector<uint8_t>> kinds[5];
    for (int i = 0; i < 3; ++i)
        kinds[MAPOBJ_A16].push_back(A16ObjectRecord("torch" + std::to_string(i), "anim\\fire.A16", 0, 1, 2, 3 + i, 4, 0, 0));
    const std::vector<uint8_t> objects = ObjectFile(kinds);
    WriteTestFile("s1\\m.map", CurrentFormMapFile(FixtureMap(20, 20)));
    WriteTestFile("s1\\m.npc", objects);
    auto world = std::make_unique<MapWorld>();

    HeldFile other("s1\\m.npc");
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(world->LoadMap("s1\\m.map"));
    EXPECT_EQ(world->ObjectCount(MAPOBJ_A16), 0);
    other.release();

    EXPECT_FALSE(world->SaveNpcFiles("s1", "m")) << "the empty tables would replace the file";
    EXPECT_EQ(ReadTestFile("s1\\m.npc"), objects);
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"s1\\m.npc"});

    // Loaded once let go, the objects are the file's and are written again.
    ASSERT_TRUE(world->LoadMap("s1\\m.map"));
    EXPECT_EQ(world->ObjectCount(MAPOBJ_A16), 3);
    EXPECT_TRUE(world->SaveNpcFiles("s1", "m"));
    EXPECT_EQ(ReadTestFile("s1\\m.npc"), objects);
    SetMapFileErrorBox(nullptr);
}
