// The pixel rules of VIDEO's blits: small function objects, inlined into the row loops, that
// compute every candidate value and select without a branch, for single pixels and (where they
// say kVectorised) for vectors of pixels.
#pragma once
#include <cstdint>
#include <type_traits>

#include "media/blit_loops.h"

// Calls f with std::true_type on an RGB565 layout and std::false_type on RGB555, so that one body
// is compiled once per layout.
template <class F>
inline void ForLayout(int rgb565, F&& f) {
    if (rgb565)
        f(std::true_type{});
    else
        f(std::false_type{});
}

// --- Pixel rules: (source, destination) -> new destination ---

// Every pixel copied.
struct CopyRule {
    static constexpr bool kVectorised = true;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P) const {
        return s;
    }
};

// The key is skipped, everything else copied.
struct KeyRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select(s == key, d, s);
    }
};

// The shadow colour halves the destination (tested first), the key is skipped, others copied.
template <bool k565>
struct KeyShadowRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t shadow;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select(s == shadow, Half<k565>(d), Select(s == key, d, s));
    }
};

// As KeyShadowRule, writing half(source) instead of the source.
template <bool k565>
struct KeyShadowDarkRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t shadow;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select(s == shadow, Half<k565>(d), Select(s == key, d, Half<k565>(s)));
    }
};

// Two colours skipped, everything else copied.
struct SkipTwoRule {
    static constexpr bool kVectorised = true;
    uint16_t a;
    uint16_t b;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select((s == a) | (s == b), d, s);
    }
};

// --- Channel arithmetic in a layout ---

template <bool k565>
struct Channels {
    static constexpr int kRedShift = k565 ? 11 : 10;
    static constexpr int kGreenMask = k565 ? 0x3F : 0x1F;
    static int red(uint16_t p) { return (p >> kRedShift) & 0x1F; }
    static int green(uint16_t p) { return (p >> 5) & kGreenMask; }
    static int blue(uint16_t p) { return p & 0x1F; }
    // Packs channels, each masked to its width.
    static uint16_t pack(int r, int g, int b) {
        return uint16_t(((r & 0x1F) << kRedShift) | ((g & kGreenMask) << 5) | (b & 0x1F));
    }
};

// d + floor((target - d) * weight / 32), for the tint and mask blends.
inline int MoveToward(int d, int target, int weight) { return d + (((target - d) * weight) >> 5); }
