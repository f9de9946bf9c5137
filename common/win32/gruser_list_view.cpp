// GrUserListView: painting the visible icons, scrolling from the vertical bar and selection by
// click.
#include "common/win32/gruser_list_view.h"

#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"

namespace {

constexpr UINT kGrUserListViewClassStyle = 0x0400;
// Selected icons use the keyed blit mode; the others use the dark one.
constexpr int kDarkBlit = 0, kKeyedBlit = 1;
// Each count is drawn this many pixels below the top of its cell.
constexpr int kNumberDrop = 6;

HWND CreateBar(HWND list, uint8_t orientation, int id, int x, int y, int w, int h, bool visible) {
    GrScrollBarCreateInfo info{};
    info.orientation = orientation;
    // Every bar of every list view loads the same skin.
    std::strcpy(info.skinFile, "介面\\scroll.vd");
    // Orientation 0 gives a vertical bar and 1 a horizontal one. The bar is created hidden and
    // shown only when asked for.
    HWND bar = CreateWindowExA(0, kGrScrollBarClass, "", WS_CHILD, x, y, w, h, list,
                               reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), &info);
    if (bar && visible) ShowWindow(bar, SW_SHOW);
    return bar;
}

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* view = GR_CREATE_STATE(GrUserListViewData, wnd);
    if (!view) return false;
    view->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    GrUserListViewCreateInfo info{};
    if (cs.lpCreateParams) info = *static_cast<const GrUserListViewCreateInfo*>(cs.lpCreateParams);
    info.iconStrip[sizeof info.iconStrip - 1] = 0;
    view->icons.LoadFile(info.iconStrip);
    // The vertical bar runs down the right edge and the horizontal bar along the bottom, each
    // stopping t short, which leaves the corner free. For a 200 by 150 view with t of 16, the
    // vertical bar sits at x 184 with height 134 and the horizontal bar at y 134 with width 184.
    // Both bars are created even when hidden.
    const int t = kGrListBarThickness;
    view->vertical = CreateBar(wnd, 0, kGrListVerticalBarId, cs.cx - t, 0, t, cs.cy - t,
                               (info.scrollBars & kGrListVerticalBar) != 0);
    view->horizontal = CreateBar(wnd, 1, kGrListHorizontalBarId, 0, cs.cy - t, cs.cx - t, t,
                                 (info.scrollBars & kGrListHorizontalBar) != 0);
    view->list.Init(info);
    return true;
}

void TellParent(HWND wnd, GrUserListViewData& view) {
    int value = view.list.GetSel();
    // The current selection and the view's id are packed together by GrListSelChangeParam.
    SendMessageA(GetParent(wnd), WM_LIST_SELCHANGE, GrListSelChangeParam(value, view.id), reinterpret_cast<LPARAM>(wnd));
}

void OnPaint(HWND wnd, GrUserListViewData& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    for (const GrListCell& cell : view.list.VisibleCells()) {
        const GrUserListEntry& e = view.list.Entry(cell.entry);
        GrFrameRect r = GrListIconRect(e.icon);
        // An icon whose frame rectangle is empty is not drawn, but its count still is.
        if (r.right > r.left)
            WindowBlit(wnd, dc, &view.icons, cell.x, cell.y, r.left, r.top, r.right, r.bottom,
                       cell.selected ? kKeyedBlit : kDarkBlit);
        if (view.list.ShowsCounts()) {
            char text[16];
            // Sixteen characters hold any int written in decimal.
            std::snprintf(text, sizeof text, "%d", int(e.number));
            DrawTextInWindow(wnd, dc, cell.x, cell.y + kNumberDrop, text, 0, 0);
        }
    }
    EndPaint(wnd, &ps);
}

LRESULT HandleMessage(HWND wnd, GrUserListViewData& view, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        OnPaint(wnd, view);
        return 0;
    case WM_VSCROLL:
        // LOWORD is the code from the child bar. Only a scroll that changes the list tells the
        // parent and repaints the whole parent, with erasing.
        if (view.list.Scroll(LOWORD(wParam))) {
            TellParent(wnd, view);
            InvalidateRect(GetParent(wnd), nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        // Selection changes on the button's release; the press is swallowed.
        if (view.list.ClickAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) TellParent(wnd, view);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_COMMAND:
    case WM_HSCROLL:
        return 0;
    case WM_LIST_SETITEM:
        // Returns 1 only when an entry was passed and SetItem accepted it.
        return lParam && view.list.SetItem(*reinterpret_cast<const GrUserListEntry*>(lParam)) ? 1 : 0;
    case WM_LIST_GETSEL:
        return view.list.GetSel();
    case WM_LIST_RESET:
        // The cases ending in break fall through to DefWindowProcA after their work, so their
        // result is whatever it returns.
        view.list.Reset();
        break;
    case WM_LIST_SETPOS:
        if (lParam) {
            const auto* pos = reinterpret_cast<const int32_t*>(lParam);
            // lParam points to two 32-bit ints that are passed to SetPos in order.
            view.list.SetPos(pos[0], pos[1]);
        }
        break;
    case WM_LIST_GETPOS:
        if (lParam) view.list.GetPos(reinterpret_cast<int32_t*>(lParam));
        break;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        break;
    case WM_KILLFOCUS:
        if (GetCapture() == wnd) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        break;
    default:
        break;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterGrUserListView(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrUserListViewClass, kGrUserListViewClassStyle, GrUserListViewWndProc);
}

void UnregisterGrUserListView(HINSTANCE instance) { UnregisterClassA(kGrUserListViewClass, instance); }

LRESULT CALLBACK GrUserListViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrUserListViewData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
