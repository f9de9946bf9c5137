// Colour scaling and blending in the display layout.
#include "media/display_colour.h"

#include "media/blit_rules.h"
#include "media/video_display.h"

namespace {
// Integer division rounding toward minus infinity.
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero; when there is a remainder and the signs differ, the
    // truncated quotient is one above the floor. Example: -7 / 2 gives -3 with remainder -1, so -4
    // is returned.
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

template <bool k565>
uint16_t Scale(uint16_t c, int n, int d) {
    using C = Channels<k565>;
    // The channels are widened to 64 bits so that a large numerator cannot overflow the product;
    // the division truncates toward zero.
    int64_t r = int64_t(C::red(c)) * n / d;
    int64_t g = int64_t(C::green(c)) * n / d;
    int64_t b = int64_t(C::blue(c)) * n / d;
    // Red is shifted before the mask, so bits pushed past bit 15 are lost in the 16-bit cut.
    uint32_t red = uint32_t(r) << C::kRedShift;
    return uint16_t((red & 0xFFFF) | ((uint32_t(g) & C::kGreenMask) << 5) | (uint32_t(b) & 0x1F));
}

template <bool k565>
uint16_t Blend(uint16_t a, uint16_t b, int n, int d) {
    using C = Channels<k565>;
    // Example: a channel at 10 moving toward 20 with 1/3 gives 10 + floor(10 / 3) = 13, and one at
    // 20 moving toward 10 gives 20 + floor(-10 / 3) = 16.
    auto move = [&](int from, int to) { return int(from + FloorDiv(int64_t(to - from) * n, d)); };
    return C::pack(move(C::red(b), C::red(a)), move(C::green(b), C::green(a)), move(C::blue(b), C::blue(a)));
}
}  // namespace

uint16_t ScaleColour(uint16_t colour, int numerator, int denominator) {
    // A zero denominator would divide by zero in the templates, so it is caught here.
    if (denominator == 0) return colour;
    return g_rgb565 ? Scale<true>(colour, numerator, denominator) : Scale<false>(colour, numerator, denominator);
}

uint16_t BlendColour(uint16_t a, uint16_t b, int numerator, int denominator) {
    if (denominator == 0) return b;
    return g_rgb565 ? Blend<true>(a, b, numerator, denominator) : Blend<false>(a, b, numerator, denominator);
}
