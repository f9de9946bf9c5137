// GrScrollBar: a skinned scroll bar of three GrButton children. The arrows step a line while
// held, a click on the bar steps a page, the thumb follows the position and can be dragged.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/video.h"

namespace {

constexpr UINT kGrScrollBarClassStyle = 0x0400;
constexpr uint8_t kHoverStyle = 1;

// SBM_SETSCROLLINFO and SBM_GETSCROLLINFO copy a GrScrollInfo straight from or to the caller's
// SCROLLINFO pointer, so the two sizes must match.
static_assert(sizeof(GrScrollInfo) == sizeof(SCROLLINFO), "the bar's scroll information is a SCROLLINFO");

// The extent of a window's client rectangle along the bar's axis.
int Length(HWND wnd, bool vertical) {
    // A null child leaves the rectangle at zero, giving a length of 0 instead of calling
    // GetClientRect with no window.
    RECT r{};
    if (wnd) GetClientRect(wnd, &r);
    return vertical ? r.bottom - r.top : r.right - r.left;
}

GrScrollGeometry Geometry(HWND bar, const GrScrollBarData& data) {
    bool v = data.vertical;
    // The order here is bar, back arrow, thumb, forward arrow, and it must match the
    // GrScrollGeometry fields the scroll functions read.
    return {Length(bar, v), Length(data.back, v), Length(data.thumb, v), Length(data.forward, v)};
}

// The buttons are created without WS_VISIBLE; the bar's WM_PAINT shows them. The strip is copied
// by GrButton's creation, so it only has to outlive the CreateWindowExA call.
HWND CreateSkinButton(HWND bar, const VIDEO& strip, int id, int x, int y, int w, int h) {
    GrButtonCreateInfo info{};
    info.style = kHoverStyle;
    info.sharedImage = &strip;
    return CreateWindowExA(0, kGrButtonClass, "", WS_CHILD, x, y, w, h, bar, reinterpret_cast<HMENU>(INT_PTR(id)),
                           GetModuleHandleA(nullptr), &info);
}

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* data = GR_CREATE_STATE(GrScrollBarData, wnd);
    if (!data) return false;
    GrScrollBarCreateInfo info{};
    if (cs.lpCreateParams) info = *static_cast<const GrScrollBarCreateInfo*>(cs.lpCreateParams);
    info.skinFile[sizeof info.skinFile - 1] = 0;
    data->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    // Orientation 0 makes a vertical bar; any other value makes a horizontal one.
    data->vertical = info.orientation == 0;
    data->info = DefaultGrScrollInfo();

    VIDEO skin;
    skin.LoadFile(info.skinFile);
    // The skin is a grid of kGrScrollSkinColumns by kGrScrollSkinRows cells. Each button takes one
    // full-width row, so row r spans y from cellH*r to cellH*(r+1). Which row belongs to which
    // button depends on the orientation.
    const int cellW = skin.GetWidth() / kGrScrollSkinColumns;
    const int cellH = skin.GetHeight() / kGrScrollSkinRows;
    const GrScrollSkinRows rows = data->vertical ? kGrVerticalSkinRows : kGrHorizontalSkinRows;
    VIDEO backStrip, thumbStrip, forwardStrip;  // the buttons copy them while they are created
    backStrip.CreateFromRect(skin, 0, cellH * rows.back, skin.GetWidth(), cellH * (rows.back + 1));
    thumbStrip.CreateFromRect(skin, 0, cellH * rows.thumb, skin.GetWidth(), cellH * (rows.thumb + 1));
    forwardStrip.CreateFromRect(skin, 0, cellH * rows.forward, skin.GetWidth(), cellH * (rows.forward + 1));

    // The back arrow sits at the origin, the forward arrow at the far end of the creation size,
    // and the thumb starts just past the back arrow. Nothing here moves them again when the bar is
    // resized.
    data->back = CreateSkinButton(wnd, backStrip, kGrScrollBackId, 0, 0, cellW, cellH);
    if (data->vertical) {
        data->forward = CreateSkinButton(wnd, forwardStrip, kGrScrollForwardId, 0, cs.cy - cellH, cellW, cellH);
        data->thumb = CreateSkinButton(wnd, thumbStrip, kGrScrollThumbId, 0, cellH, cellW, cellH);
    } else {
        data->forward = CreateSkinButton(wnd, forwardStrip, kGrScrollForwardId, cs.cx - cellW, 0, cellW, cellH);
        data->thumb = CreateSkinButton(wnd, thumbStrip, kGrScrollThumbId, cellW, 0, cellW, cellH);
    }
    return true;
}

// Moves the thumb so that it starts at start along the axis, keeping its size, and shows it.
void MoveThumbTo(const GrScrollBarData& data, int start) {
    // SWP_SHOWWINDOW makes the thumb visible even before the bar's first paint has shown it. The
    // thumb keeps its current client size.
    if (!data.thumb) return;
    RECT r{};
    GetClientRect(data.thumb, &r);
    int x = data.vertical ? 0 : start;
    int y = data.vertical ? start : 0;
    SetWindowPos(data.thumb, nullptr, x, y, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void PlaceThumb(HWND wnd, const GrScrollBarData& data) {
    MoveThumbTo(data, GrScrollThumbStart(data.info, Geometry(wnd, data)));
}

// Tells the parent the code and the position after the change. The parent may do anything with
// the bar meanwhile, so callers touch nothing of it afterwards.
void Notify(HWND wnd, const GrScrollBarData& data, int code) {
    UINT msg = data.vertical ? WM_VSCROLL : WM_HSCROLL;
    // Only 16 bits of the position fit in the high word: a position of 70000 reaches the parent as
    // 4464.
    SendMessageA(GetParent(wnd), msg, MAKEWPARAM(code, uint16_t(data.info.position)), reinterpret_cast<LPARAM>(wnd));
}

void Step(HWND wnd, GrScrollBarData& data, bool (*step)(GrScrollInfo&), int code) {
    // When the step function returns false, the thumb stays where it is and the parent hears
    // nothing.
    if (!step(data.info)) return;
    PlaceThumb(wnd, data);
    Notify(wnd, data, code);
}

void OnThumbDragged(HWND wnd, GrScrollBarData& data) {
    // pointer starts at zero in case the thumb does not answer. The thumb reports the last pointer
    // position in its own coordinates, and these are mapped into the bar's. The thumb's start is
    // then placed at the pointer itself, only if GrScrollDragTo accepts that offset.
    int32_t pointer[2] = {0, 0};
    SendMessageA(data.thumb, WM_BUTTON_GETMOUSE, 0, reinterpret_cast<LPARAM>(pointer));
    POINT p{pointer[0], pointer[1]};
    MapWindowPoints(data.thumb, wnd, &p, 1);
    int along = data.vertical ? p.y : p.x;
    if (!GrScrollDragTo(data.info, Geometry(wnd, data), along)) return;
    MoveThumbTo(data, along);
    Notify(wnd, data, kGrScrollThumbTrack);
}

// An arrow's hold: each press (repeated by the button while held) restarts the arrow's fast
// timer and steps; a release stops it, and so does a drag off the arrow, after which the
// button sends no release.
void OnArrow(HWND wnd, GrScrollBarData& data, HWND arrow, int code, bool back) {
    // SetTimer on an id that is already running restarts it, so each GBN_PRESSED (which the button
    // repeats while held) delays the fast repeat anew. The back arrow arms its timer before
    // stepping; the forward arrow arms it after.
    UINT_PTR timer = back ? kGrScrollBackTimer : kGrScrollForwardTimer;
    switch (code) {
    case GBN_PRESSED:
        if (back) {
            SetTimer(wnd, timer, kGrScrollRepeatMs, nullptr);
            Step(wnd, data, GrScrollLineBack, kGrScrollLineBack);
        } else {
            Step(wnd, data, GrScrollLineForward, kGrScrollLineForward);
            SetTimer(wnd, timer, kGrScrollRepeatMs, nullptr);
        }
        break;
    case GBN_RELEASED:
    case GBN_CLICKED:
        KillTimer(wnd, timer);
        break;
    case GBN_DRAGGED:
        // A button dragged off while held releases its capture and sends no release afterwards. So
        // a lost capture here is the only sign the hold has ended.
        if (GetCapture() != arrow) KillTimer(wnd, timer);
        break;
    default:
        break;
    }
}

void OnCommand(HWND wnd, GrScrollBarData& data, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    // lParam carries the notifying child's handle. Commands from other windows, and thumb codes
    // other than GBN_DRAGGED, are ignored.
    if (from && from == data.back) {
        OnArrow(wnd, data, from, code, true);
    } else if (from && from == data.forward) {
        OnArrow(wnd, data, from, code, false);
    } else if (from && from == data.thumb && code == GBN_DRAGGED) {
        OnThumbDragged(wnd, data);
    }
}

// A timer tick steps only while its arrow is still held.
void OnTimer(HWND wnd, GrScrollBarData& data, WPARAM timer) {
    bool back = timer == kGrScrollBackTimer;
    // Timer ids other than the two arrow timers are ignored. A tick that finds its arrow without
    // the capture kills the timer instead of stepping, which ends holds whose release was never
    // reported.
    if (!back && timer != kGrScrollForwardTimer) return;
    HWND arrow = back ? data.back : data.forward;
    if (!arrow || GetCapture() != arrow) {
        KillTimer(wnd, timer);
        return;
    }
    if (back) {
        Step(wnd, data, GrScrollLineBack, kGrScrollLineBack);
    } else {
        Step(wnd, data, GrScrollLineForward, kGrScrollLineForward);
    }
}

void OnBarClick(HWND wnd, GrScrollBarData& data, int x, int y) {
    int along = data.vertical ? y : x;
    // The click position is compared with the thumb's start: with the thumb at 40, a click at 25
    // pages back and a click at 40 or beyond pages forward. Clicks on the child buttons go to the
    // buttons themselves.
    if (along < GrScrollThumbStart(data.info, Geometry(wnd, data))) {
        Step(wnd, data, GrScrollPageBack, kGrScrollPageBack);
    } else {
        Step(wnd, data, GrScrollPageForward, kGrScrollPageForward);
    }
}

void OnPaint(HWND wnd, const GrScrollBarData& data) {
    PAINTSTRUCT ps;
    // The bar draws nothing of its own. Its paint is what first shows the three buttons, with
    // SW_SHOWNA so that none of them is activated.
    BeginPaint(wnd, &ps);
    EndPaint(wnd, &ps);
    const HWND buttons[] = {data.back, data.forward, data.thumb};
    for (HWND button : buttons)
        if (button) ShowWindow(button, SW_SHOWNA);
}

LRESULT HandleMessage(HWND wnd, GrScrollBarData& data, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        KillTimer(wnd, kGrScrollBackTimer);
        KillTimer(wnd, kGrScrollForwardTimer);
        return 0;
    case SBM_SETPOS:
        // The position and range are stored as given, without clamping and without moving the
        // thumb. The thumb catches up on the next step or drag.
        data.info.position = int32_t(wParam);
        return 0;
    case SBM_GETPOS:
        return data.info.position;
    case SBM_SETRANGE:
        data.info.minimum = int32_t(wParam);
        data.info.maximum = int32_t(lParam);
        return 0;
    case SBM_GETRANGE:
        // wParam and lParam are caller pointers to 32-bit ints; a null pointer simply skips that
        // value.
        if (wParam) *reinterpret_cast<int32_t*>(wParam) = data.info.minimum;
        if (lParam) *reinterpret_cast<int32_t*>(lParam) = data.info.maximum;
        return 0;
    case SBM_SETSCROLLINFO:
        // The whole structure is replaced, whatever fields the caller set, and the thumb is not
        // moved.
        if (lParam) data.info = *reinterpret_cast<const GrScrollInfo*>(lParam);
        return 0;
    case SBM_GETSCROLLINFO:
        if (lParam) *reinterpret_cast<GrScrollInfo*>(lParam) = data.info;
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, data, wParam, lParam);
        return 0;
    case WM_TIMER:
        OnTimer(wnd, data, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnBarClick(wnd, data, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_PAINT:
        OnPaint(wnd, data);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        if (GetCapture() == wnd) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
    // These are answered with 0 so that DefWindowProcA never sees them.
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrScrollBar(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrScrollBarClass, kGrScrollBarClassStyle, GrScrollBarWndProc);
}

void UnregisterGrScrollBar(HINSTANCE instance) { UnregisterClassA(kGrScrollBarClass, instance); }

LRESULT CALLBACK GrScrollBarWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrScrollBarData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
