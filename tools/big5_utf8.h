// Conversion between the tools' UTF-8 files and the game's Big5 text (code page 950).
#pragma once
#include <iconv.h>

#include <cstdio>
#include <string>

#include "base/big5.h"

// Converts text character by character; a character the target cannot hold becomes "\xHH" for
// each of its bytes (inside a quoted text that reads back as the same bytes). False when the
// converter is missing.
inline bool ConvertText(const char* from, const char* to, const std::string& in, std::string& out, bool big5Source) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    out.clear();
    for (size_t i = 0; i < in.size();) {
        size_t n = 1;
        if (big5Source) {
            n = Big5CharLength(in.data(), i, in.size());
        } else {
            const unsigned char c = static_cast<unsigned char>(in[i]);
            n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (i + n > in.size()) n = in.size() - i;
        }
        char buffer[16];
        char* src = const_cast<char*>(in.data() + i);
        size_t srcLeft = n;
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            for (size_t k = 0; k < n; ++k) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(in[i + k]));
                out += hex;
            }
        } else {
            out.append(buffer, size_t(dst - buffer));
        }
        i += n;
    }
    iconv_close(cd);
    return true;
}

inline bool Utf8ToBig5(const std::string& in, std::string& out) { return ConvertText("UTF-8", "CP950", in, out, false); }
inline bool Big5ToUtf8(const std::string& in, std::string& out) { return ConvertText("CP950", "UTF-8", in, out, true); }
