// The process clock, interval tests and FacingOfVector.
#include "base/interval_clock.h"

#include <chrono>

int g_tickCount = 0;

namespace {
uint32_t SteadyClockMs() {
    using namespace std::chrono;
    // The start point is taken on the first call, so the clock counts from then.
    static const steady_clock::time_point start = steady_clock::now();
    // The count is cut to 32 bits, so it wraps after about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
uint32_t (*g_processClock)() = SteadyClockMs;
}  // namespace

uint32_t ProcessClockMs() { return g_processClock(); }

// Passing null restores the steady clock.
void SetProcessClockForTest(uint32_t (*clock)()) { g_processClock = clock ? clock : SteadyClockMs; }

int IntervalElapsed(uint32_t& lastTime, uint32_t interval) {
    uint32_t now = ProcessClockMs();
    // Unsigned subtraction stays right across a wrap: a lastTime of 0xFFFFFFF0 and a now of 0x10
    // give 0x20, which is 32.
    if (now - lastTime < interval) return 0;
    lastTime = now;
    return 1;
}

int FrameIntervalElapsed(int& lastTick, int interval) {
    int now = g_tickCount;
    // The counter wraps at 10000. With lastTick 9990 and now 5, passed is 5 - 9990 + 10000 = 15.
    int passed = now < lastTick ? now - lastTick + 10000 : now - lastTick;
    if (passed < interval) return 0;
    lastTick = now;
    return 1;
}

int FacingOfVector(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1;
    int up = y1 - y2;
    // A vertical vector gives 2 when it points up or has zero length, and 0 when it points down.
    // To the right it gives 2 only when strictly upward, else 1. To the left it gives 3 when level
    // or upward, else 0.
    if (dx == 0) return up >= 0 ? 2 : 0;
    if (dx > 0) return up > 0 ? 2 : 1;
    return up >= 0 ? 3 : 0;
}
