// GrGAMEENDWindow: the opaque background and the three buttons.
#include "gameplay/win32/title_window.h"

#include <cstring>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/win32/screen_window.h"
#include "media/present_screen.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace {

constexpr int kButtonStyle = 3;  // three frames, opaque
constexpr int kButtonWidth = 108, kButtonHeight = 34, kButtonX = 440;

// Allocates this window's state through GR_CREATE_STATE and returns false when that fails. It then
// loads the background and creates the three picture buttons as children of this window.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* screen = GR_CREATE_STATE(GrGAMEENDWindowData, wnd);
    if (!screen) return false;
    // For a child window, the hMenu member of CREATESTRUCT carries the control id the parent gave,
    // so it is kept as this screen's id.
    screen->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    screen->background.LoadFile("介面\\進入遊戲.vd");
    // The three buttons share x 440 and a 108 x 34 size and are stacked at y 310, 360 and 410,
    // which leaves a 16-pixel gap between them.
    CreatePictureButton(wnd, "介面\\初出茅廬.vd", kButtonStyle, kButtonX, 310, kButtonWidth, kButtonHeight,
                        kTitleNewGameId, true);
    CreatePictureButton(wnd, "介面\\捲土重來2.vd", kButtonStyle, kButtonX, 360, kButtonWidth, kButtonHeight,
                        kTitleContinueId, true);
    CreatePictureButton(wnd, "介面\\卸甲歸田.vd", kButtonStyle, kButtonX, 410, kButtonWidth, kButtonHeight,
                        kTitleQuitId, true);
    return true;
}

void OnPaint(HWND wnd, GrGAMEENDWindowData& screen) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    // Only the invalidated rectangle from BeginPaint is copied from the background, without
    // transparency.
    BlitUpdateArea(wnd, dc, ps, screen.background, kWindowBlitOpaque);
    EndPaint(wnd, &ps);
}

void OnCommand(HWND wnd, GrGAMEENDWindowData&, WPARAM wParam, LPARAM lParam) {
    // Only click notifications are handled, and any other notification code from a child is
    // ignored. The sending button's handle is passed on to CloseScreen.
    if (HIWORD(wParam) != GBN_CLICKED) return;
    HWND from = reinterpret_cast<HWND>(lParam);
    switch (LOWORD(wParam)) {
    case kTitleQuitId:
        // Outside debug mode the stage files are deleted first. PostQuitMessage(0) then ends the
        // message loop with exit code 0.
        if (!g_debugMode) DeleteStageFiles();
        PostQuitMessage(0);
        break;
    case kTitleContinueId:
        CloseScreen(wnd, kTitleContinueId, from, MWM_LOADMENU);
        break;
    case kTitleNewGameId:
        g_extractedArchive[0] = '\0';  // the first stage's archive is extracted again
        // The first-stage flag and the map folder are set before CloseScreen is called with
        // MWM_NEWGAME.
        g_firstStageLoad = 1;
        std::strcpy(g_mapFolder, ".\\s1map");
        CloseScreen(wnd, kTitleNewGameId, from, MWM_NEWGAME);
        break;
    default:
        break;
    }
}

LRESULT HandleMessage(HWND wnd, GrGAMEENDWindowData& screen, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Paint and command messages go to the handlers here, and the third slot is left empty.
    static constexpr ScreenHandlers<GrGAMEENDWindowData> kHandlers{OnPaint, OnCommand, nullptr};
    return HandleScreenMessage(wnd, screen, msg, wParam, lParam, kHandlers);
}

}  // namespace

bool RegisterGrGAMEENDWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrGAMEENDWindowClass, CS_HREDRAW | CS_VREDRAW, GrGAMEENDWindowWndProc);
}

void UnregisterGrGAMEENDWindow(HINSTANCE instance) { UnregisterClassA(kGrGAMEENDWindowClass, instance); }

LRESULT CALLBACK GrGAMEENDWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The shared window procedure runs OnCreate on creation and routes every later message through
    // HandleMessage with this window's state.
    return RunGrWindowProc<GrGAMEENDWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
