// The save thumbnail: which screen pixels the small picture samples, and the world's operation
// that takes it from a surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/blit_clip.h"
#include "media/video.h"
#include "tests/world/world_render_fixture.h"
#include "world/map_thumbnail.h"
#include "world/map_world.h"

namespace {

// A 640 by 480 screen in rows of 700 pixels; the padding holds a value no sample may take.
struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(700 * 480, 0xFFFF);
    // The plane covers the 640 by 480 picture with a pitch of 700, so each row starts 700 pixels
    // after the previous one and the 0xFFFF padding sits between them.
    PixelPlane plane() { return PixelPlane{pixels.data(), 640, 480, 700}; }
};

TEST(MapThumbnailTest, A192By143PictureSamplesEveryThirdRowAndColumnOrSo) {
    Screen columns, rows;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Each pixel holds its own column here and its own row below, so every thumbnail pixel
            // tells which screen pixel it sampled.
            columns.pixels[y * 700 + x] = uint16_t(x);
            rows.pixels[y * 700 + x] = uint16_t(y);
        }
    VIDEO image;
    ASSERT_TRUE(image.Create(192, 143));
    ScaleToThumbnail(columns.plane(), image);
    const uint16_t* p = image.GetBuffer();
    // The columns fit floor(i * 640 / 192): 3.33 gives 3, 6.67 gives 6, 10 gives 10, and i = 191
    // gives 636.67, so 636.
    EXPECT_EQ((std::vector<uint16_t>{p[0], p[1], p[2], p[3]}), (std::vector<uint16_t>{0, 3, 6, 10}));
    EXPECT_EQ(p[191], 636);
    EXPECT_EQ(p[142 * 192 + 191], 636);

    ScaleToThumbnail(rows.plane(), image);
    // Rows step as floor(j * 480 / 143): 3.36, 6.71 and 10.07 give 3, 6 and 10, and row 142 gives
    // 476.
    EXPECT_EQ((std::vector<uint16_t>{p[0], p[192], p[2 * 192], p[3 * 192]}), (std::vector<uint16_t>{0, 3, 6, 10}));
    EXPECT_EQ(p[142 * 192 + 5], 476);
}

TEST(MapThumbnailTest, ASmallOrMissingScreenLeavesThePicture) {
    VIDEO image;
    ASSERT_TRUE(image.Create(192, 143));
    image.GetBuffer()[0] = 42;
    std::vector<uint16_t> small(320 * 240, 7);
    // A 320 by 240 screen and a default plane are both left unsampled, so the marked 42 survives.
    ScaleToThumbnail(PixelPlane{small.data(), 320, 240, 320}, image);
    ScaleToThumbnail(PixelPlane{}, image);
    EXPECT_EQ(image.GetBuffer()[0], 42);
}

TEST(MapThumbnailTest, TheWorldTakesItFromTheLockedSurfaceByItsPitch) {
    auto world = std::make_unique<MapWorld>();
    MemorySurface surface(700);
    // The values pass 65535 and wrap in uint16_t, which is why the last expectation casts its sum.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) surface.at(x, y) = uint16_t(y * 640 + x);
    VIDEO image;
    ASSERT_TRUE(image.Create(192, 143));
    world->MakeThumbnail(&surface, &image);
    const uint16_t* p = image.GetBuffer();
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[192 + 1], 3 * 640 + 3);
    EXPECT_EQ(p[142 * 192 + 191], uint16_t(476 * 640 + 636));
    EXPECT_EQ(surface.locks, 1);
    EXPECT_EQ(surface.unlocks, 1);

    // Marking pixel 1 shows whether any of the three failing calls below writes to the picture.
    image.GetBuffer()[1] = 42;
    surface.failLock = true;
    world->MakeThumbnail(&surface, &image);
    world->MakeThumbnail(nullptr, &image);
    world->MakeThumbnail(&surface, nullptr);
    EXPECT_EQ(p[1], 42) << "a surface that cannot be locked leaves the picture";
    EXPECT_EQ(surface.unlocks, 1) << "and is not unlocked";
}

}  // namespace
