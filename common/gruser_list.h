// GrUserListView without its window: the creation record, the entries, the scrolling and the
// selection arithmetic, and where each visible icon goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/grcmctrl.h"

constexpr int kGrListPathLength = 80;
constexpr int kGrListIconSize = 30;     // icons are 30 x 30 pixels
constexpr int kGrListIconsPerRow = 20;  // in the icon strip

// Messages to the list, and the one it sends its parent.
constexpr unsigned WM_LIST_SETITEM = 1025;    // lParam: GrUserListEntry; result 1 stored, 0 refused
constexpr unsigned WM_LIST_RESET = 1027;      // count 0, top 0
constexpr unsigned WM_LIST_SETPOS = 1028;     // lParam: two int32, top and count
constexpr unsigned WM_LIST_GETPOS = 1029;     // lParam: two int32 receive top and count
constexpr unsigned WM_LIST_GETSEL = 1030;     // result: the selected entry's value, -1 when empty
constexpr unsigned WM_LIST_SELCHANGE = 2126;  // to the parent: wParam value << 16 | id

// Scroll-bar bits of the creation record.
constexpr int kGrListVerticalBar = 1;
constexpr int kGrListHorizontalBar = 2;

struct GrUserListViewCreateInfo {
    char iconStrip[kGrListPathLength];  // .vd picture of 30 x 30 icons, 20 to a row
    int32_t cellWidth, cellHeight;      // spacing of the grid (the icon is always 30 x 30)
    int32_t xGap, yGap;                 // added to the cell width and height
    int32_t columns, rows;              // the visible grid
    int32_t capacity;                   // entries the list can hold
    int32_t scrollBars;                 // kGrListVerticalBar | kGrListHorizontalBar
    int32_t countFlag;                  // draw each entry's number over its icon
};

// One entry, as WM_LIST_SETITEM passes it.
struct GrUserListEntry {
    int32_t index;   // its place in the list
    int32_t icon;    // icon number in the strip
    int32_t value;   // what the owner gets back
    int32_t number;  // drawn with "%d" when the count flag is set
};
static_assert(sizeof(GrUserListEntry) == 16, "GrUserListEntry is 16 bytes");

// The wParam of WM_LIST_SELCHANGE.
inline uintptr_t GrListSelChangeParam(int value, int id) {
    return (uintptr_t(uint32_t(value) & 0xFFFF) << 16) | (uint32_t(id) & 0xFFFF);
}

// The strip rectangle of an icon (column icon mod 20, row icon / 20); empty for a negative icon.
GrFrameRect GrListIconRect(int icon);

// One visible icon: where it goes in the list's client area and which entry it shows.
struct GrListCell {
    int x, y;
    int entry;
    bool selected;
};

class GrListModel {
public:
    // Copies the layout and allocates capacity entries (a negative capacity holds none; columns
    // and rows below 1 show nothing). Count, top and selection 0.
    void Init(const GrUserListViewCreateInfo& info);

    // Stores the entry at its index and makes the count index + 1. False (nothing changes) for an
    // index outside 0 .. capacity - 1.
    bool SetItem(const GrUserListEntry& entry);
    void Reset();
    // Top and count as saved by GetPos; the count is kept within 0 .. capacity, top at 0 or more.
    void SetPos(int top, int count);
    void GetPos(int32_t out[2]) const;
    // Puts the selection back on entry 0 when the count shrank below it; then the selected
    // entry's value, or -1 when the list is empty.
    int GetSel();

    // Scroll code 0 line back, 1 line forward, 2 page back, 3 page forward. True when the top
    // moved (the list then tells its parent); other codes and blocked steps change nothing.
    bool Scroll(int code);
    // A release at (x, y): the entry under it becomes the selection when it exists. True then.
    bool ClickAt(int x, int y);

    // The icons a paint draws, in order; the selection first returns to 0 when the count shrank
    // below it.
    std::vector<GrListCell> VisibleCells();

    const GrUserListEntry& Entry(int i) const { return entries_[size_t(i)]; }
    int Count() const { return count_; }
    int Top() const { return top_; }
    int Selected() const { return selected_; }
    bool ShowsCounts() const { return info_.countFlag != 0; }
    const GrUserListViewCreateInfo& Layout() const { return info_; }

private:
    void KeepSelectionInList();
    int StrideX() const { return info_.cellWidth + info_.xGap; }
    int StrideY() const { return info_.cellHeight + info_.yGap; }

    GrUserListViewCreateInfo info_{};
    std::vector<GrUserListEntry> entries_;
    int capacity_ = 0;
    int count_ = 0;
    int top_ = 0;
    int selected_ = 0;
};
