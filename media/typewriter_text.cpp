// TypewriterText: the typing step, its line wrap and the talking portrait.
#include "media/typewriter_text.h"

#include <cstring>

#include "base/big5.h"
#include "media/text.h"
#include "media/video_display.h"
#include "base/interval_clock.h"

namespace {
constexpr int kLineHeight = 16;
constexpr int kCellWidth = 16;
}  // namespace

int TypewriterText::Now() const { return ticks_ ? ticks_() : g_tickCount; }

void TypewriterText::Setup(int x, int y, VIDEO* target, int eraseLeft, int eraseTop, int eraseRight,
                           int eraseBottom, int leftMargin, int topMargin, int portraitX, int portraitY) {
    x_ = x;
    y_ = y;
    target_ = target;
    eraseLeft_ = eraseLeft;
    eraseTop_ = eraseTop;
    eraseRight_ = eraseRight;
    eraseBottom_ = eraseBottom;
    leftMargin_ = leftMargin;
    topMargin_ = topMargin;
    portraitX_ = portraitX;
    portraitY_ = portraitY;
    cursorX_ = leftMargin;
    cursorY_ = topMargin;
    targetWidth_ = target ? target->GetWidth() : 0;
    targetHeight_ = target ? target->GetHeight() : 0;
}

void TypewriterText::Reset() {
    if (target_) target_->FillRect(eraseLeft_, eraseTop_, eraseRight_, eraseBottom_, g_shadowKey);
    length_ = 0;
    typed_ = 0;
    cursorX_ = leftMargin_;
    cursorY_ = topMargin_;
    talkFrame_ = 0;
}

void TypewriterText::SetText(const char* text) {
    Reset();
    CopyBig5Field(text_, sizeof text_, text ? text : "");
    length_ = int32_t(std::strlen(text_));
    lastTick_ = Now();
}

bool TypewriterText::LoadPortrait(const char* path) { return portrait_.LoadFile(path ? path : ""); }

void TypewriterText::NewLine() {
    cursorX_ = leftMargin_;
    cursorY_ += kLineHeight;
}

// The mouth: a burst shows frames 1, 2, 3 on successive characters and ends when the counter
// comes back to 1; between bursts a tick that is a multiple of 3 starts the next one.
void TypewriterText::Talk() {
    if (talking_) {
        portrait_.Load(talkFrame_ + 1);
        talkFrame_ = (talkFrame_ + 1) % 3;
        if (talkFrame_ == 1) talking_ = 0;
    } else if (Now() % 3 == 0) {
        talking_ = 1;
    }
}

void TypewriterText::TypeStep(int rightEdge, bool withPortrait) {
    if (!active_ || typed_ >= length_ || !target_) return;
    int consumed = 0;
    int advance = 0;  // a code leaves it alone
    int result = DrawTextStep(*target_, cursorX_, cursorY_, text_ + typed_, 0, &consumed, &advance);
    if (result == kTextStepNewLine) {
        NewLine();
    } else if (result == kTextStepPlain) {
        if (advance > 0) {
            cursorX_ += advance;
            if (cursorX_ + kCellWidth >= rightEdge) NewLine();
            if (withPortrait) Talk();
        }
    } else if (withPortrait && result >= 1) {
        portrait_.Load(result);  // ~E d
    }
    // At least one byte, never past the end of the text.
    int left = length_ - typed_;
    typed_ += consumed < 1 ? 1 : (consumed > left ? left : consumed);
    lastTick_ = Now();
}

void TypewriterText::TypeAndCopy(VIDEO& image) {
    StepPlain();
    if (target_) image.BlitFrom(x_, y_, *target_, 0, 0, targetWidth_, targetHeight_, 0);
}

void TypewriterText::TypeAndShow(const PixelPlane& surface) {
    StepWithPortrait();
    if (target_) target_->BlitToPlane(surface, x_, y_, 0, 0, targetWidth_, targetHeight_);
    portrait_.BlitToPlane(surface, portraitX_, portraitY_, 0, 0, portrait_.GetWidth(), portrait_.GetHeight());
}
