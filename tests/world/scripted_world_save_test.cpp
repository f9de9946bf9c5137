// Scripts run on the game's world through its script host: whatever numbers they give, the map
// part of the save written afterwards is one the loader takes, the world it shows steps safely,
// and a wait they begin ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "media/error_log.h"
#include "tests/media/anim_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/support/windowless_script_host.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/walker_sheet_fixture.h"
#include "tools/formats/script_text.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"

namespace {

uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

// g_mapWorld on a 40 x 30 map whose A16 object "flame" (cell (5, 5)) plays a four-frame animation.
class ScriptedWorldSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessClockForTest(TestClock);
        OpenErrorLog();
    }
    void TearDown() override {
        CloseScriptFiles();
        CloseErrorLog();
        SetProcessClockForTest(nullptr);
    }

    // The map loaded afresh with the hero alone on it and nothing placed.
    void StartOnTheMap() {
        WriteTestFile("m.map", CurrentFormMapFile(FixtureMap(40, 30)));
        std::vector<std::vector<uint8_t>> kinds[5];
        kinds[4] = {A16ObjectRecord("flame", "a.ma", 0, 0, 0, 5, 5, 0, 0)};
        WriteTestFile("m.npc", ObjectFile(kinds));
        FixtureAnim a;
        a.canvasWidth = a.canvasHeight = 4;
        a.boundaries = {0, 4};
        for (int i = 0; i < 4; ++i) a.frames.push_back(RawFrame(2, 2, uint16_t(0x100 * (i + 1))));
        WriteTestFile("a.ma", AnimFileBytes(a));
        WriteTestFile("hero.vd", SheetFile({4, 8, 16, 16, 4}));  // rows past the four facings
        g_mapWorld.SetPartyName(0, "hero", "hero.vd");
        g_mapWorld.SetPartyName(1, "ann", "");
        ASSERT_TRUE(g_mapWorld.LoadMap("m.map"));  // g_mapPath too
        g_mapWorld.ResetActors(0);
        g_mapWorld.ClearPlacedActors();
        g_mapWorld.CloseHeldAnim();
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
    }

    // Runs body as script 1, then draws the objects frame by frame while a one-shot animation
    // plays (at most 10 frames).
    void RunAndDraw(const std::string& body) {
        ScriptFiles files;
        std::string error;
        ASSERT_TRUE(AssembleScripts(".script 1 \"main\"\n" + body + "end\n", files, error)) << error;
        ASSERT_TRUE(LoadVariableBytes(files.variables.data(), files.variables.size()));
        ASSERT_TRUE(LoadScriptLibraryBytes(files.library));
        ASSERT_TRUE(LoadMessageFileBytes(files.messages));
        SelectScript(1);
        WindowlessScriptHost host;
        RunScript(host, nullptr);
        std::vector<uint16_t> scene(640 * 480, 0);
        for (int frame = 0; frame < 10; ++frame) {
            g_mapWorld.DrawObjects(scene.data(), 0, 0);
            g_now += 200;
            if (!g_mapWorld.OnceAnimActive()) break;
        }
        EXPECT_EQ(g_mapWorld.OnceAnimActive(), 0) << "the one-shot animation ended";
    }

    // The map part SaveState writes.
    static std::vector<uint8_t> SavedMapPart() {
        std::FILE* f = std::fopen("map.part", "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        EXPECT_TRUE(g_mapWorld.SaveState(f));
        std::fclose(f);
        return ReadTestFile("map.part");
    }

    ScopedWorkDir dir_;
};

}  // namespace

TEST_F(ScriptedWorldSaveTest, WhatAScriptPutsIntoTheWorldASaveHoldsAndLoadsAgain) {
    const char* const scripts[] = {
        // The one-shot animation's range (op 30 kind 4) and the held animation's frame (kind 7).
        "actorwait 4, 0, -2147483648, \"flame\"\n",
        "actorwait 4, 0, 2147483647, \"flame\"\n",
        "actorwait 4, 2147483646, 2147483647, \"flame\"\n",
        "actorwait 4, -2147483648, -2147483647, \"flame\"\n",
        "actor 7, 1, 2147483646, \"flame\"\n",
        "actor 7, 1, 2147483647, \"flame\"\n",
        "actor 7, 1, -2147483648, \"flame\"\n",
        // The player's facing on a sheet of eight rows (op 12).
        "place 0, 3, 4, 6\n",
        "place 0, 3, 4, -3\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        StartOnTheMap();
        RunAndDraw(script);
        const std::vector<uint8_t> part = SavedMapPart();
        EXPECT_TRUE(MapWorld::IsValidState(part.data(), part.size()));
        EXPECT_TRUE(g_mapWorld.LoadState(part.data(), part.size()));
        std::vector<uint16_t> scene(640 * 480, 0);
        g_mapWorld.DrawObjects(scene.data(), 0, 0);
    }
}

// A member joining behind a player at the edge of the reach would stand a cell beyond it, and
// become the player once the player leaves: the join is refused, and the save holds what is left.
TEST_F(ScriptedWorldSaveTest, AJoinOntoACellBeyondTheReachIsRefused) {
    const char* const scripts[] = {
        "place 0, -1048576, 10, 1\nactor 5, 0, 0, \"ann\"\nremoveactor 5, \"hero\"\n",
        "place 0, -1048575, 10, 1\nactor 5, 0, 0, \"ann\"\n",  // one cell in: the join stands
        // The new member leading: it takes the player's cell, so nobody leaves the reach.
        "place 0, -1048576, 10, 1\nactor 5, -1, 0, \"ann\"\nremoveactor 5, \"ann\"\n",
    };
    for (size_t n = 0; n < std::size(scripts); ++n) {
        SCOPED_TRACE(scripts[n]);
        StartOnTheMap();
        RunAndDraw(scripts[n]);
        const std::vector<uint8_t> part = SavedMapPart();
        EXPECT_TRUE(MapWorld::IsValidState(part.data(), part.size()));
        EXPECT_TRUE(g_mapWorld.LoadState(part.data(), part.size()));
        CloseErrorLog();
        const std::string log = ReadTestText("error.log");
        EXPECT_EQ(log.find("ann    not placed: the cell behind the party") != std::string::npos, n == 0) << log;
        std::remove("error.log");
        OpenErrorLog();
    }
}

// Op 30 kind 4 on a well-formed file of no frames: with or without a range, the wait ends as the
// first frame is drawn, the script goes on, and the log says why nothing played.
TEST_F(ScriptedWorldSaveTest, AOneShotAnimationOfAFileWithoutFramesEndsTheWait) {
    const struct {
        const char* script;
        const char* logged;
    } cases[] = {
        {"actorwait 4, 0, 0, \"flame\"\n", "a.ma frames 0 to 0: no frame to play"},
        {"actorwait 4, 1, 3, \"flame\"\n", "a.ma frames 1 to 3: no frame to play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        StartOnTheMap();
        FixtureAnim none;
        none.canvasWidth = none.canvasHeight = 4;
        none.boundaries = {0, 0};
        WriteTestFile("a.ma", AnimFileBytes(none));
        ScriptFiles files;
        std::string error;
        ASSERT_TRUE(AssembleScripts(".script 1 \"main\"\n" + std::string(c.script) + "end\n", files, error)) << error;
        ASSERT_TRUE(LoadScriptLibraryBytes(files.library));
        SelectScript(1);
        WindowlessScriptHost host;
        RunScript(host, nullptr);
        ASSERT_EQ(g_mapWorld.GetWorldMode(), WMODE_ANIM);
        // The walking tick of the wait: draw, then end the wait once the animation is done.
        std::vector<uint16_t> scene(640 * 480, 0);
        int frames = 0;
        while (g_mapWorld.GetWorldMode() == WMODE_ANIM && frames < 5000) {
            g_mapWorld.DrawObjects(scene.data(), 0, 0);
            g_mapWorld.EndAnimWait();
            g_now += 200;
            ++frames;
        }
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_SCRIPT);
        EXPECT_EQ(RunScript(host, nullptr), 1) << "the script goes on to its end";
        EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WALK);
        std::fflush(g_errorLog);
        EXPECT_NE(ReadTestText("error.log").find(c.logged), std::string::npos);
    }
}
