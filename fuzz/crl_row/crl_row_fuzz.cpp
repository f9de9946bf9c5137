// Fuzzes the conversion of a fetched CRL row (its seven column buffers, filled with any bytes and
// not necessarily NUL-terminated) into a CRL_INFO: it reads no byte outside the buffers, writes
// NUL-terminated texts, accepts exactly the counts of digits only that fit 31 bits, and leaves
// the record untouched when it refuses the row; and the order of two rows by age, read from
// fields that need not be NUL-terminated either, is a consistent one.
#include <cstdint>
#include <cstring>

#include "keystore/db_crl_row.h"
#include "keystore/qlk_records.h"

namespace {

bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

// What the conversion must accept: a NUL within the buffer or not, digits only, at most 2^31 - 1.
bool IsCount(const char* text, size_t size) {
    size_t n = strnlen(text, size);
    if (n == size) n = size - 1;
    if (n == 0) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + uint64_t(text[i] - '0');
        if (v > INT32_MAX) return false;
    }
    return v <= INT32_MAX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CrlRowTexts row;
    std::memset(&row, 0, sizeof row);
    std::memcpy(&row, data, size < sizeof row ? size : sizeof row);
    CRL_INFO info;
    std::memset(&info, 0x5A, sizeof info);
    CRL_INFO before = info;
    // The row against a second one made of the bytes after it: equal to itself, and the order
    // the same both ways round.
    CrlRowTexts other;
    std::memset(&other, 0, sizeof other);
    const size_t rest = size > sizeof row ? size - sizeof row : 0;
    std::memcpy(&other, data + (size > sizeof row ? sizeof row : 0), rest < sizeof other ? rest : sizeof other);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    if (CompareCrlAge(row.seq, row.thisUpdate, row.seq, row.thisUpdate) != 0) __builtin_trap();
    if (sign(CompareCrlAge(row.seq, row.thisUpdate, other.seq, other.thisUpdate)) !=
        -sign(CompareCrlAge(other.seq, other.thisUpdate, row.seq, row.thisUpdate)))
        __builtin_trap();
    bool accepted = CrlInfoFromRow(row, &info);
    if (accepted != (IsCount(row.count, sizeof row.count) && IsCount(row.length, sizeof row.length))) __builtin_trap();
    if (!accepted) {
        if (std::memcmp(&info, &before, sizeof info) != 0) __builtin_trap();
        return 0;
    }
    if (!Terminated(info.CrlNumber, sizeof info.CrlNumber) || !Terminated(info.ThisUpdate, sizeof info.ThisUpdate) ||
        !Terminated(info.NextUpdate, sizeof info.NextUpdate) || !Terminated(info.Thumb, sizeof info.Thumb) ||
        !Terminated(info.ScerThumb, sizeof info.ScerThumb))
        __builtin_trap();
    if (info.CrlNumber[0] == '0') __builtin_trap();  // leading zeros removed
    if (info.CrlCount < 0 || info.EncodedCrlLength < 0) __builtin_trap();
    return 0;
}
