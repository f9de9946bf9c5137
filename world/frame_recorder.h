// The editor's frame recorder: every painted frame that differs from the last one written is
// saved as a 640 x 480 RGB555 BMP file, numbered from 000001 in each run.
#pragma once
#include <cstdint>

#include "world/world_surface.h"

// The file name format of the frames ("%06d" is the frame number); its folder is made when
// missing. Tests point it elsewhere.
extern const char* g_recordFileFormat;
// The last frame written, in the display's layout, and the number of frames written.
extern uint16_t g_recordedFrame[640 * 480];
extern int g_recordFrameCount;

// Compares the surface with the last frame written and, when any pixel differs, keeps it and
// writes it as the next numbered file. A frame whose folder cannot be made or whose file cannot be
// written is skipped (its number stays used) and recording goes on; the first of a run of such
// frames is logged.
void RecordFrame(WorldSurface& surface);

// The 614454 bytes of the BMP file of a 640 x 480 frame: bottom row first, RGB555 (RGB565
// pixels converted when rgb565 is set).
void EncodeFrameBmp(const uint16_t* frame, int rgb565, uint8_t* out);
constexpr int kFrameBmpBytes = 54 + 640 * 480 * 2;
