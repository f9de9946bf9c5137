// Conversion of a fetched CRL row into a CRL_INFO.
#include "keystore/db_crl_row.h"

#include <cstdint>
#include <cstring>

namespace {

// A text of size bytes that holds no NUL reads as its first size - 1 characters.
size_t Length(const char* text, size_t size) {
    size_t n = strnlen(text, size);
    return n < size ? n : size - 1;
}

void CopyText(char* out, size_t outSize, const char* text, size_t size) {
    size_t n = Length(text, size);
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, text, n);
    std::memset(out + n, 0, outSize - n);
}

bool ParseCount(const char* text, size_t size, int32_t* value) {
    size_t n = Length(text, size);
    if (n == 0) return false;
    int64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > INT32_MAX) return false;
    }
    *value = int32_t(v);
    return true;
}

}  // namespace

bool CrlInfoFromRow(const CrlRowTexts& row, CRL_INFO* info) {
    int32_t count = 0, length = 0;
    if (!ParseCount(row.count, sizeof row.count, &count) || !ParseCount(row.length, sizeof row.length, &length))
        return false;
    size_t seqLength = Length(row.seq, sizeof row.seq);
    size_t zeros = 0;
    while (zeros < seqLength && row.seq[zeros] == '0') ++zeros;
    CopyText(info->CrlNumber, sizeof info->CrlNumber, row.seq + zeros, seqLength - zeros + 1);
    CopyText(info->ThisUpdate, sizeof info->ThisUpdate, row.thisUpdate, sizeof row.thisUpdate);
    CopyText(info->NextUpdate, sizeof info->NextUpdate, row.nextUpdate, sizeof row.nextUpdate);
    CopyText(info->Thumb, sizeof info->Thumb, row.thumb, sizeof row.thumb);
    CopyText(info->ScerThumb, sizeof info->ScerThumb, row.scerThumb, sizeof row.scerThumb);
    info->CrlCount = count;
    info->EncodedCrlLength = length;
    return true;
}

int CompareCrlAge(const char* seqA, const char* thisUpdateA, const char* seqB, const char* thisUpdateB) {
    // The digits after the leading '0' characters, within the field.
    auto digits = [](const char* seq, size_t* length) {
        size_t n = strnlen(seq, QLK_SERIAL_SIZE), zeros = 0;
        while (zeros < n && seq[zeros] == '0') ++zeros;
        *length = n - zeros;
        return seq + zeros;
    };
    size_t lengthA = 0, lengthB = 0;
    const char* a = digits(seqA, &lengthA);
    const char* b = digits(seqB, &lengthB);
    // A negative number (a '-' after the padding) is older than any other; of two, the one of
    // the greater magnitude is older.
    const bool negativeA = lengthA > 0 && *a == '-', negativeB = lengthB > 0 && *b == '-';
    if (negativeA != negativeB) return negativeA ? -1 : 1;
    int byNumber = lengthA != lengthB ? (lengthA < lengthB ? -1 : 1) : std::strncmp(a, b, lengthA);
    if (negativeA) byNumber = -byNumber;
    if (byNumber) return byNumber < 0 ? -1 : 1;
    return std::strncmp(thisUpdateA, thisUpdateB, QLK_TIME_SIZE);
}
