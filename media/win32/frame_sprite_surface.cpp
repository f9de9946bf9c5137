// FrameSprite drawn onto a DirectDraw surface.
#include "media/frame_sprite.h"

void FrameSprite::Draw(IDirectDrawSurface4* surface) const {
    if (!visible_) return;
    picture_.BlitToSurface(surface, x_, y_, 0, 0, width_, height_);
}
