// The row loops of VIDEO's blits: every blit clips first (media/blit_clip.h), then runs a pixel
// rule (media/blit_rules.h) over the clipped block without any per-pixel test of position.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// --- Pixels one at a time and in vectors ---
//
// The row loops run the pixel rules on vectors of pixels (GCC vector extensions) and on single
// pixels for the rest of a row, so the blits are vectorised whatever the optimisation level. A
// rule that can run on vectors says so with kVectorised and is written once as a template over
// the pixel type. The baseline loops use 8-pixel SSE2 vectors where the build targets SSE2 (every
// x86-64) and single pixels elsewhere. Wider copies of each loop are compiled beside them and
// taken when the processor has the instructions: AVX2 with 16 pixels on x86-64 ELF builds with
// GCC, and SSE2 on x86 builds without it (the 32-bit Windows build).
#if defined(__SSE2__)
constexpr bool kBaselineSse2 = true;
#else
constexpr bool kBaselineSse2 = false;
#endif
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define VELMORA_AVX2_LOOPS 1
#endif
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2__)
#define VELMORA_SSE2_LOOPS 1
#endif

// The vectors live in registers of the loops only: every function that takes or returns them is
// inlined, so the ABI of passing them (which differs with and without AVX) never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
#define VELMORA_PIXEL_INLINE inline __attribute__((always_inline))

// The vector types of one width in bytes: pixels, their lane masks, and depth-map entries (half
// as many lanes) with their bits.
template <int kBytes>
struct PixelVectors {
    typedef uint16_t Pixels __attribute__((vector_size(kBytes)));
    typedef int16_t Mask __attribute__((vector_size(kBytes)));
    typedef int32_t Depths __attribute__((vector_size(kBytes)));
    typedef uint32_t DepthBits __attribute__((vector_size(kBytes)));
    static constexpr int kPixels = kBytes / 2;
};
using Sse2Vectors = PixelVectors<16>;
using Avx2Vectors = PixelVectors<32>;
// Single pixels only.
struct NoVectors {
    static constexpr int kPixels = 0;
};
using BaselineVectors = std::conditional_t<kBaselineSse2, Sse2Vectors, NoVectors>;

template <class T>
struct IsPixelMask : std::bool_constant<std::is_same_v<T, Sse2Vectors::Mask> || std::is_same_v<T, Avx2Vectors::Mask>> {};

// a where the condition (a bool, or a lane mask of a vector comparison) holds, b elsewhere.
inline uint16_t Select(bool condition, uint16_t a, uint16_t b) {
    uint16_t mask = uint16_t(-uint16_t(condition));
    return uint16_t((a & mask) | (b & ~mask));
}
template <class Mask, class P, class = std::enable_if_t<IsPixelMask<Mask>::value>>
VELMORA_PIXEL_INLINE P Select(Mask condition, P a, P b) {
    P mask = P(condition);
    return (a & mask) | (b & ~mask);
}

// Half of a pixel or of each pixel of a vector, in a layout (the forms of Half565 and Half555).
template <bool k565, class P>
VELMORA_PIXEL_INLINE P Half(P p) {
    return P((p >> 1) & (k565 ? 0x7BEF : 0x7DEF));
}

// The colour c as a pixel, or in every lane of a vector.
template <class P>
VELMORA_PIXEL_INLINE P Splat(uint16_t c) {
    return P(P{} + c);
}

template <class V>
VELMORA_PIXEL_INLINE V LoadVector(const void* from) {
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
template <class V>
VELMORA_PIXEL_INLINE void StoreVector(void* to, V v) {
    std::memcpy(to, &v, sizeof v);
}

// True for a rule with a vector form.
template <class Rule, class = void>
struct IsVectorised : std::false_type {};
template <class Rule>
struct IsVectorised<Rule, std::enable_if_t<Rule::kVectorised>> : std::true_type {};

// Signed depth in bits 0-23 of a depth-map entry.
inline int32_t EntryDepth(int32_t e) { return int32_t(uint32_t(e) << 8) >> 8; }
// Signed layer in bits 24-31 of a depth-map entry.
inline int32_t EntryLayer(int32_t e) { return e >> 24; }

// The loops the blits take: the baseline ones, or a wider copy that the processor runs (asked
// once) unless wide loops are switched off.
enum class LoopSet { Baseline, Sse2, Avx2 };
LoopSet ChosenLoops();
// Switches the wide loops off (or on again), so that tests and the benchmark can run the
// baseline loops on any machine.
void SetWideLoopsAllowed(bool allowed);

// --- Row loops ---

// The loop bodies, for one vector width V (or none).
template <class V, class Rule>
VELMORA_PIXEL_INLINE void RowsBody(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride,
                                   int width, int height, const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        int x = 0;
        if constexpr (V::kPixels > 0 && IsVectorised<Rule>::value)
            for (; x + V::kPixels <= width; x += V::kPixels)
                StoreVector(d + x, rule(LoadVector<typename V::Pixels>(s + x), LoadVector<typename V::Pixels>(d + x)));
        for (; x < width; ++x) d[x] = rule(s[x], d[x]);
    }
}

template <class V, class Rule>
VELMORA_PIXEL_INLINE void DepthRowsBody(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride,
                                        const int32_t* map, ptrdiff_t mapStride, int width, int height,
                                        int32_t scaled, const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        const int32_t* m = map + ptrdiff_t(y) * mapStride;
        int x = 0;
        if constexpr (V::kPixels > 0 && IsVectorised<Rule>::value) {
            using Pixels = typename V::Pixels;
            using Mask = typename V::Mask;
            using Depths = typename V::Depths;
            using DepthBits = typename V::DepthBits;
            for (; x + V::kPixels <= width; x += V::kPixels) {
                // Two vectors of entry masks (-1 or 0 in each 32-bit lane) give one pixel mask
                // from the low halves of their lanes.
                Mask low = Mask(Depths(LoadVector<DepthBits>(m + x) << 8) >= scaled);
                Mask high = Mask(Depths(LoadVector<DepthBits>(m + x + V::kPixels / 2) << 8) >= scaled);
                Mask passes;
                if constexpr (V::kPixels == 8)
                    passes = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14);
                else
                    passes = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
                                                     30);
                Pixels old = LoadVector<Pixels>(d + x);
                StoreVector(d + x, Select(passes, rule(LoadVector<Pixels>(s + x), old), old));
            }
        }
        for (; x < width; ++x) d[x] = Select(int32_t(uint32_t(m[x]) << 8) >= scaled, rule(s[x], d[x]), d[x]);
    }
}

// The wide copies of the loops, each compiled for its instructions (the SSE2 copy realigns the
// stack, which 32-bit Windows keeps at four bytes).
#if defined(VELMORA_AVX2_LOOPS)
template <class Rule>
__attribute__((target("avx2"))) void RowsAvx2(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst,
                                              ptrdiff_t dstStride, int width, int height, const Rule& rule) {
    RowsBody<Avx2Vectors>(src, srcStride, dst, dstStride, width, height, rule);
}
template <class Rule>
__attribute__((target("avx2"))) void DepthRowsAvx2(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst,
                                                   ptrdiff_t dstStride, const int32_t* map, ptrdiff_t mapStride,
                                                   int width, int height, int32_t scaled, const Rule& rule) {
    DepthRowsBody<Avx2Vectors>(src, srcStride, dst, dstStride, map, mapStride, width, height, scaled, rule);
}
#endif
#if defined(VELMORA_SSE2_LOOPS)
template <class Rule>
__attribute__((target("sse2"), force_align_arg_pointer)) void RowsSse2(const uint16_t* src, ptrdiff_t srcStride,
                                                                        uint16_t* dst, ptrdiff_t dstStride, int width,
                                                                        int height, const Rule& rule) {
    RowsBody<Sse2Vectors>(src, srcStride, dst, dstStride, width, height, rule);
}
template <class Rule>
__attribute__((target("sse2"), force_align_arg_pointer)) void DepthRowsSse2(
    const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride, const int32_t* map,
    ptrdiff_t mapStride, int width, int height, int32_t scaled, const Rule& rule) {
    DepthRowsBody<Sse2Vectors>(src, srcStride, dst, dstStride, map, mapStride, width, height, scaled, rule);
}
#endif

// dst = rule(src, dst) over a width x height block.
template <class Rule>
void BlitRows(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride, int width, int height,
              const Rule& rule) {
    if constexpr (IsVectorised<Rule>::value) {
#if defined(VELMORA_AVX2_LOOPS)
        if (ChosenLoops() == LoopSet::Avx2) return RowsAvx2(src, srcStride, dst, dstStride, width, height, rule);
#endif
#if defined(VELMORA_SSE2_LOOPS)
        if (ChosenLoops() == LoopSet::Sse2) return RowsSse2(src, srcStride, dst, dstStride, width, height, rule);
#endif
    }
    RowsBody<BaselineVectors>(src, srcStride, dst, dstStride, width, height, rule);
}

// dst = rule(src, dst, other) over a block, other being a third plane read at the destination's
// position (single pixels only).
template <class Rule>
void BlitRowsWith(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride, const uint16_t* other,
                  ptrdiff_t otherStride, int width, int height, const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        const uint16_t* o = other + ptrdiff_t(y) * otherStride;
        for (int x = 0; x < width; ++x) d[x] = rule(s[x], d[x], o[x]);
    }
}

// dst = rule(src, dst) where the depth-map entry of the destination holds a depth of at least
// threshold; elsewhere dst stays.
template <class Rule>
void BlitRowsDepth(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride, const int32_t* map,
                   ptrdiff_t mapStride, int width, int height, int32_t threshold, const Rule& rule) {
    // Depths are 24-bit: a threshold above every depth draws nothing, one below every depth
    // draws everywhere, and in between the entry's depth bits moved to the top compare with
    // the threshold scaled alike.
    if (threshold > 0x7FFFFF) return;
    const int32_t scaled = int32_t(uint32_t(std::max(threshold, -0x800000)) << 8);
    if constexpr (IsVectorised<Rule>::value) {
#if defined(VELMORA_AVX2_LOOPS)
        if (ChosenLoops() == LoopSet::Avx2)
            return DepthRowsAvx2(src, srcStride, dst, dstStride, map, mapStride, width, height, scaled, rule);
#endif
#if defined(VELMORA_SSE2_LOOPS)
        if (ChosenLoops() == LoopSet::Sse2)
            return DepthRowsSse2(src, srcStride, dst, dstStride, map, mapStride, width, height, scaled, rule);
#endif
    }
    DepthRowsBody<BaselineVectors>(src, srcStride, dst, dstStride, map, mapStride, width, height, scaled, rule);
}
