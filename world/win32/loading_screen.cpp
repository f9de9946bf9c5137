// The loading screen drawn while a stage archive is extracted.
#include "world/win32/loading_screen.h"

#include <windows.h>
#include <ddraw.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "media/blit_clip.h"
#include "media/present_screen.h"
#include "media/stage_archive.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "media/win32/surface_lock.h"
#include "world/app_globals.h"
#include "world/stage.h"

namespace {
constexpr int kLoadingWidth = 640;
constexpr int kLoadingHeight = 480;
const char kBlankName[] = "                                                         ";  // 57 blanks

// Copies the loading picture into the back surface row by row; nothing when the picture is not
// 640 x 480 or the surface cannot be locked.
void CopyLoadingPicture() {
    // The size is checked before the lock, because the copy takes the source as exactly 640 x 480
    // pixels.
    if (g_loadingImage.GetWidth() != kLoadingWidth || g_loadingImage.GetHeight() != kLoadingHeight) return;
    SurfacePlaneLock lock(g_backSurface);
    const PixelPlane& plane = lock.plane();
    // Each row is copied from its own start in the locked plane, 640 pixels of 2 bytes each. A
    // surface smaller than the picture is left untouched.
    if (!plane.pixels || plane.width < kLoadingWidth || plane.height < kLoadingHeight) return;
    const uint16_t* source = g_loadingImage.GetBuffer();
    for (int y = 0; y < kLoadingHeight; ++y)
        std::memcpy(plane.pixels + plane.stride * y, source + size_t(kLoadingWidth) * y, kLoadingWidth * 2);
}
}  // namespace

void DrawLoadProgress(int entry, int count) {
    // Clearing first leaves a blank screen whenever the picture is not copied.
    ClearScreenImage();
    CopyLoadingPicture();
    HDC dc = nullptr;
    if (g_backSurface && g_backSurface->GetDC(&dc) == DD_OK) {
        // The 64-bit product keeps entry * 100 from overflowing. Example: entry 3 of 12 gives 25,
        // and a zero count shows 0.
        const int percent = count > 0 ? int(int64_t(entry) * 100 / count) : 0;
        char text[64];
        std::snprintf(text, sizeof text, "資料載入 %d ％                    ", percent);
        TextOutA(dc, 10, 400, text, int(std::strlen(text)));
        // The blank line is drawn first at the name's position, so each frame's name is drawn over
        // blanks.
        TextOutA(dc, 10, 440, kBlankName, int(std::strlen(kBlankName)));
        // An index outside the extracted names gives an empty name, so only the blanks appear.
        const char* name = g_extractIndex >= 0 && g_extractIndex < g_extractedCount ? g_extractedNames[g_extractIndex] : "";
        TextOutA(dc, 10, 440, name, int(std::strlen(name)));
        // The DC is released before PresentFrame uses the surface.
        g_backSurface->ReleaseDC(dc);
    }
    PresentFrame(0);
}

// Install this before any stage archive is extracted, or no progress is drawn.
void InstallLoadingScreen() { g_loadProgressDrawer = DrawLoadProgress; }
