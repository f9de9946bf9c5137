// TypewriterText: types a text with ~ codes one character per step into a target image, beside
// a portrait whose mouth moves while it types.
#pragma once
#include <cstdint>

#include "media/blit_clip.h"
#include "media/video.h"

constexpr int kTypewriterTextCapacity = 255;  // bytes, terminator included

class TypewriterText {
public:
    // Reads the frame counter that the talking mouth and the step time follow; null reads
    // g_tickCount.
    using TickSource = int (*)();
    explicit TypewriterText(TickSource ticks = nullptr) : ticks_(ticks) {}
    TypewriterText(const TypewriterText&) = delete;
    TypewriterText& operator=(const TypewriterText&) = delete;

    // The operations, in slot order.
    // 0: where the target shows on the screen, the target (borrowed), the rectangle Reset clears,
    // the margins the cursor starts from and the portrait's screen position. The cursor goes to
    // the margins; the target's size is taken.
    virtual void Setup(int x, int y, VIDEO* target, int eraseLeft, int eraseTop, int eraseRight, int eraseBottom,
                       int leftMargin, int topMargin, int portraitX, int portraitY);
    // 1, 2: typing starts or stops.
    virtual void Start() { active_ = 1; }
    virtual void Stop() { active_ = 0; }
    // 3: Reset, then copies the text (at most 254 bytes, never splitting a Big5 pair; null is
    // empty) and notes the tick.
    virtual void SetText(const char* text);
    // 4: fills the erase rectangle of the target with g_shadowKey; nothing typed, cursor at the
    // margins, mouth closed.
    virtual void Reset();
    // 5: loads frame 1 of the portrait's .vd file; false when it did not load.
    virtual bool LoadPortrait(const char* path);
    // 6: one typing step with the talking portrait, wrapping at the erase rectangle's right; then
    // the target at (x, y) and the portrait at its position onto the locked surface
    // (VIDEO::BlitToPlane).
    virtual void TypeAndShow(const PixelPlane& surface);
    // 7: one typing step without the portrait, wrapping at the target's width; then the target is
    // drawn into image at (x, y) with key 0.
    virtual void TypeAndCopy(VIDEO& image);
    // 8: not active, or the whole text typed.
    virtual bool IsDone() const { return !active_ || typed_ >= length_; }

    // Declared after the last operation, so that the operations keep their slots.
    virtual ~TypewriterText() = default;

    // The typing steps of the two above without the drawing: one character or code at the
    // cursor, with the talking portrait and ~E wrapping at the erase rectangle's right, or
    // without them wrapping at the target's width. Nothing while inactive or done.
    void StepWithPortrait() { TypeStep(eraseRight_, true); }
    void StepPlain() { TypeStep(targetWidth_, false); }

    // State for callers that draw it themselves and for tests.
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    int Typed() const { return typed_; }
    int Length() const { return length_; }
    int LastTick() const { return lastTick_; }
    bool IsActive() const { return active_ != 0; }
    const VIDEO& Portrait() const { return portrait_; }

private:
    int Now() const;
    void TypeStep(int rightEdge, bool withPortrait);
    void NewLine();
    void Talk();

    TickSource ticks_;
    VIDEO* target_ = nullptr;
    VIDEO portrait_;
    int32_t x_ = 0, y_ = 0;
    int32_t targetWidth_ = 0, targetHeight_ = 0;
    int32_t length_ = 0;
    int32_t typed_ = 0;
    int32_t cursorX_ = 112, cursorY_ = 16;
    int32_t lastTick_ = 0;
    int32_t leftMargin_ = 0, topMargin_ = 0;
    int32_t portraitX_ = 0, portraitY_ = 0;
    int32_t eraseLeft_ = 105, eraseTop_ = 8, eraseRight_ = 488, eraseBottom_ = 86;
    int32_t talkFrame_ = 0;  // 0 to 2: the next talking frame is talkFrame_ + 1
    uint8_t talking_ = 0;
    uint8_t active_ = 0;
    char text_[kTypewriterTextCapacity] = {};
};
