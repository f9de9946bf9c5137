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

bool Big5EqualsIgnoringCase(const char* a, const char* b) {
    const size_t n = std::strlen(a);
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n;) {
        const size_t len = Big5CharLength(a, i, n);
        if (len == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
            if (x != y) return false;
        }
        i += len;
    }
    return true;
}
