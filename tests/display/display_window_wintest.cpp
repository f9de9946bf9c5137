// The display in a window under Wine, on a real DirectDraw and a real window: start-up, surfaces,
// the presented pixels read back through GDI, the upper-area present, window blits, text and
// captures at the window's position, drawing on the back buffer, the error texts, and a display
// released by ShowDirectDrawError during play. Built twice: for RGB565 and (with
// VELMORA_TEST_RGB555) for RGB555, since the layout is read once per program.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <vector>

#include "media/blit_clip.h"
#include "media/dirty_rect.h"
#include "media/present.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "media/win32/surface_lock.h"
#include "media/win32/text_window.h"
#include "tests/display/display_test_window.h"
#include "tests/display/lost_surface.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"
#include "world/map_world_links.h"
#include "world/win32/main_window.h"
#include "world/win32/map_file_error_box.h"

// Only registering the environment matters; the pointer is kept so the call runs during static
// initialization, and gtest then owns the environment and calls its TearDown after the last test.
const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);
#ifdef VELMORA_TEST_RGB555
// Must agree with the layout written just below: the first test asserts that the display's
// g_rgb565 equals this value.
constexpr int kRgb565 = 0;
// Fullscreen is written as 0, so InitDirectDraw starts in a window; the first test asserts
// g_fullscreen is 0.
__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB555", "0");
#else
constexpr int kRgb565 = 1;
__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "0");
#endif

namespace {
// One popup shared by every WindowDisplay test, created once per suite; the tests depend on
// running in order, since the first builds the surfaces the later ones draw on and the error-box
// test tears them down.
HWND g_window = nullptr;

// The error box of this program: recorded, never shown, so no test waits for a click.
struct ShownBox {
    // The last two tests compare this count before and after, to prove exactly one box was raised.
    int count = 0;
    std::string text, caption;
    UINT type = 0;
};
ShownBox g_shown;
// Has MessageBoxA's shape so it can be stored in g_displayMessageBox; returning IDOK acts as if
// the user had clicked OK.
int WINAPI RecordMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    ++g_shown.count;
    g_shown.text = text;
    g_shown.caption = caption;
    g_shown.type = type;
    return IDOK;
}

// Packs channels without masking, so callers keep red and blue in 0..31 and green in 0..kGreenMax.
// Example: Rgb(31, 0, 0) is 31 << 11 = 0xF800 for RGB565 and 31 << 10 = 0x7C00 for RGB555.
uint16_t Rgb(int r, int g, int b) { return uint16_t(r << (kRgb565 ? 11 : 10) | g << 5 | b); }
// The largest green value: 6 bits in RGB565, 5 bits in RGB555.
constexpr int kGreenMax = kRgb565 ? 63 : 31;

// A read-back pixel reduced to the layout's channel widths.
uint16_t Reduce(uint32_t rgb) {
    // Keeps the top bits of each 8-bit GDI channel, e.g. 0x00FF0000 gives r = 255 >> 3 = 31, so
    // Rgb(31, 0, 0); green loses 2 bits in RGB565 and 3 in RGB555.
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return Rgb(r >> 3, g >> (kRgb565 ? 2 : 3), b >> 3);
}

// The scene drawn into the back buffer: every channel varies across the frame.
uint16_t ScenePixel(int x, int y) { return Rgb(x % 32, (x / 2 + y) % (kGreenMax + 1), (x + y) % 32); }

// Runs f on the locked back buffer as a plane.
template <class F>
void WithBackBuffer(F&& f) {
    // A failed lock makes the ASSERT return from this function, so f and the unlock are both
    // skipped; an ASSERT failing inside f returns only from the lambda, so the unlock still runs.
    DDSURFACEDESC2 desc;
    auto* pixels = static_cast<uint16_t*>(LockSurface(g_backSurface, &desc));
    ASSERT_NE(pixels, nullptr);
    // lPitch counts bytes and rows may be padded, so the stride in 16-bit pixels is half of it.
    f(PixelPlane{pixels, int(desc.dwWidth), int(desc.dwHeight), ptrdiff_t(desc.lPitch / 2)});
    UnlockSurface(g_backSurface);
}

// Writes every back-buffer pixel, so a later check can compute any expected pixel from ScenePixel
// alone.
void DrawScene() {
    WithBackBuffer([](const PixelPlane& p) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) *p.at(x, y) = ScenePixel(x, y);
    });
}

void FillBack(uint16_t colour) {
    WithBackBuffer([&](const PixelPlane& p) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) *p.at(x, y) = colour;
    });
}

void ExpectPresented(HRESULT hr) {
    // In a window FlipToGDISurface reports that the primary cannot flip; the blit went through.
    EXPECT_TRUE(hr == DD_OK || hr == DDERR_NOTFLIPPABLE) << std::hex << hr;
}

// The tests share the display's globals, so each one depends on the state the one before it left.
class WindowDisplay : public ::testing::Test {
protected:
    // Runs once before the first test: the recorder goes in before any path can raise a box, and
    // the popup starts at (30, 40) so the start test can see InitDirectDraw move it to the origin.
    static void SetUpTestSuite() {
        g_displayMessageBox = RecordMessageBox;
        g_window = CreateTestPopup(30, 40, 640, 480);
        PumpMessages();
    }
};
}  // namespace

TEST_F(WindowDisplay, StartMovesTheWindowAndCreatesTheSurfaces) {
    // The layout is read once, when the first image is built, so a mismatch here means the
    // settings writer ran too late.
    ASSERT_EQ(g_rgb565, kRgb565) << "the settings were written before the first image";
    ASSERT_EQ(g_fullscreen, 0);
    ASSERT_EQ(InitDirectDraw(g_window), 1);
    ExpectWindowedStart(g_window);
    EXPECT_EQ(g_screenImage.GetLayout(), kRgb565);

    ASSERT_EQ(CreateSurfaces(g_window), 1);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(g_backSurface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.dwHeight, 480u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, kRgb565 ? 0xF800u : 0x7C00u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, kRgb565 ? 0x07E0u : 0x03E0u);
    // The back buffer is a plain system-memory surface, not part of a flip chain.
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(g_backRect.right, 640);
    // The Xvfb desktop is RGB565: only an RGB555 layout needs the converting surface.
    EXPECT_EQ(g_presentSurface != nullptr, kRgb565 == 0);

    // Filled with a nonzero value first, so the zeros checked below prove that ClearBackSurface
    // wrote them.
    FillBack(0x1234);
    EXPECT_EQ(ClearPrimarySurface(), DD_OK);
    EXPECT_EQ(ClearBackSurface(), DD_OK);
    WithBackBuffer([](const PixelPlane& p) {
        EXPECT_GE(p.stride, 640);
        // Samples every seventh row at column y % 640, a diagonal across the buffer.
        for (int y = 0; y < p.height; y += 7) ASSERT_EQ(*p.at(y % 640, y), 0);
    });
    ASSERT_EQ(CreateScratchSurface(), 1);
    ASSERT_EQ(g_scratchSurface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 704u);
    EXPECT_EQ(desc.dwHeight, 512u);
    // With nothing lost, restoring all surfaces still has to report success.
    EXPECT_EQ(RestoreSurfaces(), DD_OK);
}

TEST_F(WindowDisplay, PresentShowsTheCompositionOverTheScene) {
    ASSERT_NE(g_backSurface, nullptr);
    DrawScene();
    ClearScreenImage();
    // The third colour is 1, a nonzero value that is neither key, so it must show as is.
    const uint16_t opaque[3] = {Rgb(31, 0, 0), Rgb(0, kGreenMax, 31), 1};
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            // Bands are 40 pixels wide in a cycle of six: 0 to 2 opaque, 3 the shadow key, 4 pure
            // green, 5 zero. Example: x = 130 gives 130 / 40 = 3, the shadow key.
            const int band = (x / 40) % 6;
            uint16_t c = band < 3 ? opaque[band] : band == 3 ? g_shadowKey : band == 4 ? g_pureGreen : 0;
            g_screenImage.PutPixel(x, y, c);
        }
    // An arbitrary pending dirty rectangle; after the present the test expects it cleared and
    // widened to the full 640-pixel width from row 0.
    g_dirtyRect = DirtyRect{1, 2, 3, 4};
    g_dirtyRectPending = true;
    ExpectPresented(PresentFrame(0));
    PumpMessages();
    const std::vector<uint32_t> shown = ReadWindowPixels(g_window, 640, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint16_t composed = g_screenImage.GetBuffer()[x + y * 640], scene = ScenePixel(x, y);
            // Zero shows the scene, either key shows the scene halved, anything else shows the
            // composed pixel; rows outside 100..199 are zero and show the scene.
            uint16_t expected = composed == 0 ? scene
                                : (composed == g_shadowKey || composed == g_pureGreen) ? HalfPixel(scene, kRgb565)
                                                                                       : composed;
            // Every mismatch is counted, but only the first five produce messages.
            if (Reduce(shown[size_t(y) * 640 + x]) != expected && wrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << " shown " << std::hex << shown[size_t(y) * 640 + x]
                              << " expected " << expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(g_dirtyRectPending);
    EXPECT_EQ(g_dirtyRect.right, 640);
    EXPECT_EQ(g_dirtyRect.top, 0);
}

TEST_F(WindowDisplay, PresentPlaysTheScreenEffect) {
    DrawScene();
    ClearScreenImage();
    g_screenEffectMode = kEffectShake;
    g_screenEffectSteps = 3;  // odd: 3 rows down
    g_screenEffectTotal = 16;
    ExpectPresented(PresentFrame(0));
    // One present uses up one step of the effect.
    EXPECT_EQ(g_screenEffectSteps, 2);
    const std::vector<uint32_t> shown = ReadWindowPixels(g_window, 640, 480);
    for (int x = 0; x < 640; x += 13) {
        // Window row 3 shows scene row 0 and row 479 shows scene row 476: the scene is drawn three
        // rows lower.
        EXPECT_EQ(Reduce(shown[size_t(3) * 640 + x]), ScenePixel(x, 0)) << x;
        EXPECT_EQ(Reduce(shown[size_t(479) * 640 + x]), ScenePixel(x, 476)) << x;
        EXPECT_EQ(Reduce(shown[size_t(1) * 640 + x]), ScenePixel(x, 1)) << "rows uncovered keep theirs";
    }
    // The effect mode is global; leaving it set would shift every later present.
    g_screenEffectMode = kEffectNone;
}

TEST_F(WindowDisplay, UpperAreaPresentLeavesTheBottomRows) {
    ClearScreenImage();
    FillBack(Rgb(0, 0, 31));
    ExpectPresented(PresentFrame(0));
    FillBack(Rgb(31, 0, 0));
    // Mode 1 presents only the upper area: rows 0 to 359 become red, while rows 360 to 479 keep
    // the blue of the full present before it.
    ExpectPresented(PresentFrame(1));
    const std::vector<uint32_t> shown = ReadWindowPixels(g_window, 640, 480);
    for (int y : {0, 200, 359}) EXPECT_EQ(Reduce(shown[size_t(y) * 640 + 320]), Rgb(31, 0, 0)) << y;
    for (int y : {360, 420, 479}) EXPECT_EQ(Reduce(shown[size_t(y) * 640 + 320]), Rgb(0, 0, 31)) << y;
}

TEST_F(WindowDisplay, WindowBlitsTextAndGradientsLandAtTheWindowsPosition) {
    ScopedWorkDir dir;
    WriteFixtureFonts();
    ASSERT_EQ(OpenFonts(), 1);
    SetTextColourRamp(0, Rgb(31, kGreenMax, 31));
    // A child at (100, 50) of the popup; blits and text aimed at the child land in the composition
    // image offset by its position, e.g. (5, 6) becomes (105, 56).
    HWND child = CreateWindowExA(0, "VelmoraDisplayTest", "", WS_CHILD | WS_VISIBLE, 100, 50, 200, 100, g_window,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    ClearScreenImage();
    g_screenImage.FillRect(0, 0, 640, 480, Rgb(20, 20, 20));
    VIDEO picture;
    ASSERT_TRUE(picture.Create(2, 1));
    picture.GetBuffer()[0] = Rgb(31, 0, 31);
    picture.GetBuffer()[1] = Rgb(0, 10, 0);
    EXPECT_EQ(WindowBlit(child, nullptr, &picture, 5, 6, 0, 0, 2, 1, kWindowBlitKeyed), 1);
    EXPECT_EQ(g_screenImage.GetBuffer()[105 + 56 * 640], Rgb(20, 20, 20)) << "the key pixel is skipped";
    EXPECT_EQ(g_screenImage.GetBuffer()[106 + 56 * 640], Rgb(0, 10, 0));
    // Dark mode halves what lies beneath even at the key pixel, so (100, 50) holds the halved
    // grey.
    EXPECT_EQ(WindowBlit(child, nullptr, &picture, 0, 0, 0, 0, 2, 1, kWindowBlitDark), 1);
    EXPECT_EQ(g_screenImage.GetBuffer()[100 + 50 * 640], HalfPixel(Rgb(20, 20, 20), kRgb565))
        << "dark mode halves in the display layout, what lies under the key pixel too";
    EXPECT_EQ(g_screenImage.GetBuffer()[101 + 50 * 640], HalfPixel(Rgb(0, 10, 0), kRgb565));
    // A mode value of 4 is refused with 0.
    EXPECT_EQ(WindowBlit(child, nullptr, &picture, 0, 0, 0, 0, 2, 1, 4), 0);

    ClearScreenImage();
    // Child position (2, 30) lands at (102, 80); the eight pixels read there must form the bit
    // pattern of the code of 'A'.
    DrawTextInWindow(child, nullptr, 2, 30, "A", 1, 0);
    EXPECT_EQ(RowBits(g_screenImage, 102, 80, 8), unsigned('A'));
    int consumed = 0, advance = 0;
    EXPECT_EQ(DrawTextStepInWindow(child, nullptr, 20, 30, "~E7", 0, &consumed, &advance), 7);
    FillGradient(child, 0, 70, 10, 71, 10);
    // Child (0, 70) lands at (100, 120); in the RGB555 build the expected value also carries the
    // top bit, which RGB565 gives to red.
    EXPECT_EQ(g_screenImage.GetBuffer()[100 + 120 * 640], uint16_t(4 << 5 | (kRgb565 ? 0 : 0x8000)));
    DestroyWindow(child);
    CloseFonts();
}

TEST_F(WindowDisplay, CaptureReadsWhatTheDeviceContextShows) {
    HDC dc = GetDC(g_window);
    RECT area = {10, 10, 20, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &area, red);
    DeleteObject(red);
    // Makes GDI finish the fill before the capture reads the device context.
    GdiFlush();
    VIDEO image;
    ASSERT_TRUE(image.Create(8, 8));
    EXPECT_EQ(CaptureDcToImage(g_window, dc, &image, 12, 12, 1, 2, 5, 4), 1);
    ReleaseDC(g_window, dc);
    EXPECT_EQ(image.GetLayout(), kRgb565) << "captures come back in the display layout";
    // The image is expected to hold red at (1, 2) and (4, 3) and to keep zeros at (0, 2) and (1,
    // 4).
    EXPECT_EQ(image.GetBuffer()[1 + 2 * 8], Rgb(31, 0, 0));
    EXPECT_EQ(image.GetBuffer()[4 + 3 * 8], Rgb(31, 0, 0));
    EXPECT_EQ(image.GetBuffer()[0 + 2 * 8], 0);
    EXPECT_EQ(image.GetBuffer()[1 + 4 * 8], 0);
}

TEST_F(WindowDisplay, OutlinesAndPixelsOnTheBackBuffer) {
    EXPECT_EQ(ClearBackSurface(), DD_OK);
    DrawRectOnBackSurface(10, 10, 20, 20, 0x0101);
    DrawRectOnBackSurface(0, 0, 640, 10, 0x0202);  // right beyond 639: nothing
    DrawPixelOnBackSurface(639, 479, 0x0303);
    DrawPixelOnBackSurface(640, 0, 0x0404);
    DrawPixelOnBackSurface(-1, 5, 0x0404);
    WithBackBuffer([](const PixelPlane& p) {
        int set = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint16_t v = *p.at(x, y);
                // The outline covers rows 10 and 20 for x in 10..19 and columns 10 and 20 for y in
                // 10..19, so the corner (20, 20) stays unset.
                const bool edge = ((y == 10 || y == 20) && x >= 10 && x < 20) || ((x == 10 || x == 20) && y >= 10 && y < 20);
                if (x == 639 && y == 479) {
                    EXPECT_EQ(v, 0x0303);
                } else {
                    ASSERT_EQ(v, edge ? 0x0101 : 0) << x << "," << y;
                }
                set += v != 0;
            }
        // 40 set pixels: the outline's 10 + 10 + 9 + 10 = 39 (its corner (10, 10) counted once),
        // plus the pixel at (639, 479).
        EXPECT_EQ(set, 40);
    });
}

namespace {
// Pixels of a small surface in the scene's format, row by row.
std::vector<uint16_t> ReadSurface(LPDIRECTDRAWSURFACE4 surface) {
    std::vector<uint16_t> out;
    DDSURFACEDESC2 desc;
    auto* base = static_cast<uint8_t*>(LockSurface(surface, &desc));
    // A failed lock yields an empty vector, so the comparison fails instead of reading through a
    // null pointer.
    if (!base) return out;
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) out.push_back(reinterpret_cast<uint16_t*>(base + y * desc.lPitch)[x]);
    UnlockSurface(surface);
    return out;
}

// The vector must hold width times height values, taken row by row.
void WriteSurface(LPDIRECTDRAWSURFACE4 surface, const std::vector<uint16_t>& pixels) {
    DDSURFACEDESC2 desc;
    auto* base = static_cast<uint8_t*>(LockSurface(surface, &desc));
    ASSERT_NE(base, nullptr);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            reinterpret_cast<uint16_t*>(base + y * desc.lPitch)[x] = pixels[y * desc.dwWidth + x];
    UnlockSurface(surface);
}

// A .bmp of 2 x 1 8-bit pixels: colour 1 pure red, colour 2 pure blue.
std::vector<uint8_t> TwoPixelBmp() {
    std::vector<uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0};
    const int32_t info[] = {40, 2, 1};
    for (int32_t v : info) PutInt32(b, v);
    b.insert(b.end(), {1, 0, 8, 0});
    for (int i = 0; i < 6; ++i) PutInt32(b, 0);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i == 2 ? 255 : 0), 0, uint8_t(i == 1 ? 255 : 0), 0});
    b.insert(b.end(), {1, 2, 0, 0});
    return b;
}
}  // namespace

TEST_F(WindowDisplay, SurfaceCopiesBetweenSurfaces) {
    LPDIRECTDRAWSURFACE4 a = CreateOffscreenSurface(4, 2), b = CreateOffscreenSurface(4, 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const uint16_t grey = Rgb(10, 20, 10);
    WriteSurface(a, {7, 0, 0x03E0, 9, 7, 7, 5, 6});
    WriteSurface(b, std::vector<uint16_t>(8, grey));
    // Copied one pixel to the right: a's 7 lands at b(1, 0), its 0 leaves grey, 0x03E0 halves the
    // grey beneath, and a's last column is clipped off. Row 1 becomes grey, 7, 7, 5.
    CopySurfaceShadowed(a, b, 1, 0, RECT{0, 0, 4, 2});
    EXPECT_EQ(ReadSurface(b), (std::vector<uint16_t>{grey, 7, grey, Half555(grey), grey, 7, 7, 5}));
    WriteSurface(b, std::vector<uint16_t>(8, grey));
    CopySurfaceKeyed(a, b, 0, 0);
    // Only the pixels equal to 7 came through here; everything else kept the grey.
    EXPECT_EQ(ReadSurface(b), (std::vector<uint16_t>{7, grey, grey, grey, 7, 7, grey, grey}));
    WriteSurface(b, std::vector<uint16_t>(8, grey));
    CopySurfaceRectKeyed(a, b, 1, 1, 3, 1, 0, 0);  // block 7 5 6, key 7
    EXPECT_EQ(ReadSurface(b), (std::vector<uint16_t>{grey, 5, 6, grey, grey, grey, grey, grey}));
    // The key is set for source blits; reading it back gives the low value 9.
    EXPECT_EQ(SetSurfaceColourKey(a, 9), 1);
    DDCOLORKEY key{};
    ASSERT_EQ(a->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 9u);
    a->Release();
    b->Release();
}

TEST_F(WindowDisplay, ScratchSurfaceKeepsAPartOfTheBackBuffer) {
    DrawScene();
    RECT area = {10, 20, 14, 22};
    // Saves the 4 x 2 block at (10, 20) into the scratch surface at (100, 200).
    ASSERT_EQ(SaveBackToScratch(100, 200, &area, 1), 1);
    FillBack(0);
    RECT saved = {100, 200, 104, 202};
    // Puts the same block back at (50, 60), so (53, 61) holds scene (13, 21) and (54, 61), just
    // past the block, keeps the zero from FillBack.
    ASSERT_EQ(RestoreBackFromScratch(50, 60, &saved, 1), 1);
    WithBackBuffer([](const PixelPlane& p) {
        EXPECT_EQ(*p.at(50, 60), ScenePixel(10, 20));
        EXPECT_EQ(*p.at(53, 61), ScenePixel(13, 21));
        EXPECT_EQ(*p.at(54, 61), 0);
    });
    // A null destination surface makes the fast blit return 0.
    EXPECT_EQ(BltFastRetry(nullptr, g_backSurface, 0, 0, &area, DDBLTFAST_WAIT), 0);
}

TEST_F(WindowDisplay, LostSurfacesAreRestoredBeforeTheyAreDrawnOn) {
    ASSERT_NE(g_backSurface, nullptr);
    ASSERT_NE(g_scratchSurface, nullptr);
    LPDIRECTDRAWSURFACE4 realBack = g_backSurface, realScratch = g_scratchSurface;
    // The wrappers start out lost, count their restores and pass everything else on to the real
    // surfaces.
    LostSurface back(realBack), scratch(realScratch);
    // Swapping the global makes the display code go through the wrapper.
    g_backSurface = &back;
    // A lock restores a lost surface first.
    DrawPixelOnBackSurface(3, 4, 0x1234);
    EXPECT_EQ(back.restores, 1);
    EXPECT_FALSE(back.lost);
    // A fast blit into a lost surface restores the surfaces and goes again.
    g_scratchSurface = &scratch;
    RECT area = {3, 4, 4, 5};
    EXPECT_EQ(SaveBackToScratch(7, 8, &area, 1), 1);
    EXPECT_EQ(scratch.restores, 1);
    // Restoring after the failed blit restores every surface, so the back buffer is restored a
    // second time.
    EXPECT_EQ(back.restores, 2) << "every surface is restored";
    // Filling a lost surface restores the surfaces.
    back.lost = true;
    EXPECT_EQ(ClearBackSurface(), DD_OK);
    EXPECT_EQ(back.restores, 3);
    // The wrappers are locals; leaving the globals pointing at them would leave them dangling
    // after this test.
    g_backSurface = realBack;
    g_scratchSurface = realScratch;
    // The pixel went through the restored back buffer into the scratch surface.
    DDSURFACEDESC2 desc;
    auto* pixels = static_cast<uint16_t*>(LockSurface(realScratch, &desc));
    ASSERT_NE(pixels, nullptr);
    // The pixel saved from (3, 4) was placed at scratch position (7, 8).
    const uint16_t copied = pixels[8 * (desc.lPitch / 2) + 7];
    UnlockSurface(realScratch);
    EXPECT_EQ(copied, 0x1234);
}

TEST_F(WindowDisplay, PalettePicturesAndColourKeysThroughGdi) {
    ScopedWorkDir dir;
    WriteTestFile("two.bmp", TwoPixelBmp());
    // A missing file gives 0.
    EXPECT_EQ(ShowBitmapFile("missing.bmp"), 0);
    FillBack(Rgb(0, kGreenMax, 0));
    ASSERT_EQ(ShowBitmapFile("two.bmp"), 1);
    WithBackBuffer([](const PixelPlane& p) {
        EXPECT_EQ(*p.at(0, 0), Rgb(31, 0, 0));
        EXPECT_EQ(*p.at(1, 0), Rgb(0, 0, 31));
        // The picture is two pixels wide, so (2, 0) keeps the green fill.
        EXPECT_EQ(*p.at(2, 0), Rgb(0, kGreenMax, 0));
    });
    LPDIRECTDRAWPALETTE palette = nullptr;
    RGBQUAD colours[256] = {};
    // RGBQUAD holds blue 1, green 2, red 3; the palette entry read back has red 3 and blue 1, so
    // the channels are moved to PALETTEENTRY's order.
    colours[3] = RGBQUAD{1, 2, 3, 0};
    ASSERT_EQ(CreatePaletteFromColours(&palette, colours), DD_OK);
    PALETTEENTRY entry{};
    ASSERT_EQ(palette->GetEntries(0, 3, 1, &entry), DD_OK);
    EXPECT_EQ(entry.peRed, 3);
    EXPECT_EQ(entry.peBlue, 1);
    palette->Release();

    LPDIRECTDRAWSURFACE4 keyed = CreateOffscreenSurface(4, 4);
    ASSERT_NE(keyed, nullptr);
    WriteSurface(keyed, std::vector<uint16_t>(16, Rgb(31, 0, 0)));
    ASSERT_EQ(SetColourKeyFromPoint(keyed, 1, 1), 1);
    DDCOLORKEY key{};
    ASSERT_EQ(keyed->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xF800u) << "pure red on the RGB565 desktop";
    keyed->Release();
}

TEST_F(WindowDisplay, BackBufferPresentsWithoutTheComposition) {
    FillBack(Rgb(0, 0, 31));
    ClearScreenImage();
    g_screenImage.FillRect(0, 0, 640, 480, Rgb(31, 0, 0));
    ExpectPresented(PresentBackBuffer(0));
    // Index 1000 is row 1, column 360; the red composition must not appear, only the blue back
    // buffer.
    EXPECT_EQ(Reduce(ReadWindowPixels(g_window, 640, 480)[1000]), Rgb(0, 0, 31));
    FillBack(Rgb(0, kGreenMax, 0));
    PresentBackBufferNoGdi(0);
    EXPECT_EQ(Reduce(ReadWindowPixels(g_window, 640, 480)[1000]), Rgb(0, kGreenMax, 0));
    ClearScreenImage();
}

TEST(DirectDrawErrorText, DescriptionsOfTheResults) {
    EXPECT_STREQ(DirectDrawErrorText(DD_OK), "The request completed successfully.");
    EXPECT_STREQ(DirectDrawErrorText(DDERR_SURFACELOST),
                 "Access to the surface is refused because the surface memory is gone. Call the "
                 "IDirectDrawSurface4::Restore method on this surface to restore the memory associated with it. ");
    EXPECT_STREQ(DirectDrawErrorText(DDERR_INVALIDPARAMS),
                 "One or more of the parameters passed to the method are incorrect. ");
    // Each of these results needs its own text, ending in a space and differing from the text for
    // unknown results.
    const HRESULT codes[] = {DDERR_GENERIC,       DDERR_OUTOFMEMORY,   DDERR_UNSUPPORTED, DDERR_NOTINITIALIZED,
                             DDERR_WASSTILLDRAWING, DDERR_NOTFLIPPABLE, DDERR_XALIGN,      DDERR_DEVICEDOESNTOWNSURFACE,
                             DDERR_CANTPAGEUNLOCK, DDERR_NOTLOADED};
    std::vector<std::string> seen;
    for (HRESULT code : codes) {
        std::string text = DirectDrawErrorText(code);
        EXPECT_EQ(text.back(), ' ') << std::hex << code;
        EXPECT_NE(text, "不明的錯誤") << std::hex << code;
        for (const std::string& other : seen) EXPECT_NE(text, other);
        seen.push_back(text);
    }
    // Anything else, a DirectX 7 result among them, is unknown; the text is Big5.
    for (HRESULT code : {HRESULT(DD_FALSE), HRESULT(0x12345678), HRESULT(DDERR_NEWMODE), HRESULT(E_POINTER)})
        EXPECT_STREQ(DirectDrawErrorText(code), "\xA4\xA3\xA9\xFA\xAA\xBA\xBF\xF9\xBB\x7E") << std::hex << code;
}

// Runs last: the display is gone afterwards.
TEST_F(WindowDisplay, AfterTheErrorBoxNothingIsDrawnAndNothingCrashes) {
    ASSERT_NE(g_backSurface, nullptr);
    ASSERT_EQ(g_shown.count, 0) << "no error box before";
    // Raising the box also releases every DirectDraw object and the screen DIB, as the checks
    // below show.
    EXPECT_EQ(ShowDirectDrawError("s1map\\map01.map file open error"), 0);
    EXPECT_EQ(g_shown.count, 1);
    EXPECT_EQ(g_shown.text, "s1map\\map01.map file open error");
    EXPECT_EQ(g_shown.caption, "DirectDraw Error");
    EXPECT_EQ(g_shown.type, UINT(MB_OK));
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(g_directDraw4, nullptr);
    EXPECT_EQ(g_primarySurface, nullptr);
    EXPECT_EQ(g_backSurface, nullptr);
    EXPECT_EQ(g_scratchSurface, nullptr);
    EXPECT_EQ(g_presentSurface, nullptr);
    EXPECT_FALSE(ScreenDibReady());

    ScopedWorkDir dir;
    LogCapture log;
    // Three frames, so calls repeated on a released display stay harmless, not just the first one.
    for (int frame = 0; frame < 3; ++frame) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(LockSurface(g_backSurface, &desc), nullptr);
        EXPECT_EQ(PresentFrame(0), DDERR_NOTINITIALIZED);
        EXPECT_EQ(PresentFrame(1), DDERR_NOTINITIALIZED);
        EXPECT_EQ(PresentBackBuffer(0), DDERR_NOTINITIALIZED);
        PresentBackBufferNoGdi(0);
        EXPECT_EQ(ClearBackSurface(), DDERR_NOTINITIALIZED);
        EXPECT_EQ(ClearPrimarySurface(), DDERR_NOTINITIALIZED);
        // With no surfaces there is nothing to restore, which counts as success.
        EXPECT_EQ(RestoreSurfaces(), DD_OK);
        DrawPixelOnBackSurface(1, 1, 1);
        DrawRectOnBackSurface(1, 1, 5, 5, 1);
        VIDEO picture;
        ASSERT_TRUE(picture.Create(4, 4));
        picture.BlitToSurface(g_backSurface, 0, 0, 0, 0, 4, 4);
        EXPECT_EQ(WindowBlit(g_window, nullptr, &picture, 0, 0, 0, 0, 4, 4, kWindowBlitOpaque), 0);
        EXPECT_EQ(CaptureDcToImage(g_window, nullptr, &picture, 0, 0, 0, 0, 4, 4), 0);
        EXPECT_EQ(SaveBackToScratch(0, 0, nullptr, 1), 0);
    }
    EXPECT_EQ(CreateSurfaces(g_window), 0);
    EXPECT_EQ(CreateScratchSurface(), 0);
    // Across all these calls the log holds exactly one report, the offscreen failure followed by
    // DirectDraw's text.
    EXPECT_EQ(log.Reports(), std::string("Offscreen Initial Error\r\n") + DirectDrawErrorText(DDERR_NOTINITIALIZED) + "\r\n");
    ReleaseDirectDraw();
    // None of the calls above raised another box.
    EXPECT_EQ(g_shown.count, 1);
}

// After the test above: a map file that cannot be read is reported through the world's box, and
// the display is built again for the frames that follow.
TEST_F(WindowDisplay, AMapFileErrorDuringPlayLeavesAWorkingDisplay) {
    // The world's error box needs the main window to be set.
    g_mainWnd = g_window;
    InstallMapFileErrorBox();
    const int shownBefore = g_shown.count;
    // After the box the display is built again, so the surfaces checked below exist anew.
    ShowMapFileError("s1map\\missing.map");
    EXPECT_EQ(g_shown.count, shownBefore + 1);
    EXPECT_EQ(g_shown.text, "s1map\\missing.map");
    EXPECT_EQ(g_shown.caption, "DirectDraw Error");
    ASSERT_NE(g_backSurface, nullptr);
    ASSERT_NE(g_scratchSurface, nullptr);

    ClearScreenImage();
    FillBack(Rgb(31, 0, 0));
    // The rebuilt primary reaches the window a little later under the 64-bit Wine: the game
    // presents every frame, so the test presents until the frame shows (or two seconds pass).
    std::vector<uint32_t> shown;
    // Up to 40 presents 50 ms apart, about two seconds, stopping as soon as the centre pixel is
    // red.
    for (int frame = 0; frame < 40; ++frame) {
        ExpectPresented(PresentFrame(0));
        PumpMessages();
        shown = ReadWindowPixels(g_window, 640, 480);
        if (Reduce(shown[size_t(240) * 640 + 320]) == Rgb(31, 0, 0)) break;
        Sleep(50);
    }
    EXPECT_EQ(Reduce(shown[size_t(240) * 640 + 320]), Rgb(31, 0, 0));
    // The top-left pixel is checked as well, so the whole client area is covered and not just the
    // centre.
    EXPECT_EQ(Reduce(shown[0]), Rgb(31, 0, 0));
    ReleaseDirectDraw();
}
