// Canvas drawing.
#include "tools/demo_art/canvas.h"

uint16_t Rgb(int r, int g, int b) {
    auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    uint16_t p = uint16_t((c(r) >> 3) << 11 | (c(g) >> 2) << 5 | (c(b) >> 3));
    // Values that pack to 0, such as black, or to 0x07E0, such as Rgb(0, 255, 0), are replaced, so
    // no drawn colour equals either.
    return p == 0 ? 0x0841 : p == 0x07E0 ? 0x07E1 : p;
}

void Canvas::shape(int cx, int cy, int s, uint16_t c, const std::function<bool(double, double)>& inside) {
    // s divides the offsets below, so zero or a negative size draws nothing.
    if (s <= 0) return;
    for (int y = -s; y <= s; ++y)
        for (int x = -s; x <= s; ++x)
            if (inside(double(x) / s, double(y) / s)) put(cx + x, cy + y, c);
}

void Canvas::paste(const Canvas& src, int x, int y, bool keyed) {
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx) {
            const uint16_t p = src.at(sx, sy);
            // put clips, so src may hang off any edge of this canvas.
            if (!keyed || p != 0) put(x + sx, y + sy, p);
        }
}
