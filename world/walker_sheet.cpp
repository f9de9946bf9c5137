// Walker: the sprite sheet, set-up from a WalkerSetup record, and drawing.
#include <cstdint>
#include <cstring>

#include "media/video.h"
#include "world/step_list.h"
#include "world/walker.h"

namespace {

// First pixel of the source cell is the colour key.
constexpr int kKeyFirstPixel = 1;

}  // namespace

bool Walker::Setup(const WalkerSetup& setup) {
    // sheetName may fill all 32 bytes without a NUL; copying it into one extra byte always
    // terminates the name.
    char name[sizeof setup.sheetName + 1];
    std::memcpy(name, setup.sheetName, sizeof setup.sheetName);
    name[sizeof setup.sheetName] = '\0';
    bool loaded = sheet_.LoadFile(name);  // the loader logs a sheet it cannot read

    // Kind, interval and wander box are taken even when the sheet failed to load.
    walkKind_ = setup.walkKind;
    stepInterval_ = setup.stepInterval;
    wanderLeft_ = setup.wanderLeft;
    wanderTop_ = setup.wanderTop;
    wanderRight_ = setup.wanderRight;
    wanderBottom_ = setup.wanderBottom;
    twoHalf_ = setup.twoHalf;
    // An empty sheet has no cells, whatever layout an earlier picture left behind.
    frameCount_ = loaded ? sheet_.GetColumns() : 0;
    rowCount_ = loaded ? sheet_.GetRows() : 0;
    frameWidth_ = loaded ? sheet_.GetCellWidth() : 0;
    frameHeight_ = loaded ? sheet_.GetCellHeight() : 0;

    frame_ = 0;
    // Steps go back to 4 pixels on each axis.
    stepX_ = stepY_ = 4;
    facing_ = lastFacing_ = 0;
    tag_ = 0;
    hidden_ = 0;
    animate_ = 1;
    // Position and target are kept, so a walker away from its target resumes walking on the next
    // Tick.
    steps_.Clear();
    return loaded;
}

bool Walker::CellRect(int column, int row, int& left, int& top) const {
    // A walker with no sheet has zero-size frames and never draws.
    if (frameWidth_ <= 0 || frameHeight_ <= 0 || column < 0 || row < 0) return false;
    // Done in 64 bits so column x width cannot overflow before it is compared with the sheet size.
    int64_t l = int64_t(column) * frameWidth_, t = int64_t(row) * frameHeight_;
    if (l + frameWidth_ > sheet_.GetWidth() || t + frameHeight_ > sheet_.GetHeight()) return false;
    left = int(l);
    top = int(t);
    return true;
}

void Walker::DrawCellTo(VIDEO& image, int originX, int originY, bool withExtra, int extra) {
    if (hidden_) return;
    // Unlike DrawDepth, an out-of-range frame or facing is skipped here rather than wrapped.
    if (frame_ < 0 || frame_ >= frameCount_ || facing_ < 0 || facing_ >= rowCount_) return;
    // On a two-half sheet the second half starts frameCount_ columns in: with half 1, 6 frames and
    // frame 2, the column is 8.
    int column = twoHalf_ ? half_ * frameCount_ + frame_ : frame_;
    int left, top;
    if (!CellRect(column, facing_, left, top)) return;
    int x = x_ + drawOffsetX_ - originX - 16;
    int y = y_ + drawOffsetY_ - originY - 64;
    if (withExtra)
        image.BlitFromKeyed(x, y, sheet_, left, top, left + frameWidth_, top + frameHeight_, kKeyFirstPixel, extra);
    else
        image.BlitFrom(x, y, sheet_, left, top, left + frameWidth_, top + frameHeight_, kKeyFirstPixel);
}

void Walker::DrawToImage(VIDEO& image, int originX, int originY) { DrawCellTo(image, originX, originY, false, 0); }

void Walker::DrawToImageEx(VIDEO& image, int originX, int originY, int extra) {
    DrawCellTo(image, originX, originY, true, extra);
}

void Walker::DrawDepth(uint16_t* buffer, int viewX, int viewY, int dx, int dy, const int32_t* depthMap, int dark) {
    if (hidden_ || frameCount_ <= 0 || rowCount_ <= 0) return;
    // Frame and facing are wrapped, so any value picks some cell of the sheet.
    int column = WrapIndex(frame_, frameCount_), row = WrapIndex(facing_, rowCount_);
    int left, top;
    if (!CellRect(column, row, left, top)) return;
    int x = x_ - viewX - dx + drawOffsetX_ + 16;
    // The walker's own y is passed to the blit as its depth.
    int y = y_ - viewY - dy + drawOffsetY_ - 48;
    if (dark)
        sheet_.BlitCellDepthDark(buffer, x, y, dx, dy, column, row, kKeyFirstPixel, depthMap, y_);
    else
        sheet_.BlitCellDepth(buffer, x, y, dx, dy, column, row, kKeyFirstPixel, depthMap, y_);
}
