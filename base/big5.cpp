// Big5 text helpers.
#include "base/big5.h"

#include <cstring>

void CopyBig5Field(char* dst, size_t cap, const char* src) {
    if (cap == 0) return;
    size_t n = std::strlen(src);
    size_t i = 0;
    while (i < n) {
        size_t len = Big5CharLength(src, i, n);
        if (i + len > cap - 1) break;
        i += len;
    }
    std::memcpy(dst, src, i);
    std::memset(dst + i, 0, cap - i);
}

namespace {
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

bool Big5EqualNoCase(const char* a, const char* b) {
    size_t i = 0;
    while (a[i] != '\0' && b[i] != '\0') {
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
    return a[i] == b[i];
}
