// GrSystemWindow: painting the two switches, toggling them, and the exit to the title.
#include "gameplay/win32/system_window.h"

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/win32/screen_window.h"
#include "media/present_screen.h"
#include "media/sound_device.h"
#include "media/win32/display_present.h"
#include "world/stage_music.h"

namespace {

constexpr int kButtonStyle = 0;  // two frames, keyed
constexpr int kButtonWidth = 66, kButtonHeight = 25, kButtonX = 12;
// The on and off pictures are drawn from their top left at x 76, level with the sound and music
// buttons.
constexpr int kSwitchX = 76, kSwitchWidth = 22, kSwitchHeight = 20;
constexpr int kSoundSwitchY = 15, kMusicSwitchY = 40;

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* screen = GR_CREATE_STATE(GrSystemWindowData, wnd);
    if (!screen) return false;
    screen->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    screen->background.LoadFile("介面\\系統底圖.vd");
    screen->on.LoadFile("介面\\開.vd");
    screen->off.LoadFile("介面\\關.vd");
    CreatePictureButton(wnd, "介面\\音效.vd", kButtonStyle, kButtonX, 13, kButtonWidth, kButtonHeight, kSystemSoundId,
                        true);
    CreatePictureButton(wnd, "介面\\音樂.vd", kButtonStyle, kButtonX, 38, kButtonWidth, kButtonHeight, kSystemMusicId,
                        true);
    CreatePictureButton(wnd, "介面\\結束.vd", kButtonStyle, kButtonX, 65, kButtonWidth, kButtonHeight, kSystemExitId,
                        true);
    return true;
}

// A nonzero on draws the on picture. The switch is always drawn at its full 22 by 20 size.
void DrawSwitch(HWND wnd, HDC dc, const GrSystemWindowData& screen, int y, int on) {
    WindowBlit(wnd, dc, on ? &screen.on : &screen.off, kSwitchX, y, 0, 0, kSwitchWidth, kSwitchHeight,
               kWindowBlitKeyed);
}

void OnPaint(HWND wnd, GrSystemWindowData& screen) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    // The background goes under the update area before the two switches, so the switches are never
    // covered.
    BlitUpdateArea(wnd, dc, ps, screen.background, kWindowBlitKeyed);
    DrawSwitch(wnd, dc, screen, kSoundSwitchY, g_soundOn);
    DrawSwitch(wnd, dc, screen, kMusicSwitchY, g_musicOn);
    EndPaint(wnd, &ps);
}

// Each switch closes the screen; the player opens it again for the other one.
void OnCommand(HWND wnd, GrSystemWindowData&, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != GBN_CLICKED) return;
    const int id = LOWORD(wParam);
    switch (id) {
    case kSystemSoundId:
        // Flips between 0 and 1. Only the music switch also acts on the playing music.
        g_soundOn = (g_soundOn + 1) % 2;
        break;
    case kSystemMusicId:
        g_musicOn = (g_musicOn + 1) % 2;
        if (g_musicOn)
            ResumeMusic();
        else
            PauseMusic();
        break;
    case kSystemExitId:
        // Leaving for the title sends no GRN_CLOSED, unlike the two switches.
        LeaveScreenForTitle(wnd);
        return;
    default:
        return;
    }
    // The button's id and window go to the parent with GRN_CLOSED.
    CloseScreen(wnd, id, reinterpret_cast<HWND>(lParam));
}

LRESULT HandleMessage(HWND wnd, GrSystemWindowData& screen, UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is no click handler, so WM_LBUTTONUP only returns 0.
    static constexpr ScreenHandlers<GrSystemWindowData> kHandlers{OnPaint, OnCommand, nullptr};
    return HandleScreenMessage(wnd, screen, msg, wParam, lParam, kHandlers);
}

}  // namespace

bool RegisterGrSystemWindow(HINSTANCE instance, int) {
    // The window is redrawn whenever its size changes.
    return RegisterGrClass(instance, kGrSystemWindowClass, CS_HREDRAW | CS_VREDRAW, GrSystemWindowWndProc);
}

void UnregisterGrSystemWindow(HINSTANCE instance) { UnregisterClassA(kGrSystemWindowClass, instance); }

LRESULT CALLBACK GrSystemWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrSystemWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
