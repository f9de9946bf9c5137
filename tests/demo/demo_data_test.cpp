// The demo's data folder as tools/make_demo makes it from demo/, read back by the game's own
// readers: every picture is a whole .vd file, the first stage's map holds what its text drew, and
// its scripts greet the player and start the battle. Native only (the tool runs on the host).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "gameplay/tables.h"
#include "media/stage_archive.h"
#include "media/vd_format.h"
#include "tests/support/script_recording_host.h"
#include "tests/support/test_files.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"

namespace {
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#ifdef VELMORA_MAKE_DEMO
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + VELMORA_MAKE_DEMO + " " +
                                    VELMORA_DEMO_SOURCE + " demo-data";
        made_ = std::system(command.c_str()) == 0;
#endif
    }
    void SetUp() override {
#ifndef VELMORA_MAKE_DEMO
        GTEST_SKIP() << "the demo data are made by the native build's tools";
#endif
        ASSERT_TRUE(made_) << "make_demo failed";
    }
    static bool made_;
};
bool DemoData::made_ = false;

std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path.c_str(), bytes)) << path;
    return bytes;
}

// Runs the selected script to its next stop; the calls it made.
std::vector<std::string> RunToStop(RecordingScriptHost& host) {
    host.calls.clear();
    RunScript(host, nullptr);
    return host.calls;
}

// The test's working folder while it lives: the demo data.
struct DemoFolder {
    bool entered = chdir("demo-data") == 0;
    ~DemoFolder() {
        if (entered) EXPECT_EQ(chdir(".."), 0);
    }
};

// The first stage's map, with a player standing on its entry cell; run inside DemoFolder.
void LoadFirstMap(MapWorld& world) {
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    world.ResetActors(0);
    ASSERT_TRUE(world.LoadMap("s1map/S1-M01.map"));
}

bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}
}  // namespace

TEST_F(DemoData, EveryPictureIsAWholeVdFile) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("demo-data")) {
        if (entry.path().extension() != ".vd") continue;
        SCOPED_TRACE(entry.path().string());
        const std::vector<uint8_t> bytes = Read(entry.path().string());
        VdLayout layout;
        EXPECT_TRUE(ParseVdLayout(bytes.data(), bytes.size(), bytes.size(), layout));
        ++pictures;
    }
    EXPECT_GE(pictures, 20);
}

TEST_F(DemoData, TheFirstStageMapHoldsItsEntryBoxAndEventCell) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    MapWorld world;
    ASSERT_NO_FATAL_FAILURE(LoadFirstMap(world));
    EXPECT_EQ(world.GetWidth(), 40);
    EXPECT_EQ(world.GetHeight(), 30);
    int x = -1, y = -1;
    world.GetPlayerCell(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    ASSERT_EQ(world.BoxCount(), 1);
    const TreasureBox& box = world.GetTreasureBox(0);
    EXPECT_EQ(box.weaponFlag, 0);
    EXPECT_EQ(box.number, 0) << "the item table's first item";
    EXPECT_EQ(box.cellX, 26);
    EXPECT_EQ(box.cellY, 8);
    EXPECT_EQ(world.AttributeAt(38, 8) & (kCellEventMask | kCellStepTrigger), 1 | kCellStepTrigger);
    EXPECT_EQ(world.AttributeAt(0, 0) & 0x8000u, 0u) << "the border is a wall";
    EXPECT_NE(world.AttributeAt(8, 7) & 0x8000u, 0u) << "the path is passable";
}

// A walker's figure reaches 64 pixels up from its point: on every cell the player can stand on,
// the view that follows it shows the whole figure.
TEST_F(DemoData, ThePlayersFigureIsOnScreenOnEveryWalkableCell) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    MapWorld world;
    ASSERT_NO_FATAL_FAILURE(LoadFirstMap(world));
    int walkable = 0;
    for (int y = 0; y < world.GetHeight(); ++y)
        for (int x = 0; x < world.GetWidth(); ++x) {
            if (!world.IsPassable(x, y)) continue;
            ++walkable;
            world.PlacePlayer(0, x, y, 0);
            int vx, vy, ox, oy;
            world.GetViewOrigin(vx, vy);
            world.GetViewSourceOffset(ox, oy);
            const int left = x * 16 - 16 - vx * 16 + 16 - ox, top = y * 16 - 64 - vy * 16 + 16 - oy;
            EXPECT_TRUE(left >= 0 && left + 32 <= 640 && top >= 0 && top + 64 <= 480)
                << "cell " << x << "," << y << ": figure at " << left << "," << top;
        }
    EXPECT_GT(walkable, 500);
}

TEST_F(DemoData, Script241GreetsThePlayerAndTheEventCellStartsABattle) {
    ASSERT_EQ(chdir("demo-data"), 0);
    struct Back {
        ~Back() { EXPECT_EQ(chdir(".."), 0); }
    } back;
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    ASSERT_TRUE(LoadVariableBytes(Read("s1map/cod/var.cod").data(), 2000));
    ASSERT_TRUE(LoadScriptLibraryBytes(Read("s1map/cod/s1cod.lib")));
    ASSERT_TRUE(LoadMessageFileBytes(Read("s1map/cod/stage1.msg")));
    RecordingScriptHost host;
    host.items = {"金創藥", "解毒丹"};
    host.monsters = {"山賊"};

    SelectScript(241);
    std::vector<std::string> calls = RunToStop(host);
    EXPECT_TRUE(Has(calls, "LoadTileSet 1 TILE1")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "LoadMap .\\s1map\\S1-M01.map"));
    EXPECT_TRUE(Has(calls, "RestartMusic soundmp3\\bk\\town.mp3"));
    EXPECT_TRUE(Has(calls, "SetWorldMode " + std::to_string(WMODE_FADEIN)));
    calls = RunToStop(host);  // after the fade in: the greeting, then the wait for its box
    EXPECT_TRUE(Has(calls, "SetMessageText 1 0 昊元：歡迎來到")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "SendMainWindow 2025 0"));
    calls = RunToStop(host);  // the box closed: the walk goes on
    EXPECT_TRUE(Has(calls, "SetWorldMode " + std::to_string(WMODE_WALK))) << testing::PrintToString(calls);

    SelectScript(1);
    calls = RunToStop(host);  // the warning
    calls = RunToStop(host);
    EXPECT_TRUE(Has(calls, "ClearEnemyGroup")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "AppendEnemy 0"));
    EXPECT_TRUE(Has(calls, "SendMainWindow 2025 2 1"));
    CloseScriptFiles();
}
