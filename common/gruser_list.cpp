// GrListModel: the icon list's entries, scrolling and selection.
#include "common/gruser_list.h"

#include <memory>

// For example, icon 45 sits in column 5 and row 2, giving the rectangle 150, 60, 180, 90.
GrFrameRect GrListIconRect(int icon) {
    if (icon < 0) return {0, 0, 0, 0};
    int left = icon % kGrListIconsPerRow * kGrListIconSize, top = icon / kGrListIconsPerRow * kGrListIconSize;
    return {left, top, left + kGrListIconSize, top + kGrListIconSize};
}

void GrListModel::Init(const GrUserListViewCreateInfo& info) {
    info_ = info;
    // A negative capacity becomes 0, so the vector stays empty and SetItem refuses every index.
    capacity_ = info.capacity > 0 ? info.capacity : 0;
    entries_.assign(size_t(capacity_), GrUserListEntry{});
    count_ = top_ = selected_ = 0;
}

bool GrListModel::SetItem(const GrUserListEntry& entry) {
    if (entry.index < 0 || entry.index >= capacity_) return false;
    entries_[size_t(entry.index)] = entry;
    // The count follows the last index stored, not the highest one. With a count of 5, storing
    // index 2 makes it 3. Entries 3 and 4 stay in storage but fall outside the list.
    count_ = entry.index + 1;
    return true;
}

// The selection is left as it is; KeepSelectionInList puts it back on 0 at the next read.
void GrListModel::Reset() { count_ = top_ = 0; }

void GrListModel::SetPos(int top, int count) {
    // The top is not bounded by the count, so a saved top past the end shows no icons.
    top_ = top > 0 ? top : 0;
    count_ = count < 0 ? 0 : (count > capacity_ ? capacity_ : count);
}

void GrListModel::GetPos(int32_t out[2]) const {
    out[0] = top_;
    out[1] = count_;
}

void GrListModel::KeepSelectionInList() {
    if (selected_ >= count_) selected_ = 0;
}

int GrListModel::GetSel() {
    KeepSelectionInList();
    // The count never exceeds the capacity, and the line above keeps the selection below the
    // count, so this index is inside the vector.
    return count_ <= 0 ? -1 : entries_[size_t(selected_)].value;
}

bool GrListModel::Scroll(int code) {
    // A line is one row of the grid and a page is the whole grid. For example, 4 columns and 3
    // rows give a line of 4 and a page of 12.
    const int line = info_.columns > 0 ? info_.columns : 0;
    const int page = line * (info_.rows > 0 ? info_.rows : 0);
    const int step = code == 0 || code == 1 ? line : page;
    if (step <= 0) return false;
    switch (code) {
    case 0:
    case 2:
        if (top_ <= 0) return false;
        top_ = top_ - step > 0 ? top_ - step : 0;
        return true;
    case 1:
    case 3:
        // A forward step is refused when the new top would reach or pass the count. With 4 columns
        // and a count of 10, a top of 4 moves to 8, and from 8 (12 >= 10) it stays.
        if (top_ + step >= count_) return false;
        top_ += step;
        return true;
    default:
        return false;
    }
}

bool GrListModel::ClickAt(int x, int y) {
    if (x < 0 || y < 0 || StrideX() <= 0 || StrideY() <= 0 || info_.columns <= 0) return false;
    // The gaps belong to each cell's stride, so a click in a gap selects that cell. For example,
    // stride 32, x 70 and y 40 hit column 2 of row 1; with 4 columns and top 8 the index is 2 + 4
    // + 8 = 14.
    long long i = (long long)(x / StrideX()) + (long long)(y / StrideY()) * info_.columns + top_;
    if (i >= count_) return false;
    selected_ = int(i);
    return true;
}

std::vector<GrListCell> GrListModel::VisibleCells() {
    KeepSelectionInList();
    std::vector<GrListCell> cells;
    int i = top_;
    // The index advances for every grid cell, including cells past the count, which are simply not
    // added.
    for (int r = 0; r < info_.rows; ++r)
        for (int k = 0; k < info_.columns; ++k, ++i)
            if (i < count_) cells.push_back({StrideX() * k, StrideY() * r, i, i == selected_});
    return cells;
}
