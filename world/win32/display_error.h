// The display layer's error box, as the world's shell uses it to report map files.
#pragma once

// Shows text in a message box captioned "DirectDraw Error" on the active window and returns 0.
// Provided by the DirectDraw display layer, which must leave the game with a working display for
// the frames that follow (a missing map file is not a display failure).
int ShowDirectDrawError(const char* text);
