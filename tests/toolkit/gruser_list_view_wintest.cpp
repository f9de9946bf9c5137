// GrUserListView under Wine: its messages, a click and the vertical bar's arrow against a
// recording parent, and the icons it paints into the composition image.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/gruser_list.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/gruser_list_view.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Tests the user list view control under Wine. Each test builds a 6 x 2 grid view with a vertical
// bar inside a recording owner window, fills entries through WM_LIST_SETITEM, then drives the view
// with messages, clicks or the bar's forward arrow. The owner's procedure records each
// WM_LIST_SELCHANGE into g_changes, which SetUp clears, and counts its own paints. The icon strip
// written in SetUp gives every icon a known colour, so the paint test can read the composition
// image back against IconColour.
constexpr uint16_t kKey = 0xF81F;
// Icon n of the strip: one colour, its top-left pixel the key.
uint16_t IconColour(int n) { return uint16_t(0x0841 * (n + 1)); }

// The strip holds 20 icons of 30 x 30 per row in 2 rows, so icon = column + 20 * row; pixel (100,
// 40) is column 3, row 1, icon 23. Where x and y are both multiples of 30 the pixel is the key,
// which is each icon's top-left corner.
std::vector<uint8_t> IconStrip() {
    std::vector<uint16_t> px(600 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 600; ++x)
            px[size_t(y * 600 + x)] = x % 30 == 0 && y % 30 == 0 ? kKey : IconColour(x / 30 + 20 * (y / 30));
    return PlainVd(1, 600, 60, px);
}

struct Change {
    int value, id;
    HWND from;
};
std::vector<Change> g_changes;
int g_parentPaints = 0;

LRESULT CALLBACK OwnerProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LIST_SELCHANGE) {
        // The high word of wParam carries the selected entry's value and the low word the control
        // id; lParam is the sending window.
        g_changes.push_back({HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    if (msg == WM_PAINT) ++g_parentPaints;
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

class ListViewTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND owner = nullptr, list = nullptr;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("icons.vd", IconStrip());
        owner = CreateRecordingChild(parent, "ListOwner", OwnerProc);
        ASSERT_NE(owner, nullptr);
        g_changes.clear();
    }
    void TearDown() override { DestroyWindow(owner); }

    // The item list of the command bar: 6 x 2 cells of 30 with gaps 3, a vertical bar, 211 x 80.
    void Make(int entries) {
        GrUserListViewCreateInfo info{"icons.vd", 30, 30, 3, 3, 6, 2, 50, kGrListVerticalBar, 0};
        list = CreateWindowExA(0, kGrUserListViewClass, "", WS_CHILD, 20, 40, 211, 80, owner,
                               reinterpret_cast<HMENU>(INT_PTR(1008)), GetModuleHandleA(nullptr), &info);
        ASSERT_NE(list, nullptr);
        ShowWindow(list, SW_SHOW);
        for (int i = 0; i < entries; ++i) {
            // Entry i has value 100 + i and icon i, except entry 1, which takes icon 23 so that
            // painting also reads from the strip's second row.
            GrUserListEntry e{i, i == 1 ? 23 : i, 100 + i, 0};
            ASSERT_EQ(SendMessageA(list, WM_LIST_SETITEM, 0, reinterpret_cast<LPARAM>(&e)), 1);
        }
    }
    GrUserListViewData& Data() { return *GetGrState<GrUserListViewData>(list); }
};

TEST_F(ListViewTest, MessagesSetEntriesPositionsAndAnswerTheSelection) {
    Make(0);
    EXPECT_EQ(SendMessageA(list, WM_LIST_GETSEL, 0, 0), -1);
    GrUserListEntry outside{50, 0, 1, 0};
    // Index 50 is refused with a return of 0; it is the same 50 that SETPOS later clamps the count
    // to.
    EXPECT_EQ(SendMessageA(list, WM_LIST_SETITEM, 0, reinterpret_cast<LPARAM>(&outside)), 0);
    for (int i = 0; i < 3; ++i) {
        GrUserListEntry e{i, i, 200 + i, 0};
        SendMessageA(list, WM_LIST_SETITEM, 0, reinterpret_cast<LPARAM>(&e));
    }
    int32_t pos[2] = {};
    SendMessageA(list, WM_LIST_GETPOS, 0, reinterpret_cast<LPARAM>(pos));
    // The second position word reports the entry count, 3 after three entries.
    EXPECT_EQ(pos[1], 3);
    int32_t restore[2] = {6, 1000};
    SendMessageA(list, WM_LIST_SETPOS, 0, reinterpret_cast<LPARAM>(restore));
    SendMessageA(list, WM_LIST_GETPOS, 0, reinterpret_cast<LPARAM>(pos));
    EXPECT_EQ(pos[0], 6);
    EXPECT_EQ(pos[1], 50);  // kept within the capacity
    SendMessageA(list, WM_LIST_RESET, 0, 0);
    EXPECT_EQ(SendMessageA(list, WM_LIST_GETSEL, 0, 0), -1);
    EXPECT_TRUE(g_changes.empty());
}

TEST_F(ListViewTest, AClickSelectsTheEntryUnderItAndTellsTheOwner) {
    Make(8);
    // The cell pitch is 33 (cell 30 plus gap 3), so (38, 38) falls in row 1, column 1: index 1 * 6
    // + 1 = 7, value 107.
    SendMessageA(list, WM_LBUTTONUP, 0, Point(33 + 5, 33 + 5));  // row 1, column 1: entry 7
    ASSERT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(g_changes[0].value, 107);
    EXPECT_EQ(g_changes[0].id, 1008);
    EXPECT_EQ(g_changes[0].from, list);
    EXPECT_EQ(SendMessageA(list, WM_LIST_GETSEL, 0, 0), 107);
    // (104, 38) is row 1, column 3, index 9, past entries 0 to 7, so neither the selection nor
    // g_changes changes.
    SendMessageA(list, WM_LBUTTONUP, 0, Point(3 * 33 + 5, 33 + 5));  // past the last entry
    EXPECT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(SendMessageA(list, WM_LIST_GETSEL, 0, 0), 107);
}

TEST_F(ListViewTest, TheBarsForwardArrowScrollsALineAndRepaintsTheOwner) {
    // 14 entries fill lines starting at 0, 6 and 12; one line forward moves the top by 6.
    Make(14);
    HWND bar = GetDlgItem(list, kGrListVerticalBarId);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(list, kGrListHorizontalBarId)));
    HWND forward = GetGrState<GrScrollBarData>(bar)->forward;
    PumpPaints(1000);
    // Counting starts only after pending paints are pumped, so only paints caused by the scroll
    // count.
    g_parentPaints = 0;
    SendMessageA(forward, WM_MOUSEMOVE, 0, Point(2, 2));
    SendMessageA(forward, WM_LBUTTONDOWN, MK_LBUTTON, Point(2, 2));
    SendMessageA(forward, WM_LBUTTONUP, 0, Point(2, 2));
    EXPECT_EQ(Data().list.Top(), 6);
    // The scroll sends one selection change even though the value stays 100.
    ASSERT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(g_changes[0].value, 100);  // the selection stays on entry 0
    PumpPaints(1000);
    EXPECT_GE(g_parentPaints, 1);
    // Two lines on would leave no entry ahead: the second step does nothing.
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Data().list.Top(), 12);
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Data().list.Top(), 12);
    // The arrow and the first line-down each reported once; the refused step sent nothing.
    EXPECT_EQ(g_changes.size(), 2u);
}

TEST_F(ListViewTest, PaintShowsTheSelectedIconKeyedAndTheOthersDark) {
    Make(3);
    SendMessageA(list, WM_LBUTTONUP, 0, Point(33 + 5, 5));  // entry 1, icon 23
    InvalidateRect(list, nullptr, FALSE);
    ASSERT_TRUE(PaintWindow(list));
    // Pixel (43, 10) lies inside cell 1, where the selected entry draws icon 23 at full colour.
    EXPECT_EQ(ScreenPixel(list, 33 + 10, 10), IconColour(23)) << "column 3, row 1 of the strip";
    EXPECT_EQ(ScreenPixel(list, 33, 0), kBackdrop) << "the key pixel";
    const uint16_t dark = ScreenPixel(list, 10, 10);  // entry 0, icon 0, at half brightness
    EXPECT_LT(dark, IconColour(0));
    EXPECT_NE(dark, kBackdrop);
    // Two equal pixels inside cell 2 show that the dimmed icon is drawn uniformly across the cell.
    EXPECT_EQ(ScreenPixel(list, 2 * 33 + 10, 10), ScreenPixel(list, 2 * 33 + 12, 12)) << "entry 2 drawn whole";
    EXPECT_LT(ScreenPixel(list, 2 * 33 + 10, 10), IconColour(2));
    EXPECT_EQ(ScreenPixel(list, 3 * 33 + 10, 10), kBackdrop) << "no entry 3";
}

}  // namespace
