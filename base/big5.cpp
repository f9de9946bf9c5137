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
