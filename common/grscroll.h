// GrScrollBar without its window: the creation record, how the skin is cut, and the arithmetic
// of the position, the line and page steps, the thumb's place and the drag.
#pragma once
#include <cstdint>

// The creation record of a GrScrollBar: the orientation, then the skin's path.
struct GrScrollBarCreateInfo {
    uint8_t orientation;  // 0 vertical, any other value horizontal
    char skinFile[83];    // .vd picture of 3 x 7 cells; each used row is a three-frame button strip
};

// The skin is 3 cells wide and 7 high. The rows each orientation uses for its back arrow (up or
// left), its thumb and its forward arrow (down or right).
constexpr int kGrScrollSkinColumns = 3;
constexpr int kGrScrollSkinRows = 7;
struct GrScrollSkinRows {
    int back, thumb, forward;
};
constexpr GrScrollSkinRows kGrVerticalSkinRows{0, 1, 2};
constexpr GrScrollSkinRows kGrHorizontalSkinRows{3, 1, 5};

// The child ids of the bar's three buttons.
constexpr int kGrScrollBackId = 1;
constexpr int kGrScrollForwardId = 2;
constexpr int kGrScrollThumbId = 3;
// Timers of a held arrow: 1 steps back, 2 steps forward.
constexpr unsigned kGrScrollBackTimer = 1;
constexpr unsigned kGrScrollForwardTimer = 2;
constexpr unsigned kGrScrollRepeatMs = 10;

// The scroll codes the bar sends (the window system's SB_ values).
constexpr int kGrScrollLineBack = 0;
constexpr int kGrScrollLineForward = 1;
constexpr int kGrScrollPageBack = 2;
constexpr int kGrScrollPageForward = 3;
constexpr int kGrScrollThumbTrack = 5;

// The bar's scroll information in the window system's layout (SCROLLINFO).
struct GrScrollInfo {
    int32_t size;
    int32_t mask;
    int32_t minimum;
    int32_t maximum;
    int32_t page;
    int32_t position;
    int32_t trackPosition;
};
static_assert(sizeof(GrScrollInfo) == 28, "GrScrollInfo has the layout of SCROLLINFO");

// A new bar: range 0 to 100, page 10, position 0.
GrScrollInfo DefaultGrScrollInfo();

// One step; each acts only when the position is not already at the end it moves toward, keeps
// the position inside the range and returns true when it acted (the bar then places its thumb
// and notifies, even when a page of 0 left the position where it was).
bool GrScrollLineBack(GrScrollInfo& info);
bool GrScrollLineForward(GrScrollInfo& info);
bool GrScrollPageBack(GrScrollInfo& info);
bool GrScrollPageForward(GrScrollInfo& info);

// Lengths along the bar's axis: the bar and its three buttons.
struct GrScrollGeometry {
    int bar;
    int back;
    int thumb;
    int forward;
    // The track the thumb's start moves along: the bar less its three buttons (0 when they do
    // not fit).
    int Track() const;
};

// Where the thumb starts along the axis: just after the back arrow, plus the position's share
// of the track. An empty range or track keeps it at the start; a position outside the range
// keeps it on the track.
int GrScrollThumbStart(const GrScrollInfo& info, const GrScrollGeometry& geometry);

// A drag of the thumb to p along the bar's axis: when p lies on the track (from the back
// arrow's length to that plus the track), the position becomes p's share of the range and true
// is returned (the thumb then moves to start at p). Off the track, or with an empty track,
// nothing changes and the result is false.
bool GrScrollDragTo(GrScrollInfo& info, const GrScrollGeometry& geometry, int p);
