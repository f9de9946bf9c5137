// The scroll bar's arithmetic and the hot-spot groups' region test, without windows: steps at
// the ends of the range, the thumb's place and the drag mapping, degenerate ranges and bars, and
// inclusive, first-wins regions.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "common/grcmctrl.h"
#include "common/grscroll.h"

namespace {
GrScrollInfo Info(int minimum, int maximum, int page, int position) {
    GrScrollInfo info = DefaultGrScrollInfo();
    info.minimum = minimum;
    info.maximum = maximum;
    info.page = page;
    info.position = position;
    return info;
}

enum Action { LineBack, LineForward, PageBack, PageForward };
bool Apply(Action a, GrScrollInfo& info) {
    switch (a) {
    case LineBack: return GrScrollLineBack(info);
    case LineForward: return GrScrollLineForward(info);
    case PageBack: return GrScrollPageBack(info);
    case PageForward: return GrScrollPageForward(info);
    }
    return false;
}

// A vertical bar 100 long with 16-pixel arrows and thumb: a 52-pixel track.
constexpr GrScrollGeometry kBar{100, 16, 16, 16};
}  // namespace

TEST(GrScroll, NewBarsStartAtZeroOfAHundredWithAPageOfTen) {
    GrScrollInfo info = DefaultGrScrollInfo();
    EXPECT_EQ(info.size, 28);
    EXPECT_EQ(info.minimum, 0);
    EXPECT_EQ(info.maximum, 100);
    EXPECT_EQ(info.page, 10);
    EXPECT_EQ(info.position, 0);
    EXPECT_EQ(info.trackPosition, 0);
}

TEST(GrScroll, StepsActOnlyAwayFromTheirEndAndStayInTheRange) {
    struct Case {
        int minimum, maximum, page, position;
        Action action;
        bool acts;
        int after;
    } cases[] = {
        {0, 100, 10, 95, PageForward, true, 100},
        {0, 100, 10, 100, PageForward, false, 100},
        {0, 100, 10, 0, LineBack, false, 0},
        {0, 100, 10, 0, PageBack, false, 0},
        {0, 100, 10, 5, PageBack, true, 0},
        {0, 100, 10, 50, PageBack, true, 40},
        {0, 100, 10, 50, LineBack, true, 49},
        {0, 100, 10, 99, LineForward, true, 100},
        {0, 100, 10, 100, LineForward, false, 100},
        {20, 30, 10, 21, LineBack, true, 20},
        {20, 30, 10, 20, LineBack, false, 20},
        {0, 100, 0, 50, PageForward, true, 50},        // a page of 0 still acts
        {5, 5, 10, 5, LineForward, false, 5},          // empty range
        {0, 100, INT_MAX, 1, PageForward, true, 100},  // no overflow
        {INT_MIN, 100, INT_MAX, 0, PageBack, true, -INT_MAX},
        {-100, INT_MAX, 10, INT_MAX - 1, LineForward, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " page " << c.page << " at "
                                        << c.position << " action " << c.action);
        GrScrollInfo info = Info(c.minimum, c.maximum, c.page, c.position);
        EXPECT_EQ(Apply(c.action, info), c.acts);
        EXPECT_EQ(info.position, c.after);
    }
}

TEST(GrScroll, ThumbStartsAfterTheBackArrowAtThePositionsShareOfTheTrack) {
    struct Case {
        GrScrollInfo info;
        GrScrollGeometry bar;
        int start;
    } cases[] = {
        {Info(0, 100, 10, 0), kBar, 17},
        {Info(0, 100, 10, 50), kBar, 17 + 26},
        {Info(0, 100, 10, 100), kBar, 17 + 52},
        {Info(0, 100, 10, 33), kBar, 17 + 52 * 33 / 100},
        {Info(100, 200, 10, 150), kBar, 17 + 26},     // measured from the minimum
        {Info(5, 5, 10, 5), kBar, 17},                // empty range
        {Info(10, 0, 10, 5), kBar, 17},               // maximum below the minimum
        {Info(0, 100, 10, 500), kBar, 17 + 52},       // set past the end: kept on the track
        {Info(0, 100, 10, -40), kBar, 17},
        {Info(0, 100, 10, 60), {14, 16, 16, 16}, 17},  // a bar shorter than its buttons
        {Info(0, 100, 10, 60), {48, 16, 16, 16}, 17},  // exactly as long as its buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.info.minimum << ".." << c.info.maximum << " at " << c.info.position
                                        << " bar " << c.bar.bar);
        EXPECT_EQ(GrScrollThumbStart(c.info, c.bar), c.start);
    }
}

TEST(GrScroll, DragMapsTheTrackOntoTheRange) {
    struct Case {
        GrScrollInfo info;
        GrScrollGeometry bar;
        int p;
        bool moves;
        int position;
    } cases[] = {
        {Info(0, 100, 10, 7), kBar, 16, true, 0},
        {Info(0, 100, 10, 7), kBar, 16 + 26, true, 50},
        {Info(0, 100, 10, 7), kBar, 16 + 52, true, 100},
        {Info(0, 100, 10, 7), kBar, 15, false, 7},           // over the back arrow
        {Info(0, 100, 10, 7), kBar, 16 + 53, false, 7},      // past the track
        {Info(100, 200, 10, 7), kBar, 16 + 26, true, 150},   // measured from the minimum
        {Info(5, 5, 10, 5), kBar, 30, true, 5},              // empty range: stays at the minimum
        {Info(0, 100, 10, 7), {48, 16, 16, 16}, 16, false, 7},  // no track: no division, no change
        {Info(0, 100, 10, 7), {10, 16, 16, 16}, 16, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " bar " << c.bar.bar);
        GrScrollInfo info = c.info;
        EXPECT_EQ(GrScrollDragTo(info, c.bar, c.p), c.moves);
        EXPECT_EQ(info.position, c.position);
    }
}

TEST(GrRegions, FirstContainingRegionWinsWithBothEdgesInside) {
    const GrRect party[4] = {{16, 64, 52, 162}, {84, 64, 114, 162}, {148, 64, 198, 142}, {146, 0, 196, 64}};
    const GrRect overlapping[2] = {{0, 0, 20, 20}, {10, 10, 30, 30}};
    struct Case {
        const GrRect* regions;
        int count;
        int x, y;
        int hit;
    } cases[] = {
        {party, 4, 16, 64, 0},   {party, 4, 52, 162, 0}, {party, 4, 53, 100, -1}, {party, 4, 15, 64, -1},
        {party, 4, 84, 100, 1},  {party, 4, 198, 142, 2}, {party, 4, 150, 64, 2},  // 2 before 3 on the shared edge
        {party, 4, 146, 0, 3},   {party, 4, 146, 63, 3},  {party, 4, -1, -1, -1},
        {overlapping, 2, 15, 15, 0}, {overlapping, 2, 25, 25, 1}, {overlapping, 1, 25, 25, -1},
        {party, 0, 16, 64, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") of " << c.count);
        EXPECT_EQ(FindGrRegion(c.regions, c.count, c.x, c.y), c.hit);
    }
}
