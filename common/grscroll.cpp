// The scroll bar's steps, thumb place and drag.
#include "common/grscroll.h"

namespace {
// Takes 64-bit input so that a position plus or minus a page is summed without int32 overflow and
// only then brought back into range. For example, position INT32_MAX plus page 10 stays exact and
// clamps to the high bound.
int32_t Clamp(int64_t v, int64_t low, int64_t high) {
    if (v < low) return int32_t(low);
    if (v > high) return int32_t(high);
    return int32_t(v);
}

// The range's extent; a maximum below the minimum counts as an empty range.
int64_t Range(const GrScrollInfo& info) {
    int64_t range = int64_t(info.maximum) - info.minimum;
    return range > 0 ? range : 0;
}
}  // namespace

// The size field carries the structure's own 28 bytes, as SCROLLINFO's size field does.
GrScrollInfo DefaultGrScrollInfo() {
    GrScrollInfo info{};
    info.size = int32_t(sizeof info);
    info.minimum = 0;
    info.maximum = 100;
    info.page = 10;
    return info;
}

bool GrScrollLineBack(GrScrollInfo& info) {
    if (info.position <= info.minimum) return false;
    info.position = Clamp(int64_t(info.position) - 1, info.minimum, INT32_MAX);
    return true;
}

bool GrScrollLineForward(GrScrollInfo& info) {
    if (info.position >= info.maximum) return false;
    info.position = Clamp(int64_t(info.position) + 1, INT32_MIN, info.maximum);
    return true;
}

bool GrScrollPageBack(GrScrollInfo& info) {
    if (info.position <= info.minimum) return false;
    // A page longer than the distance left stops at the minimum. For example, position 5 with page
    // 10 and minimum 0 gives -5, clamped to 0.
    info.position = Clamp(int64_t(info.position) - info.page, info.minimum, INT32_MAX);
    return true;
}

bool GrScrollPageForward(GrScrollInfo& info) {
    if (info.position >= info.maximum) return false;
    info.position = Clamp(int64_t(info.position) + info.page, INT32_MIN, info.maximum);
    return true;
}

int GrScrollGeometry::Track() const {
    // The sum is taken in 64 bits, so large button lengths cannot overflow before the negative
    // result is turned into 0.
    int64_t track = int64_t(bar) - back - thumb - forward;
    return track > 0 ? int(Clamp(track, 0, INT32_MAX)) : 0;
}

int GrScrollThumbStart(const GrScrollInfo& info, const GrScrollGeometry& geometry) {
    int64_t range = Range(info);
    int64_t offset = 0;
    if (range > 0) {
        int64_t share = Clamp(int64_t(info.position) - info.minimum, 0, range);
        // The division truncates. For example, a track of 50, range 0 to 100 and position 30 give
        // 50 * 30 / 100 = 15.
        offset = geometry.Track() * share / range;
    }
    // The + 1 puts the thumb's first pixel just past the back arrow's last one.
    return Clamp(int64_t(geometry.back) + 1 + offset, INT32_MIN, INT32_MAX);
}

bool GrScrollDragTo(GrScrollInfo& info, const GrScrollGeometry& geometry, int p) {
    int64_t low = geometry.back;
    int64_t track = geometry.Track();
    if (track <= 0 || p < low || p > low + track) return false;
    // For example, back 16, track 80, range 0 to 100 and p 56 give 0 + 40 * 100 / 80 = 50. A p at
    // low + track gives the maximum.
    info.position = Clamp(info.minimum + (p - low) * Range(info) / track, INT32_MIN, INT32_MAX);
    return true;
}
