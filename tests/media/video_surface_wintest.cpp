// VIDEO's DirectDraw surface blits on real DirectDraw 4 system-memory surfaces: the lock path, the
// surface's pitch, the clips and the pixel rules.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "media/video.h"
#include "media/video_display.h"
#include "media/win32/surface_lock.h"
#include "tests/media/blit_reference.h"
#include "tests/media/media_fixtures.h"

namespace {
// One DirectDraw 4 object for the test program, in normal cooperative mode.
class DirectDrawTest : public ::testing::Test {
protected:
    // Runs once for the suite: creates DirectDraw, takes its IDirectDraw4 interface and releases
    // the first one; normal cooperative level needs no window.
    static void SetUpTestSuite() {
        LPDIRECTDRAW dd1 = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd1, nullptr), DD_OK);
        ASSERT_EQ(dd1->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd_)), S_OK);
        dd1->Release();
        ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    }
    static void TearDownTestSuite() {
        if (dd_) dd_->Release();
        dd_ = nullptr;
    }

    // An off-screen system-memory surface of the given size and bits per pixel.
    static IDirectDrawSurface4* MakeSurface(int width, int height, int bits = 16) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = DWORD(width);
        desc.dwHeight = DWORD(height);
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = DWORD(bits);
        if (bits == 16) {
            desc.ddpfPixelFormat.dwRBitMask = 0xF800;
            desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
            desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        } else {
            desc.ddpfPixelFormat.dwFlags |= DDPF_PALETTEINDEXED8;
        }
        IDirectDrawSurface4* surface = nullptr;
        // EXPECT lets the helper still return a value; on failure it returns null, which every
        // caller checks.
        EXPECT_EQ(dd_->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // Writes a picture of the surface's size into it, row by row at the surface's pitch.
    static void WriteSurface(IDirectDrawSurface4* surface, const RefPicture& picture) {
        DDSURFACEDESC2 desc;
        // The lock fills desc, including lPitch; rows are copied at that pitch because it can be
        // wider than two bytes per pixel.
        auto* base = static_cast<uint8_t*>(LockSurface(surface, &desc));
        ASSERT_NE(base, nullptr);
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(base + y * desc.lPitch, &picture.pixels[size_t(y) * picture.width], 2 * picture.width);
        UnlockSurface(surface);
    }
    static RefPicture ReadSurface(IDirectDrawSurface4* surface) {
        DDSURFACEDESC2 desc;
        auto* base = static_cast<uint8_t*>(LockSurface(surface, &desc));
        EXPECT_NE(base, nullptr);
        // The picture's size comes from the surface description.
        RefPicture picture(int(desc.dwWidth), int(desc.dwHeight));
        // If the lock fails, the unfilled picture is returned without unlocking.
        if (!base) return picture;
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(&picture.pixels[size_t(y) * picture.width], base + y * desc.lPitch, 2 * picture.width);
        UnlockSurface(surface);
        return picture;
    }
    // Locks only to read the pitch, then unlocks right away.
    static LONG Pitch(IDirectDrawSurface4* surface) {
        DDSURFACEDESC2 desc;
        EXPECT_NE(LockSurface(surface, &desc), nullptr);
        UnlockSurface(surface);
        return desc.lPitch;
    }

    // Shared by every test in the suite; set in SetUpTestSuite and released in TearDownTestSuite.
    static IDirectDraw4* dd_;
};
IDirectDraw4* DirectDrawTest::dd_ = nullptr;

using SurfaceBlit = std::function<void(const VIDEO& src, IDirectDrawSurface4* surface, const RefGeometry& g)>;
using SurfaceRule = std::function<uint16_t(uint16_t s, uint16_t d)>;
}  // namespace

// 45 pixels of 16 bits do not fill a row of whole 32-bit words, so the surface's pitch is wider
// than its width: every blit must walk rows by the pitch.
TEST_F(DirectDrawTest, SurfaceBlitsMatchTheModelAtTheSurfacesPitch) {
    // A row of 45 pixels is 90 bytes, which is not a whole number of 32-bit words.
    const int w = 45, h = 9;
    IDirectDrawSurface4* surface = MakeSurface(w, h);
    ASSERT_NE(surface, nullptr);
    EXPECT_GE(Pitch(surface), 2 * w);
    // Each family pairs a VIDEO method with a rule that gives the expected destination pixel from
    // the source pixel s and the old destination pixel d.
    struct Family {
        const char* name;
        SurfaceBlit blit;
        std::function<SurfaceRule(uint16_t key, int rgb565)> rule;
    } families[] = {
        {"BlitToSurface",
         [](const VIDEO& s, IDirectDrawSurface4* f, const RefGeometry& g) { s.BlitToSurface(f, g.x, g.y, g.l, g.t, g.r, g.b); },
         [](uint16_t key, int rgb565) -> SurfaceRule {
             // The shadow key halves the destination in the current layout; the colour key leaves
             // the destination alone; any other pixel is copied.
             return [=](uint16_t s, uint16_t d) { return s == g_shadowKey ? RefHalf(d, rgb565) : (s == key ? d : s); };
         }},
        {"PutToSurface",
         [](const VIDEO& s, IDirectDrawSurface4* f, const RefGeometry& g) { s.PutToSurface(f, g.x, g.y, g.l, g.t, g.r, g.b); },
         [](uint16_t, int) -> SurfaceRule { return [](uint16_t s, uint16_t) { return s; }; }},
        {"BlitToSurfaceNoShadow",
         [](const VIDEO& s, IDirectDrawSurface4* f,
            const RefGeometry& g) { s.BlitToSurfaceNoShadow(f, g.x, g.y, g.l, g.t, g.r, g.b); },
         [](uint16_t, int) -> SurfaceRule {
             // The no-shadow variants skip both the shadow key and pure green, and never halve.
             return [](uint16_t s, uint16_t d) { return (s == g_shadowKey || s == g_pureGreen) ? d : s; };
         }},
        {"BlitToSurfaceNoShadowUnclipped",
         [](const VIDEO& s, IDirectDrawSurface4* f,
            const RefGeometry& g) { s.BlitToSurfaceNoShadowUnclipped(f, g.x, g.y, g.l, g.t, g.r, g.b); },
         [](uint16_t, int) -> SurfaceRule {
             return [](uint16_t s, uint16_t d) { return (s == g_shadowKey || s == g_pureGreen) ? d : s; };
         }},
        {"MultiplyToSurface",
         [](const VIDEO& s, IDirectDrawSurface4* f,
            const RefGeometry& g) { s.MultiplyToSurface(f, g.x, g.y, g.l, g.t, g.r, g.b); },
         [](uint16_t key, int rgb565) -> SurfaceRule {
             return [=](uint16_t s, uint16_t d) {
                 if (s == key) return d;
                 RefRgb a = RefSplit(s, rgb565), b = RefSplit(d, rgb565);
                 // Each product is divided by that channel's range: 32 for red and blue, and 64
                 // for green under RGB565, so green 63 on green 32 gives 63 × 32 / 64 = 31.
                 return RefJoin({b.r * a.r / 32, b.g * a.g / (rgb565 ? 64 : 32), b.b * a.b / 32}, rgb565);
             };
         }},
    };
    for (const Family& family : families)
        for (int rgb565 : {1, 0}) {
            // The layout is set before the source picture and the image are made, so the pixels,
            // the globals and the rules all use it.
            UseLayout(rgb565);
            RefPicture source = Source();
            for (const RefGeometry& g : RefGeometries(kSourceWidth, kSourceHeight, w, h)) {
                SCOPED_TRACE(std::string(family.name) + " " + g.name + (rgb565 ? " RGB565" : " RGB555"));
                VIDEO src;
                Fill(src, source);
                RefPicture expected = Destination(w, h);
                WriteSurface(surface, expected);
                family.blit(src, surface, g);
                // The colour key is the source's top-left pixel.
                SurfaceRule rule = family.rule(source.at(0, 0), rgb565);
                // The model applies the rule over the same clipped rectangle onto the expected
                // picture.
                RefBlit(source, g.l, g.t, g.r, g.b, expected, {0, 0, w, h}, g.x, g.y,
                        [&](uint16_t s, uint16_t d, int, int) { return rule(s, d); });
                ExpectSamePixels(ReadSurface(surface), expected);
                // Stops at the first failing geometry to keep the output short.
                if (HasFailure()) break;
            }
        }
    surface->Release();
}

TEST_F(DirectDrawTest, MaskBlendReadsTheSecondImageAtTheDestination) {
    const int w = 45, h = 9;
    IDirectDrawSurface4* surface = MakeSurface(w, h);
    ASSERT_NE(surface, nullptr);
    UseLayout(0);
    RefPicture source = Source();
    VIDEO src, second;
    Fill(src, source);
    // The model clips to this 30 by 6 area, so surface pixels outside it keep their destination
    // value.
    RefPicture other = Destination(30, 6);  // smaller than the surface: pixels beyond it stay
    // Inverting the 15 colour bits makes the second image differ from the destination at every
    // pixel.
    for (uint16_t& p : other.pixels) p = uint16_t(~p & 0x7FFF);
    Fill(second, other);
    for (bool noShadow : {false, true}) {
        for (const RefGeometry& g : RefGeometries(kSourceWidth, kSourceHeight, w, h)) {
            SCOPED_TRACE(g.name + (noShadow ? " no shadow" : " keyed"));
            RefPicture expected = Destination(w, h);
            WriteSurface(surface, expected);
            if (noShadow)
                src.MaskBlendToSurfaceNoShadow(surface, g.x, g.y, g.l, g.t, g.r, g.b, second);
            else
                src.MaskBlendToSurface(surface, g.x, g.y, g.l, g.t, g.r, g.b, second);
            RefBlit(source, g.l, g.t, g.r, g.b, expected, {0, 0, 30, 6}, g.x, g.y,
                    [&](uint16_t s, uint16_t d, int dx, int dy) -> uint16_t {
                        // The keyed form skips the source's top-left colour; the no-shadow form
                        // skips the shadow key and pure green.
                        bool skipped = noShadow ? (s == g_shadowKey || s == g_pureGreen) : s == source.at(0, 0);
                        if (skipped) return d;
                        RefRgb a = RefSplit(d, 0), b = RefSplit(other.at(dx, dy), 0);
                        // The weight is the source's top five bits, 0 to 31; each channel moves
                        // from the surface toward the second image by weight/32, so 10 toward 20
                        // with weight 16 gives 10 + 160/32 = 15.
                        int weight = s >> 10;
                        return RefJoin({a.r + FloorDiv32((b.r - a.r) * weight), a.g + FloorDiv32((b.g - a.g) * weight),
                                        a.b + FloorDiv32((b.b - a.b) * weight)},
                                       0);
                    });
            ExpectSamePixels(ReadSurface(surface), expected);
            if (HasFailure()) break;
        }
    }
    surface->Release();
}

TEST_F(DirectDrawTest, GrabCopiesASurfaceRectangleIntoTheImage) {
    const int w = 45, h = 9;
    IDirectDrawSurface4* surface = MakeSurface(w, h);
    ASSERT_NE(surface, nullptr);
    UseLayout(1);
    RefPicture content = Destination(w, h);
    WriteSurface(surface, content);
    // Here the surface is the source and the image is the destination, so the geometries are built
    // the other way round.
    for (const RefGeometry& g : RefGeometries(w, h, kSourceWidth, kSourceHeight)) {
        SCOPED_TRACE(g.name);
        VIDEO image;
        RefPicture expected = Source();
        Fill(image, expected);
        image.GrabFromSurface(surface, g.x, g.y, g.l, g.t, g.r, g.b);
        RefBlit(content, g.l, g.t, g.r, g.b, expected, {0, 0, kSourceWidth, kSourceHeight}, g.x, g.y,
                [](uint16_t s, uint16_t, int, int) { return s; });
        ExpectSamePixels(Picture(image), expected);
    }
    surface->Release();
}

TEST_F(DirectDrawTest, SceneBlitsStopAt640By480OfALargerSurface) {
    // The scratch surface is larger than the 640 by 480 scene, so the two clips can be told apart.
    IDirectDrawSurface4* scratch = MakeSurface(704, 512);
    ASSERT_NE(scratch, nullptr);
    UseLayout(1);
    VIDEO image;
    Fill(image, RefPicture(4, 4, 0x1234));
    image.PutPixel(0, 0, 0x0001);  // the key; every other pixel draws
    WriteSurface(scratch, RefPicture(704, 512, 0));
    // At (638, 478), only the top-left 2 by 2 of the 4 by 4 image falls inside the scene.
    image.BlitToSurface(scratch, 638, 478, 0, 0, 4, 4);
    RefPicture after = ReadSurface(scratch);
    // (639, 479) is image pixel (1, 1), which is not the key.
    EXPECT_EQ(after.at(639, 479), 0x1234);
    EXPECT_EQ(after.at(640, 479), 0) << "clipped to the 640 x 480 scene";
    EXPECT_EQ(after.at(639, 480), 0);
    image.BlitToSurfaceNoShadowUnclipped(scratch, 638, 478, 0, 0, 4, 4);
    after = ReadSurface(scratch);
    // (641, 481) is image pixel (3, 3).
    EXPECT_EQ(after.at(641, 481), 0x1234) << "clipped only to the surface";
    scratch->Release();
}

TEST_F(DirectDrawTest, SurfacesThatCannotBeDrawnAreLeftAlone) {
    UseLayout(1);
    VIDEO image, empty;
    Fill(image, RefPicture(4, 4, 0x1234));
    // A null surface leaves everything unchanged, including the image, which GrabFromSurface would
    // otherwise overwrite.
    image.BlitToSurface(nullptr, 0, 0, 0, 0, 4, 4);
    image.PutToSurface(nullptr, 0, 0, 0, 0, 4, 4);
    image.GrabFromSurface(nullptr, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(image.GetBuffer()[5], 0x1234);

    IDirectDrawSurface4* surface = MakeSurface(8, 8);
    ASSERT_NE(surface, nullptr);
    WriteSurface(surface, RefPicture(8, 8, 0x0F0F));
    // An image without a buffer draws nothing; as the second image of a mask blend it also blocks
    // drawing.
    empty.BlitToSurface(surface, 0, 0, 0, 0, 4, 4);
    empty.PutToSurface(surface, 0, 0, 0, 0, 4, 4);
    image.MaskBlendToSurface(surface, 0, 0, 0, 0, 4, 4, empty);
    EXPECT_EQ(ReadSurface(surface).pixels, RefPicture(8, 8, 0x0F0F).pixels);
    surface->Release();

    // An 8-bit surface holds no 16-bit rows: nothing is written into it.
    IDirectDrawSurface4* indexed = MakeSurface(8, 8, 8);
    // The check runs only when an 8-bit surface could be made.
    if (indexed) {
        DDSURFACEDESC2 desc;
        auto* bytes = static_cast<uint8_t*>(LockSurface(indexed, &desc));
        ASSERT_NE(bytes, nullptr);
        // Fills 8 bytes per row at the pitch; after the put, every one of those bytes must still
        // be 0x55.
        for (int y = 0; y < 8; ++y) std::memset(bytes + y * desc.lPitch, 0x55, 8);
        UnlockSurface(indexed);
        image.PutToSurface(indexed, 0, 0, 0, 0, 4, 4);
        bytes = static_cast<uint8_t*>(LockSurface(indexed, &desc));
        ASSERT_NE(bytes, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(bytes[y * desc.lPitch + x], 0x55);
        UnlockSurface(indexed);
        indexed->Release();
    }
}
