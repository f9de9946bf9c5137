// The demo's drawing surface: an RGB565 canvas with the few shapes its pictures are made of.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// An RGB565 colour that is never 0 (the animations' transparent pixel) nor pure green (a shadow).
uint16_t Rgb(int r, int g, int b);

constexpr uint16_t kKey = 0xF81F;  // the keyed pictures' colour key, their first pixel

struct Canvas {
    int w, h;
    std::vector<uint16_t> px;
    Canvas(int width, int height, uint16_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
    uint16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    void put(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void rect(int x0, int y0, int x1, int y1, uint16_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void disc(int cx, int cy, int r, uint16_t c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) put(cx + x, cy + y, c);
    }
    // Paints c where inside(u, v) holds, u and v running -1 to 1 across the square of half side s
    // centred on (cx, cy).
    void shape(int cx, int cy, int s, uint16_t c, const std::function<bool(double, double)>& inside);
    // Copies src with its top left at (x, y); src's 0 pixels are left out when keyed.
    void paste(const Canvas& src, int x, int y, bool keyed = false);
};
