// MapWorld: the save thumbnail taken from a locked surface.
#include "media/win32/surface_lock.h"
#include "world/map_thumbnail.h"
#include "world/map_world.h"

void MapWorld::MakeThumbnail(IDirectDrawSurface4* surface, VIDEO* image) {
    if (!image) return;
    SurfacePlaneLock lock(surface);
    ScaleToThumbnail(lock.plane(), *image);
}
