// FrameSprite: a picture with a list of frame rectangles, one of which is current and can be
// highlighted by exchanging it with the block one step below it in the picture.
#pragma once
#include <cstdint>

#include "media/video.h"

struct IDirectDrawSurface4;

constexpr int kFrameSpritePathLength = 40;
constexpr int kFrameSpriteMaxFrames = 32;

// A frame rectangle in the picture: left, top, right, bottom (right and bottom exclusive).
struct FrameSpriteRect {
    int32_t left, top, right, bottom;
};

// What FrameSprite::Load copies: the picture's path, where it is drawn and how big, and the
// frame rectangles (the first frameCount of them).
struct FrameSpriteDescription {
    char path[kFrameSpritePathLength];
    int32_t x, y;
    int32_t width, height;  // drawn size; height is also the distance of the highlight block
    int16_t frameCount;
    FrameSpriteRect frames[kFrameSpriteMaxFrames];
};

class FrameSprite {
public:
    FrameSprite() = default;
    FrameSprite(const FrameSprite&) = delete;
    FrameSprite& operator=(const FrameSprite&) = delete;

    // Copies the description (the path cut to 39 characters, a frame count outside 0 to 32
    // clamped into it) and loads the picture. Frame 0 becomes current, nothing is highlighted.
    // Returns false when the picture did not load; the sprite then draws nothing.
    bool Load(const FrameSpriteDescription& description);
    // Exchanges the current frame's rectangle with the block height pixels below it, once.
    void Highlight();
    // Exchanges it back when it is highlighted.
    void Unhighlight();
    // Draws (0, 0, width, height) of the picture at (x, y) of the surface while visible.
    void Draw(IDirectDrawSurface4* surface) const;
    bool IsVisible() const { return visible_ == 1; }
    void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }
    // The current frame, or -1 while not visible.
    int GetCurrent() const { return visible_ ? current_ : -1; }
    // While visible and with frames: the next frame (wrapping to 0) becomes current; a highlight
    // moves with it.
    void Next();
    // The same backwards, wrapping from 0 to the last frame.
    void Previous();

    bool IsHighlighted() const { return highlighted_ != 0; }
    const VIDEO& Picture() const { return picture_; }
    const char* Path() const { return path_; }

private:
    void SwapCurrent();
    void MoveTo(int frame);

    VIDEO picture_;
    char path_[kFrameSpritePathLength] = {};
    int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    uint8_t visible_ = 0;
    uint8_t highlighted_ = 0;
    int16_t frameCount_ = 0;
    int16_t current_ = 0;
    FrameSpriteRect frames_[kFrameSpriteMaxFrames] = {};
};
