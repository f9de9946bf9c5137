// The process clock shared by animations and walkers, and the small geometry helper for facings.
#pragma once
#include <cstdint>

// Milliseconds of the process clock. Tests may replace the source with SetProcessClockForTest.
uint32_t ProcessClockMs();
void SetProcessClockForTest(uint32_t (*clock)());

// 0 while fewer than interval milliseconds passed since lastTime; otherwise lastTime becomes the
// current time and the result is 1.
int IntervalElapsed(uint32_t& lastTime, uint32_t interval);

// The same on the frame counter g_tickCount (0 to 9999), counting across its wrap.
int FrameIntervalElapsed(int& lastTick, int interval);

// The walker facing that points from (x1, y1) toward (x2, y2); screen y grows downward.
int FacingOfVector(int x1, int y1, int x2, int y2);

// The frame counter advanced by the 10-millisecond timer, modulo 10000.
extern int g_tickCount;
