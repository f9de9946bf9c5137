// One walking frame of a fixture map through the game's own tick under Wine: the world paints into
// DirectDraw's back buffer, the frame is presented in a real window, and the window's pixels read
// back are the map's tiles at the view.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <vector>

#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "tests/display/display_test_window.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/world_render_fixture.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/win32/frame_tick.h"
#include "world/win32/main_window.h"

const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);
__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "0");

namespace {
// A read-back 0x00RRGGBB pixel as RGB565.
uint16_t Reduce565(uint32_t rgb) {
    return uint16_t(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}
}  // namespace

TEST(WorldFrame, AWalkingTickPresentsTheMapTilesAtTheView) {
    ASSERT_EQ(g_rgb565, 1);
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ASSERT_EQ(InitDirectDraw(window), 1);
    ASSERT_EQ(CreateSurfaces(window), 1);
    ScopedWorkDir dir;
    FillTileBanks(4000);

    // A 60 by 40 map whose cell (x, y) shows tile x + 100 y of bank 1, no overlays, no objects.
    WriteTestFile("m.map", CurrentFormMapFile(FixtureMap(60, 40)));
    std::vector<std::vector<uint8_t>> none[5];
    WriteTestFile("m.npc", ObjectFile(none));
    g_mainWnd = window;
    g_renderImage.Create(kRenderWidth, kRenderHeight);  // as the start-up sizes it
    g_mapWorld.BindRenderImage(&g_renderImage);
    ASSERT_TRUE(g_mapWorld.LoadMap("m.map"));
    g_mapWorld.CenterView(25, 22);
    g_mapWorld.CenterView(25, 22);
    int viewX, viewY, ox, oy;
    g_mapWorld.GetViewOrigin(viewX, viewY);
    g_mapWorld.GetViewSourceOffset(ox, oy);
    ASSERT_GT(viewX, 0);
    ASSERT_GT(viewY, 0);
    g_mapWorld.SetWorldMode(WMODE_WALK);
    g_gameState = GS_WALK;
    g_editorMode = 0;
    ClearScreenImage();  // nothing composed over the scene

    // The game presents a frame each tick; the window shows it a little later under some Wines.
    const auto expected = [&](int sx, int sy) {
        const int mx = (viewX - 1) * 16 + ox + sx, my = (viewY - 1) * 16 + oy + sy;
        return TilePixel(0, mx / 16 + 100 * (my / 16), (my % 16) * 16 + mx % 16);
    };
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < 40; ++frame) {
        FrameTick(window);
        PumpMessages();
        shown = ReadWindowPixels(window, 640, 480);
        if (Reduce565(shown[size_t(240) * 640 + 320]) == expected(320, 240)) break;
        Sleep(50);
    }
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (Reduce565(shown[size_t(y) * 640 + x]) != expected(x, y) && wrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << " shown " << std::hex << shown[size_t(y) * 640 + x]
                              << " expected " << expected(x, y);
    EXPECT_EQ(wrong, 0);
    ClearTileBanks();
    ReleaseDirectDraw();
    DestroyWindow(window);
}
