// SpriteAnim drawing onto a real DirectDraw surface under Wine.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/anim.h"
#include "media/video_pixels.h"
#include "media/win32/surface_lock.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"

namespace {

// Each test gets a 640 x 480 RGB565 surface filled with 0x0842 and an animation already stepped
// onto its one frame, so every draw starts from known pixels.
class AnimSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // Layout 1 is the RGB565 one, which matches the surface's masks below.
        UseLayout(1);
        LPDIRECTDRAW dd1 = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd1, nullptr), DD_OK);
        // Surfaces are made through IDirectDraw4, because the code uses DDSURFACEDESC2 and
        // IDirectDrawSurface4.
        ASSERT_EQ(dd1->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd_)), S_OK);
        // The queried interface holds its own reference, released in TearDown, so the first one
        // can go at once.
        dd1->Release();
        ASSERT_EQ(dd_->SetCooperativeLevel(GetDesktopWindow(), DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        ASSERT_EQ(dd_->CreateSurface(&desc, &surface_, nullptr), DD_OK);
        Clear();

        FixtureAnim a;
        a.canvasWidth = 4;
        a.canvasHeight = 4;
        // The frame sits at (1, 1) on the 4 x 4 canvas, which adds one in x and y to every draw
        // position below.
        FixtureFrame f = RawFrame(2, 2, 0, 1, 1);
        f.words = {0x1111, 0x2222, 0x07C0, 0x4444};  // the shadow key third
        a.frames = {f};
        WriteTestFile("s.ma", AnimFileBytes(a));
        ASSERT_EQ(anim_.Open("s.ma", 0, 0), 1);
        // The first step shows frame 0 at once and zeroes its first pixel, so 0x1111 is drawn as
        // the key.
        anim_.Step(0, nullptr);
    }
    void TearDown() override {
        // An ASSERT failing early in SetUp can leave either pointer null; the surface goes before
        // the device that made it.
        if (surface_) surface_->Release();
        if (dd_) dd_->Release();
    }
    void Clear() {
        DDSURFACEDESC2 desc;
        auto* p = static_cast<uint8_t*>(LockSurface(surface_, &desc));
        ASSERT_NE(p, nullptr);
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            // Rows are found through lPitch in bytes, since the pitch may be wider than 2 *
            // dwWidth.
            auto* row = reinterpret_cast<uint16_t*>(p + y * DWORD(desc.lPitch));
            for (DWORD x = 0; x < desc.dwWidth; ++x) row[x] = 0x0842;
        }
        UnlockSurface(surface_);
    }
    uint16_t At(int x, int y) {
        DDSURFACEDESC2 desc;
        auto* p = static_cast<uint8_t*>(LockSurface(surface_, &desc));
        // A failed lock reads as 0.
        uint16_t v = p ? reinterpret_cast<uint16_t*>(p + y * desc.lPitch)[x] : 0;
        UnlockSurface(surface_);
        return v;
    }

    ScopedWorkDir dir_;
    LPDIRECTDRAW4 dd_ = nullptr;
    LPDIRECTDRAWSURFACE4 surface_ = nullptr;
    SpriteAnim anim_;
};

TEST_F(AnimSurface, DrawsAtTheOffsetsKeyedAndShadowed) {
    anim_.SetDrawOffset(5, 0);
    anim_.DrawToSurface(surface_, 100, 200, 0);  // frame at (106, 201)
    EXPECT_EQ(At(106, 201), 0x0842);             // pixel 0, the key
    EXPECT_EQ(At(107, 201), 0x2222);
    EXPECT_EQ(At(106, 202), Half565(0x0842));    // the shadow key halves
    EXPECT_EQ(At(107, 202), 0x4444);
    EXPECT_EQ(At(108, 201), 0x0842);

    Clear();
    anim_.DrawToSurfaceAtOffset(surface_, 0);  // (0, 0) plus the offsets: (6, 1)
    EXPECT_EQ(At(7, 1), 0x2222);

    Clear();
    anim_.DrawToSurfaceNoShadow(surface_, 0, 0, 0);  // no key, the shadow key skipped
    EXPECT_EQ(At(6, 1), 0);
    EXPECT_EQ(At(6, 2), 0x0842);
    // The frame lands at 633 + 5 + 1 = 639 and 478 + 1 = 479, so only its zeroed first pixel falls
    // inside the surface and the rest is clipped.
    anim_.DrawToSurfaceNoShadow(surface_, 633, 478, 1);  // one pixel left on the surface
    EXPECT_EQ(At(639, 479), 0);
}

TEST_F(AnimSurface, MultipliesTheSurface) {
    anim_.DrawToSurfaceAt(50, 50, surface_, 1);  // frame at (51, 51)
    EXPECT_EQ(At(51, 51), 0x0842);                // pixel 0 is the key
    EXPECT_NE(At(52, 51), 0x0842);
    // The frame covers x 51 and 52 only, so x 53 keeps the fill.
    EXPECT_EQ(At(53, 51), 0x0842);
}

}  // namespace
