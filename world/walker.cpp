// Walker: movement, queued steps, wandering and the follower chain.
#include "world/walker.h"

#include <cmath>

#include "base/game_random.h"
#include "base/interval_clock.h"

namespace {

// Longest follower chain walked: every walker the world holds (20 party, 240 objects).
constexpr int kMaxChainLength = 260;

// Largest r with r * r <= n, for n >= 0.
int64_t IntegerSqrt(int64_t n) {
    // Going through double can land one off for large n; the two loops correct r in either
    // direction. For n = 24, sqrt gives 4.89, so r starts at 4; 16 <= 24 and 25 > 24 leave it at
    // 4.
    auto r = int64_t(std::sqrt(double(n)));
    while (r > 0 && r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

}  // namespace

int Walker::WrapIndex(int value, int count) {
    // Avoids a modulo by zero for a sheet with no cells, where frame and facing stay 0.
    if (count <= 0) return 0;
    int r = value % count;
    // In C++, % keeps the sign of value: -1 % 4 is -1, which is lifted to 3.
    return r < 0 ? r + count : r;
}

// The queue array is reserved once here; later pushes never allocate.
Walker::Walker() : stepClock_(ProcessClockMs()) { steps_.Reserve(kWalkerStepCapacity); }

template <class Visit>
void Walker::ForEachInChain(Visit visit) {
    // Up to 260 walkers are recorded; each new one is checked against all of them, and a longer
    // chain is cut at 260.
    Walker* seen[kMaxChainLength];
    int count = 0;
    for (Walker* w = this; w && count < kMaxChainLength; w = w->follower_) {
        for (int i = 0; i < count; ++i)
            if (seen[i] == w) return;  // the chain loops back here
        seen[count++] = w;
        visit(*w);
    }
}

void Walker::Tick() {
    if (!IntervalElapsed(stepClock_, uint32_t(stepInterval_))) return;
    switch (walkKind_) {
    case kWalkPath:
    case kWalkStanding:
    case kWalkWander:
    case kWalkParty:
        StepTowardTarget();
        break;
    case kWalkAnimateInPlace:
        // Kind 3 advances only while animate is 1; kind 4 and unknown kinds do nothing on a tick.
        if (animate_ == 1) frame_ = WrapIndex(frame_ + 1, frameCount_);
        break;
    default:
        break;
    }
}

// One 4-pixel diagonal step. A straight walk advances the frame by two per step; the first step
// after a turn shows frame 1. A target that differs in one coordinate only is never approached.
void Walker::StepTowardTarget() {
    if (AtTarget()) return;
    int dx = targetX_ - x_, dy = targetY_ - y_;
    if (dx > 0 && dy > 0) facing_ = 1;
    else if (dx < 0 && dy < 0) facing_ = 3;
    else if (dx > 0 && dy < 0) facing_ = 2;
    else if (dx < 0 && dy > 0) facing_ = 0;
    else {
        stepPhase_ = 0;
        return;
    }
    // lastFacing_ holds the previous step's facing, so a change of direction restarts the walk
    // cycle at frame 0.
    if (facing_ != lastFacing_) {
        lastFacing_ = facing_;
        frame_ = 0;
        stepPhase_ = 0;
    } else {
        frame_ = WrapIndex(frame_ + 1, frameCount_);
        stepPhase_ = WrapIndex(stepPhase_ + 1, frameCount_);
    }
    switch (facing_) {
    case 0: x_ -= stepX_; y_ += stepY_; break;
    case 1: x_ += stepX_; y_ += stepY_; break;
    case 2: x_ += stepX_; y_ -= stepY_; break;
    default: x_ -= stepX_; y_ -= stepY_; break;
    }
    frame_ = WrapIndex(frame_ + 1, frameCount_);
    // On arrival the follower is sent one cell behind this walker, so the chain trails one cell
    // apart; it is retargeted only when this walker reaches its own target.
    if (AtTarget() && follower_) {
        int bx, by;
        PointBehind(bx, by, 1);
        follower_->SetTarget(bx, by);
    }
}

void Walker::SetTarget(int x, int y) {
    targetX_ = x;
    targetY_ = y;
}

bool Walker::HitTest(int px, int py) const {
    if (hidden_) return false;
    // Done in 64 bits so adding the offsets cannot overflow; the left and top comparisons are
    // strict, so the frame's first column and row miss.
    int64_t left = int64_t(x_) + drawOffsetX_ - 16;
    int64_t top = int64_t(y_) + drawOffsetY_ - 64;
    return px > left && py > top && px - left < frameWidth_ && py - top < frameHeight_;
}

int Walker::GetFacing() const { return facing_; }

void Walker::SetFacing(int n) {
    // The low byte is taken as signed: 0xFF gives -1, which WrapIndex turns into 3 on a 4-row
    // sheet.
    int s = n & 0xFF;
    if (s >= 0x80) s -= 0x100;
    facing_ = WrapIndex(s, rowCount_ < kWalkerFacings ? rowCount_ : kWalkerFacings);
    frame_ = rowCount_ == 1 ? s : 0;
}

void Walker::GetPosition(int& outX, int& outY) const {
    outX = x_;
    outY = y_;
}

void Walker::GetDrawOrigin(int& outX, int& outY) const {
    outX = x_ + drawOffsetX_ - 16;
    outY = y_ + drawOffsetY_ - 64;
}

void Walker::GetCentre(int& outX, int& outY, int& outRadius) const {
    if (frameWidth_ == 48) {
        outX = x_;
        outY = y_;
        outRadius = 0;
        return;
    }
    outX = x_ + drawOffsetX_ + frameWidth_ / 2;
    outY = y_ + drawOffsetY_ + frameHeight_ / 2;
    // Radius is half the diagonal of half the frame; a 32 x 64 frame gives qw 8 and qh 16, and
    // IntegerSqrt(320) gives 17.
    int64_t qw = frameWidth_ / 4, qh = frameHeight_ / 4;
    outRadius = int(IntegerSqrt(qw * qw + qh * qh));
}

void Walker::PointBehind(int& outX, int& outY, int n) const {
    // Each row points against one facing: facing 1 (down-right) looks back up-left, so from (100,
    // 100) with n = 2 the result is (68, 68).
    static const int kBehind[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    outX = x_;
    outY = y_;
    if (facing_ < 0 || facing_ > 3) return;
    outX += kBehind[facing_][0] * 16 * n;
    outY += kBehind[facing_][1] * 16 * n;
}

void Walker::SetPosition(int x, int y) {
    const Walker* before = nullptr;
    // before is the previous walker placed; x and y are overwritten with the point behind it
    // before each follower is set.
    ForEachInChain([&](Walker& w) {
        if (before) before->PointBehind(x, y, 1);
        w.x_ = w.targetX_ = x;
        w.y_ = w.targetY_ = y;
        before = &w;
    });
}

bool Walker::AtTarget() const { return x_ == targetX_ && y_ == targetY_; }

void Walker::Halt() {
    targetX_ = x_;
    targetY_ = y_;
    steps_.Clear();
}

bool Walker::IsIdle() const { return AtTarget() && steps_.IsEmpty(); }

void Walker::WanderStep() {
    int r = GameRand() % 4;
    // The shift by 4 turns pixels into 16-pixel cells.
    int cellX = x_ >> 4, cellY = y_ >> 4;
    bool fits = false;
    int dx = 0, dy = 0;
    switch (r) {
    // The bounds are strict on both axes, so a walker on an edge cell of the box never steps
    // outward past it.
    case 0: fits = cellX < wanderRight_ && cellY < wanderBottom_; dx = 1; dy = 1; break;
    case 1: fits = cellX < wanderRight_ && cellY > wanderTop_; dx = 1; dy = -1; break;
    case 2: fits = cellX > wanderLeft_ && cellY > wanderTop_; dx = -1; dy = -1; break;
    default: fits = cellX > wanderLeft_ && cellY < wanderBottom_; dx = -1; dy = 1; break;
    }
    steps_.Clear();
    if (fits) (void)steps_.Push(dx, dy);  // an emptied queue always takes one step
}

int Walker::GetStepPhase() const { return stepPhase_; }

bool Walker::NextStep(int& outDirection, int& outX, int& outY) {
    if (!AtTarget()) return false;
    switch (walkKind_) {
    case kWalkPath:
        return animate_ == 1 && PopQueuedStep(outDirection, outX, outY);
    case kWalkStanding:
    case kWalkParty:
        return PopQueuedStep(outDirection, outX, outY);
    case kWalkWander:
        if (animate_ != 1) return false;
        if (!steps_.IsEmpty()) return PopQueuedStep(outDirection, outX, outY);
        WanderStep();
        outX = x_;
        outY = y_;
        return true;
    default:
        return false;
    }
}

// The oldest queued step (dx, dy), each -1 or +1, as the direction facing + 1 and the pixel of
// the cell it leads to.
bool Walker::PopQueuedStep(int& outDirection, int& outX, int& outY) {
    int dx, dy;
    if (!steps_.Pop(dx, dy)) return false;
    // A dx of 0 counts as positive and a dy of 0 as down, so (0, 0) gives direction 2.
    if (dx < 0) outDirection = dy < 0 ? 4 : 1;
    else outDirection = dy < 0 ? 3 : 2;
    // For example, step (1, -1) from (160, 96) leads to (176, 80).
    outX = x_ + 16 * dx;
    outY = y_ + 16 * dy;
    return true;
}

bool Walker::SetSteps(StepList& list) { return steps_.Assign(list); }

void Walker::ClearSteps() { steps_.Clear(); }

void Walker::UseSecondHalf() { half_ = 1; }
void Walker::UseFirstHalf() { half_ = 0; }

void Walker::Hide() {
    ForEachInChain([](Walker& w) { w.hidden_ = 1; });
}

void Walker::Show() {
    ForEachInChain([](Walker& w) { w.hidden_ = 0; });
}

void Walker::SetDrawOffsetX(int n) { drawOffsetX_ = n; }
void Walker::SetDrawOffsetY(int n) { drawOffsetY_ = n; }

int Walker::SetAnimate(int n) {
    if (n != -1) animate_ = n;
    return animate_;
}

void Walker::SetFollower(Walker* walker) { follower_ = walker; }

int Walker::GetTag() const { return tag_; }
void Walker::SetTag(int n) { tag_ = n; }
