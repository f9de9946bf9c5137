// GrGrpButton, GrScrollBar and GrWindow under Wine: pointer sequences against a recording
// parent, the scroll bar's skin, steps, thumb, drag and held arrows, and the menu panel's
// picture and the two messages of a click.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Side of one skin cell in pixels; the bar's arrows and thumb come out this size, which is why 16,
// 32 and 84 recur in the expected rectangles below.
constexpr int kCell = 16;
// The colour key, written into the first pixel of each skin cell and into a grid of panel pixels;
// the keyed blits leave pixels of this value undrawn, as the panel test checks at (40, 40) and (0,
// 0).
constexpr uint16_t kKey = 0xF81F;

// The colour of skin cell (column, row): distinct for every cell.
uint16_t SkinColour(int column, int row) { return uint16_t(0x0841 * (1 + row * 3 + column)); }

// A 48 x 112 skin of 3 x 7 solid 16-pixel cells, each with the key in its top-left pixel (the
// keyed window blit takes the first pixel of its rectangle as the key).
std::vector<uint8_t> SkinFile() {
    // 48 x 112 is 3 columns by 7 rows of 16-pixel cells: cell (column, row) covers x 16c..16c+15
    // and y 16r..16r+15, so pixel (20, 40) lies in cell (1, 2).
    std::vector<uint16_t> pixels(48 * 112);
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 48; ++x)
            pixels[y * 48 + x] = x % kCell == 0 && y % kCell == 0 ? kKey : SkinColour(x / kCell, y / kCell);
    // The image written as scroll.vd in SetUp, which MakeBar names as the bar's skin.
    return PlainVd(1, 48, 112, pixels);
}

// Sends move, press and release at one point inside the button, so the release lands where the
// press did; the panel test's release at (50, 5), off the 20-pixel-wide button, sends nothing.
void Click(HWND button, int x = 5, int y = 5) {
    SendMessageA(button, WM_MOUSEMOVE, 0, Point(x, y));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageA(button, WM_LBUTTONUP, 0, Point(x, y));
}

// GetWindowRect gives screen coordinates; mapping both corners (two POINTs) into the parent's
// client space lets the tests compare against places such as {0, 84, 16, 100} inside the bar.
RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Runs each test on ToolkitWindowTest's parent window, whose received notifications land in
// g_parentLog; SetUp writes the scroll skin that every bar loads, and children made through Make
// are destroyed in TearDown.
class GrControlsTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    // Only windows made through Make; the panel's button, made directly with CreateWindowExA, is
    // not listed here.
    std::vector<HWND> made;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("scroll.vd", SkinFile());
    }
    void TearDown() override {
        for (HWND w : made) DestroyWindow(w);
    }
    // The id travels in the HMENU slot and record is the creation data the control reads in its
    // create handler: a create-info struct for groups and bars, a file name for the panel. On
    // failure the test is marked failed and null is returned, and the window is neither listed nor
    // shown.
    HWND Make(const char* cls, int x, int y, int w, int h, int id, const void* record) {
        HWND wnd = CreateWindowExA(0, cls, "", WS_CHILD, x, y, w, h, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                                   GetModuleHandleA(nullptr), const_cast<void*>(record));
        EXPECT_NE(wnd, nullptr);
        if (wnd) {
            made.push_back(wnd);
            ShowWindow(wnd, SW_SHOW);
        }
        return wnd;
    }
    // Orientation 0 gives a vertical bar and 7 a horizontal one, as the skin-cutting test shows by
    // the rows each uses; every bar sits at (10, 10) in the parent with id 77.
    HWND MakeBar(bool vertical, int w, int h) {
        GrScrollBarCreateInfo info{};
        info.orientation = vertical ? 0 : 7;
        lstrcpynA(info.skinFile, "scroll.vd", sizeof info.skinFile);
        return Make(kGrScrollBarClass, 10, 10, w, h, 77, &info);
    }
    // The state the bar keeps on its window; the reference stays valid only while the bar exists.
    static GrScrollBarData& Bar(HWND bar) { return *GetGrState<GrScrollBarData>(bar); }
    // The scroll messages the parent got: {code, position} pairs.
    static std::vector<std::pair<int, int>> Scrolls(UINT msg = WM_VSCROLL) {
        // For scroll messages the record's id field holds the scroll code and its code field the
        // position, so each pair reads {code, position}; a page forward from 95 shows as {3, 100}.
        std::vector<std::pair<int, int>> out;
        for (const ParentRecord& r : g_parentLog.records)
            if (r.msg == msg) out.push_back({r.id, r.code});
        return out;
    }
    using Scroll = std::vector<std::pair<int, int>>;
};

}  // namespace

// A click needs press and release in the same region, and where regions overlap the lower index
// wins: a press at (30, 30) lies only in region 1, but the release at (15, 15) counts as region 0,
// so nothing is sent.
TEST_F(GrControlsTest, GroupReportsAPressAndReleaseInTheSameRegion) {
    const GrRect regions[3] = {{0, 0, 20, 20}, {10, 10, 40, 40}, {50, 0, 60, 10}};
    GrGrpButtonCreateInfo info{3, regions};
    // Only the low 16 bits of this id, 2, come back in the notification.
    HWND group = Make(kGrGrpButtonClass, 30, 40, 100, 60, 0x10002, &info);
    struct Case {
        const char* name;
        POINT down, up;
        int region;  // -1: nothing sent
    } cases[] = {
        {"press and release in region 2", {55, 5}, {52, 8}, 2},
        {"press in 2, release in 0", {55, 5}, {5, 5}, -1},
        {"overlap: the lower index on press and release", {15, 15}, {12, 18}, 0},
        {"press in 1 (outside 0), release in the overlap", {30, 30}, {15, 15}, -1},
        {"edges inclusive", {60, 10}, {50, 0}, 2},
        {"release outside every region", {55, 5}, {80, 50}, -1},
        {"press outside every region", {80, 50}, {80, 50}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_parentLog.Clear();
        SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, Point(c.down.x, c.down.y));
        SendMessageA(group, WM_LBUTTONUP, 0, Point(c.up.x, c.up.y));
        // Each release lets go of the capture, whether or not a notification went out.
        EXPECT_NE(GetCapture(), group);
        if (c.region < 0) {
            EXPECT_TRUE(g_parentLog.records.empty());
            continue;
        }
        ASSERT_EQ(g_parentLog.records.size(), 1u);
        const ParentRecord& r = g_parentLog.records[0];
        EXPECT_EQ(r.msg, WM_REGIONCLICK);
        EXPECT_EQ(r.code, c.region);
        EXPECT_EQ(r.id, 2) << "the low 16 bits of the id";
        EXPECT_EQ(r.from, group);
    }

    // A release without a press, and a press while the capture is held, do nothing.
    g_parentLog.Clear();
    SendMessageA(group, WM_LBUTTONUP, 0, Point(5, 5));
    // The capture taken by this press in region 2 makes the next press at (5, 5) ignored, so the
    // release at (55, 5) still matches region 2 and yields exactly one notification.
    SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, Point(55, 5));
    SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageA(group, WM_LBUTTONUP, 0, Point(55, 5));
    ASSERT_EQ(g_parentLog.records.size(), 1u);
    EXPECT_EQ(g_parentLog.records[0].code, 2);
    // Losing the focus lets go of the capture.
    SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, Point(55, 5));
    ASSERT_EQ(GetCapture(), group);
    // Without the press above the capture would not be held, and the assertion before this line
    // would fail rather than test the release.
    SendMessageA(group, WM_KILLFOCUS, 0, 0);
    EXPECT_NE(GetCapture(), group);
}

TEST_F(GrControlsTest, GroupKeepsAtMostTenRegionsAndDrawsNothing) {
    GrRect many[12];
    // Region i spans x 10i..10i+5, so (112, 2) lies in region 11 alone; with only the first ten
    // regions kept, the press hits none.
    for (int i = 0; i < 12; ++i) many[i] = {i * 10, 0, i * 10 + 5, 5};
    GrGrpButtonCreateInfo info{12, many};
    HWND group = Make(kGrGrpButtonClass, 0, 0, 200, 20, 1, &info);
    EXPECT_EQ(GetGrState<GrGrpButtonData>(group)->count, kGrGrpButtonMaxRegions);
    g_parentLog.Clear();
    SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, Point(112, 2));
    SendMessageA(group, WM_LBUTTONUP, 0, Point(112, 2));
    EXPECT_TRUE(g_parentLog.records.empty()) << "region 11 was not kept";

    // A null region array with a nonzero count is stored as no regions at all.
    GrGrpButtonCreateInfo none{4, nullptr};
    EXPECT_EQ(GetGrState<GrGrpButtonData>(Make(kGrGrpButtonClass, 0, 0, 10, 10, 1, &none))->count, 0);

    ASSERT_TRUE(PaintWindow(group));
    // The group paints nothing, so the fixture's backdrop shows through.
    EXPECT_EQ(ScreenPixel(group, 2, 2), kBackdrop);
}

TEST_F(GrControlsTest, BarCutsItsSkinIntoThreeButtonsByOrientation) {
    struct Case {
        bool vertical;
        int w, h;
        RECT back, forward, thumb;
        // Rows of the skin each button takes: the vertical bar's arrows use rows 0 and 2, the
        // horizontal bar's rows 3 and 5, and both thumbs row 1.
        int backRow, forwardRow;
    } cases[] = {
        {true, 16, 100, {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 16, 16, 32}, 0, 2},
        {false, 100, 16, {0, 0, 16, 16}, {84, 0, 100, 16}, {16, 0, 32, 16}, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        HWND bar = MakeBar(c.vertical, c.w, c.h);
        GrScrollBarData& data = Bar(bar);
        ASSERT_NE(data.back, nullptr);
        ASSERT_NE(data.forward, nullptr);
        ASSERT_NE(data.thumb, nullptr);
        EXPECT_EQ(GetDlgCtrlID(data.back), 1);
        EXPECT_EQ(GetDlgCtrlID(data.forward), 2);
        EXPECT_EQ(GetDlgCtrlID(data.thumb), 3);
        // The arrows take the two ends of the bar and the thumb starts right after the back arrow,
        // at 16, before any position moves it.
        const std::pair<HWND, RECT> places[] = {{data.back, c.back}, {data.forward, c.forward}, {data.thumb, c.thumb}};
        for (const auto& [button, expected] : places) {
            RECT r = ChildRect(button);
            EXPECT_TRUE(EqualRect(&r, &expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
        const std::pair<HWND, int> strips[] = {{data.back, c.backRow}, {data.forward, c.forwardRow}, {data.thumb, 1}};
        for (const auto& [button, row] : strips) {
            const GrButtonData& b = *GetGrState<GrButtonData>(button);
            // Each button holds one 48 x 16 skin row, cut into three 16-pixel frames.
            ASSERT_EQ(b.image.GetWidth(), 48);
            ASSERT_EQ(b.image.GetHeight(), kCell);
            EXPECT_EQ(b.layout.frameWidth, kCell) << "three frames: normal, pressed, hover";
            // Reads image row 1 (offset 48) at x 16c + 1, one pixel right of each cell's key
            // pixel, so the expected value is the cell's own colour.
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(b.image.GetBuffer()[48 + column * kCell + 1], SkinColour(column, row)) << "row " << row;
        }
        // The bar's paint shows its buttons; the buttons paint their frames.
        ShowWindow(data.back, SW_HIDE);
        // The bar's paint shows its hidden back arrow again; PumpPaints then lets the arrows and
        // thumb draw their first frame.
        ASSERT_TRUE(PaintWindow(bar));
        EXPECT_TRUE(IsWindowVisible(data.back));
        PumpPaints();
        // (3, 3) avoids the key pixel at (0, 0), which the keyed blit leaves as backdrop.
        EXPECT_EQ(ScreenPixel(data.back, 3, 3), SkinColour(0, c.backRow));
        EXPECT_EQ(ScreenPixel(data.thumb, 3, 3), SkinColour(0, 1));

        // A fresh bar has range 0 to 100, a page of 10 and position 0.
        GrScrollInfo info{};
        SendMessageA(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.minimum, 0);
        EXPECT_EQ(info.maximum, 100);
        EXPECT_EQ(info.page, 10);
        EXPECT_EQ(info.position, 0);
    }
}

TEST_F(GrControlsTest, BarAnswersTheScrollBarMessages) {
    HWND bar = MakeBar(true, 16, 100);
    // SBM_SETRANGE answers 0; SBM_GETRANGE then writes the two ends through the pointers passed in
    // wParam and lParam.
    EXPECT_EQ(SendMessageA(bar, SBM_SETRANGE, 20, 220), 0);
    int32_t low = -1, high = -1;
    SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 220);

    RECT before = ChildRect(Bar(bar).thumb);
    SendMessageA(bar, SBM_SETPOS, 120, 0);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 120);
    RECT after = ChildRect(Bar(bar).thumb);
    // Only the steps, clicks and drags below reposition the thumb, so it stays where it was made.
    EXPECT_TRUE(EqualRect(&before, &after)) << "SBM_SETPOS leaves the thumb where it was";

    // All seven fields are copied, whatever the mask says.
    GrScrollInfo set{28, 0, 1, 9, 3, 4, 5};
    SendMessageA(bar, SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&set));
    GrScrollInfo got{};
    SendMessageA(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.minimum, 1);
    EXPECT_EQ(got.maximum, 9);
    EXPECT_EQ(got.page, 3);
    EXPECT_EQ(got.position, 4);
    EXPECT_EQ(got.trackPosition, 5);
    // The record log is cleared before each test by the fixture, so any notification from the
    // three messages above would show here.
    EXPECT_TRUE(g_parentLog.records.empty()) << "setting values notifies nobody";
}

TEST_F(GrControlsTest, BarClicksPageTowardThePointerAndTheThumbFollows) {
    HWND bar = MakeBar(true, 16, 100);  // track of 52 pixels after the back arrow's 16
    GrScrollBarData& data = Bar(bar);
    SendMessageA(bar, SBM_SETPOS, 95, 0);
    g_parentLog.Clear();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 80));
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 80));  // at the end: nothing
    // From 95 a page of 10 stops at the maximum, 100; the second press finds the position already
    // at the end and sends nothing.
    EXPECT_EQ(Scrolls(), (Scroll{{3, 100}}));
    // The thumb's top is 17 plus the track times the position's share of the range: 17 + 52 * 100
    // / 100 = 69.
    EXPECT_EQ(ChildRect(data.thumb).top, 17 + 52);

    g_parentLog.Clear();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 40));  // before the thumb
    EXPECT_EQ(Scrolls(), (Scroll{{2, 90}}));
    // With integer division 52 * 90 / 100 = 46, so the thumb's top is 63.
    EXPECT_EQ(ChildRect(data.thumb).top, 17 + 52 * 90 / 100);
    EXPECT_EQ(ChildRect(data.thumb).left, 0);
    EXPECT_EQ(ChildRect(data.thumb).bottom - ChildRect(data.thumb).top, kCell) << "the thumb keeps its size";
    EXPECT_TRUE(IsWindowVisible(data.thumb));
    for (const ParentRecord& r : g_parentLog.records) EXPECT_EQ(r.from, bar);

    // A horizontal bar sends WM_HSCROLL.
    HWND across = MakeBar(false, 100, 16);
    g_parentLog.Clear();
    SendMessageA(across, WM_LBUTTONDOWN, MK_LBUTTON, Point(90, 5));
    // The thumb sits at 16..32 across, so x 90 lies beyond it and pages forward from 0 to 10; the
    // thumb's left becomes 17 + 5 = 22.
    EXPECT_EQ(Scrolls(WM_HSCROLL), (Scroll{{3, 10}}));
    EXPECT_EQ(ChildRect(Bar(across).thumb).left, 17 + 52 * 10 / 100);
}

TEST_F(GrControlsTest, HeldArrowStepsUntilReleasedOrSlidOff) {
    HWND bar = MakeBar(true, 16, 100);
    GrScrollBarData& data = Bar(bar);
    HWND down = data.forward;
    struct Case {
        const char* name;
        bool slideOff;
    } cases[] = {{"released on the arrow", false}, {"slid off the arrow and released", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(bar, SBM_SETPOS, 10, 0);
        g_parentLog.Clear();
        SendMessageA(down, WM_MOUSEMOVE, 0, Point(5, 5));
        SendMessageA(down, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
        SendMessageA(bar, WM_TIMER, kGrScrollForwardTimer, 0);
        SendMessageA(down, WM_TIMER, kGrButtonTimerId, 0);  // the arrow's own repeat
        // Each line-forward notification (code 1) moves the position by one, so three take it from
        // 10 to 13.
        EXPECT_EQ(Scrolls(), (Scroll{{1, 11}, {1, 12}, {1, 13}}));
        if (c.slideOff) {
            SendMessageA(down, WM_MOUSEMOVE, MK_LBUTTON, Point(5, -20));
            // Dragging 20 pixels above the arrow lets go of the capture before the release
            // arrives.
            ASSERT_NE(GetCapture(), down);
        }
        SendMessageA(down, WM_LBUTTONUP, 0, Point(5, 5));
        // KillTimer fails because the release already removed the bar's repeat timer, in both
        // cases.
        EXPECT_FALSE(KillTimer(bar, kGrScrollForwardTimer)) << "the repeat timer is gone";
        g_parentLog.Clear();
        // A timer message arriving after the release steps nothing, and pumping timers afterwards
        // adds no steps, so the position stays 13.
        SendMessageA(bar, WM_TIMER, kGrScrollForwardTimer, 0);  // one already queued
        PumpTimers(60);
        EXPECT_TRUE(Scrolls().empty());
        EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 13);
    }

    // The up arrow steps back from its own timer while held, and not past the minimum.
    SendMessageA(bar, SBM_SETPOS, 1, 0);
    g_parentLog.Clear();
    SendMessageA(data.back, WM_MOUSEMOVE, 0, Point(5, 5));
    SendMessageA(data.back, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    PumpTimers(80);
    SendMessageA(data.back, WM_LBUTTONUP, 0, Point(5, 5));
    // Code 0 is a line back: from 1 one step reaches the minimum, 0, and held timer ticks past
    // that send nothing.
    EXPECT_EQ(Scrolls(), (Scroll{{0, 0}})) << "one step to 0, then nothing";
    EXPECT_FALSE(KillTimer(bar, kGrScrollBackTimer));
}

TEST_F(GrControlsTest, DraggedThumbMapsItsTrackOntoTheRange) {
    HWND bar = MakeBar(true, 16, 100);
    HWND thumb = Bar(bar).thumb;
    SendMessageA(thumb, WM_MOUSEMOVE, 0, Point(5, 5));
    SendMessageA(thumb, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    g_parentLog.Clear();
    // The thumb is where it was made, at 16: pointer at thumb y 10 is bar y 26, ten pixels into
    // the track.
    SendMessageA(thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(5, 10));
    // Ten pixels into the 52-pixel track map to 10 * 100 / 52 = 19 with integer division, reported
    // with code 5.
    EXPECT_EQ(Scrolls(), (Scroll{{5, 10 * 100 / 52}}));
    EXPECT_EQ(ChildRect(thumb).top, 26) << "the thumb starts where the pointer is";
    // Off the thumb (which lets go of the capture) and far past the track: nothing changes.
    g_parentLog.Clear();
    SendMessageA(thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(5, 60));
    EXPECT_TRUE(Scrolls().empty());
    EXPECT_EQ(ChildRect(thumb).top, 26);
    // The position stays at the 19 set by the first move.
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 10 * 100 / 52);
}

TEST_F(GrControlsTest, DegenerateBarsAndRangesStepAndDragWithoutDividingByZero) {
    HWND stubby = MakeBar(true, 16, 40);  // shorter than its three buttons
    HWND thumb = Bar(stubby).thumb;
    g_parentLog.Clear();
    SendMessageA(stubby, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 30));
    // A bar 40 long leaves no track, so the thumb is placed at 17 whatever the position; the press
    // at y 30 still pages forward from 0 to 10.
    EXPECT_EQ(Scrolls(), (Scroll{{3, 10}}));
    EXPECT_EQ(ChildRect(thumb).top, 17);
    SendMessageA(thumb, WM_MOUSEMOVE, 0, Point(5, 5));
    SendMessageA(thumb, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    g_parentLog.Clear();
    SendMessageA(thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(5, 0));
    // A drag needs a track to divide by; with none the move changes nothing and sends nothing.
    EXPECT_TRUE(Scrolls().empty()) << "no track to drag along";
    SendMessageA(thumb, WM_LBUTTONUP, 0, Point(5, 0));

    HWND flat = MakeBar(true, 16, 100);
    SendMessageA(flat, SBM_SETRANGE, 5, 5);
    SendMessageA(flat, SBM_SETPOS, 5, 0);
    g_parentLog.Clear();
    SendMessageA(flat, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 80));
    SendMessageA(flat, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 3));
    // With minimum, maximum and position all 5, neither press has room to step.
    EXPECT_TRUE(Scrolls().empty());
    // SBM_SETRANGE and SBM_SETPOS leave the thumb where it was made, at 16.
    EXPECT_EQ(ChildRect(Bar(flat).thumb).top, 16) << "never moved";
}

namespace {
constexpr uint16_t kPanelColour = 0x3A0C;
// The panel's colour with the key on every tenth column of every tenth row, so that the first
// pixel of the whole picture and of the rectangle tested below is the key.
std::vector<uint8_t> PanelFile() {
    // 128 x 186, the same size as the panel window made below.
    std::vector<uint16_t> pixels(128 * 186, kPanelColour);
    // Keys land where x and y are both multiples of 10, such as (0, 0), (30, 30) and (40, 40), but
    // not (35, 35).
    for (int y = 0; y < 186; y += 10)
        for (int x = 0; x < 128; x += 10) pixels[y * 128 + x] = kKey;
    return PlainVd(1, 128, 186, pixels);
}
}  // namespace

TEST_F(GrControlsTest, PanelPassesAButtonClickOnAsClosedThenCommand) {
    WriteTestFile("panel.vd", PanelFile());
    WriteTestFile("b.vd", PlainVd(1, 40, 10, std::vector<uint16_t>(400, 0x1111)));
    // The panel's creation data is the file name of its picture.
    HWND panel = Make(kGrWindowClass, 100, 100, 128, 186, 1000, "panel.vd");
    GrButtonCreateInfo info{};
    lstrcpynA(info.imageFile, "b.vd", sizeof info.imageFile);
    // The button's parent is the panel, not the recording window, so anything the log shows has
    // been passed on by the panel; being made directly, the button is not in made.
    HWND button = CreateWindowExA(0, kGrButtonClass, "", WS_CHILD | WS_VISIBLE, 14, 150, 20, 10, panel,
                                  reinterpret_cast<HMENU>(INT_PTR(1002)), GetModuleHandleA(nullptr), &info);
    ASSERT_NE(button, nullptr);

    g_parentLog.Clear();
    Click(button);
    // Both notifications come from the button with its id 1002: first GRN_CLOSED, then WM_COMMAND
    // with code 0.
    ASSERT_EQ(g_parentLog.records.size(), 2u);
    EXPECT_EQ(g_parentLog.records[0].msg, GRN_CLOSED);
    EXPECT_EQ(g_parentLog.records[0].id, 1002);
    EXPECT_EQ(g_parentLog.records[0].from, button);
    EXPECT_EQ(g_parentLog.records[1].msg, UINT(WM_COMMAND));
    EXPECT_EQ(g_parentLog.records[1].id, 1002);
    EXPECT_EQ(g_parentLog.records[1].code, 0);
    EXPECT_EQ(g_parentLog.records[1].from, button);

    // Enter, a press alone and a release off the button send nothing.
    g_parentLog.Clear();
    SendMessageA(button, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(button, WM_MOUSEMOVE, 0, Point(5, 5));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, Point(50, 5));
    EXPECT_TRUE(g_parentLog.records.empty());

    // The paint copies the picture under the update rectangle, keyed.
    ShowWindow(button, SW_HIDE);
    PumpPaints();
    // Filling the screen with the backdrop leaves only pixels drawn by the next paint in another
    // colour.
    g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
    // The update rectangle starts at (30, 30), a key pixel, so the blit's key is the key colour.
    RECT part{30, 30, 60, 60};
    InvalidateRect(panel, &part, FALSE);
    ASSERT_TRUE(PaintWindow(panel));
    EXPECT_EQ(ScreenPixel(panel, 35, 35), kPanelColour);
    EXPECT_EQ(ScreenPixel(panel, 40, 40), kBackdrop) << "the key pixel is not drawn";
    EXPECT_EQ(ScreenPixel(panel, 70, 70), kBackdrop) << "outside the update rectangle";
    InvalidateRect(panel, nullptr, FALSE);
    ASSERT_TRUE(PaintWindow(panel));
    // The whole picture is drawn when the whole panel is invalidated, up to its last pixel (127,
    // 185); its first pixel is the key and stays backdrop.
    EXPECT_EQ(ScreenPixel(panel, 127, 185), kPanelColour);
    EXPECT_EQ(ScreenPixel(panel, 0, 0), kBackdrop);
}
