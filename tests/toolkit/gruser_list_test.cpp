// The icon list's entries, positions, selection, scrolling and click mapping, without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/grcmctrl.h"
#include "common/gruser_list.h"

namespace {

// The battle's move list: cells 30 x 30, gaps 6 and 0, 10 columns, 1 row, 24 entries.
GrUserListViewCreateInfo MoveList() { return {{}, 30, 30, 6, 0, 10, 1, 24, 0, 0}; }
// The battle's item list: gaps 3 and 3, 6 columns, 2 rows, 50 entries.
GrUserListViewCreateInfo ItemList() { return {{}, 30, 30, 3, 3, 6, 2, 50, kGrListVerticalBar, 1}; }

// Entry i gets the value 100 + i, which is what GetSel reports, so 104 below means entry 4.
void Fill(GrListModel& list, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(list.SetItem({i, i, 100 + i, 0}));
}

TEST(GrListModel, SetItemMakesTheCountAndRefusesIndicesOutsideTheCapacity) {
    GrListModel list;
    list.Init(MoveList());
    Fill(list, 3);
    EXPECT_EQ(list.Count(), 3);
    // Setting entry 1 cuts the count from 3 to 2: the count follows the index last set, not the
    // highest one.
    EXPECT_TRUE(list.SetItem({1, 0, 7, 0}));
    EXPECT_EQ(list.Count(), 2);
    for (int bad : {24, 25, -1}) {
        EXPECT_FALSE(list.SetItem({bad, 0, 9, 0})) << bad;
        EXPECT_EQ(list.Count(), 2);
    }
}

TEST(GrListModel, SelectionFallsBackToTheFirstEntryAndAnEmptyListSelectsNothing) {
    GrListModel list;
    list.Init(MoveList());
    EXPECT_EQ(list.GetSel(), -1);
    Fill(list, 5);
    // Cells step by 30 + 6 = 36 pixels across, so x 4 * 36 + 5 falls in column 4.
    ASSERT_TRUE(list.ClickAt(4 * 36 + 5, 10));  // column 4
    EXPECT_EQ(list.GetSel(), 104);
    // The selection at entry 4 now lies past the count of 2, so it falls back to entry 0.
    list.SetPos(0, 2);  // the count shrank below the selection
    EXPECT_EQ(list.GetSel(), 100);
    EXPECT_EQ(list.Selected(), 0);
    list.Reset();
    EXPECT_EQ(list.GetSel(), -1);
    EXPECT_TRUE(list.VisibleCells().empty());
}

TEST(GrListModel, SavedPositionsAreKeptWithinTheCapacity) {
    GrListModel list;
    list.Init(MoveList());
    struct Case {
        int top, count, wantTop, wantCount;
    } cases[] = {{10, 14, 10, 14}, {0, 1000, 0, 24}, {-5, -3, 0, 0}};
    for (const Case& c : cases) {
        list.SetPos(c.top, c.count);
        int32_t pos[2];
        list.GetPos(pos);
        EXPECT_EQ(pos[0], c.wantTop);
        EXPECT_EQ(pos[1], c.wantCount);
    }
    list.SetPos(0, 24);
    // Ten columns by one row show at most ten cells, even with the count at the capacity.
    EXPECT_EQ(list.VisibleCells().size(), 10u);  // entries past the count never show as garbage
}

TEST(GrListModel, ScrollingMovesByLinesAndPagesOnlyWhileEntriesLieAhead) {
    GrListModel list;
    list.Init(MoveList());
    Fill(list, 24);
    struct Step {
        int code;
        bool moves;
        int top;
    } steps[] = {{1, true, 10}, {1, true, 20}, {1, false, 20}, {3, false, 20}, {2, true, 10},
                 {0, true, 0},  {0, false, 0}, {2, false, 0},  {5, false, 0},  {3, true, 10}};
    for (const Step& s : steps) {
        EXPECT_EQ(list.Scroll(s.code), s.moves) << s.code;
        EXPECT_EQ(list.Top(), s.top) << s.code;
    }
    GrListModel items;
    items.Init(ItemList());
    Fill(items, 13);
    EXPECT_TRUE(items.Scroll(3));
    // Six columns by two rows make a page of 12, so a page forward from 0 reaches 12; entry 12 is
    // the last of 13, so a further page does nothing.
    EXPECT_EQ(items.Top(), 12);
    EXPECT_FALSE(items.Scroll(3));
}

TEST(GrListModel, ClickPicksTheCellUnderThePointerFromTheTopRow) {
    GrListModel list;
    list.Init(ItemList());
    Fill(list, 14);
    list.SetPos(6, 14);
    struct Case {
        int x, y;
        bool selects;
        int selected;
    } cases[] = {{0, 0, true, 6},       {32, 0, true, 6},      {33, 0, true, 7}, {34, 33, true, 13},
                 {2 * 33, 33, false, 13}, {0, 2 * 33, false, 13}, {-1, 0, false, 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.ClickAt(c.x, c.y), c.selects) << c.x << "," << c.y;
        EXPECT_EQ(list.Selected(), c.selected) << c.x << "," << c.y;
    }
}

TEST(GrListModel, VisibleCellsFollowTheGridAndMarkTheSelection) {
    GrListModel list;
    list.Init(ItemList());
    Fill(list, 9);
    list.ClickAt(33, 33);  // entry 7
    std::vector<GrListCell> cells = list.VisibleCells();
    ASSERT_EQ(cells.size(), 9u);
    // Cells are placed at column * 33 and row * 33, so entry 7 sits at row 1, column 1.
    EXPECT_EQ(cells[7].x, 33);
    EXPECT_EQ(cells[7].y, 33);
    EXPECT_EQ(cells[5].x, 5 * 33);
    EXPECT_EQ(cells[5].y, 0);
    for (const GrListCell& c : cells) EXPECT_EQ(c.selected, c.entry == 7);
}

TEST(GrListIconRect, IconsAreCutTwentyToARowAndNegativeOnesAreEmpty) {
    // Icons are 30-pixel squares, 20 to a row: icon 23 is row 1, column 3, so it spans (90, 30) to
    // (120, 60).
    GrFrameRect r = GrListIconRect(23);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 60);
    GrFrameRect none = GrListIconRect(-1);
    EXPECT_EQ(none.right - none.left, 0);
}

TEST(GrListSelChangeParam, CarriesTheValuesLowWordOverTheId) {
    EXPECT_EQ(GrListSelChangeParam(37, 1008), (uintptr_t(37) << 16) | 1008);
    // Only the value's low word goes into the high half: 0x12345 keeps 0x2345.
    EXPECT_EQ(GrListSelChangeParam(0x12345, 1007), (uintptr_t(0x2345) << 16) | 1007);
}

}  // namespace
