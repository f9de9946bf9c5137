// Walker: one character on the map (player, party follower, object character) with its sprite
// sheet, its diagonal 4-pixel movement along queued 16-pixel steps, and its drawing.
#pragma once
#include <cstdint>

#include "media/video.h"
#include "world/step_list.h"

// How a walker moves (Walker::Tick, Walker::NextStep).
enum WalkKind : uint8_t {
    kWalkPath = 0,           // queued steps, only while animating (path objects)
    kWalkStanding = 1,       // queued steps (objects on a fixed cell)
    kWalkWander = 2,         // queued steps, else random steps inside the wander box
    kWalkAnimateInPlace = 3, // cycles its frames without moving
    kWalkStill = 4,          // neither moves nor animates
    kWalkParty = 5,          // queued steps (party members)
};

// Queue capacity of every walker: 1199 steps can wait at a time.
constexpr int kWalkerStepCapacity = 1200;

// What Walker::Setup configures a walker from.
struct WalkerSetup {
    char sheetName[32];  // .vd sprite sheet; NUL-terminated unless it fills all 32 bytes
    int stepInterval;    // milliseconds between 4-pixel steps
    int unused;          // not read
    uint8_t walkKind;    // a WalkKind
    int wanderLeft, wanderTop, wanderRight, wanderBottom;  // wander box in 16-pixel cells
    int twoHalf;         // 1: the sheet holds two halves side by side
};

// The four diagonal facings a walker can have: 0 to 3, in saved games as well.
constexpr int kWalkerFacings = 4;
inline bool IsWalkerFacing(int n) { return n >= 0 && n < kWalkerFacings; }

// Positions are pixels of the map; (x, y) is the foot point, and the frame is drawn 16 pixels
// left of and 64 pixels above it, plus the draw offset. Facings: 0 down-left, 1 down-right,
// 2 up-right, 3 up-left; each sheet row holds one facing, each column one frame. Movement is
// diagonal only, 4 pixels per step on each axis, so a walker keeps the parity of x + y of its
// cell. A sheet that failed to load has no cells: the walker still moves but draws nothing.
class Walker {
public:
    Walker();
    virtual ~Walker() = default;
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Depth-tested draw of the current cell (column frame, row facing, each taken modulo the
    // sheet's layout; the half selector does not apply) into a 640 x 480 scene buffer with the
    // 672 x 512 depth map, at (x - viewX - dx + offset x + 16, y - viewY - dy + offset y - 48),
    // with the walker's y as its depth; half-bright when dark is nonzero. Nothing when hidden.
    virtual void DrawDepth(uint16_t* buffer, int viewX, int viewY, int dx, int dy, const int32_t* depthMap, int dark);
    // DrawToImage through the keyed blit that takes one more argument, extra.
    virtual void DrawToImageEx(VIDEO& image, int originX, int originY, int extra);
    // Keyed draw of the current cell (column half x frameCount + frame on a two-half sheet,
    // else frame; row facing) onto image at the draw origin minus (originX, originY). Nothing
    // when hidden or when frame or facing lie outside the sheet.
    virtual void DrawToImage(VIDEO& image, int originX, int originY);
    // When the step interval has passed: one step toward the target (kinds 0, 1, 2, 5) or the
    // next frame in place (kind 3, only while animating).
    virtual void Tick();
    virtual void SetTarget(int x, int y);
    // True when (px, py) lies inside the drawn frame; false when hidden.
    virtual bool HitTest(int px, int py) const;
    virtual int GetFacing() const;
    // facing = n (taken as a signed byte) modulo the sheet's rows, or modulo the four facings
    // on a sheet of more rows, never negative; frame = n on a one-row sheet, else 0.
    virtual void SetFacing(int n);
    virtual void GetPosition(int& outX, int& outY) const;
    // Top-left corner of the drawn frame.
    virtual void GetDrawOrigin(int& outX, int& outY) const;
    // Centre of the frame and a radius around it; a 48-pixel-wide frame gives the position
    // and radius 0.
    virtual void GetCentre(int& outX, int& outY, int& outRadius) const;
    // The point n cells behind the walker, against its facing; the position itself when the
    // facing is not one of the four diagonals.
    virtual void PointBehind(int& outX, int& outY, int n) const;
    // Puts the walker at (x, y) with no target to reach, and lines the follower chain up behind
    // it, each one cell behind the one before. A chain that loops back stops at the first
    // walker met twice.
    virtual void SetPosition(int x, int y);
    virtual bool AtTarget() const;
    // Stops where it stands and drops the queued steps.
    virtual void Halt();
    // At the target with no queued step.
    virtual bool IsIdle() const;
    // Replaces the queue by at most one random step inside the wander box (one draw of
    // GameRand, whether or not the step is possible).
    virtual void WanderStep();
    virtual int GetStepPhase() const;
    // The next step for the world's movement logic, taken only at the target: the oldest queued
    // step for kinds 1 and 5, and for kinds 0 and 2 while animate is 1; kind 2 with an empty
    // queue draws a wander step instead. Returns true with direction (facing + 1: 1 down-left,
    // 2 down-right, 3 up-right, 4 up-left) and the target pixel of that step; false when no step
    // is due. After a wander draw it returns true with the walker's own position and leaves
    // direction as it was: the drawn step comes out on the next call.
    [[nodiscard]] virtual bool NextStep(int& outDirection, int& outX, int& outY);
    // Replaces the queue by every step of list, which ends empty. Returns false when the queue
    // could not take them all (the surplus is dropped).
    [[nodiscard]] virtual bool SetSteps(StepList& list);
    virtual void ClearSteps();
    virtual void UseSecondHalf();
    virtual void UseFirstHalf();
    // Hide and Show act on the whole follower chain (cut where it loops back).
    virtual void Hide();
    virtual void Show();
    virtual void SetDrawOffsetX(int n);
    virtual void SetDrawOffsetY(int n);
    // animate = n unless n is -1; returns animate.
    virtual int SetAnimate(int n);
    virtual void SetFollower(Walker* walker);
    virtual int GetTag() const;
    virtual void SetTag(int n);

    // Loads the sheet named by the record and takes the walk kind, step interval, wander box,
    // two-half flag and the sheet's cell layout from it; frame, facings, tag, hidden reset,
    // animate 1, queue emptied. Position, target, draw offsets, half and follower are kept.
    // Returns false when the sheet did not load (the walker then draws nothing).
    bool Setup(const WalkerSetup& setup);

    // Read-only views for the owner and for tests.
    int Frame() const { return frame_; }
    bool IsHidden() const { return hidden_ != 0; }
    Walker* Follower() const { return follower_; }
    const StepList& Steps() const { return steps_; }

private:
    // value modulo count, never negative; 0 when there is nothing to count (an empty sheet).
    static int WrapIndex(int value, int count);
    void StepTowardTarget();
    bool PopQueuedStep(int& outDirection, int& outX, int& outY);
    // The cell rectangle (column, row) of the sheet in pixels; false when it is not wholly inside.
    bool CellRect(int column, int row, int& left, int& top) const;
    void DrawCellTo(VIDEO& image, int originX, int originY, bool withExtra, int extra);
    // Calls visit on this walker and each follower in turn, stopping at the first one met twice.
    template <class Visit>
    void ForEachInChain(Visit visit);

    Walker* follower_ = nullptr;
    int hidden_ = 0;
    int twoHalf_ = 0;
    uint8_t walkKind_ = kWalkPath;
    int frameWidth_ = 0, frameHeight_ = 0;
    int targetX_ = 0, targetY_ = 0;
    int x_ = 0, y_ = 0;
    int frame_ = 0;
    int stepX_ = 4, stepY_ = 4;
    int drawOffsetX_ = 0, drawOffsetY_ = 0;
    int facing_ = 0;
    int lastFacing_ = 0;
    int stepPhase_ = 0;
    int frameCount_ = 0;  // sheet columns (of one half on a two-half sheet)
    int rowCount_ = 0;    // sheet rows, one per facing
    uint32_t stepClock_ = 0;  // process clock of the last step, milliseconds
    int stepInterval_ = 0;
    int wanderLeft_ = 0, wanderTop_ = 0, wanderRight_ = 0, wanderBottom_ = 0;
    int animate_ = 1;
    int tag_ = 0;
    uint8_t half_ = 1;
    StepList steps_;
    VIDEO sheet_;
};
