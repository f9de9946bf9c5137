// TypewriterText shown on a DirectDraw surface.
#include "media/typewriter_text.h"

// The typing advances one step first, so that the blits show the new state; the portrait is
// blitted after the target and so lies over it.
void TypewriterText::TypeAndShow(IDirectDrawSurface4* surface) {
    StepWithPortrait();
    if (target_) target_->BlitToSurface(surface, x_, y_, 0, 0, targetWidth_, targetHeight_);
    portrait_.BlitToSurface(surface, portraitX_, portraitY_, 0, 0, portrait_.GetWidth(), portrait_.GetHeight());
}
