// The window toolkit's shared vocabulary (notification codes, toolkit messages), GrButton's
// creation record and frame layout, and the hot-spot groups' regions.
#pragma once
#include <cstdint>

class VIDEO;

// GrButton notifications, carried in the high word of WM_COMMAND's wParam; the low word is the
// button's id and lParam its window.
constexpr int GBN_RELEASED = 0;  // released outside the button, or Enter or Space pressed on it
constexpr int GBN_PRESSED = 1;   // pressed; repeated every 33 ms while held
constexpr int GBN_DRAGGED = 2;   // the pointer moved while the left button was held
constexpr int GBN_CLICKED = 3;   // released inside the button

// To a GrButton: lParam points to two int32 that receive the last pointer position (client
// coordinates) seen while the button held the mouse capture. Returns 1.
constexpr unsigned WM_BUTTON_GETMOUSE = 1025;
// To the parent: a toolkit window closed. wParam is the id of the button that closed it (0 from a
// message box), lParam 0 or that button's window.
constexpr unsigned GRN_CLOSED = 1029;
// From a GrGrpButton to its parent: a region was clicked. LOWORD of wParam is the group's id,
// HIWORD the region's index, lParam the group's window.
constexpr unsigned WM_REGIONCLICK = 2024;

// Extra window bytes of every toolkit class: window long 0 holds the state object's pointer
// (4 bytes in the 32-bit game).
constexpr int kGrWindowExtraBytes = int(sizeof(void*));

// GrButton's repeat timer: its id and period.
constexpr unsigned kGrButtonTimerId = 101;
constexpr unsigned kGrButtonRepeatMs = 33;

// The creation record of a GrButton, read only while the window is created.
struct GrButtonCreateInfo {
    // 0: two frames (normal, pressed), keyed; 1: three frames (normal, pressed, hover), keyed;
    // 2 and 3: as 0 and 1, drawn opaque.
    uint8_t style;
    // Path of the .vd picture strip; empty when the shared image is used.
    char imageFile[83];
    // Copied whole into the button's own image when imageFile is empty; may be null.
    const VIDEO* sharedImage;
};

// Which frame of the picture strip a button shows.
constexpr int kGrButtonNormal = 0;
constexpr int kGrButtonPressed = 1;
constexpr int kGrButtonHover = 2;

// How a button of a given style cuts and draws its picture strip.
struct GrButtonLayout {
    bool hover;       // the strip has a hover frame (styles 1 and 3)
    int blitMode;     // WindowBlit mode: 1 keyed (styles 0, 1), 3 opaque (styles 2, 3)
    int frameWidth;   // strip width / 3 with a hover frame, / 2 without (integer division)
    int frameHeight;  // strip height
};

// The layout of a button of the given style whose strip is imageWidth x imageHeight. Only the two
// low bits of the style count: bit 0 the hover frame, bit 1 opaque drawing.
GrButtonLayout MakeGrButtonLayout(int style, int imageWidth, int imageHeight);

// The strip rectangle (left, top, right, bottom; right and bottom exclusive) of one visual frame.
struct GrFrameRect {
    int left, top, right, bottom;
};
GrFrameRect GrButtonFrameRect(const GrButtonLayout& layout, int visualFrame);

// A rectangle in client coordinates with both edges inside: left <= x <= right, top <= y <= bottom.
struct GrRect {
    int32_t left, top, right, bottom;
};

constexpr int kGrGrpButtonMaxRegions = 10;

// The creation record of a GrGrpButton: count rectangles (at most 10 are kept).
struct GrGrpButtonCreateInfo {
    int32_t count;
    const GrRect* regions;
};

// The index of the first of count regions that contains (x, y), or -1.
int FindGrRegion(const GrRect* regions, int count, int x, int y);
