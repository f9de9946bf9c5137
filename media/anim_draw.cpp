// SpriteAnim's drawing into scene buffers and images.
#include <cstdint>
#include <memory>

#include "media/anim.h"
#include "media/anim_file.h"
#include "media/video.h"

// Draws the current frame of a SpriteAnim, held decoded in frame_, into 16-bit scene buffers or
// into a VIDEO image. DrawnFrame is the gate for every drawing path: it returns -1 when the sprite
// is not showing, frame_ has no buffer, or current_ lies outside the table's frames. GetFrameRect
// places the frame from the draw offsets plus the table's x and y. DrawAt turns a Blit mode into
// one of frame_'s buffer methods, and the other draw methods pick a position and mode and then go
// through it.
int SpriteAnim::DrawnFrame() const {
    if (!showing_ || !frame_.GetBuffer() || current_ < 0 || current_ >= header_->table.frameCount) return -1;
    return current_;
}

// A current_ outside the table gives an empty rectangle at the offset point. Example: x 10,
// drawOffsetX_ 5, frame x 3 and width -40 give left 18 and right 58, since AnimFrameWidth takes
// the absolute width.
AnimRect SpriteAnim::GetFrameRect(int x, int y) const {
    const AnimFrameTable& t = header_->table;
    int n = current_ >= 0 && current_ < t.frameCount ? current_ : -1;
    AnimRect r{x + drawOffsetX_, y + drawOffsetY_, 0, 0};
    if (n >= 0) {
        r.left += t.x[n];
        r.top += t.y[n];
        r.right = r.left + AnimFrameWidth(t, n);
        r.bottom = r.top + t.height[n];
    } else {
        r.right = r.left;
        r.bottom = r.top;
    }
    return r;
}

void SpriteAnim::DrawAt(int x, int y, Blit blit, uint16_t* buffer) const {
    if (DrawnFrame() < 0 || !buffer) return;
    AnimRect r = GetFrameRect(x, y);
    int w = r.right - r.left, h = r.bottom - r.top;
    // The frame is drawn whole from its own 0,0, w by h pixels at the rectangle's top-left;
    // TintWhite passes 0xFFFF to TintToBuffer.
    switch (blit) {
    case Blit::Darken: frame_.DarkenToBuffer(buffer, r.left, r.top, 0, 0, w, h); break;
    case Blit::Argb4444: frame_.BlendArgb4444ToBuffer(buffer, r.left, r.top, 0, 0, w, h); break;
    case Blit::TintWhite: frame_.TintToBuffer(buffer, r.left, r.top, 0, 0, w, h, 0xFFFF); break;
    case Blit::Multiply: frame_.MultiplyToBuffer(buffer, r.left, r.top, 0, 0, w, h); break;
    case Blit::Keyed: frame_.BlitToScreenBuffer(buffer, r.left, r.top, 0, 0, w, h); break;
    }
}

void SpriteAnim::DrawToBuffer(int x, int y, uint16_t* buffer, int multiply) const {
    // Only positions past the scene's last column or row stop here; negative positions go on to
    // DrawAt. A nonzero multiply selects Multiply, zero selects Keyed.
    if (x > kSceneWidth - 1 || y > kSceneHeight - 1) return;
    DrawAt(x, y, multiply ? Blit::Multiply : Blit::Keyed, buffer);
}

void SpriteAnim::DrawMaskBlend(uint16_t* buffer, const uint16_t* second) const {
    if (DrawnFrame() < 0 || !buffer || !second) return;
    // The rectangle is taken at 0,0, so only the draw offsets and the frame's own x and y place
    // it.
    AnimRect r = GetFrameRect(0, 0);
    frame_.MaskBlendToBuffer(buffer, r.left, r.top, 0, 0, r.right - r.left, r.bottom - r.top, second);
}

void SpriteAnim::DrawStyled(uint16_t* buffer, int style, int x, int y) const {
    // With bob_ set, odd frames ignore style and are darkened 2 pixels lower, while even frames
    // use the style 2 pixels higher. For example, y 100 gives 102 for odd frames and 98 for even
    // ones.
    if (bob_ && (current_ & 1)) {
        DrawAt(x, y + 2, Blit::Darken, buffer);
        return;
    }
    if (bob_) y -= 2;
    // Style 1 is Darken, 2 is Argb4444, 3 is TintWhite, and any other value is Keyed.
    Blit blit = style == 1 ? Blit::Darken : style == 2 ? Blit::Argb4444 : style == 3 ? Blit::TintWhite : Blit::Keyed;
    DrawAt(x, y, blit, buffer);
}

void SpriteAnim::DrawIntoImage(VIDEO& target) const {
    int n = DrawnFrame();
    if (n < 0) return;
    const AnimFrameTable& t = header_->table;
    // The image gets the table's x and y without the draw offsets.
    target.PasteRect(t.x[n], t.y[n], frame_, 0, 0, AnimFrameWidth(t, n), t.height[n]);
}
