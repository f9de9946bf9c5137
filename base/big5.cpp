// Big5 text helpers.
#include "base/big5.h"

#include <cstring>

size_t Big5FitLength(const char* text, size_t n, size_t cap) {
    size_t i = 0;
    while (i < n) {
        size_t len = Big5CharLength(text, i, n);
        if (i + len > cap) break;
        i += len;
    }
    return i;
}

void CopyBig5Field(char* dst, size_t cap, const char* src) {
    if (cap == 0) return;
    size_t i = Big5FitLength(src, std::strlen(src), cap - 1);
    std::memcpy(dst, src, i);
    std::memset(dst + i, 0, cap - i);
}

bool Big5EqualsIgnoreCase(const char* a, const char* b) {
    auto fold = [](uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; };
    while (*a && *b) {
        const uint8_t ca = uint8_t(*a), cb = uint8_t(*b);
        if (IsBig5Lead(ca)) {
            if (ca != cb || a[1] != b[1]) return false;
            if (!a[1]) return true;
            a += 2;
            b += 2;
            continue;
        }
        if (fold(ca) != fold(cb)) return false;
        ++a;
        ++b;
    }
    return *a == *b;
}
