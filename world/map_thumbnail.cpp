// The save thumbnail: nearest-neighbour sampling of the 640 by 480 screen.
#include "world/map_thumbnail.h"

#include <cstddef>
#include <cstdint>

#include "world/map_world.h"
#include "world/world_surface.h"

void ScaleToThumbnail(const PixelPlane& screen, VIDEO& image) {
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    uint16_t* out = image.GetBuffer();
    // The size checks keep every sampled row and column inside the 640 by 480 area of the screen.
    if (!out || w <= 0 || h <= 0 || screen.empty() || screen.width < 640 || screen.height < 480) return;
    for (int i = 0; i < h; ++i) {
        // The product is formed in 64 bits. With h = 60, rows 0, 8, 16 up to 472 are sampled.
        const uint16_t* row = screen.at(0, int(int64_t(i) * 480 / h));
        // With w = 80, columns 0, 8 up to 632 are sampled for each output row.
        for (int j = 0; j < w; ++j) out[ptrdiff_t(i) * w + j] = row[int64_t(j) * 640 / w];
    }
}

void MapWorld::MakeThumbnail(WorldSurface* surface, VIDEO* image) {
    if (!surface || !image) return;
    const PixelPlane screen = surface->Lock();
    if (screen.empty()) return;
    ScaleToThumbnail(screen, *image);
    surface->Unlock();
}
