// GrGrpButton: invisible hot rectangles over a picture that another window draws; a press and a
// release in the same rectangle is a click.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"

namespace {

constexpr UINT kGrGrpButtonClassStyle = 0x0400;

// A null info, a null region array or a count of 0 or less leaves count at 0, so no press ever
// hits a region. A larger count is clamped: asking for 14 keeps only the first
// kGrGrpButtonMaxRegions rectangles.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* group = GR_CREATE_STATE(GrGrpButtonData, wnd);
    if (!group) return false;
    group->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    const auto* info = static_cast<const GrGrpButtonCreateInfo*>(cs.lpCreateParams);
    if (info && info->regions && info->count > 0) {
        group->count = info->count < kGrGrpButtonMaxRegions ? info->count : kGrGrpButtonMaxRegions;
        for (int i = 0; i < group->count; ++i) group->regions[i] = info->regions[i];
    }
    return true;
}

bool HoldsCapture(HWND wnd) { return GetCapture() == wnd; }

LRESULT HandleMessage(HWND wnd, GrGrpButtonData& group, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_KILLFOCUS:
        if (HoldsCapture(wnd)) ReleaseCapture();
        return 0;
    case WM_PAINT: {
        // Nothing to draw: the picture behind the group shows through.
        PAINTSTRUCT ps;
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    // A second press while the capture is held is ignored. A press that misses every region takes
    // no capture, so its release is ignored too. pressed is set only here, just before the capture
    // is taken.
    case WM_LBUTTONDOWN: {
        if (HoldsCapture(wnd)) return 0;
        int hit = FindGrRegion(group.regions, group.count, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (hit < 0) return 0;
        group.pressed = hit;
        SetCapture(wnd);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!HoldsCapture(wnd)) return 0;
        // The capture is released before the parent is told, so the parent may create, hide or
        // destroy windows freely. pressed is not cleared; it is read again only after a new press
        // has set it.
        ReleaseCapture();
        int hit = FindGrRegion(group.regions, group.count, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (hit >= 0 && hit == group.pressed) {
            // The region index goes in the high word and the low 16 bits of the child id in the
            // low word: region 2 of group 0x1234 sends 0x00021234. A release over another region,
            // or over none, sends nothing.
            SendMessageA(GetParent(wnd), WM_REGIONCLICK, WPARAM(hit) << 16 | WPARAM(group.id & 0xFFFF),
                         reinterpret_cast<LPARAM>(wnd));
        }
        return 0;
    }
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrGrpButton(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrGrpButtonClass, kGrGrpButtonClassStyle, GrGrpButtonWndProc);
}

void UnregisterGrGrpButton(HINSTANCE instance) { UnregisterClassA(kGrGrpButtonClass, instance); }

LRESULT CALLBACK GrGrpButtonWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrGrpButtonData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
