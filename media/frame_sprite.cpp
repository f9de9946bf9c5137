// FrameSprite: loading, stepping and highlighting of the frames.
#include "media/frame_sprite.h"

#include <cstring>

bool FrameSprite::Load(const FrameSpriteDescription& description) {
    // The whole 40-byte array is copied and its last byte forced to 0, so a path with no
    // terminator is cut to 39 characters.
    std::memcpy(path_, description.path, sizeof path_);
    path_[sizeof path_ - 1] = 0;
    x_ = description.x;
    y_ = description.y;
    width_ = description.width;
    height_ = description.height;
    int count = description.frameCount;
    if (count < 0) count = 0;
    if (count > kFrameSpriteMaxFrames) count = kFrameSpriteMaxFrames;
    frameCount_ = int16_t(count);
    // Only the clamped number of rectangles is copied; entries past it keep what they held before.
    std::memcpy(frames_, description.frames, sizeof frames_[0] * size_t(count));
    current_ = 0;
    highlighted_ = 0;
    return picture_.LoadFile(path_);
}

void FrameSprite::SwapCurrent() {
    if (current_ < 0 || current_ >= frameCount_) return;
    const FrameSpriteRect& r = frames_[current_];
    // The frame's rectangle is exchanged with the block height_ rows lower, so a second exchange
    // restores the picture and highlighted_ tracks whether an odd number of exchanges was made.
    picture_.SwapRect(r.left, r.top, r.right, r.bottom, r.left, r.top + height_, 0, 0);
}

void FrameSprite::Highlight() {
    if (highlighted_) return;
    highlighted_ = 1;
    SwapCurrent();
}

void FrameSprite::Unhighlight() {
    if (!highlighted_) return;
    highlighted_ = 0;
    SwapCurrent();
}

void FrameSprite::MoveTo(int frame) {
    // The highlight is undone on the old frame and redone on the new one, so only the current
    // frame is ever shown highlighted.
    if (highlighted_) SwapCurrent();
    current_ = int16_t(frame);
    if (highlighted_) SwapCurrent();
}

void FrameSprite::Next() {
    if (!visible_ || frameCount_ <= 0) return;
    MoveTo((current_ + 1) % frameCount_);
}

void FrameSprite::Previous() {
    if (!visible_ || frameCount_ <= 0) return;
    // Example with 4 frames: frame 0 goes to 3, and frame 2 goes to 1.
    MoveTo(current_ <= 0 ? frameCount_ - 1 : current_ - 1);
}

void FrameSprite::Draw(const PixelPlane& surface) const {
    if (!visible_) return;
    picture_.BlitToPlane(surface, x_, y_, 0, 0, width_, height_);
}
