// VIDEO's life cycle, buffers, header fields and single-pixel access.
#include "media/video.h"

#include <new>

#include "media/video_display.h"

// Manages a VIDEO's pixel buffer, which is either allocated and owned (Create) or borrowed
// (Attach), and keeps the header in step with it. Create and Attach both free owned pixels and
// empty the image before they check their arguments, so a refused call leaves the image empty.
// Each success sets the header to {1, w, h}. The destructor frees pixels only when ownsBuffer_
// marks them as owned.
VIDEO::VIDEO() : header_(&headerData_) {
    EnsureDisplaySettings();
    // The image starts in the display's layout, so the display settings must already be read.
    layout_ = g_rgb565;
}

VIDEO::~VIDEO() { FreeOwnedPixels(); }

void VIDEO::FreeOwnedPixels() {
    if (!ownsBuffer_) return;
    delete[] pixels_;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    ownsBuffer_ = 0;
}

void VIDEO::SetHeader(int32_t frameCount, int32_t width, int32_t height) {
    header_->frameCount = frameCount;
    header_->width = width;
    header_->height = height;
}

bool VIDEO::Create(int w, int h) {
    FreeOwnedPixels();
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels) return false;
    // The () value-initialises the buffer, so a new image is all 0. With nothrow, a failed
    // allocation returns false instead of throwing.
    pixels_ = new (std::nothrow) uint16_t[size_t(w) * size_t(h)]();
    if (!pixels_) return false;
    width_ = w;
    height_ = h;
    ownsBuffer_ = 1;
    SetHeader(1, w, h);
    return true;
}

bool VIDEO::Attach(int w, int h, uint16_t* buffer) {
    FreeOwnedPixels();
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    // Unlike Create, Attach sets no per-side limit; only the total pixel count is bounded.
    if (!buffer || w <= 0 || h <= 0 || int64_t(w) * h > kMaxImagePixels) return false;
    pixels_ = buffer;
    width_ = w;
    height_ = h;
    ownsBuffer_ = 0;
    SetHeader(1, w, h);
    return true;
}

bool VIDEO::CreateFromRect(const VIDEO& src, int l, int t, int r, int b) {
    if (&src == this) return false;  // Create would free the rectangle's pixels first
    int64_t w = int64_t(r) - l;
    int64_t h = int64_t(b) - t;
    // The differences are taken in int64 so extreme l or r cannot overflow. Forcing 0 x 0 makes
    // Create refuse, which leaves the image empty.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) w = h = 0;
    if (!Create(int(w), int(h))) return false;
    PasteRect(0, 0, src, l, t, r, b);
    return true;
}

void VIDEO::SetExtHeader(const VdExtension& ext) { extension_ = ext; }

int VIDEO::GetColumns() const { return extension_.columns; }
int VIDEO::GetRows() const { return extension_.rows; }
int VIDEO::GetCellWidth() const { return extension_.cellWidth; }
int VIDEO::GetCellHeight() const { return extension_.cellHeight; }
int VIDEO::GetExt7() const { return extension_.ext7; }

void VIDEO::PutPixel(int x, int y, uint16_t colour) {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The ptrdiff_t cast keeps y * width_ from overflowing int.
    pixels_[x + ptrdiff_t(y) * width_] = colour;
}
