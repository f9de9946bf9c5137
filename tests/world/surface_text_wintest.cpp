// The text the game writes on DirectDraw's back surface through its device context (the Debug
// captions, the battle tester's lines, the loading screen's entry names) under Wine: read back
// from the surface's pixels, each Chinese character is drawn with a glyph of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "gameplay/win32/battle_shell_win32.h"
#include "media/stage_archive.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"
#include "tests/display/display_test_window.h"
#include "tests/support/glyph_pixels.h"
#include "world/win32/loading_screen.h"
#include "world/win32/world_surface_ddraw.h"

const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);
__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "0");

namespace {
constexpr int kLineHeight = 16;

// The back surface's rows top to top + 16, at most 640 pixels wide, as 0x00RRGGBB.
std::vector<uint32_t> BackSurfaceLine(int top) {
    std::vector<uint32_t> out;
    SurfacePlaneLock lock(g_backSurface);
    const PixelPlane& plane = lock.plane();
    if (!plane.pixels || plane.height < top + kLineHeight) return out;
    for (int y = top; y < top + kLineHeight; ++y)
        for (int x = 0; x < 640 && x < plane.width; ++x) {
            const uint16_t p = plane.pixels[plane.stride * y + x];
            const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            out.push_back((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
        }
    return out;
}

void FillBackSurfaceWhite() {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0xFFFF;
    g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}
}  // namespace

TEST(SurfaceText, EachChineseCharacterIsDrawnWithItsOwnGlyph) {
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ASSERT_EQ(InitDirectDraw(window), 1);
    ASSERT_EQ(CreateSurfaces(window), 1);
    ASSERT_NE(g_backSurface, nullptr);

    struct Drawer {
        const char* surface;
        int top;
        std::function<void(const char*)> draw;
    } drawers[] = {
        {"the Debug captions", 0, [](const char* text) { BackWorldSurface()->DrawTextLine(10, 0, text); }},
        {"the battle tester's lines", 360,
         [](const char* text) { GameBattleShell().DrawSurfaceText(g_backSurface, &text, 1, 360); }},
        {"the loading screen's entry name", 440,
         [](const char* text) {
             g_extractedCount = 1;
             g_extractIndex = 0;
             std::strcpy(g_extractedNames[0], text);
             DrawLoadProgress(0, 1);
         }},
    };
    for (const Drawer& d : drawers) {
        EXPECT_TRUE(EachCharacterHasItsOwnGlyph([&d](const char* character) {
            FillBackSurfaceWhite();
            d.draw(character);
            return BackSurfaceLine(d.top);
        })) << d.surface;
    }
    ReleaseDirectDraw();
    DestroyWindow(window);
}
