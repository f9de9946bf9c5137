// Fuzzes the exported hexadecimal and time utilities on texts from outside (stored thumbs,
// caller times): StringToBinary accepts exactly the even-length hexadecimal texts and then
// round-trips through BinaryToString; MapUtctimeToCCYY reads at most 12 characters of its text,
// which ends in a NUL only when it is shorter.
#include <cstdint>
#include <cstring>
#include <vector>

#include "keystore/quarlock.h"

namespace {
bool IsHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'f' ? uint8_t(c - 'a' + 'A') : c; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    bool hex = size % 2 == 0;
    for (size_t i = 0; i < size; ++i) hex = hex && IsHexDigit(data[i]);

    std::vector<unsigned char> bytes(size / 2 + 1, 0xEE);
    int result = StringToBinary(text, bytes.data(), int(size));
    if (result != (hex ? 1 : 0)) __builtin_trap();
    if (bytes.back() != 0xEE) __builtin_trap();
    if (hex) {
        std::vector<char> back(size + 1, '#');
        BinaryToString(bytes.data(), back.data(), int(size / 2));
        for (size_t i = 0; i < size; ++i)
            if (uint8_t(back[i]) != Upper(data[i])) __builtin_trap();
        if (back[size] != '#') __builtin_trap();
    } else if (result == 0) {
        for (unsigned char b : bytes)
            if (b != 0xEE) __builtin_trap();
    }

    // Twelve characters with no NUL after them, or a shorter text that ends in one.
    std::vector<char> utc(data, data + (size < 12 ? size : 12));
    if (utc.size() < 12) utc.push_back(0);
    char out[16];
    std::memset(out, '#', sizeof out);
    MapUtctimeToCCYY(utc.data(), out);
    if (out[14] != 0 || out[15] != '#') __builtin_trap();
    return 0;
}
