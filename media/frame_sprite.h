// FrameSprite: a picture with a list of frame rectangles, one of which is current and can be
// highlighted by exchanging it with the block one step below it in the picture.
#pragma once
#include <cstdint>

#include "media/blit_clip.h"
#include "media/video.h"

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

    // The operations, in slot order.
    // 0: copies the description (the path cut to 39 characters, a frame count outside 0 to 32
    // clamped into it) and loads the picture. Frame 0 becomes current, nothing is highlighted.
    // Returns false when the picture did not load; the sprite then draws nothing.
    virtual bool Load(const FrameSpriteDescription& description);
    // 1: exchanges the current frame's rectangle with the block height pixels below it, once.
    virtual void Highlight();
    // 2: exchanges it back when it is highlighted.
    virtual void Unhighlight();
    // 3: draws (0, 0, width, height) of the picture at (x, y) of the locked surface while visible
    // (VIDEO::BlitToPlane).
    virtual void Draw(const PixelPlane& surface) const;
    // 4: visible is 1.
    virtual bool IsVisible() const { return visible_ == 1; }
    // 5: the current frame, or -1 while not visible.
    virtual int GetCurrent() const { return visible_ ? current_ : -1; }
    // 6: while visible and with frames: the next frame (wrapping to 0) becomes current; a highlight
    // moves with it.
    virtual void Next();
    // 7: the same backwards, wrapping from 0 to the last frame.
    virtual void Previous();

    // Declared after the last operation, so that the operations keep their slots.
    virtual ~FrameSprite() = default;

    void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }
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
