// Big5 text helpers.
#include "base/big5.h"

#include <cstring>

// Walks whole characters from the start and stops before the first one whose last byte would pass
// cap. For example, with a lead byte at index 3 and cap 4, the character needs 3 + 2 = 5 bytes, so
// the result is 3 and the character is left out instead of split.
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
    // cap - 1 keeps one byte for the terminator, and the memset zeroes everything after the copied
    // text, so no stale bytes stay in the field.
    size_t i = Big5FitLength(src, std::strlen(src), cap - 1);
    std::memcpy(dst, src, i);
    std::memset(dst + i, 0, cap - i);
}

namespace {
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

bool Big5EqualNoCase(const char* a, const char* b) {
    size_t i = 0;
    while (a[i] != '\0' && b[i] != '\0') {
        // The bytes of a two-byte character are compared exactly and never folded, because a trail
        // byte can fall in the ASCII letter range.
        if (IsBig5Lead(uint8_t(a[i]))) {
            if (a[i] != b[i]) return false;
            ++i;
            if (a[i] == '\0' || b[i] == '\0') break;
            if (a[i] != b[i]) return false;
            ++i;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
        ++i;
    }
    // Equal only when both texts end at the same index. After a break on a NUL, this is true only
    // if the other byte is NUL as well.
    return a[i] == b[i];
}
